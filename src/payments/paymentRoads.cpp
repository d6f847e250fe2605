/*
 * Takes one payment for a member's order from the chosen payment type to its result.
 * PaymentRoads::run works out the amount, refuses one that may not be charged, and hands over to
 * the coroutine for that type: a confirmed request, an invoice, a code, the wallet, or a card sale
 * on one of three kinds of terminal. The roads reach hardware through PaymentDevice and the person
 * through PaymentPrompts; both come from instance(), which returns the installed object or a
 * built-in fallback, so a replacement has to be installed before a road starts. A road ends with a
 * RoadFollowUp: refresh asks the caller to read the order again, none leaves it as shown.
 */
#include "paymentRoads.h"

#include "appSettings.h"
#include "appState.h"
#include "cardSaleReports.h"
#include "choiceSheets.h"
#include "dataBankSale.h"
#include "databankPosSale.h"
#include "dtbLink.h"
#include "extensions.h"
#include "giftcard.h"
#include "invoices.h"
#include "lang.h"
#include "links.h"
#include "member.h"
#include "methodChannelDtbLink.h"
#include "numberText.h"
#include "overlayBridge.h"
#include "paymentAmount.h"
#include "paymentHub.h"
#include "paymentsLogging.h"
#include "pinCodeScreen.h"
#include "textEntrySheets.h"
#include "utils.h"

#include <QJsonDocument>
#include <QUrl>
#include <cmath>
#include <limits>

namespace {
// Neither pointer owns its object: nothing here deletes it, so whoever installs one keeps it alive
// for as long as roads may use it. Null means that instance() gives the built-in fallback.
PaymentDevice *installedDevice = nullptr;
PaymentPrompts *installedPrompts = nullptr;

const QString qrDialogAddress = QStringLiteral("qrc:/Vurn/Payments/qml/QrDialog.qml");
const QString voucherDialogAddress = QStringLiteral("qrc:/Vurn/Payments/qml/VoucherDialog.qml");

QString orderNoText(const MemberSale &order) { return QString::number(order.no); }

// The role's terminal id, and its port when a message for a missing port is given: what is
// missing is told in an info dialog. True when the road can go on.
QCoro::Task<bool> terminalReady(PaymentRole role, std::optional<QString> portMissing)
{
    // The terminal id is looked at first and the port only when the id is there, so one dialog
    // tells one missing thing. Without a portMissing text the port is not looked at, which is how
    // a road that needs no port passes.
    QString missing;
    if (role.terminalId.isEmpty())
        missing = PaymentTexts::noTerminalId;
    else if (portMissing && role.devport.value_or(QString()).isEmpty())
        missing = *portMissing;
    if (missing.isEmpty())
        co_return true;
    auto shown = PaymentPrompts::instance().info(QString(), missing);
    co_await std::move(shown);
    co_return false;
}
} // namespace

// ---- the device ----

QCoro::Task<bool> PaymentDevice::isConnected() { co_return readerConnected(); }

// The cancel is sent through a new DtbLink, not through the one that a running readerSale holds.
void PaymentDevice::cancelCardRead() { DtbLink().doCancelCardRead(); }

// This base device has no local service: it reports none running, its restart does nothing, and
// paying or printing answers with an error. On it, PaymentRoads::localCard still walks its whole
// path and ends with the error from localServicePay.
QCoro::Task<bool> PaymentDevice::localServiceRunning() { co_return false; }

QCoro::Task<> PaymentDevice::restartLocalService() { co_return; }

QCoro::Task<MyResult> PaymentDevice::localServicePay(Headers)
{
    // The text says that the service could not be reached. It comes back as an ordinary MyResult
    // error, so the caller handles it like a failed request.
    co_return MyResult::error(QStringLiteral("Сервистэй холбогдож чадсангүй!"));
}

QCoro::Task<MyResult> PaymentDevice::print(MemberSale, QString)
{
    co_return MyResult::error(QStringLiteral("Сервистэй холбогдож чадсангүй!"));
}

QCoro::Task<QJsonObject> PaymentDevice::readerSale(double amount, QString traceNo, QString reference)
{
    // The link and the pad live in this coroutine's frame, and the sale is given the pad's
    // address. That is why the sale is awaited here: handing its task back unawaited would destroy
    // both while the sale still needs them.
    DtbLink link;
    // The customer gives the PIN on the pad when the card or the amount asks for one.
    PinPadPrompt pad;
    auto sale = link.doSale(&pad, amount, traceNo, reference);
    const QJsonObject answer = co_await std::move(sale);
    co_return answer;
}

std::optional<QString> PaymentDevice::tranErrorMsg(const QString &code) const { return DtbLink().tranErrorMsg(code); }

QCoro::Task<FlDroidConnection::Answer> PaymentDevice::androidSale(QString requestJson)
{
    // The bridge is a local too, so the sale is awaited before this coroutine ends and takes the
    // bridge with it.
    FlDroidConnection bridge;
    auto sale = bridge.sale(requestJson);
    const FlDroidConnection::Answer answer = co_await std::move(sale);
    co_return answer;
}

PaymentDevice &PaymentDevice::instance()
{
    // Made at the first call and kept until the program ends, so the reference stays valid when no
    // device is installed.
    static PaymentDevice fallback;
    return installedDevice ? *installedDevice : fallback;
}

// Passing null goes back to the fallback. Install between payments only: a road keeps the
// reference it got at its start, while calls made later in the same road ask instance() again, so
// a swap halfway would spread one payment over two devices.
void PaymentDevice::install(PaymentDevice *device) { installedDevice = device; }

// ---- the prompts ----

