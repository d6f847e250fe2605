#pragma once

#include "branch.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The branch's more-actions sheet: its product list (opened over the sheet, which stays), and
// its deletion after a question; a deleted branch leaves its restaurant in the shared state and
// the sheet closes with "pop".
class BranchMoreModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BranchMoreModel(QObject *parent = nullptr);

    static inline const QString popAnswer = QStringLiteral("pop");

    void setBranch(const Branch &branch) { m_branch = branch; }
    const Branch &branch() const { return m_branch; }

    // Opens the product list of the branch's restaurant and the branch (Routes::products).
    Q_INVOKABLE void openProducts();
    Q_INVOKABLE void remove();
    QCoro::Task<bool> removeBranch();

signals:
    void finished(const QString &answer);

private:
    Branch m_branch;
};

namespace BranchMoreSheet {
inline const QString sheet = QStringLiteral("qrc:/Vurn/Restaurants/qml/BranchMoreSheet.qml");
}

// The sheet for the branch: "pop" after the branch was deleted, none otherwise.
QCoro::Task<std::optional<QString>> branchMoreModal(Branch branch);
