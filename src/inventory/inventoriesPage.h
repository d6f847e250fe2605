#pragma once

#include "stockPeriod.h"
#include "stockRecords.h"
#include "viewModel.h"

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
// calendar, the branch chooser, a refresh, and "Тооллого хийх" for a new count.
//
// The period opens on today so far (from the start of today to now, the end following the
// clock at every load until a range is picked); a picked range runs from the start of its first
// day to the end of its last. A failed load shows its text in place of the list.
class InventoriesPageModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(QString subTitle READ subTitle NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    // The rows: {"title", "subTitle"}, in the reply's order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The text of an empty period ("" while there are rows, or while loading or failed).
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)

public:
    explicit InventoriesPageModel(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString loadError() const { return m_loadError; }
    QString subTitle() const;
    QString startText() const;
    QString endText() const;
    QVariantList rows() const;
    QString emptyText() const;
    const QList<IInventory> &counts() const { return m_counts; }
    QDateTime periodStart() const { return m_period.start(); }
    QDateTime periodEnd() const { return m_period.end(); }

    Q_INVOKABLE void start();
    QCoro::Task<> startTask();
    // The chooser's choice: the provider's chosen branch, then its counts with the overlay.
    Q_INVOKABLE void chooseBranch(const QString &oid);
    Q_INVOKABLE void refresh();
    // The date band: the range calendar, then the counts of the picked range with the overlay.
    Q_INVOKABLE void pickPeriod();
    QCoro::Task<> pickPeriodTask();
    // A picked range: from the start of its first day to the end of its last.
    QCoro::Task<> setPeriod(QDate first, QDate last);
    // A row: the balance page on that count. The button: the balance page for a new count.
    Q_INVOKABLE void openCount(int row);
    Q_INVOKABLE void newCount();

    // Loads the counts of the chosen branch.
    QCoro::Task<> fetch(bool showLoading);

signals:
    void changed();

private:
    bool m_loading = true;
    QString m_loadError;
    StockPeriod m_period;
    QList<IInventory> m_counts;
    QJsonArray m_raw;
};