QCoro::Task<DialogAnswer> PaymentPrompts::info(QString title, QString note)
{
    InfoDialogOptions options;
    options.title = title;
    options.note = note;
    auto shown = Dialogs::instance().showInfo(options);
    const DialogAnswer answer = co_await std::move(shown);
    co_return answer;
}

QCoro::Task<DialogAnswer> PaymentPrompts::yesNo(YesNoDialogOptions options)
{
    auto shown = Dialogs::instance().showYesNo(options);
    const DialogAnswer answer = co_await std::move(shown);
    co_return answer;
}

QCoro::Task<bool> PaymentPrompts::pin(QString pin)
{
    auto asked = showPinDialog(pin);
    const bool matched = co_await std::move(asked);
    co_return matched;
}

QCoro::Task<std::optional<QString>> PaymentPrompts::number(QString title, int maxLength, QString unit, bool allowLeadingZero)
{
    auto asked = showNumberDialog(title, QString(), maxLength, unit, allowLeadingZero);
    const std::optional<QString> answer = co_await std::move(asked);
    co_return answer;
}

QCoro::Task<std::optional<QString>> PaymentPrompts::voucher(QString title)
{
    QVariantMap properties{{QStringLiteral("title"), title}};
    auto asked = OverlayBridge::instance()->ask(voucherDialogAddress, properties, true);
    const QString answer = co_await std::move(asked);
    // A voucher dialog closed with an empty answer becomes nullopt, so the caller has one test for
    // no code. The word "cancel" is passed on as it is, and PaymentRoads::giftCard looks for it.
    if (answer.isEmpty())
        co_return std::nullopt;
    co_return answer;
}

QCoro::Task<std::optional<QString>> PaymentPrompts::textField(QString hint, QString title, QString subtitle)
{
    TextFieldModalOptions options;
    options.subTitle = subtitle;
    // This only hints which keyboard to show, and that keyboard may still offer a minus sign. The
    // text can be anything, so the wallet road parses and checks it itself.
    options.keyboardType = Qt::ImhFormattedNumbersOnly;
    auto asked = textFieldModal(hint, title, options);
    const std::optional<QString> answer = co_await std::move(asked);
    co_return answer;
}

void PaymentPrompts::qr(QString title, QString data)
{
    // Opens the dialog and returns at once; nobody waits for an answer. From here on two signals
    // look after it: the hub's, which can close it, and the bridge's, which tells that it is gone.
    OverlayBridge *bridge = OverlayBridge::instance();
    const int id = bridge->open(qrDialogAddress, {{QStringLiteral("title"), title}, {QStringLiteral("data"), data}}, true);
    // The hub closes the dialog after a partial QPay or SocialPay payment.
    PaymentHub *hub = PaymentHub::instance();
    // Two numbers name the same dialog: the bridge knows it by id and the hub by handle. Each
    // handler below compares the number its own sender uses, and mixing them up would close or
    // forget another dialog.
    const int handle = hub->qrDialogOpened();
    // Both connections hang on this object, so deleting it ends them together and no handler
    // outlives its dialog. The bridge is its parent and deletes it if the bridge goes first.
    auto *context = new QObject(bridge);
    QObject::connect(hub, &PaymentHub::closeQrDialog, context, [bridge, id, handle](int asked) {
        if (asked == handle)
            bridge->close(id);
    });
    // The signal carries the id of the dialog that closed, so answers for others are passed over.
    // The hub is told first, then the context goes by deleteLater, because the handler now running
    // belongs to a connection on that very context.
    QObject::connect(bridge, &OverlayBridge::answered, context, [hub, id, handle, context](int closed, const QString &) {
        if (closed != id)
            return;
        hub->qrDialogClosed(handle);
        context->deleteLater();
    });
}

QCoro::Task<std::optional<MyResult>> PaymentPrompts::request(RequestCall call, LoadingRequestOptions options)
{
    // The call is moved into the loading dialog, which runs it. The roads read an empty result as
    // a request that did not succeed and stop there, so they show no message of their own for it.
    auto shown = showLoadingWithRequest(std::move(call), options);
    std::optional<MyResult> result = co_await std::move(shown);
    co_return result;
}

QCoro::Task<> PaymentPrompts::error(QString text)
{
    auto shown = showLoadingDialog(true, text, LoadingType::error);
    co_await std::move(shown);
}

// Returns while the loading is still shown, so the caller has to call closeLoading() on each way
// out, as PaymentRoads::androidTerminal does for an approved and a refused sale.
void PaymentPrompts::loading(QString text) { Dialogs::instance().showLoading(text); }

void PaymentPrompts::closeLoading() { Dialogs::instance().closeLoading(); }

QCoro::Task<CardSaleResult> PaymentPrompts::cardSale(CardSaleCall call, CardSaleRecord record)
{
    auto shown = showLoadingWithDtb(std::move(call), std::move(record));
    CardSaleResult result = co_await std::move(shown);
    co_return result;
}

QCoro::Task<bool> PaymentPrompts::launch(QString link)
{
    auto opened = Utils::launchURL(link);
    const bool ok = co_await std::move(opened);
    co_return ok;
}

PaymentPrompts &PaymentPrompts::instance()
{
    static PaymentPrompts fallback;
    return installedPrompts ? *installedPrompts : fallback;
}

void PaymentPrompts::install(PaymentPrompts *prompts) { installedPrompts = prompts; }

// ---- the types ----

bool PaymentTypes::asksRolePin(int type, AppMode mode)
{
    // Credit asks for the pin at a kiosk only, the other three types in every mode. This is only
    // half of the gate: PaymentRoads::confirmed also wants a role whose needsPin() is true.
    return type == cash || type == cardConfirmed || type == account || (type == credit && mode == AppMode::kiosk);
}

