// The card sale: amount check, card read, PIN, sale build, processor sale, sale parse, chip
// finish, register and complete. The sale is kept in the journal of card sales from just before
// its request goes to the processor, so no later failure, lost reply or end of the program loses
// it: a sale whose reply was lost stays in doubt and is reported as unfinished.

#include "cardlinkLogging.h"
#include "dtbLinkCrypto.h"
#include "dtbLinkNet.h"
#include "dtbLinkSettings.h"
#include "dtbLinkStorage.h"
#include "dtbSaleJournal.h"
#include "methodChannelDtbLink.h"
#include "paymentAmount.h"
#include "pinEntry.h"

#include <QJsonDocument>
#include <cmath>

namespace {
// The status_code of a failed result. It is written into the results built here and also compared
// with the terminal's own answer to the sale build.
const QString ng = QStringLiteral("ng");

// Makes a failure of the form {"status_code": "ng", "msg": {"code", "body"}}. Callers may add
// "journal_id" or "ret" beside these two fields.
QJsonObject failed(const QString &code, const QString &body)
{
    return {{QStringLiteral("status_code"), ng},
            {QStringLiteral("msg"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("body"), body}}}};
}

// The text form of a value as the plug-in's arguments carry it: an absent value is "null".
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // 17 significant digits tell any two doubles apart, at the price of long text for some
    // fractions: 51 gives "51", but 0.1 gives "0.10000000000000001".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("null");
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Overwrites a secret's characters before it is let go.
void wipe(QString &secret)
{
    secret.fill(QChar(u'\0'));
    secret.clear();
}

// The report fields of a parsed sale, all as text; never track data, the chip data or a PIN.
QJsonObject reportFields(const QJsonObject &sale, const QString &hundredths)
{
    // A field whose name is not in this list is left out, so the list decides what a report may
    // carry and not the terminal's answer.
    static const QStringList keys{QStringLiteral("trace_no"),    QStringLiteral("enc_track"), QStringLiteral("amount"),
                                  QStringLiteral("auth_code"),   QStringLiteral("date"),      QStringLiteral("time"),
                                  QStringLiteral("masked_pan"),  QStringLiteral("merchant_id"), QStringLiteral("mongo_id"),
                                  QStringLiteral("resp_code"),   QStringLiteral("rrn"),       QStringLiteral("terminal_id"),
                                  QStringLiteral("db_ref_no"),   QStringLiteral("request_id")};
    QJsonObject out;
    for (const QString &key : keys) {
        const QJsonValue value = sale.value(key);
        // An absent, null, array or object value is skipped here, since textOf() would put the
        // word "null" into the report.
        if (value.isString() || value.isDouble() || value.isBool())
            out.insert(key, textOf(value));
    }
    // The amount is known even when the terminal's answer lacks it.
    if (!out.value(QStringLiteral("amount")).isString() || out.value(QStringLiteral("amount")).toString().isEmpty())
        out.insert(QStringLiteral("amount"), hundredths);
    return out;
}

const QString keysMissing = QStringLiteral("Картын терминалын түлхүүр олдсонгүй. Терминалыг дахин тохируулна уу.");
const QString initMissing = QStringLiteral("Картын терминалын тохиргоо олдсонгүй. Терминалыг дахин тохируулна уу.");
const QString readerIdMissing = QStringLiteral("Картын уншигчийн дугаар олдсонгүй. Уншигчийг дахин тохируулна уу.");
const QString buildFailed = QStringLiteral("Картын терминал гүйлгээг үүсгэж чадсангүй.");
// This text says that no money was taken from the card, so it fits only a failure before the sale
// request goes out.
const QString notKeptBody =
    QStringLiteral("Гүйлгээг хадгалах боломжгүй байна: картаас мөнгө хасаагүй. Тохиргоог шалгаад дахин оролдоно уу.");
const QString unfinishedBody = QStringLiteral(
    "Банк гүйлгээг зөвшөөрсөн боловч терминал гүйлгээг дуусгаж чадсангүй. Гүйлгээ хадгалагдсан; "
    "менежерт мэдэгдэж, банкаар шалгуулна уу.");

