/*
 * Drives PaymentWidgetModel and the small payment dialog models against a demo service and checks
 * what they did by the requests the service recorded, the prompts asked and the signals emitted. A
 * test puts an order into DataProvider, makes a view model with screen(), awaits one of its tasks
 * and then compares. The held order, the app state, the overlay bridge and the payment hub are
 * reached through process-wide instances, so init() resets and fills the shared state before each
 * test and each data row, and cleanup() takes it down again. The prompt and device doubles are not
 * passed to the model: they take effect by existing, so they must be made before the model acts.
 */
#include "appState.h"
#include "dataProvider.h"
#include "demoOrders.h"
#include "ebarimtApproval.h"
#include "extensions.h"
#include "fakeLocalService.h"
#include "fakeMainService.h"
#include "lang.h"
#include "localService.h"
#include "localServiceProcess.h"
#include "overlayBridge.h"
#include "paymentDoubles.h"
#include "paymentHub.h"
#include "paymentWidgetModel.h"
#include "qrDialog.h"
#include "receiptPrinting.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"
#include "voucherDialog.h"

#include <QSignalSpy>
#include <QtTest>

using namespace PaymentDoubles;
using TestSupport::await;

namespace {
// A return timer the test fires itself.
class ManualTimer final : public PaymentReturnTimer
{
public:
    // The factory gives the timer to whoever asked for it, so this pointer is the tests' way to
    // reach it. It points to the newest timer, owns nothing and is null once that timer is
    // destroyed.
    static inline ManualTimer *last = nullptr;
    ManualTimer() { last = this; }
    ~ManualTimer() override
    {
        // An older timer may be destroyed after a newer one was made; without this check its
        // destructor would wipe the pointer to the newer one.
        if (last == this)
            last = nullptr;
    }
    // No time passes here: the delay and the callback are only kept, and a second start replaces
    // both.
    void start(int ms, std::function<void()> fire) override
    {
        startedMs = ms;
        m_fire = std::move(fire);
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool active() const override { return m_active; }
    void fire()
    {
        // Cleared before the callback runs, so code called from it sees an expired timer. The flag
        // is not tested first: firing after stop() still runs the callback, so a test has to check
        // for itself that the timer was active.
        m_active = false;
        if (m_fire)
            m_fire();
    }
    // The delay of the latest start, in milliseconds, 0 before the first one; stop() and fire()
    // leave it as it is.
    int startedMs = 0;

private:
    // Empty until the first start, in which case fire() calls nothing.
    std::function<void()> m_fire;
    bool m_active = false;
};

// Takes the order by value, so the caller's copy keeps its status. Nothing else changes: the
// amounts stay as they were, even for a status such as paid.
MemberSale withStatus(MemberSale order, OrderStatus status)
{
    order.orderStatus = status;
    return order;
}
} // namespace

// The payment screen's view model without a window: start-up, taps, instalments, leaving, the
// kiosk's return, and the small dialogs' models.
class TestPaymentWidget : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    // Held by pointer so that each test gets new doubles, with no answers or recorded prompts left
    // from the test before.
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<FakeDevice> device;

    // Makes the model but does not call initialLoad(), so nothing is created or reloaded on the
    // service until a test asks for it. Tests that need a certain order, app mode or role at the
    // start set it before this call; tests of a reaction change the order afterwards.
    std::unique_ptr<PaymentWidgetModel> screen(bool vip = false)
    {
        auto vm = std::make_unique<PaymentWidgetModel>();
        Branch branch;
        branch.id = QStringLiteral("B1");
        branch.masterId = QStringLiteral("M1");
        vm->setBranch(branch);
        vm->setVip(vip);
        return vm;
    }

    QList<RecordedRequest> pays() const { return service->requestsTo(QStringLiteral("member/sale/pay")); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        // Set once for the whole run, before the first view model exists. The timer is returned as
        // a raw pointer and is not deleted by this class.
        PaymentReturnTimer::setFactory([] { return new ManualTimer; });
    }

