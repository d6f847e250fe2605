#pragma once

#include "callsUnderWay.h"
#include "demoOrders.h"
#include "memberSale.h"
#include "methodChannelDtbLink.h"
#include "paymentRoads.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QTimer>
#include <qcoro/qcorosignal.h>

// The doubles of the payment screen's tests: prompts answered from a script and recorded, and a
// device with a role, a reader flag, a local service and terminals of the test's choosing.
namespace PaymentDoubles {

inline const QString saleId = QStringLiteral("5b0e6a52-8d1f-4c3e-9a7b-2f4d6c8e0a13");

// A demo order on the service's store, with its amounts set; also the current order.
inline MemberSale order(double pricePay = 15000, double pricePaid = 0, qint64 no = 1042)
{
    QJsonObject json = DemoOrders::demoOrder(saleId, static_cast<int>(no), 4, 1, QStringLiteral("B1"));
    json.insert("price", pricePay);
    json.insert("pricePay", pricePay);
    json.insert("pricePaid", pricePaid);
    // The demo's order under payment carries a part payment: this one carries none.
    json.insert("payments", QJsonArray());
    return MemberSale::fromJson(json).value_or(MemberSale());
}

class ScriptedPrompts final : public PaymentPrompts
{
public:
    ScriptedPrompts() { PaymentPrompts::install(this); }
    ~ScriptedPrompts() override
    {
        // A payment sent as a test ended still answers into these prompts.
        underWay.waitForNone("PaymentDoubles::ScriptedPrompts");
        PaymentPrompts::install(nullptr);
    }

    TestSupport::CallsUnderWay underWay;

    // What was asked, as "kind:text" in order.
    QStringList asked;
    QStringList errors;
    QStringList launched;
    QList<QPair<QString, QString>> qrs;
    int requests = 0;
    int loadings = 0;
    int closedLoadings = 0;

    DialogAnswer yesNoAnswer = DialogAnswer::yes;
    DialogAnswer infoAnswer = DialogAnswer::done;
    bool pinAnswer = true;
    std::optional<QString> numberAnswer;
    std::optional<QString> voucherAnswer;
    std::optional<QString> textAnswer;
    // The card overlay closed by its cancel button before the sale ended: a sale that was not
    // approved ends as cancelled, its message unseen.
    bool cardOverlayCancelled = false;
    // While set, a number dialog stays open until the test releases it (released = true).
    bool holdNumber = false;
    bool released = false;

