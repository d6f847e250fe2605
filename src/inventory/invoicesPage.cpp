/*
 * Lists the stock documents of one kind for a period and opens the document screen for a row or
 * for a new document. startTask() sets the period, fetches the materials and then the list;
 * reload() asks with the current restaurant, branch, kind and period. Each reply is kept twice, as
 * parsed records for drawing the rows and as raw JSON, which pageArguments() hands to the document
 * screen to be read there again. A document stored on that screen comes back as the provider's
 * invoiceStored signal and reloads the list.
 */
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
    : StockListModel(parent)
{
    // A document of this kind stored on the document screen shows when the user comes back.
    connect(InventoryProvider::instance(), &InventoryProvider::invoiceStored, this, [this](int kind) {
        // The provider is shared by the lists of all kinds, so a document of another kind is
        // ignored.
        if (kind != static_cast<int>(m_kind))
            return;
        // Must precede reload(), which copies the period's start and end as soon as it is called.
        m_period.followClock();
        reload(false);
    });
}

void InvoicesPageModel::setKindIndex(int kind)
{
    // An index outside purchase to loss falls back to purchase. Changing the kind does not ask for
    // the list again; the next reload() picks it up.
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

QVariantList InvoicesPageModel::rows() const
{
    QVariantList out;
    for (const IInvoice &invoice : m_invoices) {
        QString subTitle;
        // A note that is present takes the subtitle, and the date shows only when the document has
        // none.
        if (invoice.note)
            subTitle = *invoice.note;
        else
            subTitle = InventoryDates::shownText(invoice.date);
        out.append(QVariantMap{{QStringLiteral("title"), invoice.code.value_or(QString())},
                               {QStringLiteral("subTitle"), subTitle}});
    }
    return out;
}

QString InvoicesPageModel::emptyText() const
{
    // The prompt waits until nothing is loading and no error stands, so an unfinished or failed
    // load is not shown as an empty list.
    if (busy() || !error().isEmpty() || !m_invoices.isEmpty())
        return QString();
    return Lang::get(QStringLiteral("invoices_empty"));
}

void InvoicesPageModel::start()
{
    Lifetime::deliver(startTask(), this, [] {});
}

QCoro::Task<> InvoicesPageModel::startTask()
{
    // The period has to be set before the list is fetched, because the request is made from it.
    m_period.startToday();
    emit changed();
    QCoro::Task<> materials = fetchMaterials();
    // The materials are awaited first so that a document opened from the list can be given them. A
    // false result ends the task before this object is touched again.
    if (!co_await Lifetime::whileAlive(this, std::move(materials)))
        co_return;
    QCoro::Task<> loading = fetch(false);
    co_await Lifetime::whileAlive(this, std::move(loading));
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
                            // Both forms are replaced only once the reply has been read, so an
                            // unreadable one leaves the earlier materials in place.
                            m_materials = std::move(*materials);
                            m_rawMaterials = result.data.toArray();
                        }),
        // The documents still load; a new document loads its own materials.
        Lifetime::bound(this, [](const QString &failure) {
            qWarning().noquote() << "the inventory materials did not load:" << failure;
        }));
    co_await std::move(running);
}

void InvoicesPageModel::reload(bool showLoading)
{
    const QString masterId = masterOid();
    const auto &branch = InventoryProvider::instance()->branch();
    // Without a chosen branch the request carries none. This and the other values are copied now,
    // so a later change of branch, kind or period does not alter a request already made.
    const std::optional<QString> branchId = branch ? branch->oid : std::nullopt;
    const InvoiceType kind = m_kind;
    const QDateTime from = m_period.start();
    const QDateTime to = m_period.end();
    loadList(
        [masterId, branchId, kind, from, to, showLoading] {
            return listRequest([=] { return IInvoice::getInvoices(masterId, branchId, kind, from, to); }, showLoading);
        },
        [this](const MyResult &result) {
            // Cleared before the reply is checked, so a failed or empty answer leaves no rows of
            // an earlier period or branch. Both lists go together because openInvoice() uses one
            // index for the two.
            m_invoices.clear();
            m_raw = QJsonArray();
            if (!result.status || !result.hasData())
                return;
            QString why;
            auto invoices = IInvoice::fromJsonList(result.data, &why);
            if (!invoices) {
                qWarning().noquote() << "the stock documents cannot be read:" << why;
                setError(Lang::get(QStringLiteral("server_reply_unreadable")));
                return;
            }
            m_invoices = std::move(*invoices);
            m_raw = result.data.toArray();
        });
}

QVariantMap InvoicesPageModel::pageArguments(InvoiceType kind, const QVariantMap &invoice) const
{
    QVariantMap master = m_iMaster;
    // The restaurant is filled in when the page got none, so the document screen works with the
    // same one as this list.
    if (master.value(QStringLiteral("oid")).toString().isEmpty())
        master.insert(QStringLiteral("oid"), masterOid());
    return {{QStringLiteral("kind"), static_cast<int>(kind)},
            {QStringLiteral("iMaster"), master},
            {QStringLiteral("invoice"), invoice},
            {QStringLiteral("materials"), m_rawMaterials.toVariantList()}};
}

void InvoicesPageModel::openInvoice(int row)
{
    // Checked against both lists, since the row is read from each of them below.
    if (row < 0 || row >= m_raw.size() || row >= m_invoices.size())
        return;
    // The document's own type decides how it opens; the list's kind serves only when the record
    // has no type.
    const InvoiceType kind = m_invoices.at(row).type.value_or(m_kind);
    Navigator::instance().open(InventoryScreens::invoicePage, pageArguments(kind, m_raw.at(row).toObject().toVariantMap()));
}

void InvoicesPageModel::newInvoice()
{
    // The empty map is what makes the document screen start in create mode.
    Navigator::instance().open(InventoryScreens::invoicePage, pageArguments(m_kind, QVariantMap()));
}
