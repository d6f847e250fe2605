/*
 * Shows the stock counts of the chosen branch over a period and opens the balance page for a saved
 * or a new one. start() sets the period to today and fetches; reload() reads the master, branch
 * and period at that moment, and its reply fills m_counts for display and m_raw for opening a row.
 * A stored count announced by InventoryProvider triggers another reload.
 */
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
    : StockListModel(parent)
{
    // A count saved or closed on the balance page shows when the user comes back.
    connect(InventoryProvider::instance(), &InventoryProvider::countStored, this, [this] {
        // Must come before reload(), which takes the period's end as it stands. With an end left
        // at 9:00, a count saved at 10:30 would fall outside the period.
        m_period.followClock();
        reload(false);
    });
}

QVariantList InventoriesPageModel::rows() const
{
    QVariantList out;
    for (const IInventory &count : m_counts) {
        // A missing note and an empty one are treated alike: both give way to the creation time.
        QString subTitle = count.note.value_or(QString());
        if (subTitle.isEmpty())
            subTitle = InventoryDates::shownText(count.createdDate);
        out.append(QVariantMap{{QStringLiteral("title"), count.code.value_or(QString())},
                               {QStringLiteral("subTitle"), subTitle}});
    }
    return out;
}

QString InventoriesPageModel::emptyText() const
{
    if (busy() || !error().isEmpty() || !m_counts.isEmpty())
        return QString();
    return Lang::get(QStringLiteral("stock_counts_empty"));
}

void InventoriesPageModel::start()
{
    Lifetime::deliver(startTask(), this, [] {});
}

QCoro::Task<> InventoriesPageModel::startTask()
{
    // Set before fetching, because the request takes its bounds from the period.
    m_period.startToday();
    QCoro::Task<> loading = fetch(false);
    co_await Lifetime::whileAlive(this, std::move(loading));
}

void InventoriesPageModel::reload(bool showLoading)
{
    const auto &master = InventoryProvider::instance()->master();
    // Without a master the id is an empty text, without a branch it is none. The values are copied
    // so that the request keeps them even if the choice changes meanwhile.
    const QString masterId = master ? master->oid : QString();
    const auto &branch = InventoryProvider::instance()->branch();
    const std::optional<QString> branchId = branch ? branch->oid : std::nullopt;
    const QDateTime from = m_period.start();
    const QDateTime to = m_period.end();
    loadList(
        [masterId, branchId, from, to, showLoading] {
            return listRequest([=] { return IInventory::getInventories(masterId, branchId, from, to); }, showLoading);
        },
        [this](const MyResult &result) {
            // Emptied before the status is looked at, so a failed or unreadable reply leaves no
            // rows from an earlier period or branch.
            m_counts.clear();
            m_raw = QJsonArray();
            if (!result.status)
                return;
            QString why;
            auto counts = IInventory::fromJsonList(result.data, &why);
            if (!counts) {
                // The detailed reason goes to the log, while the user gets a general message.
                qWarning().noquote() << "the stock counts cannot be read:" << why;
                setError(Lang::get(QStringLiteral("server_reply_unreadable")));
                return;
            }
            m_counts = std::move(*counts);
            // The reply's own JSON is kept beside the parsed counts, since openCount() passes the
            // entry on as it was received.
            m_raw = result.data.toArray();
        });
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
