#include "invoicesPage.h"

#include "inventoryCore.h"
#include "inventoryDates.h"
#include "inventoryProvider.h"
#include "inventoryScreens.h"
#include "lang.h"
#include "lifetime.h"
#include "navigator.h"

#include <QJsonObject>
#include <QLoggingCategory>

InvoicesPageModel::InvoicesPageModel(QObject *parent)
    : ViewModel(parent)
{
    connect(InventoryProvider::instance(), &InventoryProvider::changed, this, &InvoicesPageModel::changed);
}

void InvoicesPageModel::setKindIndex(int kind)
{
    if (kind < static_cast<int>(InvoiceType::purchase) || kind > static_cast<int>(InvoiceType::loss))
        kind = static_cast<int>(InvoiceType::purchase);
    m_kind = static_cast<InvoiceType>(kind);
    emit changed();
}

void InvoicesPageModel::setIMaster(const QVariantMap &master)
{
    m_iMaster = master;
    emit changed();
}

QString InvoicesPageModel::masterOid() const
{
    const QString given = m_iMaster.value(QStringLiteral("oid")).toString();
    if (!given.isEmpty())
        return given;
    const auto &master = InventoryProvider::instance()->master();
    return master ? master->oid : QString();
}

QString InvoicesPageModel::title() const
{
    return invoiceTypeWord(m_kind);
}

QString InvoicesPageModel::subTitle() const
{
    return InventoryProvider::instance()->branchName();
}

QString InvoicesPageModel::startText() const
{
    return m_period.startText();
}

QString InvoicesPageModel::endText() const
{
    return m_period.endText();
}

QVariantList InvoicesPageModel::rows() const
{
    QVariantList out;
    for (const IInvoice &invoice : m_invoices) {
        QString subTitle;
        if (invoice.note)
            subTitle = *invoice.note;
        else if (invoice.date)
            subTitle = InventoryDates::defaultText(*invoice.date);
        out.append(QVariantMap{{QStringLiteral("title"), invoice.code.value_or(QString())},
                               {QStringLiteral("subTitle"), subTitle}});
    }
    return out;
}

QString InvoicesPageModel::emptyText() const
{
    if (m_loading || !m_loadError.isEmpty() || !m_invoices.isEmpty())
        return QString();
    return Lang::get(QStringLiteral("invoices_empty"));
}

void InvoicesPageModel::start()
{
    Lifetime::deliver(startTask(), this, [] {});
}

QCoro::Task<> InvoicesPageModel::startTask()
{
    m_period.startToday();
    m_loading = true;
    emit changed();
    QCoro::Task<> materials = fetchMaterials();
    if (!co_await Lifetime::whileAlive(this, std::move(materials)))
        co_return;
    QCoro::Task<> loading = fetch(false);
    if (!co_await Lifetime::whileAlive(this, std::move(loading)))
        co_return;
    m_loading = false;
    emit changed();
}

QCoro::Task<> InvoicesPageModel::fetchMaterials()
{
    const QString masterId = masterOid();
    QCoro::Task<> running = noReturnRequest(
        [masterId] { return IMaterial::getMaterials(masterId); },
        Lifetime::bound(this,
                        [this](const MyResult &result) {
                            QString why;
                            auto materials = IMaterial::fromListJson(result.data, &why);
                            if (!materials) {
                                qWarning().noquote() << "the inventory materials cannot be read:" << why;
                                return;
                            }
                            m_materials = std::move(*materials);
                            m_rawMaterials = result.data.toArray();
                        }),
        // The documents still load; a new document loads its own materials.
        Lifetime::bound(this, [](const QString &failure) {
            qWarning().noquote() << "the inventory materials did not load:" << failure;
        }));
    co_await std::move(running);
}

QCoro::Task<> InvoicesPageModel::fetch(bool showLoading)
{
    m_loadError.clear();
    m_period.followClock();
    emit changed();
    const QString masterId = masterOid();
    const auto &branch = InventoryProvider::instance()->branch();
    const std::optional<QString> branchId = branch ? branch->oid : std::nullopt;
    const InvoiceType kind = m_kind;
    const QDateTime from = m_period.start();
    const QDateTime to = m_period.end();
    beginTask();
    QCoro::Task<> running = noReturnRequest(
        [masterId, branchId, kind, from, to] { return IInvoice::getInvoices(masterId, branchId, kind, from, to); },
        Lifetime::bound(this,
                        [this](const MyResult &result) {
                            if (!result.hasData()) {
                                m_invoices.clear();
                                m_raw = QJsonArray();
                                return;
                            }
                            QString why;
                            auto invoices = IInvoice::fromJsonList(result.data, &why);
                            if (!invoices) {
                                qWarning().noquote() << "the stock documents cannot be read:" << why;
                                m_loadError = Lang::get(QStringLiteral("server_reply_unreadable"));
                                return;
                            }
                            m_invoices = std::move(*invoices);
                            m_raw = result.data.toArray();
                        }),
        Lifetime::bound(this, [this](const QString &failure) { m_loadError = failure; }), showLoading);
    if (!co_await Lifetime::whileAlive(this, std::move(running)))
        co_return;
    endTask();
    emit changed();
}

void InvoicesPageModel::chooseBranch(const QString &oid)
{
    InventoryProvider *provider = InventoryProvider::instance();
    if (provider->branchOid() != oid && !provider->chooseBranch(oid))
        return;
    Lifetime::deliver(fetch(true), this, [] {});
}

void InvoicesPageModel::refresh()
{
    Lifetime::deliver(fetch(true), this, [] {});
}

void InvoicesPageModel::pickPeriod()
{
    Lifetime::deliver(pickPeriodTask(), this, [] {});
}

QCoro::Task<> InvoicesPageModel::pickPeriodTask()
{
    QCoro::Task<std::optional<std::pair<QDate, QDate>>> asking = StockPeriod::pick(this);
    const auto days = co_await std::move(asking);
    if (!days)
        co_return;
    QCoro::Task<> applying = setPeriod(days->first, days->second);
    co_await std::move(applying);
}

QCoro::Task<> InvoicesPageModel::setPeriod(QDate first, QDate last)
{
    if (!m_period.setDays(first, last))
        co_return;
    QCoro::Task<> loading = fetch(true);
    co_await Lifetime::whileAlive(this, std::move(loading));
}

QVariantMap InvoicesPageModel::pageArguments(InvoiceType kind, const QVariantMap &invoice) const
{
    QVariantMap master = m_iMaster;
    if (master.value(QStringLiteral("oid")).toString().isEmpty())
        master.insert(QStringLiteral("oid"), masterOid());
    return {{QStringLiteral("kind"), static_cast<int>(kind)},
            {QStringLiteral("iMaster"), master},
            {QStringLiteral("invoice"), invoice},
            {QStringLiteral("materials"), m_rawMaterials.toVariantList()}};
}

void InvoicesPageModel::openInvoice(int row)
{
    if (row < 0 || row >= m_raw.size() || row >= m_invoices.size())
        return;
    const InvoiceType kind = m_invoices.at(row).type.value_or(m_kind);
    Navigator::instance().open(InventoryScreens::invoicePage, pageArguments(kind, m_raw.at(row).toObject().toVariantMap()));
}

void InvoicesPageModel::newInvoice()
{
    Navigator::instance().open(InventoryScreens::invoicePage, pageArguments(m_kind, QVariantMap()));
}