// Both types are settled with a code that is entered, and run() does not check an amount for them.
// The wallet is not one of them: it asks for an amount on its own road.
bool PaymentTypes::asksNoAmount(int type) { return type == giftCard || type == employeeCode; }

// ---- the roads ----

double PaymentRoads::amountOf(const PaymentContext &context, std::optional<double> price)
{
    // With 50000 due, a price of 20000 gives 20000, a price of 70000 gives 50000, and no price
    // gives the whole 50000.
    const double due = context.due();
    if (!price)
        return due;
    // An instalment never charges more than is left to pay.
    return std::min(*price, due);
}

double PaymentRoads::toCents(double amount)
{
    // Rounds to the nearest cent: 12.346 becomes 1234.6, then 1235, then 12.35, while 0.004
    // becomes 0. Infinity and NaN come back unchanged, so that refusalOf still sees them for what
    // they are.
    return std::isfinite(amount) ? std::round(amount * 100) / 100 : amount;
}

std::optional<QString> PaymentRoads::refusalOf(double amount)
{
    // Returns the text to show, or nullopt when the amount may be charged. The amount is rounded
    // before the check, so 0.004 is judged as 0 and not as a small positive amount.
    switch (PaymentAmount::check(toCents(amount))) {
    case PaymentAmount::Fault::none:
        return std::nullopt;
    case PaymentAmount::Fault::notFinite:
        return Lang::get(QStringLiteral("payment_amount_unreadable"));
    case PaymentAmount::Fault::notAboveZero:
        return Lang::get(QStringLiteral("payment_amount_nothing_due"));
    case PaymentAmount::Fault::aboveMaximum:
        return Lang::getDynamic(QStringLiteral("payment_amount_above_maximum"),
                                ExtendedDouble::toMoneyWithCurrency(PaymentAmount::maximum()));
    }
    // Reached only if check() gives a value that none of the cases names. It refuses, so a fault
    // added later without a case here cannot let an amount through.
    return Lang::get(QStringLiteral("payment_amount_unreadable"));
}

QString PaymentRoads::decimalText(double amount) { return NumberText::decimal(amount); }

bool PaymentRoads::isCardRoad(int type)
{
    // Types whose peer is sent the amount as text by cardAmountText. A cardConfirmed payment is
    // not among them: it is posted through pay() like cash, with the amount as a number.
    return type == PaymentTypes::reader || type == PaymentTypes::localCard || type == PaymentTypes::terminal;
}

QString PaymentRoads::cardAmountText(int type, AppMode mode, double amount)
{
    // Each peer has its own form. The Android terminal takes whole units with the fraction cut
    // off, so 1500.75 is "1500"; localCard, and the terminal at a kiosk, take an amount cut to
    // cents. run() reads this text back into a number, so a change of form here also changes which
    // amounts are refused.
    if (type == PaymentTypes::reader)
        return MethodChannelDtbLink::amountText(amount);
    if (type == PaymentTypes::terminal && mode != AppMode::kiosk)
        return QString::number(std::trunc(amount), 'f', 0);
    return decimalText(MethodChannelDtbLink::centsDown(amount));
}

PaymentDevice::Headers PaymentRoads::localCardHeaders(int type, const PaymentContext &context, double amount)
{
    // The headers carry the whole payment: amount, order, type and sign-in. A context without a
    // role would give empty values, but localCard() has turned back an empty terminal id through
    // terminalReady before it builds them. They hold the role's password, and for one type the
    // user's token, so keep them out of logs.
    const PaymentRole role = context.role.value_or(PaymentRole());
    const QByteArray amountText = cardAmountText(type, context.mode, amount).toUtf8();
    PaymentDevice::Headers headers;
    const auto add = [&headers](const char *name, const QByteArray &value) { headers.append(qMakePair(QByteArray(name), value)); };
    add("Content-Type", QByteArray("application/json"));
    // The local service gets one of two sets. A localCard request has its own marker and the
    // user's token, but no order number and no port; the other type sends the order number under
    // two names and adds the port.
    if (type == PaymentTypes::localCard) {
        add("purchaseGolomt", QByteArray("yes"));
    } else {
        add("saleNo", QByteArray(orderNoText(context.order).toUtf8()));
        add("purchaseKhaan", QByteArray(orderNoText(context.order).toUtf8()));
    }
    add("username", QByteArray(role.username.toUtf8()));
    add("password", QByteArray(role.password.toUtf8()));
    add("terminalId", QByteArray(role.terminalId.toUtf8()));
    if (type != PaymentTypes::localCard)
        add("port", QByteArray(role.devport.value_or(QString()).toUtf8()));
    add("amount", QByteArray(amountText));
    add("saleId", QByteArray(context.order.id.toUtf8()));
    if (type == PaymentTypes::localCard)
        add("token", QByteArray(Utils::state().userToken().toUtf8()));
    add("paymentType", QByteArray(QByteArray::number(type)));
    return headers;
}

