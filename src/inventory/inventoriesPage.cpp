#include "inventoriesPage.h"

#include "inventoryCore.h"
#include "inventoryDates.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "lifetime.h"
#include "navigator.h"

#include <QJsonObject>
#include <QLoggingCategory>

InventoriesPageModel::InventoriesPageModel(QObject *parent)
    : ViewModel(parent)
{
    connect(InventoryProvider::instance(), &InventoryProvider::changed, this, &InventoriesPageModel::changed);
}

QString InventoriesPageModel::subTitle() const
{
    return InventoryProvider::instance()->branchName();
}

QString InventoriesPageModel::startText() const
{
    return m_period.startText();
}

QString InventoriesPageModel::endText() const
{
    return m_period.endText();
}

QVariantList InventoriesPageModel::rows() const
{
    QVariantList out;
    for (const IInventory &count : m_counts) {
        QString subTitle = count.note.value_or(QString());
        if (subTitle.isEmpty() && count.createdDate)
            subTitle = InventoryDates::defaultText(*count.createdDate);
        out.append(QVariantMap{{QStringLiteral("title"), count.code.value_or(QString())},
                               {QStringLiteral("subTitle"), subTitle}});
    }
    return out;
}

QString InventoriesPageModel::emptyText() const
{
    if (m_loading || !m_loadError.isEmpty() || !m_counts.isEmpty())
        return QString();
    return Lang::get(QStringLiteral("stock_counts_empty"));
}

void InventoriesPageModel::start()
{
    Lifetime::deliver(startTask(), this, [] {});
}

QCoro::Task<> InventoriesPageModel::startTask()
{
    m_period.startToday();
    m_loading = true;
    emit changed();
    QCoro::Task<> loading = fetch(false);
    if (!co_await Lifetime::whileAlive(this, std::move(loading)))
        co_return;
    m_loading = false;
    emit changed();
}

QCoro::Task<> InventoriesPageModel::fetch(bool showLoading)
{
    m_loadError.clear();
    m_period.followClock();
    emit changed();
    const auto &master = InventoryProvider::instance()->master();
    const QString masterId = master ? master->oid : QString();
    const auto &branch = InventoryProvider::instance()->branch();
    const std::optional<QString> branchId = branch ? branch->oid : std::nullopt;
    const QDateTime from = m_period.start();
    const QDateTime to = m_period.end();
    beginTask();
    QCoro::Task<> running = noReturnRequest(
        [masterId, branchId, from, to] { return IInventory::getInventories(masterId, branchId, from, to); },
        Lifetime::bound(this,
                        [this](const MyResult &result) {
                            QString why;
                            auto counts = IInventory::fromJsonList(result.data, &why);
                            if (!counts) {
                                qWarning().noquote() << "the stock counts cannot be read:" << why;
                                m_loadError = Lang::get(QStringLiteral("server_reply_unreadable"));
                                return;
                            }
                            m_counts = std::move(*counts);
                            m_raw = result.data.toArray();
                        }),
        Lifetime::bound(this, [this](const QString &failure) { m_loadError = failure; }), showLoading);
    if (!co_await Lifetime::whileAlive(this, std::move(running)))
        co_return;
    endTask();
    emit changed();
}

void InventoriesPageModel::chooseBranch(const QString &oid)
{
    InventoryProvider *provider = InventoryProvider::instance();
    if (provider->branchOid() != oid && !provider->chooseBranch(oid))
        return;
    Lifetime::deliver(fetch(true), this, [] {});
}

void InventoriesPageModel::refresh()
{
    Lifetime::deliver(fetch(true), this, [] {});
}

void InventoriesPageModel::pickPeriod()
{
    Lifetime::deliver(pickPeriodTask(), this, [] {});
}

QCoro::Task<> InventoriesPageModel::pickPeriodTask()
{
    QCoro::Task<std::optional<std::pair<QDate, QDate>>> asking = StockPeriod::pick(this);
    const auto days = co_await std::move(asking);
    if (!days)
        co_return;
    QCoro::Task<> applying = setPeriod(days->first, days->second);
    co_await std::move(applying);
}

QCoro::Task<> InventoriesPageModel::setPeriod(QDate first, QDate last)
{
    if (!m_period.setDays(first, last))
        co_return;
    QCoro::Task<> loading = fetch(true);
    co_await Lifetime::whileAlive(this, std::move(loading));
}

void InventoriesPageModel::openCount(int row)
{
    if (row < 0 || row >= m_raw.size())
        return;
    Navigator::instance().open(StockRoutes::balancePage,
                               {{QStringLiteral("countMode"), false},
                                {QStringLiteral("count"), m_raw.at(row).toObject().toVariantMap()}});
}

void InventoriesPageModel::newCount()
{
    Navigator::instance().open(StockRoutes::balancePage,
                               {{QStringLiteral("countMode"), true}, {QStringLiteral("count"), QVariantMap()}});
}