    // Qt Test runs this before every test function and every data row. If the service does not
    // start, the QVERIFY ends the set-up and the test itself is skipped.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        // The stored counterpart of the order held below: both go by saleId, so a payment or a
        // reload sent for the held order finds a record. Its number 1042 is also the mark that
        // startUp() measures a new number against.
        service->collection("memberSales").append(DemoOrders::demoOrder(saleId, 1042, 4, 1, "B1"));
        prompts = std::make_unique<ScriptedPrompts>();
        device = std::make_unique<FakeDevice>();
        // The default role; tests about a PIN or a cash desk change it before they make the model.
        device->held = role();
        // 15000 in total with 4000 already paid leaves 11000 due, the amount a tap in full mode is
        // expected to pay.
        DataProvider::instance()->setMemberSale(order(15000, 4000));
    }

    // The view models are locals of the tests and are gone by now, so no model is left to react
    // when the order is taken away and the service stops.
    void cleanup()
    {
        prompts.reset();
        device.reset();
        DataProvider::instance()->setMemberSale(std::nullopt);
        service.stop();
    }

    // An order not yet on the service is created; one that is, is only reloaded.
    void startUp_data()
    {
        // Number 0 marks an order the service does not know yet.
        QTest::addColumn<qint64>("no");
        QTest::addColumn<int>("creates");
        QTest::newRow("new order") << qint64(0) << 1;
        QTest::newRow("existing order") << qint64(1042) << 0;
    }
    void startUp()
    {
        QFETCH(qint64, no);
        QFETCH(int, creates);
        MemberSale held = order(15000, 0, no);
        DataProvider::instance()->setMemberSale(held);
        auto vm = screen();
        QVERIFY(await(vm->initialLoad()));
        QCOMPARE(service->requestsTo("member/sale/create").size(), creates);
        if (creates) {
            QCOMPARE(service->requestsTo("member/sale/create").first().json().toObject().value("branchId").toString(), "B1");
            // 1042 is already taken by the stored order, so a higher number shows that the model
            // took over the created order and does not still hold its own with number 0.
            QVERIFY(vm->order().no > 1042);
        } else {
            QTRY_COMPARE(service->requestsTo("member/sale/get").size(), 1);
            QCOMPARE(service->requestsTo("member/sale/get").first().queryValue("id"), saleId);
        }
    }

    // The kiosk's pager tile asks with digit boxes on a cash desk, with the pager picture on a
    // customer's kiosk; a dialog closed without a number changes nothing.
    void pagerDialogFollowsTheRole_data()
    {
        QTest::addColumn<bool>("cashDesk");
        QTest::newRow("customer's kiosk") << false;
        QTest::newRow("cash desk") << true;
    }
    void pagerDialogFollowsTheRole()
    {
        QFETCH(bool, cashDesk);
        Utils::state().setAppMode(AppMode::kiosk);
        device->held->isCashDesk = cashDesk;
        QList<QVariantMap> asked;
        // Stands in for the window: it records the properties the dialog was opened with and
        // answers at once with an empty string, which is how a dialog closed without a number
        // looks to the model.
        QMetaObject::Connection opened = connect(OverlayBridge::instance(), &OverlayBridge::openRequested, this,
                                                 [&asked](int id, const QString &, const QVariantMap &properties, bool) {
                                                     asked.append(properties);
                                                     OverlayBridge::instance()->answer(id, QString());
                                                 });
        auto vm = screen();
        QVERIFY(vm->pagerTappable());
        vm->tapPager();
        QTRY_COMPARE(asked.size(), 1);
        // The context of the connection is the test object, which outlives this function, while
        // the lambda refers to the local list; left connected, a later overlay would write into a
        // list that no longer exists.
        disconnect(opened);
        QCOMPARE(asked.first().value(QStringLiteral("cashDesk")).toBool(), cashDesk);
        QVERIFY(service->requestsTo("member/sale/update/tableNo").isEmpty());
    }

    // An order on the service that does not read is said once, and the screen stays.
    void unreadableOrderAtStartUpIsSaid()
    {
        // The reply itself reports success, but "no" holds a text where a number belongs, so the
        // failure comes from reading the order and not from the request.
        service->script("GET", "member/sale/get", FakeReply::envelope(QJsonObject{{"id", saleId}, {"no", "many"}}));
        DataProvider::instance()->setMemberSale(order(15000, 0, 1042));
        auto vm = screen();
        QSignalSpy closed(vm.get(), &PaymentWidgetModel::closeRequested);
        QVERIFY(await(vm->initialLoad()));
        QCOMPARE(service->requestsTo("member/sale/get").size(), 1);
        QCOMPARE(prompts->asked, QStringList{"info:|Error loading payment data."});
        QCOMPARE(closed.size(), 0);
    }

    // Number 0 sends the model down the creating road, where the service refuses. Its own message
    // is shown to the user, and the screen then closes, as there is no order to pay.
    void failedCreationTellsAndLeaves()
    {
        service->script("POST", "member/sale/create", FakeReply::failure("Салбар хаалттай"));
        DataProvider::instance()->setMemberSale(order(15000, 0, 0));
        auto vm = screen();
        QSignalSpy closed(vm.get(), &PaymentWidgetModel::closeRequested);
        QVERIFY(await(vm->initialLoad()));
        QCOMPARE(prompts->asked, QStringList{"info:|Салбар хаалттай"});
        QCOMPARE(closed.size(), 1);
        // An empty result, in contrast to the "refresh" that a paid order gives when it is left.
        QCOMPARE(closed.first().first().toString(), QString());
    }

    // Full mode pays what is due; instalment mode the typed amount; nothing for a cancelled,
    // empty, zero or dismissed answer; the gift card and the employee code never ask an amount.
    void tapAmounts_data()
    {
        QTest::addColumn<int>("mode");
        // No value means the prompt was dismissed, which differs from an empty text that was
        // confirmed. In the "full" row it is never used, since that mode asks for no amount.
        QTest::addColumn<std::optional<QString>>("answer");
        // 0 stands for no payment request at all, not for a payment of zero.
        QTest::addColumn<double>("paid");
        QTest::newRow("full") << 0 << std::optional<QString>() << 11000.0;
        QTest::newRow("instalment") << 1 << std::optional<QString>("5000") << 5000.0;
        QTest::newRow("instalment empty") << 1 << std::optional<QString>("") << 0.0;
        QTest::newRow("instalment zero") << 1 << std::optional<QString>("0") << 0.0;
        QTest::newRow("instalment cancel") << 1 << std::optional<QString>("cancel") << 0.0;
        QTest::newRow("instalment dismissed") << 1 << std::optional<QString>() << 0.0;
    }
    void tapAmounts()
    {
        QFETCH(int, mode);
        QFETCH(std::optional<QString>, answer);
        QFETCH(double, paid);
        // A waiter is not asked for a PIN when switching modes, so the choice has already taken
        // effect when the next lines check it.
        Utils::state().setAppMode(AppMode::waiter);
        auto vm = screen();
        vm->choosePaymentMode(mode);
        QCOMPARE(vm->paymentMode(), mode);
        prompts->numberAnswer = answer;
        const int cash = 0; // the demo's methods: cash first
        // Guards the index: if the demo's methods were reordered, the test would stop here and not
        // go on with another payment type.
        QCOMPARE(vm->order().paymentMethods.at(cash).paymentType, 10);
        QVERIFY(await(vm->tapMethodTask(cash)));
        // The instalment prompt has to appear in the rows that end up paying nothing too; in full
        // mode it must not appear.
        QCOMPARE(prompts->asked.contains("number:" + Lang::get("pay_amount") + "|10|₮|0"), mode == 1);
        QCOMPARE(pays().size(), paid > 0 ? 1 : 0);
        if (paid > 0)
            QCOMPARE(pays().first().json().toObject().value("price").toDouble(), paid);
        // The flag has to be released on the roads that pay nothing as well, or the screen would
        // ignore every later tap.
        QVERIFY(!vm->handling());
    }

    // These two types are tapped in instalment mode, the mode that asks for an amount with cash.
    void instalmentSkipsAmountFor_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("gift card") << 14;
        QTest::newRow("employee code") << 20;
    }
    void instalmentSkipsAmountFor()
    {
        QFETCH(int, type);
        MemberSale held = order(15000, 4000);
        MemberSalePaymentMethod method;
        method.id = QStringLiteral("m");
        method.paymentType = type;
        method.name = QStringLiteral("X");
        // A single method, so index 0 of the tap is the type under test whatever the demo's
        // methods are.
        held.paymentMethods = {method};
        DataProvider::instance()->setMemberSale(held);
        auto vm = screen();
        vm->choosePaymentMode(1);
        QVERIFY(await(vm->tapMethodTask(0)));
        // Both the language key and its translated text are looked for, so the check holds
        // whichever of the two a prompt carries.
        QVERIFY(!prompts->asked.join(',').contains("pay_amount"));
        QVERIFY(!prompts->asked.join(',').contains(Lang::get("pay_amount")));
    }

    // A second tap while the first is handled does nothing.
    void secondTapIgnored()
    {
        auto vm = screen();
        vm->choosePaymentMode(1);
        // Keeps the amount prompt open until "released" is set, which gives the test a moment in
        // which the first tap is still unfinished.
        prompts->holdNumber = true;
        prompts->numberAnswer = QStringLiteral("100");
        // Not awaited here: the task runs up to the held prompt and stops there, so waiting for it
        // now would never end. That first stretch runs within the call, which is why handling() is
        // already true on the next line.
        auto first = vm->tapMethodTask(0);
        QVERIFY(vm->handling());
        // The second task finishes at once while the first is still waiting; one recorded prompt
        // shows that it turned back before asking anything.
        QVERIFY(await(vm->tapMethodTask(0)));
        QCOMPARE(prompts->asked.size(), 1);
        prompts->released = true;
        QVERIFY(await(std::move(first)));
        QVERIFY(!vm->handling());
        // One payment in all: the released first tap pays its 100 and the ignored one is not made
        // up for later.
        QCOMPARE(pays().size(), 1);
    }

    // On a kiosk the mode switch asks the role's PIN when the role has one.
    void modeSwitchPin_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("hasPin");
        QTest::addColumn<bool>("pinAnswer");
        QTest::addColumn<int>("result");
        QTest::newRow("kiosk right pin") << int(AppMode::kiosk) << true << true << 1;
        QTest::newRow("kiosk wrong pin") << int(AppMode::kiosk) << true << false << 0;
        // The scripted PIN answer is false here and in the waiter row, yet the mode still changes:
        // that can happen only if the PIN is not asked at all.
        QTest::newRow("kiosk no pin") << int(AppMode::kiosk) << false << false << 1;
        QTest::newRow("waiter pin role") << int(AppMode::waiter) << true << false << 1;
    }
    void modeSwitchPin()
    {
        QFETCH(int, mode);
        QFETCH(bool, hasPin);
        QFETCH(bool, pinAnswer);
        QFETCH(int, result);
        Utils::state().setAppMode(AppMode(mode));
        device->held = role(hasPin);
        prompts->pinAnswer = pinAnswer;
        auto vm = screen();
        // The task form is awaited because the PIN prompt lies between the tap and the change of
        // mode.
        QVERIFY(await(vm->choosePaymentModeTask(1)));
        QCOMPARE(vm->paymentMode(), result);
        QCOMPARE(prompts->asked.contains("pin:4321"), mode == int(AppMode::kiosk) && hasPin);
    }

    // The e-receipt tile sends nothing when the sheet leaves the values as they were.
    void ebarimtTile_data()
    {
        QTest::addColumn<bool>("change");
        QTest::newRow("unchanged") << false;
        QTest::newRow("changed") << true;
    }
    void ebarimtTile()
    {
        QFETCH(bool, change);
        auto vm = screen();
        // The sheet leaves its values in the app state, and the model compares them with the
        // order's. Copying the order's own values there makes the unchanged case; an order without
        // a customer number counts as an empty one.
        Utils::state().setEbarimtBillType(vm->order().posApiBillType);
        Utils::state().setPosApiCustomerNo(vm->order().posApiCustomerNo.value_or(QString()));
        if (change) {
            Utils::state().setEbarimtBillType(EbarimtType::company);
            Utils::state().setPosApiCustomerNo("5317878");
            Utils::state().setPosApiCustomerName("Демо ХХК");
        }
        QVERIFY(await(vm->tapEbarimtTask(false)));
        QCOMPARE(service->requestsTo("member/sale/update/ebarimt/info").size(), change ? 1 : 0);
        if (change)
            QTRY_COMPARE(vm->order().posApiBillType, EbarimtType::company);
    }

    // A paid order's e-receipt line writes the registered amount in the program's money format,
    // for a citizen's receipt and for a company's alike.
    void receiptAmount_data()
    {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("citizen, whole") << "1" << "30000.00" << "30,000₮";
        // The amount arrives as text with two decimals; shown, it gets a thousands separator and
        // loses the trailing zero, so "1500.50" becomes "1,500.5₮" and "30000.00" becomes
        // "30,000₮".
        QTest::newRow("citizen, with a fraction") << "1" << "1500.50" << "1,500.5₮";
        QTest::newRow("company, whole") << "3" << "30000.00" << "30,000₮";
    }
    void receiptAmount()
    {
        QFETCH(QString, billType);
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        MemberSale paid = withStatus(order(), OrderStatus::paid);
        MemberSalePosApi result;
        result.success = true;
        result.billType = billType;
        result.amount = amount;
        result.lottery = QStringLiteral("AB 12345678");
        paid.posapis = {result};
        // The customer number and name are set for the citizen rows too, so the kind of receipt
        // has to come from the bill type and not from the presence of a customer.
        paid.posApiCustomerNo = QStringLiteral("5317878");
        paid.posApiCustomerName = QStringLiteral("Демо ХХК");
        DataProvider::instance()->setMemberSale(paid);
        auto vm = screen();
        QCOMPARE(vm->receiptKind(), billType == QStringLiteral("1") ? QStringLiteral("citizen") : QStringLiteral("other"));
        const QString text = vm->receiptText();
        // The amount follows ": " in one wording and a line break after "-д" in the other. Looking
        // for the separator as well makes sure the amount starts there and is not the tail of a
        // longer number.
        QVERIFY2(text.contains(QStringLiteral(": ") + shown) || text.contains(QStringLiteral("-д\n") + shown),
                 qPrintable(text));
        // The service's raw text, such as "30000.00", must not appear anywhere in the line.
        QVERIFY2(!text.contains(amount), qPrintable(text));
    }

    // The summary: "total_pay" without a service charge, the balance only after a payment.
    void summaryRows_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("firstRight");
        QTest::addColumn<int>("rows");
        QTest::newRow("no charge, nothing paid") << 15000.0 << 0.0 << "total_pay" << 2;
        QTest::newRow("charge, part paid") << 13500.0 << 4000.0 << "service_charge" << 4;
    }
    void summaryRows()
    {
        QFETCH(double, price);
        QFETCH(double, paid);
        QFETCH(QString, firstRight);
        QFETCH(int, rows);
        MemberSale held = order(15000, paid);
        held.price = price;
        // The service charge is what the price leaves of 15000: a price of 13500 gives 1500, a
        // price of 15000 gives none, and then the first row shows "total_pay" instead.
        held.priceService = 15000 - price;
        DataProvider::instance()->setMemberSale(held);
        auto vm = screen();
        const QVariantList list = vm->summaryRows();
        QCOMPARE(list.size(), rows);
        QCOMPARE(list.first().toMap().value("rightLabel").toString(), Lang::get(firstRight));
        if (paid > 0) {
            // The balance is the last row but one: index 2 of the 4 rows in the part-paid case,
            // showing 15000 - 4000 = 11000.
            const QVariantMap balance = list.at(rows - 2).toMap();
            QCOMPARE(balance.value("leftLabel").toString(), Lang::get("balance"));
            QVERIFY(balance.value("red").toBool());
            QCOMPARE(balance.value("rightValue").toString(), ExtendedDouble::toMoneyWithCurrency(15000 - paid));
        }
    }

    // A kiosk's paid order returns home 30 seconds later; unpaid again in time, it stays.
    void kioskReturn()
    {
        Utils::state().setAppMode(AppMode::kiosk);
        auto vm = screen();
        QSignalSpy home(PaymentHub::instance(), &PaymentHub::homeRequested);
        // The order turns paid after the model exists, so the timer is started by the model's
        // reaction to the change.
        DataProvider::instance()->setMemberSale(withStatus(order(), OrderStatus::paid));
        QVERIFY(ManualTimer::last);
        QVERIFY(vm->returnTimerActive());
        QCOMPARE(ManualTimer::last->startedMs, 30000);
        // A push that makes it unpaid again cancels the return.
        DataProvider::instance()->setMemberSale(withStatus(order(), OrderStatus::under_payment));
        QVERIFY(!vm->returnTimerActive());
        // A completed order counts as paid here too, and the timer can be started again after it
        // was cancelled.
        DataProvider::instance()->setMemberSale(withStatus(order(), OrderStatus::completed));
        QVERIFY(vm->returnTimerActive());
        ManualTimer::last->fire();
        QCOMPARE(home.size(), 1);
    }

    // paid() is checked as well, so that the missing timer is down to the app mode and not to an
    // order that was read as unpaid.
    void otherModesStay()
    {
        Utils::state().setAppMode(AppMode::waiter);
        auto vm = screen(true);
        DataProvider::instance()->setMemberSale(withStatus(order(), OrderStatus::paid));
        QVERIFY(!vm->returnTimerActive());
        QVERIFY(vm->paid());
    }

    // Leaving: an unpaid vip order pops without "refresh"; a paid one with it; a customer's
    // unpaid order asks to cancel it.
    void leaving_data()
    {
        QTest::addColumn<bool>("vip");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("closes");
        // The result handed to closeRequested; it is not compared in the row where the screen
        // stays.
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("cancels");
        QTest::newRow("vip unpaid") << true << int(OrderStatus::under_payment) << int(DialogAnswer::none) << 1 << "" << 0;
        QTest::newRow("vip paid") << true << int(OrderStatus::paid) << int(DialogAnswer::none) << 1 << "refresh" << 0;
        QTest::newRow("cancel yes") << false << int(OrderStatus::under_payment) << int(DialogAnswer::yes) << 1 << "" << 1;
        QTest::newRow("cancel no") << false << int(OrderStatus::under_payment) << int(DialogAnswer::no) << 0 << "" << 0;
    }
    void leaving()
    {
        QFETCH(bool, vip);
        QFETCH(int, status);
        QFETCH(int, answer);
        QFETCH(int, closes);
        QFETCH(QString, result);
        QFETCH(int, cancels);
        // Answers the yes/no question while it is in scope, so it is made before the back tap.
        TestSupport::RecordingDialogs dialogs;
        dialogs.yesNoAnswers = {DialogAnswer(answer)};
        DataProvider::instance()->setMemberSale(withStatus(order(), OrderStatus(status)));
        auto vm = screen(vip);
        QSignalSpy closed(vm.get(), &PaymentWidgetModel::closeRequested);
        QVERIFY(await(vm->tapBackTask()));
        QCOMPARE(closed.size(), closes);
        if (closes)
            QCOMPARE(closed.first().first().toString(), result);
        QCOMPARE(service->requestsTo("member/sale/cancel").size(), cancels);
        // After the cancellation the held order is back at number 0, the state of an order not yet
        // on the service, which initialLoad() would create anew.
        if (cancels)
            QCOMPARE(DataProvider::instance()->memberSale()->no, 0);
    }

    // The QR dialog stays open while the order is under payment and closes when it is paid,
    // ready or completed.
    void qrDialogCloses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closes");
        QTest::newRow("under payment") << int(OrderStatus::under_payment) << false;
        QTest::newRow("pending") << int(OrderStatus::pending) << false;
        QTest::newRow("paid") << int(OrderStatus::paid) << true;
        QTest::newRow("ready") << int(OrderStatus::ready) << true;
        QTest::newRow("completed") << int(OrderStatus::completed) << true;
    }
    void qrDialogCloses()
    {
        QFETCH(int, status);
        QFETCH(bool, closes);
        // Made while the order from init() is held, so a close comes from the change of status
        // that follows.
        QrDialogModel dialog;
        QSignalSpy close(&dialog, &QrDialogModel::closeRequested);
        DataProvider::instance()->setMemberSale(withStatus(order(), OrderStatus(status)));
        QCOMPARE(close.size(), closes ? 1 : 0);
        QCOMPARE(dialog.orderPaid(), closes);
    }

    // A QR dialog closes when the hub names its own handle, and only then.
    void qrDialogClosesOnlyOnItsOwnHandle()
    {
        OverlayBridge *bridge = OverlayBridge::instance();
        QSignalSpy opened(bridge, &OverlayBridge::openRequested);
        PaymentPrompts window; // the window's prompts, not the scripted ones
        window.qr(QStringLiteral("QPay"), QStringLiteral("QR"));
        QCOMPARE(opened.count(), 1);
        // Two numbers are in play: this one names the overlay on the bridge, while the hub knows
        // the QR dialog by a handle of its own, worked out below.
        const int dialog = opened.first().first().toInt();
        QVERIFY(bridge->isOpen(dialog));
        PaymentHub *hub = PaymentHub::instance();
        // The handle the dialog was given is the one before the next.
        const int next = hub->qrDialogOpened();
        // The handle was taken just to learn the count, so it is given back before the test goes
        // on.
        hub->qrDialogClosed(next);
        const int own = next - 1;
        // None of these is the dialog's own handle. If that were 1, they would be 0, 2 and 101.
        for (int other : {0, next, own + 100}) {
            emit hub->closeQrDialog(other);
            QVERIFY2(bridge->isOpen(dialog), qPrintable(QString::number(other)));
        }
        emit hub->closeQrDialog(own);
        QVERIFY(!bridge->isOpen(dialog));
    }

    // A kiosk receipt that did not print is told on the payment screen, in a dialog the staff see.
    void failedReceiptIsTold()
    {
        auto vm = screen();
        QSignalSpy errors(vm.get(), &ViewModel::errorChanged);
        PaymentHub::instance()->printFinished(saleId, false, QStringLiteral("Алдаа гарлаа 500"));
        const QString text = Lang::getDynamic(QStringLiteral("receipt_not_printed"), QStringLiteral("Алдаа гарлаа 500"));
        QVERIFY(text.contains(QStringLiteral("Алдаа гарлаа 500")));
        // The reason alone would not tell the staff what failed; it has to stand inside the
        // sentence about the receipt.
        QVERIFY(text != QStringLiteral("Алдаа гарлаа 500"));
        QTRY_COMPARE(prompts->asked, QStringList{"info:|" + text});
        QCOMPARE(vm->error(), text);
        // One change of the error text for one failed print, matching the single prompt.
        QCOMPARE(errors.count(), 1);
    }

    // A kiosk order paid by card is read twice: by the paying road's own reload and by the
    // reload after the service's news of the payment. Without a local service program its
    // receipt is sent once, and its failure is told once.
    void failedReceiptIsToldOnceAfterAPayment()
    {
        Utils::state().setAppMode(AppMode::kiosk);
        FakeLocalService local;
        QVERIFY(local.start());
        local.useInSettings();
        local.refuse();
        // LocalService is given a plain pointer to this local object, so it is reset to null at
        // the end of the test, before the object is destroyed.
        LocalServiceProcess process; // no program: a restart is only counted
        process.setGraceMs(0);
        LocalService::setProcess(&process);
        PaymentHub *hub = PaymentHub::instance();
        ReceiptPrinting printing(hub, [] { return QStringLiteral("POS-80"); });
        // The three spies follow the receipt along its way: the hub asks for the print,
        // ReceiptPrinting ends it, the hub reports the failure. Counting them apart shows at which
        // step a repeat would arise.
        QSignalSpy sent(hub, &PaymentHub::printReceipt);
        QSignalSpy finished(&printing, &ReceiptPrinting::finished);
        QSignalSpy failed(hub, &PaymentHub::printFailed);

        // A record of its own, stored as paid from the start, so that each reload brings back a
        // paid order.
        const QString id = QStringLiteral("9c41d2e7-3b6a-4f08-8e15-7a2c9d0b4f61");
        const QJsonObject paidOrder = DemoOrders::demoOrder(id, 1043, int(OrderStatus::paid), 1, QStringLiteral("B1"));
        service->collection("memberSales").append(paidOrder);
        DataProvider::instance()->setMemberSale(MemberSale::fromJson(paidOrder).value());
        auto vm = screen();
        // The road's reload: the receipt goes out and fails.
        QVERIFY(await(vm->refreshTask()));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(1).toBool(), false);
        const QString text = Lang::getDynamic(QStringLiteral("receipt_not_printed"), LocalService::noServiceMessage);
        QTRY_COMPARE(prompts->asked, QStringList{"info:|" + text});
        // The error stays on the model after the prompt was shown, so the screen can still display
        // it.
        QCOMPARE(vm->error(), text);

        // The service's news of the same payment: read again, not printed again, not told again.
        QVERIFY(await(hub->reqGetSale(false)));
        QCOMPARE(service->requestsTo("member/sale/get").size(), 2);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(prompts->asked, QStringList{"info:|" + text});
        LocalService::setProcess(nullptr);
    }

    // The code pad: at most six characters, "done" only at exactly six.
    void voucherPad()
    {
        VoucherPadModel pad;
        QCOMPARE(pad.shown(), " _ _ _ _ _ _ ");
        // Five characters, one short of a full code: "done" is refused and its answer is empty,
        // not the partial code.
        for (const char *key : {"A", "1", "B", "2", "C"})
            pad.addKey(QString::fromLatin1(key));
        QVERIFY(!pad.canFinish());
        QCOMPARE(pad.doneAnswer(), QString());
        pad.addKey("3");
        QVERIFY(pad.canFinish());
        // A seventh character is dropped and does not push out an earlier one, so the code stays
        // "A1B2C3".
        pad.addKey("9");
        QCOMPARE(pad.code(), "A1B2C3");
        QCOMPARE(pad.doneAnswer(), "A1B2C3");
        pad.addKey("backspace");
        QCOMPARE(pad.code(), "A1B2C");
        QVERIFY(!pad.canFinish());
        QCOMPARE(VoucherPadModel::keys().size(), 20);
    }

    // The approval keypad: the placeholder, ".", backspace and the segments.
    void approvalKeypad()
    {
        EbarimtApprovalModel approval;
        QCOMPARE(approval.text(), "********");
        // A point cannot start the entry: the field stays empty and goes on showing the
        // placeholder.
        approval.addKey(".");
        QCOMPARE(approval.text(), "********");
        approval.addKey("9");
        QCOMPARE(approval.text(), "9");
        approval.addKey("backspace");
        QCOMPARE(approval.text(), "********");
        approval.addKey("8");
        approval.addKey("8");
        // Changing the segment clears the entry, so the two typed eights are gone and are not
        // carried over to the other kind of look-up.
        approval.setMode(1);
        QCOMPARE(approval.text(), "********");
    }

    // The same eight characters go out under a different query field, depending on the segment.
    void approvalLooksUpAtEight_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("field");
        QTest::newRow("by phone") << 0 << "phoneNum";
        QTest::newRow("by login") << 1 << "customerNo";
    }
    void approvalLooksUpAtEight()
    {
        QFETCH(int, mode);
        QFETCH(QString, field);
        // Both replies are scripted before the first key, because the eighth key sends the look-up
        // by itself, with no button in between.
        service->script("GET", "ebarimt/getprofile",
                        FakeReply::envelope(QJsonObject{{"loginName", "UB1234"}, {"email", "a@b.mn"}}));
        service->script("POST", "ebarimt/approveQr", FakeReply::envelope());
        EbarimtApprovalModel approval;
        approval.setMode(mode);
        approval.setQrData("QRDATA");
        QSignalSpy found(&approval, &EbarimtApprovalModel::profileFound);
        // Seven keys must send nothing; the look-up belongs to the eighth.
        for (const char *key : {"9", "9", "1", "1", "2", "2", "3"})
            approval.addKey(QString::fromLatin1(key));
        QCOMPARE(service->requestsTo("ebarimt/getprofile").size(), 0);
        approval.addKey("3");
        // busy while the look-up is under way.
        QVERIFY(approval.busy());
        QTRY_COMPARE(found.size(), 1);
        QVERIFY(!approval.busy());
        QCOMPARE(service->requestsTo("ebarimt/getprofile").first().queryValue(field), "99112233");
        QCOMPARE(approval.loginName(), "UB1234");
        QVERIFY(await(approval.agreeTask()));
        const QJsonObject body = service->requestsTo("ebarimt/approveQr").first().json().toObject();
        // The approval carries the login name that the profile returned, not the typed "99112233",
        // so agreeing depends on a look-up that has finished.
        QCOMPARE(body.value("customerNo").toString(), "UB1234");
        QCOMPARE(body.value("qrData").toString(), "QRDATA");
    }
};

// Runs with a QCoreApplication, without a GUI, so tests added here must not create windows or QML
// items. The moc file is included below because a class with Q_OBJECT is defined in this source
// file.
QTEST_GUILESS_MAIN(TestPaymentWidget)
#include "tst_paymentWidget.moc"
