#pragma once

#include "branch.h"
#include "rowListModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The options of the branch list sheet.
struct BranchesModalOptions
{
    // The branches to show; when empty the restaurant's branches are loaded from the service.
    QList<Branch> branches;
    // Choose mode: the branch whose radio mark is set, by id. A caller that knows only the
    // branch's name gives chosenName instead (used while chosenId is empty).
    QString chosenId;
    QString chosenName;
    // Choose mode: a tap closes the sheet with the branch.
    bool isChoose = false;
    // Product-order mode: a tap opens the branch's product order screen.
    bool isMaster = false;
    // The "create_branch" button at the foot.
    bool isShowCreateButton = true;
    // Menu mode: a tap opens the branch's ordering screen; the rows are the list of this opening.
    bool isShowMenu = false;
    // Each row shows the branch's opening hours on a second line.
    bool isShowTimes = false;
    // The line under the title (the restaurant's name).
    QString subTitle;
};

// What a tap on a row does, decided once per opening (choose first, then menu, then product
// order, else editing).
enum class BranchesSheetMode { editing, choosing, menu, productOrder };
BranchesSheetMode branchesSheetMode(const BranchesModalOptions &options);

// The branch list sheet's state for one opening: its rows, its heights and the roads of a tap.
// Outside the menu mode the rows are the restaurant's branches as DataProvider holds them, read
// again whenever DataProvider's restaurants change (a branch made in the editor opened from the
// list shows up at once); a restaurant DataProvider does not hold shows the list of the opening.
class BranchesSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by branchesModal")
    // The rows as a list model, changed row by row: roles "branchId", "name", "times" (the hours
    // line, "" without hours) and "chosen".
    Q_PROPERTY(RowListModel *rows READ rowList CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString subTitle READ subTitle CONSTANT)
    Q_PROPERTY(bool isChoose READ isChoose CONSTANT)
    Q_PROPERTY(bool showTimes READ showTimes CONSTANT)
    Q_PROPERTY(bool showCreateButton READ showCreateButton CONSTANT)
    Q_PROPERTY(double rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(double headerHeight READ headerHeight CONSTANT)
    Q_PROPERTY(double footerHeight READ footerHeight CONSTANT)

public:
    // The largest share of the safe-area height the sheet takes.
    static constexpr double cap = 0.95;

    BranchesSheetModel(QString masterId, BranchesModalOptions options, QObject *parent = nullptr);

    BranchesSheetMode mode() const { return m_mode; }
    QString masterId() const { return m_masterId; }
    // The branches shown, in list order.
    QList<Branch> branches() const;
    std::optional<Branch> branchById(const QString &id) const;

    // The rows' maps as they stand now; rowList() follows them.
    QList<QVariantMap> rows() const;
    RowListModel *rowList() const { return m_list; }
    int count() const { return int(branches().size()); }
    QString subTitle() const { return m_options.subTitle; }
    bool isChoose() const { return m_mode == BranchesSheetMode::choosing; }
    bool showTimes() const { return m_options.isShowTimes; }
    bool showCreateButton() const { return m_options.isShowCreateButton; }
    // 72 with hours, 64 without.
    double rowHeight() const { return m_options.isShowTimes ? 72 : 64; }
    // 90 with a subtitle, 76 without.
    double headerHeight() const { return m_options.subTitle.isEmpty() ? 76 : 90; }
    // 88 with the create button, 0 without.
    double footerHeight() const { return m_options.isShowCreateButton ? 88 : 0; }
    // The sheet's share of the safe-area height for the rows shown now.
    Q_INVOKABLE double share(double safeAreaHeight) const;

    // A tap on a row: choose mode asks the sheet to close with the branch; menu mode makes
    // pickup the next order's type and opens the branch's menu; product-order mode opens its
    // product order; editing opens its editor. The pages open above the sheet.
    Q_INVOKABLE void tap(int row);
    // The create button: the branch editor for a new branch of the restaurant.
    Q_INVOKABLE void create();

    // The hours line of a branch: "always_open" when its opening and closing read alike as
    // "HH:mm", otherwise "09:00-22:00".
    static QString hoursOf(const Branch &branch);

signals:
    void changed();
    // The sheet closes with the branch's id.
    void closeRequested(const QString &branchId);

private:
    QString m_masterId;
    BranchesModalOptions m_options;
    BranchesSheetMode m_mode;
    RowListModel *m_list;
};

// The branch list sheet of a restaurant (see BranchesModalOptions for the modes). Without given
// branches it loads them in the loading overlay; the list (given, or loaded) becomes the
// restaurant's branches in DataProvider, while a failed load leaves those as they were and opens
// the sheet without rows. Completes with the chosen branch in choose mode, none otherwise.
QCoro::Task<std::optional<Branch>> branchesModal(QString masterId, BranchesModalOptions options = {});

namespace BranchesSheet {
inline const QString sheet = QStringLiteral("qrc:/Vurn/Restaurants/qml/BranchesSheet.qml");
} // namespace BranchesSheet