// The result of a sale whose link ended after the processor answered: the journal keeps it,
// unfinished, for its report.
QJsonObject linkEnded(const std::optional<QString> &journalId)
{
    QJsonObject out = failed(MethodChannelDtbLink::unfinishedCode, unfinishedBody);
    if (journalId)
        out.insert(QStringLiteral("journal_id"), *journalId);
    return out;
}
} // namespace

// Runs one sale from the amount check to the complete. A failure before addPending() leaves
// nothing in the journal. After it, the entry is removed only when the sale was not carried out or
// was declined; in the other cases it stays, as pending, in doubt, not finished or finished. The
// link can be deleted during any co_await, so self is tested right after each one, before any
// member is used again. A new await needs the same test.
QCoro::Task<QJsonObject> MethodChannelDtbLink::doSale(DtbSaleRequest request)
{
    DtbLinkStorage &store = DtbLinkStorage::instance();
    DtbLinkNet &net = DtbLinkNet::instance();
    // A QPointer turns null when its object is deleted, which is how the code after a co_await
    // learns that the link is gone.
    const QPointer<MethodChannelDtbLink> self(this);

    // The figure checked is the figure the reader and the processor get: the amount as its
    // two-decimal text. An amount nobody can pay ends the sale before any peer is asked.
    const QString amount = amountText(request.amount);
    // Reading the text back gives the rounded figure, so 0.004 becomes "0.00" and is refused as
    // not above zero. An amount that is not finite skips the text and goes to the check as it is.
    const double sent = std::isfinite(request.amount) ? amount.toDouble() : request.amount;
    switch (PaymentAmount::check(sent)) {
    case PaymentAmount::Fault::none: break;
    case PaymentAmount::Fault::aboveMaximum:
        qCInfo(lcCardLink) << "a card sale above the maximum amount was refused";
        co_return failed(amountRefusedCode, amountTooLargeBody);
    case PaymentAmount::Fault::notFinite:
    case PaymentAmount::Fault::notAboveZero:
        qCInfo(lcCardLink) << "a card sale for an amount that is not payable was refused";
        co_return failed(amountRefusedCode, amountInvalidBody);
    }
    // Rounding matters because the product can fall just under the whole number: 1.15 * 100 is
    // slightly less than 115 as a double, and cutting it off would give "114".
    const QString hundredths = QString::number(qRound64(sent * 100));

    // The terminal's keys and identity are checked before the card is read: without them the
    // plug-in would be handed the text "null".
    if (!store.hasEnvironment())
        co_return failed(notReadyCode, DtbLinkNet::noEnvironmentMessage);
    QString why;
    const std::optional<DataInitRet> init = store.initData(&why);
    if (!init)
        co_return failed(notReadyCode, initMissing);
    const std::optional<DownloadKeyRet> keys = store.downloadKey(&why);
    // A stored entry that lacks one of the two keys, or holds an empty one, counts the same as no
    // entry.
    if (!keys || !keys->tdk || !keys->tpk || keys->tdk->isEmpty() || keys->tpk->isEmpty())
        co_return failed(notReadyCode, keysMissing);
    const std::optional<QString> readerId = store.readerId();
    // The word "null" is what an absent value looks like as text, so it is refused like an empty
    // id. The id is only tested here and is not used further down.
    if (!readerId || readerId->isEmpty() || *readerId == QLatin1String("null"))
        co_return failed(notReadyCode, readerIdMissing);
    std::optional<QString> netKey = DtbLinkCrypto::decrypt(init->networkEncryptionKey.value_or(QStringLiteral("null")), &why);
    if (!netKey || netKey->isEmpty())
        co_return failed(notReadyCode, keysMissing);
    const QString tdk = *keys->tdk;
    const QString tpk = *keys->tpk;
    // Unlike the keys above, a missing terminal or merchant field does not stop the sale; it is
    // passed on as empty text.
    const QString terminalId = init->terminalId.value_or(QString());
    const QString merchantId = init->merchantId.value_or(QString());
    const QString merchantName = init->merchantName.value_or(QString());

    // A trace number in the request takes precedence over the store's. It is fetched once, because
    // the card read, the sale build, the journal, the register and the complete must all carry the
    // same number.
    const QString trace = request.traceNo ? *request.traceNo : store.traceNo();

    // The card read.
    const ReaderAnswer read = co_await cardRead(amount, trace);
    if (!self) {
        wipe(*netKey);
        co_return read.failureResult();
    }
    if (!read.answered()) {
        wipe(*netKey);
        co_return read.failureResult();
    }
    QJsonObject card = read.value.toObject();
    const QJsonValue code = card.value(QStringLiteral("code"));
    // A read counts only with a numeric code of 0 and with both emv and track2 present as text. A
    // code sent as the text "0" does not pass. From here on the local name hides the method
    // cardRead() called above.
    const bool cardRead = code.isDouble() && code.toDouble() == 0 && card.value(QStringLiteral("emv")).isString()
        && card.value(QStringLiteral("track2")).isString();
    if (!cardRead) {
        wipe(*netKey);
        // The reader's own answer becomes the result, so the card data it may hold is taken out
        // first. A message is added only where the reader gave none.
        card.remove(QStringLiteral("track2"));
        card.remove(QStringLiteral("emv"));
        if (!card.contains(QStringLiteral("msg")))
            card.insert(QStringLiteral("msg"), cardNotRead);
        qCInfo(lcCardLink) << "the card was not read";
        co_return card;
    }
    // A missing or non-numeric type becomes -1 and not 0, so it cannot be taken for a type the
    // reader really reported.
    const qint64 detectType = static_cast<qint64>(card.value(QStringLiteral("detect_type")).toDouble(-1));
    const QString track2 = card.value(QStringLiteral("track2")).toString();
    const QString emv = card.value(QStringLiteral("emv")).toString();
    card = QJsonObject();

    // The PIN, when the card or the amount asks for one: the customer gives it on the pad.
    CardPinEntry *const pinEntry = request.pinEntry;
    // This stays false when the request has no PIN entry, so a sale that needs a PIN is refused in
    // that case and not sent without one.
    bool pinGiven = false;
    if (needsPin(detectType, sent)) {
        if (pinEntry) {
            auto ask = pinEntry->ask(sent);
            pinGiven = co_await std::move(ask);
            // The PIN entry comes from the request and is a plain pointer, used here even after
            // the link has ended. Whoever starts the sale must keep it alive until the sale
            // returns.
            if (!self) {
                pinEntry->wipePin();
                wipe(*netKey);
                co_return failed(pinRefusedCode, pinRefusedBody);
            }
        }
        if (!pinGiven) {
            if (pinEntry)
                pinEntry->wipePin();
            wipe(*netKey);
            qCInfo(lcCardLink) << "the PIN was not given";
            co_return failed(pinRefusedCode, pinRefusedBody);
        }
    }

    // The sale build: the terminal makes the PIN block of the plain PIN. The PIN's bytes are
    // overwritten as soon as the command holds them, before anything can end the sale.
    QString pin = pinGiven ? QString::fromUtf8(pinEntry->pin()) : QString();
    // Only detect type 3 is named "chip"; every other type, -1 included, sends an empty
    // entry_mode.
    QJsonObject buildArguments{{QStringLiteral("entry_mode"), detectType == 3 ? QStringLiteral("chip") : QString()},
                               {QStringLiteral("amount"), amount},
                               {QStringLiteral("track2"), track2},
                               {QStringLiteral("trace_no"), trace},
                               {QStringLiteral("emv"), emv},
                               {QStringLiteral("tdk"), tdk},
                               {QStringLiteral("tpk"), tpk},
                               {QStringLiteral("pin"), pin},
                               {QStringLiteral("lp_data"), QString()},
                               {QStringLiteral("has_kb_loyalty"), QStringLiteral("0")},
                               {QStringLiteral("terminal_id"), terminalId},
                               {QStringLiteral("merchant_id"), merchantId},
                               {QStringLiteral("merchant_name"), merchantName},
                               {QStringLiteral("net_enc_key"), *netKey}};
    wipe(pin);
    if (pinGiven)
        pinEntry->wipePin();
    auto buildTask = terminal(QStringLiteral("dtb_terminal.sale_build"), std::move(buildArguments));
    const ReaderAnswer build = co_await std::move(buildTask);
    if (!self) {
        wipe(*netKey);
        co_return build.failureResult();
    }
    if (!build.answered())
        co_return build.failureResult();
    const QJsonObject saleBuild = build.value.toObject();
    // The terminal can answer and still refuse. Its own "ng" object is then returned unchanged,
    // and as the journal has no entry yet there is nothing to undo.
    if (saleBuild.value(QStringLiteral("status_code")).toString() == ng)
        co_return saleBuild;
    // The reference number ties the journal entry, the register and the complete to this sale, so
    // a build without it as text cannot go on.
    if (!saleBuild.value(QStringLiteral("db_ref_no")).isString())
        co_return failed(notReadyCode, buildFailed);
    const QString dbRefNo = saleBuild.value(QStringLiteral("db_ref_no")).toString();

    // The processor's sale: sent once, never again by any retry.
    const QString saleBody = compact({{QStringLiteral("db_ref_no"), saleBuild.value(QStringLiteral("db_ref_no"))},
                                      {QStringLiteral("service_data"), saleBuild.value(QStringLiteral("service_data"))},
                                      {QStringLiteral("terminal_id"), saleBuild.value(QStringLiteral("terminal_id"))}});
    // The callbacks write through shared pointers while this coroutine is suspended. The lambdas
    // hold their own copies of the pointers, so the values stay valid even if this frame is gone
    // before a callback runs.
    auto requestId = std::make_shared<QString>();
    DtbLinkNet::Options saleOptions;
    saleOptions.fromJson = &EncApiRet::fromJson;
    saleOptions.onRespHeader = [requestId](const DtbLinkNet::ResponseHeaders &headers) {
        for (const auto &header : headers) {
            // The comparison is exact, so it relies on the header name arriving in lower case. If
            // the header is absent, the id stays empty.
            if (header.first == "request-id")
                *requestId = QString::fromUtf8(header.second);
        }
    };
    // The starting value notSent means that a request which ends without reporting its delivery is
    // not taken for one whose reply was lost.
    auto delivered = std::make_shared<DtbLinkNet::Delivery>(DtbLinkNet::Delivery::notSent);
    saleOptions.delivered = [delivered](DtbLinkNet::Delivery how) { *delivered = how; };

    // The sale is kept before its request goes out: from the moment it is sent until its reply
    // is read it exists only at the processor. Without a place to keep it, it is not sent.
    DtbSaleJournal &journal = DtbSaleJournal::instance();
    // These are the fields known before the reply. request_id stays empty until the response
    // headers bring it.
    QJsonObject known{{QStringLiteral("trace_no"), trace},
                      {QStringLiteral("amount"), hundredths},
                      {QStringLiteral("terminal_id"), terminalId},
                      {QStringLiteral("merchant_id"), merchantId},
                      {QStringLiteral("db_ref_no"), dbRefNo},
                      {QStringLiteral("request_id"), QString()}};
    const std::optional<QString> journalId =
        journal.addPending(DtbSaleJournal::readerPayment, request.reference, known, inDoubtBody);
    if (!journalId) {
        wipe(*netKey);
        qCCritical(lcCardLink) << "the card sale could not be kept; it was not sent to the processor";
        co_return failed(notReadyCode, notKeptBody);
    }
    // The id is held for as long as the request is out. It goes in before the request starts and
    // is taken out once the reply is back; if the link has ended by then, the set is gone with it.
    m_heldSales.insert(*journalId);
    auto saleTask = net.request(saleBody, QStringLiteral("/v1/sale"), QStringLiteral("sale tran"), std::move(saleOptions));
    const DtbLinkNet::Response saleReply = co_await std::move(saleTask);
    if (!self) {
        // The link ended while the processor had the sale (as when the program ends): the sale
        // stays pending for the next start to take as in doubt.
        wipe(*netKey);
        co_return failed(inDoubtCode, inDoubtBody);
    }
    m_heldSales.remove(*journalId);
    // This test has to come before isOk(). A lost reply that reached the test below could count as
    // a refusal, and the entry of a sale that may have been charged would be removed.
    if (*delivered == DtbLinkNet::Delivery::unknown) {
        wipe(*netKey);
        qCWarning(lcCardLink) << "the processor's reply to a card sale was lost; the sale is kept in doubt:"
                              << saleReply.msg.value_or(Msg{}).code.value_or(QString());
        journal.markInDoubt(*journalId, inDoubtBody);
        QJsonObject out = failed(inDoubtCode, inDoubtBody);
        out.insert(QStringLiteral("journal_id"), *journalId);
        co_return out;
    }
    if (!saleReply.isOk()) {
        // The processor refused the sale, or it never reached the processor: nothing was charged.
        wipe(*netKey);
        journal.remove(*journalId);
        qCInfo(lcCardLink) << "the processor did not carry out the sale:" << saleReply.msg.value_or(Msg{}).code.value_or(QString());
        co_return saleReply.toJson();
    }

    // The processor has decided: the sale is kept until the service has its report.
    known.insert(QStringLiteral("request_id"), *requestId);
    // Stored as not finished before the terminal is asked again. If the program ends during the
    // parse, the entry already has the request id and this text as its reason; later steps replace
    // the text.
    journal.replaceSale(*journalId, known, false, QStringLiteral("the terminal has not read the answer"));
    // For a failure before the answer could be read, when it is not known here whether the sale
    // was approved. The entry therefore stays in the journal as not finished. Once resp_code is
    // known, notFinished() below takes over.
    const auto unfinished = [&](const QJsonObject &parsed, const QString &step) {
        qCWarning(lcCardLink) << "an answered card sale was not finished at" << step;
        if (journalId)
            DtbSaleJournal::instance().update(*journalId, false, step + QStringLiteral(": ") + unfinishedBody);
        QJsonObject out = failed(unfinishedCode, unfinishedBody);
        if (!parsed.isEmpty())
            out.insert(QStringLiteral("ret"), parsed);
        if (journalId)
            out.insert(QStringLiteral("journal_id"), *journalId);
        return out;
    };

    // The sale parse.
    const QString isoData = saleReply.ret ? saleReply.ret->isoData1.value_or(QStringLiteral("null")) : QStringLiteral("null");
    auto parseTask = terminal(QStringLiteral("dtb_terminal.sale_parse"),
                              {{QStringLiteral("iso_data"), isoData},
                               {QStringLiteral("track2"), track2},
                               {QStringLiteral("tdk"), tdk},
                               {QStringLiteral("net_enc_key"), *netKey}});
    const ReaderAnswer parse = co_await std::move(parseTask);
    if (!self)
        co_return linkEnded(journalId);
    // An answer that is not an object is treated like no answer, because every step after this one
    // reads fields from it.
    if (!parse.answered() || !parse.value.isObject())
        co_return unfinished({}, QStringLiteral("sale parse"));
    QJsonObject parsed = parse.value.toObject();
    // The terminal's own values win, and the ones known here only fill the gaps. The register step
    // and the result both read from this completed object.
    if (!parsed.contains(QStringLiteral("request_id")))
        parsed.insert(QStringLiteral("request_id"), *requestId);
    if (!parsed.contains(QStringLiteral("db_ref_no")))
        parsed.insert(QStringLiteral("db_ref_no"), dbRefNo);
    // Approval needs exactly the text "000". Any other text, a missing code or a code sent as a
    // number counts as declined.
    const bool approved = parsed.value(QStringLiteral("resp_code")).toString() == QLatin1String("000");
    std::optional<QString> approvedId;
    if (journalId) {
        if (approved) {
            // The parsed fields replace the ones kept before the request. If the terminal gave no
            // amount, the entry gets the hundredths: a sale of 25000.50 is kept as "2500050".
            DtbSaleJournal::instance().replaceSale(*journalId, reportFields(parsed, hundredths), false,
                                                   QStringLiteral("the terminal has not finished the sale"));
            approvedId = journalId;
        } else {
            // A declined sale took no money: nothing to keep.
            DtbSaleJournal::instance().remove(*journalId);
        }
    }
    // For a failure after the parse. A declined sale still returns "ok", because nothing was
    // charged and ret carries the resp_code that shows the decline; a caller must read that code
    // before it takes "ok" for a payment. An approved sale stays in the journal as not finished,
    // with the name of the failed step in front of the text.
    const auto notFinished = [&](const QString &step) {
        if (!approved) {
            qCInfo(lcCardLink) << "a declined card sale was not finished at" << step;
            return QJsonObject{{QStringLiteral("status_code"), QStringLiteral("ok")}, {QStringLiteral("ret"), parsed}};
        }
        qCWarning(lcCardLink) << "an approved card sale was not finished at" << step;
        if (approvedId)
            DtbSaleJournal::instance().update(*approvedId, false, step + QStringLiteral(": ") + unfinishedBody);
        QJsonObject out = failed(unfinishedCode, unfinishedBody);
        out.insert(QStringLiteral("ret"), parsed);
        if (approvedId)
            out.insert(QStringLiteral("journal_id"), *approvedId);
        return out;
    };

    // The chip finish.
    const QJsonValue f55 = parsed.value(QStringLiteral("f55"));
    // The chip finish runs only when the processor's answer brought data for it. It does not
    // decide the outcome: an unanswered finish is logged and the sale goes on to the register.
    if (f55.isString() && !f55.toString().isEmpty()) {
        auto finishTask = call(readerSlot, QStringLiteral("bluetooth.card_finish"),
                               QJsonObject{{QStringLiteral("f55"), f55.toString()}},
                               DtbLinkSettings::instance().readerAnswerTimeoutMs);
        const ReaderAnswer finish = co_await std::move(finishTask);
        if (!self)
            co_return linkEnded(journalId);
        if (!finish.answered())
            qCInfo(lcCardLink) << "the chip finish was not answered";
    }

    // The register.
    const QString dateTime = net.now().toString(DtbLinkNet::tranDateFormat);
    // Declined sales are registered too; response_code carries the outcome. The entry modes and
    // auth_code go through textOf(), so an absent one arrives as "null", while mongo_id,
    // masked_pan and rrn are passed on just as the parse gave them.
    auto registerBuildTask = terminal(QStringLiteral("dtb_terminal.register_build"),
                                      {{QStringLiteral("amount"), amount},
                                       {QStringLiteral("trace_no"), trace},
                                       {QStringLiteral("db_ref_no"), dbRefNo},
                                       {QStringLiteral("operation"), QStringLiteral("SALE")},
                                       {QStringLiteral("entry_mode"), textOf(saleBuild.value(QStringLiteral("entry_mode")))},
                                       {QStringLiteral("entry_mode_text"), textOf(saleBuild.value(QStringLiteral("entry_mode_text")))},
                                       {QStringLiteral("mongo_id"), parsed.value(QStringLiteral("mongo_id"))},
                                       {QStringLiteral("terminal_id"), terminalId},
                                       {QStringLiteral("merchant_id"), merchantId},
                                       {QStringLiteral("merchant_name"), merchantName},
                                       {QStringLiteral("net_enc_key"), *netKey},
                                       {QStringLiteral("response_code"), parsed.value(QStringLiteral("resp_code"))},
                                       {QStringLiteral("masked_pan"), parsed.value(QStringLiteral("masked_pan"))},
                                       {QStringLiteral("auth_code"), textOf(parsed.value(QStringLiteral("auth_code")))},
                                       {QStringLiteral("rrn"), parsed.value(QStringLiteral("rrn"))}});
    const ReaderAnswer registerBuild = co_await std::move(registerBuildTask);
    if (!self)
        co_return linkEnded(journalId);
    if (!registerBuild.answered() || !registerBuild.value.isObject())
        co_return notFinished(QStringLiteral("register build"));
    // A missing token does not stop the register: the header then reads "Bearer null" and the
    // request still goes out. If it is refused, the sale ends in notFinished().
    const std::optional<AuthResp> token = store.authResp(&why);
    DtbLinkNet::Options registerOptions;
    registerOptions.fromJson = &EncApiRet::fromJson;
    // Request-Id repeats the id from the sale's response headers, which links the register to that
    // sale. It is empty if the reply carried none.
    registerOptions.headers = DtbHeaders{
        {QStringLiteral("content-type"), QStringLiteral("application/json")},
        {QStringLiteral("authorization"),
         QStringLiteral("Bearer ") + (token ? token->accessToken.value_or(QStringLiteral("null")) : QStringLiteral("null"))},
        {QStringLiteral("Terminal-Id"), terminalId},
        {QStringLiteral("Terminal-Datetime"), dateTime},
        {QStringLiteral("Request-Id"), *requestId}};
    auto registerTask = net.request(compact(registerBuild.value.toObject()), QStringLiteral("/v1/register"),
                                    QStringLiteral("register tran"), std::move(registerOptions));
    const DtbLinkNet::Response registerReply = co_await std::move(registerTask);
    if (!self)
        co_return linkEnded(journalId);
    if (!registerReply.isOk())
        co_return notFinished(QStringLiteral("register"));
    auto registerParseTask =
        terminal(QStringLiteral("dtb_terminal.register_parse"),
                 {{QStringLiteral("iso_data"), registerReply.ret ? registerReply.ret->isoData1.value_or(QStringLiteral("null"))
                                                                 : QStringLiteral("null")},
                  {QStringLiteral("net_enc_key"), *netKey}});
    const ReaderAnswer registerParse = co_await std::move(registerParseTask);
    if (!self)
        co_return linkEnded(journalId);
    // What counts here is that the terminal answered; the content of its answer is not used
    // afterwards.
    if (!registerParse.answered())
        co_return notFinished(QStringLiteral("register parse"));

    // The complete.
    auto completeBuildTask = terminal(QStringLiteral("dtb_terminal.complete_build"),
                                      {{QStringLiteral("trace_no"), trace},
                                       {QStringLiteral("db_ref_no"), dbRefNo},
                                       {QStringLiteral("terminal_id"), terminalId},
                                       {QStringLiteral("net_enc_key"), *netKey}});
    const ReaderAnswer completeBuild = co_await std::move(completeBuildTask);
    if (!self)
        co_return linkEnded(journalId);
    // Reading the field ahead of the answered() test does no harm: a value that is not an object
    // gives an empty one, the field is then undefined, and the test below ends the sale.
    const QJsonValue serviceData = completeBuild.value.toObject().value(QStringLiteral("service_data"));
    if (!completeBuild.answered() || !serviceData.isString())
        co_return notFinished(QStringLiteral("complete build"));
    DtbLinkNet::Options completeOptions;
    completeOptions.fromJson = &EncApiRet::fromJson;
    auto completeTask = net.request(compact({{QStringLiteral("db_ref_no"), dbRefNo},
                                             {QStringLiteral("service_data"), serviceData},
                                             {QStringLiteral("terminal_id"), terminalId}}),
                                    QStringLiteral("/v1/complete"), QStringLiteral("complete tran"), std::move(completeOptions));
    const DtbLinkNet::Response completeReply = co_await std::move(completeTask);
    if (!self)
        co_return linkEnded(journalId);
    // At this point an approved sale has been registered but not completed, so it is still
    // reported as unfinished and keeps its journal entry.
    if (!completeReply.isOk())
        co_return notFinished(QStringLiteral("complete"));
    auto completeParseTask =
        terminal(QStringLiteral("dtb_terminal.complete_parse"),
                 {{QStringLiteral("iso_data"), completeReply.ret ? completeReply.ret->isoData1.value_or(QStringLiteral("null"))
                                                                 : QStringLiteral("null")},
                  {QStringLiteral("net_enc_key"), *netKey}});
    const ReaderAnswer completeParse = co_await std::move(completeParseTask);
    if (!self)
        co_return linkEnded(journalId);
    wipe(*netKey);
    if (!completeParse.answered())
        co_return notFinished(QStringLiteral("complete parse"));

    // The result carries the parsed sale answer, not those of the register or the complete. A
    // declined sale that passed every step ends here with "ok" as well.
    QJsonObject result{{QStringLiteral("status_code"), QStringLiteral("ok")}, {QStringLiteral("ret"), parsed}};
    // Empty for a declined sale, whose entry was removed after the parse. For an approved one,
    // true with an empty text replaces the last unfinished reason; this is the only place that
    // marks the entry finished.
    if (approvedId) {
        DtbSaleJournal::instance().update(*approvedId, true, QString());
        result.insert(QStringLiteral("journal_id"), *approvedId);
    }
    qCInfo(lcCardLink) << "the card sale ended" << (approved ? "approved" : "declined");
    co_return result;
}
