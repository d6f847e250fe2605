#pragma once

#include "stockListModel.h"
#include "stockRecords.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The routes of the balance and count pages (Navigator; the inventory's screens open the page
// of the same name).
namespace StockRoutes {
// The balance page; arguments "countMode" (a new count) and "count" (a saved count's JSON, or
// none).
inline const QString balancePage = QStringLiteral("BalancePage");
// The count history; no arguments.
inline const QString inventoriesPage = QStringLiteral("InventoriesPage");
} // namespace StockRoutes

// The stock-count history of the chosen branch (InventoryProvider) over a period: one row per
// count (its code; its note or creation time), a band with the period that opens the range
// calendar, the branch chooser, a refresh, and "Тооллого хийх" for a new count. A count saved or
// closed on the balance page reloads the history behind it (the branch chosen now, the period as
// it stands), so coming back shows it.
//
// The period opens on today so far (from the start of today to now, the end following the
// clock at every load until a range is picked); a picked range runs from the start of its first
// day to the end of its last. A failed load shows its text in place of the list. The branch,
// period and refresh are StockListModel's.
class InventoriesPageModel : public StockListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The text of an empty period ("" while there are rows, or while loading or failed).
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)

public:
    explicit InventoriesPageModel(QObject *parent = nullptr);

    // The rows (the base's rowModel): {"title", "subTitle"}, in the reply's order.
    QVariantList rows() const override;
    QString emptyText() const;
    const QList<IInventory> &counts() const { return m_counts; }

    Q_INVOKABLE void start();
    QCoro::Task<> startTask();
    // A row: the balance page on that count. The button: the balance page for a new count.
    Q_INVOKABLE void openCount(int row);
    Q_INVOKABLE void newCount();

protected:
    // The counts of the chosen branch.
    void reload(bool showLoading) override;

private:
    QList<IInventory> m_counts;
    QJsonArray m_raw;
};
