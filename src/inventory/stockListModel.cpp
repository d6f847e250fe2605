/*
 * Ties the chosen branch and a period to a list that derived classes load. The loading calls first
 * move an open period end to the current time and then start reload. A provider change or a reply
 * taken by loadList emits changed, which refills the row model from rows().
 */
#include "stockListModel.h"

#include "inventoryProvider.h"
#include "lifetime.h"

StockListModel::StockListModel(QObject *parent)
    : ViewModel(parent)
{
    connect(InventoryProvider::instance(), &InventoryProvider::changed, this, &StockListModel::changed);
    // The rows follow every change; only those that read differently are redrawn.
    connect(this, &StockListModel::changed, this, [this] { m_rowModel.setRows(rows()); });
}

QString StockListModel::subTitle() const
{
    return InventoryProvider::instance()->branchName();
}

void StockListModel::chooseBranch(const QString &oid)
{
    InventoryProvider *provider = InventoryProvider::instance();
    // Choosing the current branch again skips the provider but still reloads; a refused choice
    // loads nothing.
    if (provider->branchOid() != oid && !provider->chooseBranch(oid))
        return;
    m_period.followClock();
    reload(true);
}

void StockListModel::refresh()
{
    m_period.followClock();
    reload(true);
}

QCoro::Task<> StockListModel::fetch(bool showLoading)
{
    m_period.followClock();
    // Emitted before the load so the period texts show the new range while the old request is
    // still being replaced.
    emit changed();
    reload(showLoading);
    QCoro::Task<bool> shown = untilLoaded();
    co_await std::move(shown);
}

void StockListModel::pickPeriod()
{
    Lifetime::deliver(pickPeriodTask(), this, [] {});
}

QCoro::Task<> StockListModel::pickPeriodTask()
{
    QCoro::Task<std::optional<std::pair<QDate, QDate>>> asking = StockPeriod::pick(this);
    const auto days = co_await std::move(asking);
    if (!days)
        co_return;
    QCoro::Task<> applying = setPeriod(days->first, days->second);
    co_await std::move(applying);
}

QCoro::Task<> StockListModel::setPeriod(QDate first, QDate last)
{
    if (!m_period.setDays(first, last))
        co_return;
    QCoro::Task<> loading = fetch(true);
    co_await Lifetime::whileAlive(this, std::move(loading));
}