bool PaymentRoads::isPaymentLink(const QString &link)
{
    // Strict parsing turns down malformed text at once, where the tolerant mode used further down
    // would try to repair it.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    // "https://pay.example@evil.example/" opens evil.example: a payment link carries no user
    // information, not even an empty one ("https://@host/"), in its authority as written (up to
    // the path, the query or the fragment), and the host checked is the host the link opener reads.
    const QString written = link.trimmed();
    const qsizetype start = written.indexOf(QStringLiteral("//"));
    if (start >= 0) {
        qsizetype end = start + 2;
        while (end < written.size() && !QStringLiteral("/?#").contains(written.at(end)))
            ++end;
        if (written.mid(start + 2, end - start - 2).contains(QLatin1Char('@')))
            return false;
    }
    const QUrl opened(link.trimmed(), QUrl::TolerantMode);
    if (!opened.isValid() || opened.host().compare(url.host(), Qt::CaseInsensitive) != 0 || !opened.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https"))
        return !url.host().isEmpty();
    // These schemes are turned down even if the list of allowed link schemes has them, because
    // that list is not kept for payments alone. Any other scheme passes only when it is on the
    // list, and one that is empty never does.
    static const QStringList general{QStringLiteral("http"), QStringLiteral("mailto"), QStringLiteral("tel")};
    return !scheme.isEmpty() && !general.contains(scheme) && Utils::allowedLinkSchemes().contains(scheme);
}

QCoro::Task<RoadFollowUp> PaymentRoads::run(int type, QString name, std::optional<double> price, PaymentContext context)
{
    // The figure as asked is kept beside the rounded one because a card road has to start from it.
    // With 99.999 asked, toCents gives 100, but the Android terminal's text made from the original
    // is "99"; starting from the rounded figure would charge more than was asked.
    const double asked = amountOf(context, price);
    double amount = toCents(asked);
    // A card road checks the figure its peer gets: the amount as the text it is sent in (0.005
    // is "0.00" to the reader, 0.5 is "0" to the Android terminal).
    if (isCardRoad(type) && std::isfinite(asked))
        amount = cardAmountText(type, context.mode, asked).toDouble();
    // A road that asks a peer for an amount refuses one it may not ask for before anyone is
    // asked anything (the gift card, the employee code and the wallet have their own amounts).
    static const QList<int> charging{PaymentTypes::hipay, PaymentTypes::toki, PaymentTypes::reader,
                                     PaymentTypes::cardConfirmed, PaymentTypes::cash, PaymentTypes::qpay,
                                     PaymentTypes::socialPay, PaymentTypes::localCard, PaymentTypes::account,
                                     PaymentTypes::credit, PaymentTypes::digipay, PaymentTypes::terminal};
    // Types outside the list go on unchecked here. The wallet makes the same check itself, on the
    // due and again on the typed amount.
    if (charging.contains(type)) {
        if (const std::optional<QString> refusal = refusalOf(amount)) {
            qCWarning(lcPayments) << "a payment of type" << type << "was refused before it started: its amount is" << amount;
            auto shown = PaymentPrompts::instance().info(QString(), *refusal);
            co_await std::move(shown);
            co_return RoadFollowUp::none;
        }
    }
    switch (type) {
    case PaymentTypes::unavailable: {
        auto shown = PaymentPrompts::instance().info(QString(), PaymentTexts::unavailable);
        co_await std::move(shown);
        co_return RoadFollowUp::none;
    }
    case PaymentTypes::hipay:
    case PaymentTypes::toki:
    case PaymentTypes::qpay:
    case PaymentTypes::socialPay:
    case PaymentTypes::digipay: {
        // Each road takes the context by value. A coroutine keeps its own copy of such parameters,
        // so the order and the role stay valid however long a dialog or a sale keeps it waiting.
        auto road = invoice(type, name, amount, context);
        co_return co_await std::move(road);
    }
    case PaymentTypes::reader: {
        auto road = reader(amount, context);
        co_return co_await std::move(road);
    }
    case PaymentTypes::cardConfirmed:
    case PaymentTypes::cash:
    case PaymentTypes::account:
    case PaymentTypes::credit: {
        auto road = confirmed(type, amount, context);
        co_return co_await std::move(road);
    }
    case PaymentTypes::giftCard: {
        auto road = giftCard(context);
        co_return co_await std::move(road);
    }
    case PaymentTypes::wallet: {
        auto road = wallet(context);
        co_return co_await std::move(road);
    }
    case PaymentTypes::localCard: {
        auto road = localCard(type, amount, context);
        co_return co_await std::move(road);
    }
    case PaymentTypes::fixedLink: {
        // The link comes from the settings and is opened as it stands, without the order or the
        // amount. Nothing comes back from it, so there is no payment to refresh for.
        auto opened = PaymentPrompts::instance().launch(AppSettings::instance().fixedPayLink);
        co_await std::move(opened);
        co_return RoadFollowUp::none;
    }
    case PaymentTypes::employeeCode: {
        auto road = employee(context);
        co_return co_await std::move(road);
    }
    case PaymentTypes::terminal: {
        // One payment type, two peers: the local service at a kiosk and the Android terminal
        // elsewhere. cardAmountText makes the same split by mode, and the two have to agree, or a
        // peer would get the amount in the other's form.
        if (context.mode == AppMode::kiosk) {
            auto road = localCard(type, amount, context);
            co_return co_await std::move(road);
        }
        auto road = androidTerminal(amount, context);
        co_return co_await std::move(road);
    }
    default:
        // 1 to 5, 11, 17, 18 and every unknown type: nothing to do.
        co_return RoadFollowUp::none;
    }
}

QCoro::Task<MyResult> PaymentRoads::pay(int type, double amount, PaymentContext context)
{
    // The one place that posts an amount for an order. The confirmed types and the wallet both end
    // here, and the type number tells the service which of them it was.
    auto call = MemberSale::requestPay(MemberSale::toMapPay(context.order.id, context.branch.id, type, amount));
    co_return co_await std::move(call);
}

QCoro::Task<RoadFollowUp> PaymentRoads::confirmed(int type, double amount, PaymentContext context)
{
    PaymentPrompts &prompts = PaymentPrompts::instance();
    YesNoDialogOptions question;
    // run() sends just four types here, so the default is credit. A new type sent this way would
    // show the credit question until it gets its own case.
    switch (type) {
    case PaymentTypes::cardConfirmed: question.note = Lang::get(QStringLiteral("are_you_sure_you_want_to_pay_in_card")); break;
    case PaymentTypes::cash: question.note = Lang::get(QStringLiteral("are_you_sure_you_want_to_pay_in_cash")); break;
    case PaymentTypes::account: question.note = Lang::get(QStringLiteral("account_text")); break;
    default: question.note = Lang::get(QStringLiteral("credit_text")); break;
    }
    question.yesBtnTitle = Lang::get(QStringLiteral("yes"));
    auto asked = prompts.yesNo(question);
    const DialogAnswer answer = co_await std::move(asked);
    if (answer != DialogAnswer::yes)
        co_return RoadFollowUp::none;

    // The pin is asked after the yes and before the request, so a wrong pin means that nothing was
    // posted. A context without a role, or a role that needs no pin, skips the step.
    const bool gated = PaymentTypes::asksRolePin(type, context.mode) && context.role && context.role->needsPin();
    if (gated) {
        // With the key marked unreadable the road ends before the pin dialog, so the payment does
        // not go through without its pin.
        if (context.role->keyUnreadable)
            co_return RoadFollowUp::none;
        auto entered = prompts.pin(context.role->pin);
        const bool matched = co_await std::move(entered);
        if (!matched)
            co_return RoadFollowUp::none;
    }
    LoadingRequestOptions options;
    // A payment that passed the pin keeps its loading dialog up until the request is over; a tap
    // beside it closes the dialog only for the others.
    options.isBarrierDismissible = !gated;
    RequestCall call = [type, amount, context]() { return pay(type, amount, context); };
    auto paid = prompts.request(std::move(call), options);
    const std::optional<MyResult> reply = co_await std::move(paid);
    // Paid: the order is read at once, whether or not the hub's news arrives.
    co_return reply ? RoadFollowUp::refresh : RoadFollowUp::none;
}

QCoro::Task<RoadFollowUp> PaymentRoads::invoice(int type, QString name, double amount, PaymentContext context)
{
    PaymentPrompts &prompts = PaymentPrompts::instance();
    const QString id = context.order.id;
    // The lambda only picks a request and returns its task; it is not a coroutine itself, so its
    // captures are needed just while it is being called. DigiPay is the default here and in the
    // switch below, and the two have to stay in step, or one service's reply would be read as
    // another's.
    RequestCall call = [type, id, amount]() -> QCoro::Task<MyResult> {
        switch (type) {
        case PaymentTypes::hipay: return HipayInvoice::requestCreate(id, amount);
        case PaymentTypes::toki: return TokiInvoice::requestCreate(id, amount);
        case PaymentTypes::qpay: return Qpay::requestCreate(id, amount);
        case PaymentTypes::socialPay: return SocialPay::requestCreate(id, amount);
        default: return DigipayInvoice::requestCreate(id, amount);
        }
    };
    auto asked = prompts.request(std::move(call), LoadingRequestOptions());
    const std::optional<MyResult> reply = co_await std::move(asked);
    if (!reply)
        co_return RoadFollowUp::none;

    QString error;
    QString title;
    QString data;
    // Each case sets this from its own reader. The title and data may already be filled in when
    // reading failed, so it is tested before any dialog is opened.
    bool read = true;
    switch (type) {
    case PaymentTypes::hipay: {
        const auto invoice = dataToHipayInvoice(*reply, &error);
        read = invoice.has_value();
        title = name + PaymentTexts::hipaySuffix;
        data = invoice ? invoice->qrData : QString();
        break;
    }
    case PaymentTypes::toki: {
        const auto invoice = dataToTokiInvoice(*reply, &error);
        read = invoice.has_value();
        title = PaymentTexts::tokiTitle;
        data = invoice ? invoice->qrText : QString();
        break;
    }
    case PaymentTypes::qpay: {
        const auto invoice = dataToQpay(*reply, &error);
        read = invoice.has_value();
        title = Lang::get(QStringLiteral("scan_qr_code_bank_app"));
        data = invoice ? invoice->qrText : QString();
        break;
    }
    case PaymentTypes::socialPay: {
        const auto invoice = dataToSocialPay(*reply, &error);
        read = invoice.has_value();
        title = Lang::get(QStringLiteral("scan_qr_code_socialpay_app"));
        // Three ways out. Without a deep link the QR link is shown. With one in user mode, the
        // payment app is opened on this same device and no QR dialog follows. With one in another
        // mode, the deep link itself becomes the QR text, so that the customer's phone can scan
        // it.
        if (invoice && invoice->socialDeeplink.isEmpty()) {
            data = invoice->qrLink;
        } else if (invoice) {
            data = invoice->socialDeeplink;
            if (context.mode == AppMode::user) {
                // A deep link opens the payment app, but only an https address or a known
                // payment app's scheme: the service's text never starts anything else.
                if (!isPaymentLink(data)) {
                    qCWarning(lcPayments) << "an invoice's deep link of an unknown scheme was not opened";
                    auto shown = prompts.info(QString(), PaymentTexts::badLink);
                    co_await std::move(shown);
                    co_return RoadFollowUp::none;
                }
                auto opened = prompts.launch(data);
                co_await std::move(opened);
                co_return RoadFollowUp::none;
            }
        }
        break;
    }
    default: {
        const auto invoice = dataToDigiPayInvoice(*reply, &error);
        read = invoice.has_value();
        title = PaymentTexts::digipayTitle;
        data = invoice ? invoice->status : QString();
        break;
    }
    }
    if (!read) {
        qCWarning(lcPayments) << "an invoice could not be read:" << error;
        auto shown = prompts.error(Lang::get(QStringLiteral("error_occurred")));
        co_await std::move(shown);
        co_return RoadFollowUp::none;
    }
    // The road ends while the QR dialog is still open. Nothing has been paid at this point, so
    // there is nothing to refresh; the hub's news brings the payment later.
    prompts.qr(title, data);
    co_return RoadFollowUp::none;
}

QCoro::Task<RoadFollowUp> PaymentRoads::giftCard(PaymentContext context)
{
    PaymentPrompts &prompts = PaymentPrompts::instance();
    auto asked = prompts.voucher(Lang::get(QStringLiteral("enter_the_PROMO_code_for_the_gift_card")));
    const std::optional<QString> code = co_await std::move(asked);
    // There are two ways to give up: no answer, or the word "cancel" as the answer. Both have to
    // be caught, or "cancel" would be sent to the service as a gift card code.
    if (!code || *code == QStringLiteral("cancel"))
        co_return RoadFollowUp::none;
    const QString promo = *code;
    const QString id = context.order.id;
    // No amount is sent, only the code and the order.
    RequestCall call = [promo, id]() { return Giftcard::requestUse(promo, id); };
    auto used = prompts.request(std::move(call), LoadingRequestOptions());
    const std::optional<MyResult> reply = co_await std::move(used);
    co_return reply ? RoadFollowUp::refresh : RoadFollowUp::none;
}

QCoro::Task<RoadFollowUp> PaymentRoads::wallet(PaymentContext context)
{
    PaymentPrompts &prompts = PaymentPrompts::instance();
    // An instalment's price does not reach this road, so the limit is everything still due on the
    // order.
    const double due = toCents(context.due());
    if (const std::optional<QString> refusal = refusalOf(due)) {
        // Nothing to pay (or a due that cannot be paid): the wallet is not even asked.
        auto shown = prompts.info(QString(), *refusal);
        co_await std::move(shown);
        co_return RoadFollowUp::none;
    }
    const QString masterId = context.branch.masterId;
    RequestCall call = [masterId]() { return Member::requestWalletBalance(masterId); };
    auto asked = prompts.request(std::move(call), LoadingRequestOptions());
    const std::optional<MyResult> reply = co_await std::move(asked);
    if (!reply)
        co_return RoadFollowUp::none;
    // A reply that cannot be read as a number gives 0 and counts as an empty wallet. The test
    // below is written as not above zero, so that NaN is caught as well.
    const double balance = reply->data.toDouble();
    if (!(balance > 0)) {
        auto shown = prompts.error(Lang::get(QStringLiteral("your_wallet_is_empty")));
        co_await std::move(shown);
        co_return RoadFollowUp::none;
    }
    YesNoDialogOptions question;
    question.title = Lang::get(QStringLiteral("use_the_balance"));
    question.note = Lang::get(QStringLiteral("wallet_balance")) + QStringLiteral(": ") + ExtendedDouble::toMoney(balance);
    question.barrierDismissible = false;
    question.yesBtnTitle = Lang::get(QStringLiteral("use"));
    auto confirm = prompts.yesNo(question);
    const DialogAnswer answer = co_await std::move(confirm);
    if (answer != DialogAnswer::yes)
        co_return RoadFollowUp::none;

    auto typed = prompts.textField(Lang::get(QStringLiteral("amount")),
                                   Lang::get(QStringLiteral("balance")) + QStringLiteral(": ") + ExtendedDouble::toMoneyWithCurrency(balance),
                                   Lang::get(QStringLiteral("pay_amount")) + QStringLiteral(": ") + ExtendedDouble::toMoneyWithCurrency(due));
    const std::optional<QString> text = co_await std::move(typed);
    if (!text)
        co_return RoadFollowUp::none;
    bool ok = false;
    const double typedAmount = text->trimmed().toDouble(&ok);
    // The figure checked is the figure posted: the typed amount rounded to the cent.
    const double amount = ok ? toCents(typedAmount) : std::numeric_limits<double>::quiet_NaN();
    if (const std::optional<QString> refusal = refusalOf(amount)) {
        auto shown = prompts.error(*refusal);
        co_await std::move(shown);
        co_return RoadFollowUp::none;
    }
    // Compared in cents, so that 0.1 + 0.2 of a due amount is not refused by a rounding error.
    if (std::llround(amount * 100) > std::llround(due * 100)) {
        // With 0.30 due, a typed 0.30 compares 30 with 30 and goes on, while 0.31 compares 31 with
        // 30 and stops here.
        auto shown = prompts.error(PaymentTexts::moreThanDue);
        co_await std::move(shown);
        co_return RoadFollowUp::none;
    }
    RequestCall payCall = [amount, context]() { return pay(PaymentTypes::wallet, amount, context); };
    auto paid = prompts.request(std::move(payCall), LoadingRequestOptions{true, true, QString()});
    const std::optional<MyResult> payReply = co_await std::move(paid);
    co_return payReply ? RoadFollowUp::refresh : RoadFollowUp::none;
}

QCoro::Task<RoadFollowUp> PaymentRoads::employee(PaymentContext context)
{
    PaymentPrompts &prompts = PaymentPrompts::instance();
    // The code is at most 12 digits long and stays text all the way to the request. Leading zeros
    // are allowed and count: "007" is posted as "007", where a number would lose them.
    auto asked = prompts.number(PaymentTexts::employeeCode, 12, QString(), true);
    const std::optional<QString> code = co_await std::move(asked);
    if (!code || *code == QStringLiteral("cancel"))
        co_return RoadFollowUp::none;
    const QString text = *code;
    const QString id = context.order.id;
    RequestCall call = [id, text]() { return MemberSale::requestUseEmployeeCode(id, text); };
    auto used = prompts.request(std::move(call), LoadingRequestOptions());
    const std::optional<MyResult> reply = co_await std::move(used);
    co_return reply ? RoadFollowUp::refresh : RoadFollowUp::none;
}

QCoro::Task<RoadFollowUp> PaymentRoads::reader(double amount, PaymentContext context)
{
    PaymentPrompts &prompts = PaymentPrompts::instance();
    PaymentDevice &device = PaymentDevice::instance();
    auto asking = device.isConnected();
    co_await std::move(asking);
    // The answer of isConnected() is dropped and the state is read again after the wait, so the
    // road decides on what is true now.
    if (!device.readerConnected()) {
        auto shown = prompts.info(PaymentTexts::readerNotFoundTitle, PaymentTexts::readerNotFoundNote);
        const DialogAnswer answer = co_await std::move(shown);
        // Nothing was charged here, yet closing the dialog with done still asks for the order to
        // be read again.
        co_return answer == DialogAnswer::done ? RoadFollowUp::refresh : RoadFollowUp::none;
    }
    // A context without a role is taken as an empty role, so it stops at the terminal id check
    // instead of needing a check of its own. On this road a missing port is told with the noTrc
    // text.
    auto checking = terminalReady(context.role.value_or(PaymentRole()), PaymentTexts::noTrc);
    const bool ready = co_await std::move(checking);
    if (!ready)
        co_return RoadFollowUp::none;
    // Two different values name the order: the trace number is its running number, while the
    // reference sent with the sale, and used again for the report, is its id.
    const QString traceNo = orderNoText(context.order);
    const QString saleId = context.order.id;
    // This lambda is a coroutine, so its captures live in the lambda object and not in the
    // coroutine's frame. Whoever runs the call has to keep the object until the task has ended;
    // the same goes for the record lambda below.
    CardSaleCall call = [amount, traceNo, saleId]() -> QCoro::Task<QJsonObject> {
        PaymentDevice &device = PaymentDevice::instance();
        auto sale = device.readerSale(amount, traceNo, saleId);
        const QJsonObject answer = co_await std::move(sale);
        // The answer as the report's sale: approved only with "000".
        DataBankSale prepared;
        QJsonObject out;
        const QString status = answer.value(QStringLiteral("status_code")).toString();
        // The link answers in three shapes. With "ok" the sale is in ret, with "ng" the code and
        // body are inside msg, and anything else has code and msg at the top level. All three are
        // brought into one DataBankSale, so that what follows knows a single form.
        if (status == QStringLiteral("ok")) {
            QString error;
            const auto read = DataBankSale::fromJson(answer.value(QStringLiteral("ret")).toObject(), &error);
            // If ret cannot be read, the sale keeps its defaults and settleStatus() works on
            // those.
            if (read)
                prepared = *read;
            prepared.settleStatus();
            prepared.note = device.tranErrorMsg(prepared.resp_code.value_or(QString()));
        } else if (status == QStringLiteral("ng")) {
            const QJsonObject msg = answer.value(QStringLiteral("msg")).toObject();
            prepared.status_code = QStringLiteral("false");
            prepared.note = msg.value(QStringLiteral("body")).toString();
            prepared.resp_code = msg.value(QStringLiteral("code")).toVariant().toString();
        } else {
            prepared.status_code = QStringLiteral("false");
            prepared.resp_code = answer.value(QStringLiteral("code")).toVariant().toString();
            prepared.note = answer.value(QStringLiteral("msg")).toVariant().toString();
        }
        // An absent value is written as JSON null, so these four keys are there for every answer.
        const auto put = [&out](const char *key, const std::optional<QString> &value) {
            out.insert(QLatin1String(key), value ? QJsonValue(*value) : QJsonValue());
        };
        put("status_code", prepared.status_code);
        put("note", prepared.note);
        put("resp_code", prepared.resp_code);
        put("amount", prepared.amount);
        // Passed on only when the link gave one. The record lambda chooses its way by this key, so
        // dropping it here would make a journaled sale be posted directly and leave its journal
        // entry unreported.
        if (answer.contains(QStringLiteral("journal_id")))
            out.insert(QStringLiteral("journal_id"), answer.value(QStringLiteral("journal_id")));
        co_return out;
    };
    CardSaleRecord record = [saleId](QJsonObject sale) -> QCoro::Task<MyResult> {
        // The sale kept in the card link's journal is reported from there, and leaves it only
        // when the service has it.
        const QString journalId = sale.value(QStringLiteral("journal_id")).toString();
        if (!journalId.isEmpty()) {
            auto reported = CardSaleReports::instance().report(journalId);
            co_return co_await std::move(reported);
        }
        // Without a journal id the sale is rebuilt from the JSON made above and posted directly. A
        // value that was null there comes back as an empty string, not as an absent one.
        DataBankSale prepared;
        prepared.status_code = sale.value(QStringLiteral("status_code")).toString();
        prepared.resp_code = sale.value(QStringLiteral("resp_code")).toString();
        prepared.note = sale.value(QStringLiteral("note")).toString();
        prepared.amount = sale.value(QStringLiteral("amount")).toString();
        auto posted = DataBankSale::requestDtb(prepared, saleId);
        co_return co_await std::move(posted);
    };
    auto sold = prompts.cardSale(std::move(call), std::move(record));
    const CardSaleResult result = co_await std::move(sold);
    // The overlay was closed while the sale went on, and the sale ended where the card may have
    // been charged (the processor's reply was lost, or it approved and the terminal did not
    // finish): the overlay's message was never seen, so it is told now, before anyone charges
    // the card again.
    const QString saleCode = result.sale.value(QStringLiteral("resp_code")).toString();
    if (result.outcome == CardSaleOutcome::cancelled
        && (saleCode == MethodChannelDtbLink::inDoubtCode || saleCode == MethodChannelDtbLink::unfinishedCode)) {
        auto told = prompts.info(QString(), result.sale.value(QStringLiteral("note")).toString());
        co_await std::move(told);
    }
    // The card was charged: the order is read at once, so a payment hub that dropped meanwhile
    // (and lost the service's news) never leaves a paid order shown as unpaid.
    const bool charged = result.outcome == CardSaleOutcome::approved || result.outcome == CardSaleOutcome::notRecorded;
    co_return charged ? RoadFollowUp::refresh : RoadFollowUp::none;
}

QCoro::Task<RoadFollowUp> PaymentRoads::localCard(int type, double amount, PaymentContext context)
{
    PaymentPrompts &prompts = PaymentPrompts::instance();
    PaymentDevice &device = PaymentDevice::instance();
    auto asking = device.localServiceRunning();
    const bool running = co_await std::move(asking);
    // The service is not asked again after the restart. The road goes on either way, and a service
    // that is still down shows up as the failure of the payment call.
    if (!running) {
        auto restarting = device.restartLocalService();
        co_await std::move(restarting);
    }
    // The bank card behind the local service needs no port; the terminal does.
    const std::optional<QString> portMissing =
        type == PaymentTypes::terminal ? std::optional<QString>(PaymentTexts::noComPort) : std::nullopt;
    auto checking = terminalReady(context.role.value_or(PaymentRole()), portMissing);
    const bool ready = co_await std::move(checking);
    if (!ready)
        co_return RoadFollowUp::none;
    // The amount is the figure run() read back from cardAmountText, so the header made from it
    // repeats the text that was checked.
    const PaymentDevice::Headers headers = localCardHeaders(type, context, amount);
    RequestCall call = [headers]() { return PaymentDevice::instance().localServicePay(headers); };
    LoadingRequestOptions options;
    options.text = Lang::get(QStringLiteral("swipe_card"));
    auto paid = prompts.request(std::move(call), options);
    const std::optional<MyResult> reply = co_await std::move(paid);
    co_return reply ? RoadFollowUp::refresh : RoadFollowUp::none;
}

QCoro::Task<RoadFollowUp> PaymentRoads::androidTerminal(double amount, PaymentContext context)
{
    PaymentPrompts &prompts = PaymentPrompts::instance();
    auto checking = terminalReady(context.role.value_or(PaymentRole()), PaymentTexts::noTrc);
    const bool ready = co_await std::move(checking);
    if (!ready)
        co_return RoadFollowUp::none;
    // This road makes its sale and its report without prompts.request, so it raises the loading
    // itself and has to take it down itself.
    prompts.loading(Lang::get(QStringLiteral("swipe_card")));
    FlDroidConnectionRequest request;
    // run() has already cut the amount to whole units for this terminal, so 1500.75 arrives as
    // 1500 and the text is again "1500".
    request.amount = cardAmountText(PaymentTypes::terminal, context.mode, amount);
    auto sale = PaymentDevice::instance().androidSale(request.toRawJson());
    const FlDroidConnection::Answer answer = co_await std::move(sale);
    QString text;
    // An answer without text counts as unknown, not as failed, because the terminal may have made
    // the sale. Only an unavailable terminal gives the failed text.
    if (answer.outcome == FlDroidConnection::Answer::Outcome::answered)
        text = answer.text.value_or(PaymentTexts::unknownSale);
    else if (answer.outcome == FlDroidConnection::Answer::Outcome::unavailable)
        text = PaymentTexts::failedSale;
    else
        text = PaymentTexts::unknownSale;

    // Each of the texts chosen above is read the same way. One that is not a JSON object gives an
    // empty object, whose status is not "ok", so it ends as not approved and never breaks the
    // road.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject object = document.object();
    qCInfo(lcPayments) << "the terminal answered a sale:" << object.value(QStringLiteral("status_code")).toString();
    QString error;
    const auto record = DatabankPosSale::fromJson(object.value(QStringLiteral("ret")).toObject(), &error);
    // An "ok" status alone is not an approval: ret has to be readable and its response code has to
    // equal approvedCode. An absent code is read as empty and does not match.
    const bool approved = object.value(QStringLiteral("status_code")).toString() == QStringLiteral("ok") && record
                          && record->response_code.value_or(QString()) == DataBankSale::approvedCode;
    if (!approved) {
        prompts.closeLoading();
        // The terminal's own message is preferred; an absent or empty one gives way to the general
        // text, so the dialog is not blank.
        const QString message = record && record->response_msg && !record->response_msg->isEmpty()
                                    ? *record->response_msg
                                    : PaymentTexts::unsuccessful;
        auto shown = prompts.info(QString(), message);
        co_await std::move(shown);
        co_return RoadFollowUp::none;
    }
    // The approved sale is kept before it is reported, so that a failed report is sent again.
    const std::optional<QString> journalId = CardSaleReports::instance().keepPosSale(context.order.id, object.value(QStringLiteral("ret")).toObject());
    MyResult reported;
    // A sale kept in the journal is reported by its journal id. If it could not be kept, it is
    // posted directly, so that the charge still reaches the service, though without an entry to
    // send again from.
    if (journalId) {
        auto report = CardSaleReports::instance().report(*journalId);
        reported = co_await std::move(report);
    } else {
        // The record surely has a value here, because approved is true only with one. Keep that
        // condition if the approval test changes.
        auto report = DatabankPosSale::requestDtbPos(*record, context.order.id);
        reported = co_await std::move(report);
    }
    // The loading covers the report as well as the sale, and comes down before a message can be
    // shown.
    prompts.closeLoading();
    // A failed report does not undo the charge, so its message is shown and the road still ends in
    // a refresh.
    if (!reported.status) {
        auto shown = prompts.info(QString(), reported.messageWS());
        co_await std::move(shown);
    }
    // The card was charged: the order is read at once.
    co_return RoadFollowUp::refresh;
}
