/*
 * Moves card sales from the journal to the service. report() builds a sale's body with bodyOf(),
 * posts it, and removes the entry only after an accepted reply; reportAll() does this for the kept
 * sales one after another, and the timer repeats such rounds until none is left. m_sending holds
 * the ids on their way, so that overlapping rounds and direct calls do not post the same sale
 * twice.
 */
#include "cardSaleReports.h"

#include "dataBankSale.h"
#include "databankPosSale.h"
#include "dtbLinkErrors.h"
#include "dtbSaleJournal.h"
#include "methodChannelDtbLink.h"
#include "paymentsLogging.h"
#include "request.h"

#include <qcoro/qcorosignal.h>

namespace {
// A reader sale's fields as the report reads them: every value text.
QJsonObject asText(QJsonObject sale)
{
    // Numbers are written with up to 17 significant digits, enough to give back the same double:
    // 1500 becomes "1500". Booleans, arrays and objects become null, and texts stay, so running
    // this on its own result changes nothing.
    for (auto it = sale.begin(); it != sale.end(); ++it) {
        if (it.value().isDouble())
            it.value() = QString::number(it.value().toDouble(), 'g', 17);
        else if (!it.value().isString())
            it.value() = QJsonValue(QJsonValue::Null);
    }
    return sale;
}
} // namespace

CardSaleReports &CardSaleReports::instance()
{
    // Allocated and not deleted, so it is not destroyed among the statics at exit.
    static CardSaleReports *reports = new CardSaleReports();
    return *reports;
}

CardSaleReports::CardSaleReports(QObject *parent) : QObject(parent)
{
    connect(&m_retry, &QTimer::timeout, this, [this] {
        // The timer can fire while an earlier round still runs; reportAll() then passes over the
        // sale that is being sent.
        QCoro::Task<int> task = reportAll();
        QCoro::connect(std::move(task), this, [this](int left) {
            if (left == 0)
                m_retry.stop();
        });
    });
}

int CardSaleReports::pendingCount() const
{
    return int(DtbSaleJournal::instance().entries().size());
}

std::optional<QString> CardSaleReports::keepPosSale(const QString &memberSaleId, const QJsonObject &ret)
{
    QString why;
    const auto sale = DatabankPosSale::fromJson(ret, &why);
    // An answer that does not parse is kept with its values as text instead of being dropped;
    // bodyOf() gives the reason when the sale is to be reported.
    const QJsonObject fields = sale ? sale->toJson() : asText(ret);
    auto id = DtbSaleJournal::instance().add(DtbSaleJournal::terminalPayment, memberSaleId, fields, true);
    emit changed();
    return id;
}

std::optional<QJsonObject> CardSaleReports::bodyOf(const QString &journalId, QString *error)
{
    const auto entry = DtbSaleJournal::instance().entry(journalId);
    if (!entry) {
        if (error)
            *error = QStringLiteral("no such card sale is kept");
        return std::nullopt;
    }
    if (entry->stage == DtbSaleJournal::Stage::pending) {
        // Its reply may still come: reported once it came or was lost.
        if (error)
            *error = QStringLiteral("the card sale still waits for the processor's reply");
        return std::nullopt;
    }
    if (entry->paymentType == DtbSaleJournal::terminalPayment) {
        QString why;
        auto sale = DatabankPosSale::fromJson(asText(entry->sale), &why);
        if (!sale) {
            if (error)
                *error = why;
            return std::nullopt;
        }
        return sale->toMap(entry->reference);
    }
    QString why;
    std::optional<DataBankSale> sale = DataBankSale::fromJson(asText(entry->sale), &why);
    if (!sale) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    const bool approved = sale->resp_code == DataBankSale::approvedCode;
    // Worked out anew from the journal entry, replacing what the sale held: code "000" in an entry
    // that was not completed still gives "false".
    sale->status_code = approved && entry->completed ? QStringLiteral("true") : QStringLiteral("false");
    // A completed sale's note is the message for its response code, or the code itself when it has
    // no message; an unfinished one carries the reason kept in the journal.
    if (entry->completed)
        sale->note = DtbLinkErrors::message(sale->resp_code.value_or(QString())).value_or(sale->resp_code.value_or(QString()));
    else
        sale->note = entry->note;
    return sale->toMap(entry->reference, error);
}

QCoro::Task<MyResult> CardSaleReports::report(QString journalId)
{
    // A report of this sale already on its way: its outcome is this one's.
    while (m_sending.contains(journalId)) {
        // The signal fires for every sale, so an outcome with another id sends the wait round
        // again.
        const auto [id, ok] = co_await qCoro(this, &CardSaleReports::reported);
        if (id == journalId) {
            co_return ok ? MyResult::success() : MyResult::error(QStringLiteral("the card sale's report was not accepted"));
        }
    }
    const std::optional<DtbSaleJournal::Entry> kept = DtbSaleJournal::instance().entry(journalId);
    // Entries are removed here only after an accepted report, so a missing one counts as
    // delivered. An id that was never kept gives success too.
    if (!kept)
        co_return MyResult::success();
    if (kept->stage == DtbSaleJournal::Stage::pending) {
        // A sale whose reply is awaited is not reported yet (not an error of the report).
        co_return MyResult::error(QStringLiteral("the card sale still waits for the processor's reply"));
    }
    QString why;
    const std::optional<QJsonObject> body = bodyOf(journalId, &why);
    if (!body) {
        qCCritical(lcPayments) << "a kept card sale cannot be reported:" << why;
        co_return MyResult::error(why);
    }
    // Nothing suspends between the loop above and this insert, so two calls on one thread cannot
    // both get here for one sale. A return added between here and the emit below would leave
    // callers waiting in that loop for good.
    m_sending.insert(journalId);
    const QUrl url = myUrl(QStringLiteral("databank/bt"));
    RequestOptions options;
    options.data = *body;
    options.requestType = HttpRequestType::post;
    const MyResult result = co_await Utils::request(url, options);
    // Taken out before reported is emitted, so a slot that calls report() again for a refused sale
    // sends it instead of waiting.
    m_sending.remove(journalId);
    if (result.status) {
        DtbSaleJournal::instance().remove(journalId);
        emit changed();
    } else {
        qCWarning(lcPayments) << "a card sale's report was not accepted; it stays kept:" << result.messageWS();
    }
    emit reported(journalId, bool(result.status));
    co_return result;
}

QCoro::Task<int> CardSaleReports::reportAll()
{
    // A sale left waiting for the processor by a run that ended is in doubt: reported now.
    if (DtbSaleJournal::instance().settleAbandoned(MethodChannelDtbLink::inDoubtBody) > 0)
        emit changed();
    // A copy of the list, because report() removes entries from the journal while the loop runs.
    const auto entries = DtbSaleJournal::instance().entries();
    for (const auto &entry : entries) {
        if (m_sending.contains(entry.id) || entry.stage == DtbSaleJournal::Stage::pending)
            continue;
        QCoro::Task<MyResult> task = report(entry.id);
        co_await std::move(task);
    }
    // Sales that were skipped or refused count as well, so the retry timer goes on while one of
    // them is kept.
    co_return pendingCount();
}

void CardSaleReports::startRetrying(int intervalMs)
{
    m_retry.setInterval(intervalMs);
    m_retry.start();
    // The first round starts at once; the timer's first one comes an interval later.
    QCoro::Task<int> task = reportAll();
    QCoro::connect(std::move(task), this, [this](int left) {
        if (left == 0)
            m_retry.stop();
    });
}