    QCoro::Task<DialogAnswer> info(QString title, QString note) override
    {
        asked << QStringLiteral("info:") + title + QLatin1Char('|') + note;
        co_return infoAnswer;
    }
    QCoro::Task<DialogAnswer> yesNo(YesNoDialogOptions options) override
    {
        asked << QStringLiteral("yesNo:") + options.note;
        co_return yesNoAnswer;
    }
    QCoro::Task<bool> pin(QString pin) override
    {
        asked << QStringLiteral("pin:") + pin;
        co_return pinAnswer;
    }
    QCoro::Task<std::optional<QString>> number(QString title, int maxLength, QString unit, bool allowLeadingZero) override
    {
        const TestSupport::CallsUnderWay::Held held(underWay);
        asked << QStringLiteral("number:%1|%2|%3|%4").arg(title).arg(maxLength).arg(unit).arg(allowLeadingZero);
        // Checked every few milliseconds: awaiting QTimer::timeout itself binds its private
        // signal tag to a null reference inside QCoro, which the sanitizer reports.
        while (holdNumber && !released)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return numberAnswer;
    }
    QCoro::Task<std::optional<QString>> voucher(QString title) override
    {
        asked << QStringLiteral("voucher:") + title;
        co_return voucherAnswer;
    }
    QCoro::Task<std::optional<QString>> textField(QString, QString title, QString subtitle) override
    {
        asked << QStringLiteral("text:") + title + QLatin1Char('|') + subtitle;
        co_return textAnswer;
    }
    void qr(QString title, QString data) override
    {
        asked << QStringLiteral("qr:") + title;
        qrs.append({title, data});
    }
    QCoro::Task<std::optional<MyResult>> request(RequestCall call, LoadingRequestOptions) override
    {
        const TestSupport::CallsUnderWay::Held held(underWay);
        ++requests;
        auto task = call();
        const MyResult result = co_await std::move(task);
        if (!result.status) {
            errors << result.messageWS();
            co_return std::nullopt;
        }
        co_return result;
    }
    QCoro::Task<> error(QString text) override
    {
        asked << QStringLiteral("error:") + text;
        errors << text;
        co_return;
    }
    void loading(QString) override { ++loadings; }
    void closeLoading() override { ++closedLoadings; }
    QCoro::Task<CardSaleResult> cardSale(CardSaleCall call, CardSaleRecord record) override
    {
        const TestSupport::CallsUnderWay::Held held(underWay);
        asked << QStringLiteral("cardSale");
        CardSaleResult result;
        auto sale = call();
        result.sale = co_await std::move(sale);
        if (result.sale.value("status_code").toString() == "true" && result.sale.value("resp_code").toString() == "000") {
            auto recorded = record(result.sale);
            const MyResult r = co_await std::move(recorded);
            result.outcome = r.status ? CardSaleOutcome::approved : CardSaleOutcome::notRecorded;
        } else if (cardOverlayCancelled) {
            result.outcome = CardSaleOutcome::cancelled;
        } else {
            result.outcome = CardSaleOutcome::refused;
            result.message = result.sale.value("note").toString();
        }
        co_return result;
    }
    QCoro::Task<bool> launch(QString link) override
    {
        launched << link;
        co_return true;
    }
};

class FakeDevice final : public PaymentDevice
{
public:
    FakeDevice() { PaymentDevice::install(this); }
    ~FakeDevice() override { PaymentDevice::install(nullptr); }

    std::optional<PaymentRole> held;
    bool reader = false;
    bool running = true;
    int restarts = 0;
    int readerQuestions = 0;
    QList<Headers> payments;
    MyResult payResult = MyResult::success();
    QJsonObject readerAnswer;
    // The order of each reader sale asked for, and its amount as the reader gets it.
    QStringList readerReferences;
    QStringList readerAmounts;
    QStringList androidRequests;
    FlDroidConnection::Answer androidAnswer;

    std::optional<PaymentRole> role() const override { return held; }
    bool readerConnected() const override { return reader; }
    QCoro::Task<bool> isConnected() override
    {
        ++readerQuestions;
        co_return reader;
    }
    QCoro::Task<bool> localServiceRunning() override { co_return running; }
    QCoro::Task<> restartLocalService() override
    {
        ++restarts;
        running = true;
        co_return;
    }
    QCoro::Task<MyResult> localServicePay(Headers headers) override
    {
        payments << headers;
        co_return payResult;
    }
    QCoro::Task<QJsonObject> readerSale(double amount, QString, QString reference) override
    {
        readerReferences << reference;
        readerAmounts << MethodChannelDtbLink::amountText(amount);
        co_return readerAnswer;
    }
    std::optional<QString> tranErrorMsg(const QString &code) const override { return QStringLiteral("code ") + code; }
    QCoro::Task<FlDroidConnection::Answer> androidSale(QString requestJson) override
    {
        androidRequests << requestJson;
        co_return androidAnswer;
    }
};

// A kiosk role with a terminal, a port and a PIN when asked.
inline PaymentRole role(bool hasPin = false, const QString &terminalId = QStringLiteral("T-01"),
                        std::optional<QString> devport = QStringLiteral("COM3"))
{
    PaymentRole r;
    r.username = QStringLiteral("kiosk1");
    r.password = QStringLiteral("pw-1");
    r.pin = QStringLiteral("4321");
    r.hasPin = hasPin;
    r.terminalId = terminalId;
    r.devport = devport;
    r.printerName = QStringLiteral("POS-80");
    return r;
}

} // namespace PaymentDoubles
