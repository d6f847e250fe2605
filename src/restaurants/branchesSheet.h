#pragma once

#include "branch.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>

// The options of the branch list sheet.
struct BranchesModalOptions
{
    // The line under the title (the restaurant's name).
    QString subTitle;
    // Opened to choose a branch whose menu follows (the caller opens it).
    bool isShowMenu = false;
    // The "create_branch" button (not offered by this sheet yet).
    bool isShowCreateButton = true;
    // Each row shows the branch's hours.
    bool isShowTimes = false;
    // Choose mode: each row has a radio mark, set on the branch named chosenName.
    bool isChoose = false;
    QString chosenName;
};

// The branch list sheet of a restaurant: one row per given branch (its name and, when asked, its
// hours). A tap closes it with that branch; dismissing it answers none.
QCoro::Task<std::optional<Branch>> branchesModal(QString masterId, QList<Branch> branches, BranchesModalOptions options = {});

namespace BranchesSheet {
inline const QString sheet = QStringLiteral("qrc:/Vurn/Restaurants/qml/BranchesSheet.qml");
// The sheet's rows: "id", "name", "times" and "chosen" per branch.
QVariantList rows(const QList<Branch> &branches, const BranchesModalOptions &options);
// A branch's opening line, as the public list writes a restaurant's: the translation of "open"
// alone when both hours read alike, otherwise "open" or "closed" by the time now, " | " and
// the hours "HH:mm-HH:mm".
QString timesOf(const Branch &branch);
} // namespace BranchesSheet
