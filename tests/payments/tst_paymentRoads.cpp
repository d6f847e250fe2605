/*
 * Runs the payment roads against a fake main service, scripted dialogs and a fake card device, and
 * checks what was asked, what was sent and which follow-up came back. A test first scripts the
 * answers on prompts, device and service, then builds a context and calls run(), which waits for
 * the road to end, and last reads the calls the doubles recorded. The context copies the role held
 * by the device when it is built, so a test that needs another role has to set it before calling
 * context(). Expected values come from the data functions, whose columns are fetched by name in
 * the test of the same name.
 */
#include "appSettings.h"
#include "appState.h"
#include "branch.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "invoiceSamples.h"
#include "lang.h"
#include "methodChannelDtbLink.h"
#include "paymentDoubles.h"
#include "paymentAmount.h"
#include "paymentRoads.h"
#include "extensions.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <limits>

using namespace PaymentDoubles;
using TestSupport::await;

// Test data columns store their values through Qt's meta type system, and the amount columns need
// to tell "no instalment given" from an amount of zero. An empty optional stands for the full
// payment.
Q_DECLARE_METATYPE(std::optional<double>)

// The road of every payment type, run against the fake main service with scripted dialogs and a
// fake device.
class TestPaymentRoads : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    // Both doubles are built anew by init() for each test function and each data row, so answers
    // scripted and calls recorded in one row cannot reach the next. Exact counts such as "one
    // payment" or "no QR dialog" depend on this.
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<FakeDevice> device;

    // Builds the input of a road. What is due is pricePay less pricePaid: the defaults leave 15000
    // due, and the frequent call with 15000 and 4000 leaves 11000, a figure that differs from both
    // and so shows that the subtraction was done.
    PaymentContext context(AppMode mode = AppMode::kiosk, double pricePay = 15000, double pricePaid = 0) const
    {
        PaymentContext c;
        c.order = order(pricePay, pricePaid);
        c.branch.id = QStringLiteral("B1");
        c.branch.masterId = QStringLiteral("M1");
        c.mode = mode;
        c.role = device->held;
        return c;
    }

    // Waits for the road's task and hands back its follow-up. QVERIFY(run(...)) checks just that a
    // value came back, so it holds for RoadFollowUp::none as well; a test that cares which
    // follow-up it was has to compare it. Without a price the road takes the full amount due.
    std::optional<RoadFollowUp> run(int type, const PaymentContext &c, std::optional<double> price = std::nullopt,
                                    const QString &name = QStringLiteral("Hipay"))
    {
        return await(PaymentRoads::run(type, name, price, c));
    }

    // Holds the payments posted since init() started the service. A test that runs a road twice
    // sees the payments of both runs here.
    QList<RecordedRequest> pays() const { return service->requestsTo(QStringLiteral("member/sale/pay")); }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // QtTest calls this before each test function and each data row. When a QVERIFY in here fails,
    // the test function is skipped, so a service that did not start is not reported as a fault of
    // a payment road.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        // The order is put into the service under the same sale id and branch that context() uses,
        // so requests made by a road name an order the service holds.
        service->collection("memberSales").append(DemoOrders::demoOrder(saleId, 1042, 4, 1, "B1"));
        prompts = std::make_unique<ScriptedPrompts>();
        device = std::make_unique<FakeDevice>();
        device->held = role();
    }

    // The doubles are destroyed here and not left to the assignments in init(), because those
    // build the new object before the old one goes. A double that uninstalls itself in its
    // destructor, as ChargingReader does in the hub drop test, would then unhook its successor.
    void cleanup()
    {
        prompts.reset();
        device.reset();
        service.stop();
    }

    // Type 0 tells that it cannot be used; the types without a road and unknown ones do nothing.
    void typesWithoutRoad_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("asked");
        const QStringList none;
        QTest::newRow("0 unavailable") << 0 << QStringList{"info:|" + PaymentTexts::unavailable};
        // The list mixes types that have no road with 99 and -1, which lie outside the known ones.
        // They all expect an empty list of dialogs, so a type that quietly gains a road or a
        // message fails its row.
        for (int type : {1, 2, 3, 4, 5, 11, 17, 18, 25, 99, -1})
            QTest::newRow(qPrintable(QString::number(type))) << type << none;
    }
    // Silence is checked on both sides: the list of dialogs has to match exactly, and the service
    // must have received no request of any kind, not just no payment.
    void typesWithoutRoad()
    {
        QFETCH(int, type);
        QFETCH(QStringList, asked);
        QCOMPARE(run(type, context()), RoadFollowUp::none);
        QCOMPARE(prompts->asked, asked);
        QCOMPARE(prompts->requests, 0);
        QCOMPARE(service->requests().size(), 0);
    }

    // The confirmed payments: question, the PIN when the role has one (credit only on a kiosk),
    // then "member/sale/pay" with the order, the branch, the amount and the type.
    void confirmedPayments_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("hasPin");
        QTest::addColumn<bool>("pinAnswer");
        QTest::addColumn<bool>("asksPin");
        QTest::addColumn<bool>("paying");
        QTest::addColumn<QString>("question");
        // Modes are stored as int columns and cast back to AppMode in the test.
        const int kiosk = int(AppMode::kiosk), waiter = int(AppMode::waiter);
        QTest::newRow("card no pin") << 9 << kiosk << false << true << false << true << "are_you_sure_you_want_to_pay_in_card";
        QTest::newRow("card with pin") << 9 << kiosk << true << true << true << true << "are_you_sure_you_want_to_pay_in_card";
        QTest::newRow("card wrong pin") << 9 << waiter << true << false << true << false << "are_you_sure_you_want_to_pay_in_card";
        QTest::newRow("cash with pin") << 10 << kiosk << true << true << true << true << "are_you_sure_you_want_to_pay_in_cash";
        QTest::newRow("cash wrong pin") << 10 << kiosk << true << false << true << false << "are_you_sure_you_want_to_pay_in_cash";
        QTest::newRow("account with pin") << 21 << waiter << true << true << true << true << "account_text";
        // The scripted PIN answer is false, yet the payment is expected to go through: that can
        // only happen when the PIN is not asked at all. The kiosk row below has the same role and
        // the same answer, and there the payment stops.
        QTest::newRow("credit waiter pin role") << 22 << waiter << true << false << false << true << "credit_text";
        QTest::newRow("credit kiosk pin role") << 22 << kiosk << true << false << true << false << "credit_text";
        QTest::newRow("credit kiosk no pin") << 22 << kiosk << false << false << false << true << "credit_text";
    }
    // The role is replaced before context() is called, since the context copies it. The due is
    // 15000 less 4000, so the body has to carry 11000 and not the order's full price.
    void confirmedPayments()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(bool, hasPin);
        QFETCH(bool, pinAnswer);
        QFETCH(bool, asksPin);
        QFETCH(bool, paying);
        QFETCH(QString, question);
        device->held = role(hasPin);
        prompts->pinAnswer = pinAnswer;
        // Paid: the order is read again at once.
        QCOMPARE(run(type, context(AppMode(mode), 15000, 4000)), paying ? RoadFollowUp::refresh : RoadFollowUp::none);
        // Only the first dialog is compared, because a PIN question may follow it. This also fixes
        // the order: the yes or no question comes before the PIN.
        QCOMPARE(prompts->asked.first(), "yesNo:" + Lang::get(question));
        QCOMPARE(prompts->asked.contains("pin:4321"), asksPin);
        QCOMPARE(pays().size(), paying ? 1 : 0);
        if (paying) {
            // Reading the first payment is sound only after the count above was found to be one;
            // with paying false the list is empty and first() must not be reached.
            const QJsonObject body = pays().first().json().toObject();
            QCOMPARE(body.value("memberSaleId").toString(), saleId);
            QCOMPARE(body.value("branchId").toString(), "B1");
            QCOMPARE(body.value("price").toDouble(), 11000.0);
            QCOMPARE(body.value("paymentType").toInt(), type);
        }
    }

    // The confirmed payments ask the role's PIN exactly where the one rule says so, in every mode.
    void pinGateFollowsTheRule_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("asksPin");
        const QList<AppMode> modes{AppMode::user, AppMode::business, AppMode::manager, AppMode::chef, AppMode::kiosk, AppMode::waiter};
        // Four types in six modes give 24 rows. The expected value is spelled out here instead of
        // being taken from PaymentTypes::asksRolePin, so the test can disagree with the rule:
        // types 9, 10 and 21 ask in each mode, type 22 on a kiosk alone.
        for (int type : {9, 10, 21, 22})
            for (AppMode mode : modes)
                QTest::addRow("%d, mode %d", type, int(mode)) << type << int(mode) << (type != 22 || mode == AppMode::kiosk);
    }
    // Checks the rule function and the road separately, so a road that stops consulting the rule
    // is caught even while the rule itself is still right.
    void pinGateFollowsTheRule()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(bool, asksPin);
        QCOMPARE(PaymentTypes::asksRolePin(type, AppMode(mode)), asksPin);
        device->held = role(true);
        // A refused PIN makes the payment count tell whether the gate was there: where the PIN is
        // asked nothing is paid, and where it is not asked one payment goes out.
        prompts->pinAnswer = false;
        run(type, context(AppMode(mode), 15000, 4000));
        QCOMPARE(prompts->asked.contains("pin:4321"), asksPin);
        QCOMPARE(pays().size(), asksPin ? 0 : 1);
        // A role without a PIN is never asked for one.
        prompts->asked.clear();
        // The PIN answer is still false for this second run, and the list of questions was emptied
        // so that the first run's PIN question cannot be mistaken for a new one. The payments are
        // not counted again, as pays() still holds those of the first run.
        device->held = role(false);
        run(type, context(AppMode(mode), 15000, 4000));
        QVERIFY(!prompts->asked.contains("pin:4321"));
    }

    // An explicit no and a dialog that yields no answer have to end alike. The payment list is not
    // cleared between the two runs, so the second check covers both of them.
    void answeringNoPaysNothing()
    {
        prompts->yesNoAnswer = DialogAnswer::no;
        QVERIFY(run(10, context()));
        QCOMPARE(pays().size(), 0);
        prompts->yesNoAnswer = DialogAnswer::none;
        QVERIFY(run(9, context()));
        QCOMPARE(pays().size(), 0);
    }

    // Full payment sends what is due; an instalment sends the typed amount, never more than is due.
    void amounts_data()
    {
        // With 11000 due, an empty price sends 11000, an instalment of 2500.5 goes out unchanged,
        // and one of 20000 is cut down to 11000. The instalment above the due is thus lowered and
        // paid, not refused.
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<double>("sent");
        QTest::newRow("full") << std::optional<double>() << 11000.0;
        QTest::newRow("instalment") << std::optional<double>(2500.5) << 2500.5;
        QTest::newRow("instalment above due") << std::optional<double>(20000) << 11000.0;
    }
    void amounts()
    {
        QFETCH(std::optional<double>, price);
        QFETCH(double, sent);
        QVERIFY(run(10, context(AppMode::kiosk, 15000, 4000), price));
        QCOMPARE(pays().size(), 1);
        QCOMPARE(pays().first().json().toObject().value("price").toDouble(), sent);
    }

    // An amount that may not be asked for is refused with a message before any peer hears of
    // it, on every road that charges one.
    void unpayableAmountsAskNoPeer_data()
    {
        // Twelve types with nine amounts each. Types 14 and 20 are left out because they take a
        // code and no amount, and type 15 because it asks for its own amount, which walletAmounts
        // covers.
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("pricePay");
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<QString>("message");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const QString nothing = Lang::get("payment_amount_nothing_due");
        const QString unreadable = Lang::get("payment_amount_unreadable");
        const QString above = Lang::getDynamic("payment_amount_above_maximum", ExtendedDouble::toMoneyWithCurrency(PaymentAmount::maximum()));
        const double max = PaymentAmount::maximum();
        for (int type : {6, 7, 8, 9, 10, 12, 13, 16, 21, 22, 23, 24}) {
            QTest::addRow("%d, -1500 due", type) << type << -1500.0 << std::optional<double>() << nothing;
            QTest::addRow("%d, nothing due", type) << type << 0.0 << std::optional<double>() << nothing;
            QTest::addRow("%d, NaN due", type) << type << nan << std::optional<double>() << unreadable;
            QTest::addRow("%d, infinite due", type) << type << inf << std::optional<double>() << unreadable;
            QTest::addRow("%d, 1e17 due", type) << type << 1e17 << std::optional<double>() << above;
            QTest::addRow("%d, max+1 due", type) << type << max + 1 << std::optional<double>() << above;
            // 0.001 is above zero, so a plain test for a positive amount would let it pass. It is
            // expected to count as nothing due, both as the order's due and as a typed instalment.
            QTest::addRow("%d, 0.001 due", type) << type << 0.001 << std::optional<double>() << nothing;
            QTest::addRow("%d, NaN instalment", type) << type << 15000.0 << std::optional<double>(nan) << unreadable;
            QTest::addRow("%d, 0.001 instalment", type) << type << 15000.0 << std::optional<double>(0.001) << nothing;
        }
    }
    void unpayableAmountsAskNoPeer()
    {
        QFETCH(int, type);
        QFETCH(double, pricePay);
        QFETCH(std::optional<double>, price);
        QFETCH(QString, message);
        // The reader is switched on so that type 8 cannot stop for want of a reader. The refusal
        // then has to come from the amount, and the message compared below proves that it does.
        device->reader = true;
        PaymentContext c = context(AppMode::kiosk);
        // Straight into the context: the order's reader never lets such amounts in.
        c.order.pricePay = pricePay;
        // With nothing paid, the due equals pricePay exactly, and the NaN, infinite and negative
        // figures reach the amount check as they stand in the row.
        c.order.pricePaid = 0;
        QCOMPARE(run(type, c, price), RoadFollowUp::none);
        // One message and nothing else: no yes or no question, PIN or overlay may come before the
        // refusal. The counters below cover each peer in turn, including the question whether a
        // reader is connected and the restart of the local service.
        QCOMPARE(prompts->asked, QStringList{"info:|" + message});
        QCOMPARE(prompts->requests, 0);
        QCOMPARE(service->requests().size(), 0);
        QCOMPARE(device->payments.size(), 0);
        QCOMPARE(device->readerQuestions, 0);
        QCOMPARE(device->readerReferences.size(), 0);
        QCOMPARE(device->androidRequests.size(), 0);
        QCOMPARE(device->restarts, 0);
    }

    // A card road checks the figure its peer gets, as the text it is sent in, cut toward zero to
    // what that peer takes: an amount that is nothing once written so is refused before any peer
    // hears of it, and no card is asked for more than is due.
    void cardAmountsAsSent_data()
    {
        // A row fills either sent or refusal and leaves the other empty; the test branches on
        // which one it is.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("refusal");
        const int kiosk = int(AppMode::kiosk), waiter = int(AppMode::waiter);
        const QString nothing = Lang::get("payment_amount_nothing_due");
        const QString above = Lang::getDynamic("payment_amount_above_maximum", ExtendedDouble::toMoneyWithCurrency(PaymentAmount::maximum()));
        const double max = PaymentAmount::maximum();
        // Written with format 'f' and no decimals because QString::number would otherwise use six
        // significant digits and might turn a large maximum into exponent notation.
        const QString maxWhole = QString::number(max, 'f', 0);
        // The reader gets two decimals, cut and not rounded: 0.005 becomes 0.00 and is refused,
        // and 1500.999 becomes 1500.99. The 0.29 row guards the cut itself, since 0.29 times 100
        // is 28.999999999999996 in a double and a bare truncation would charge 0.28.
        QTest::newRow("reader 0.005") << 8 << kiosk << 0.005 << "" << nothing;
        QTest::newRow("reader 0.5") << 8 << kiosk << 0.5 << "0.50" << "";
        QTest::newRow("reader 0.29") << 8 << kiosk << 0.29 << "0.29" << "";
        QTest::newRow("reader 1500.999") << 8 << kiosk << 1500.999 << "1500.99" << "";
        QTest::newRow("reader max") << 8 << kiosk << max << maxWhole + ".00" << "";
        QTest::newRow("reader max+0.01") << 8 << kiosk << max + 0.01 << "" << above;
        for (int type : {16, 24}) {
            // These two peers get the shortest decimal text with at least one decimal, so 0.5
            // stays "0.5" where the reader gets "0.50", and 15000 becomes "15000.0". The cut to
            // two decimals is the same.
            const QString name = type == 16 ? "local service" : "local terminal";
            QTest::addRow("%s 0.005", qPrintable(name)) << type << kiosk << 0.005 << "" << nothing;
            QTest::addRow("%s 0.5", qPrintable(name)) << type << kiosk << 0.5 << "0.5" << "";
            QTest::addRow("%s 1500.999", qPrintable(name)) << type << kiosk << 1500.999 << "1500.99" << "";
            QTest::addRow("%s 15000", qPrintable(name)) << type << kiosk << 15000.0 << "15000.0" << "";
            QTest::addRow("%s max+0.01", qPrintable(name)) << type << kiosk << max + 0.01 << "" << above;
        }
        // Outside a kiosk type 24 goes to the Android terminal, which takes whole numbers. So
        // 0.999 is cut to 0 and refused, 1.5 is sent as "1", and max+0.5 is cut to the maximum and
        // accepted, although max+0.01 is refused on the other card roads. The limit applies after
        // the cut.
        QTest::newRow("android 0.5") << 24 << waiter << 0.5 << "" << nothing;
        QTest::newRow("android 0.999") << 24 << waiter << 0.999 << "" << nothing;
        QTest::newRow("android 1.5") << 24 << waiter << 1.5 << "1" << "";
        QTest::newRow("android 1500.999") << 24 << waiter << 1500.999 << "1500" << "";
        QTest::newRow("android max+0.5") << 24 << waiter << max + 0.5 << maxWhole << "";
        QTest::newRow("android max+1") << 24 << waiter << max + 1 << "" << above;
    }
    void cardAmountsAsSent()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(double, due);
        QFETCH(QString, sent);
        QFETCH(QString, refusal);
        device->reader = true;
        PaymentContext c = context(AppMode(mode));
        // Straight into the context: the order's reader never lets such amounts in.
        c.order.pricePay = due;
        c.order.pricePaid = 0;
        // The follow-up is left unchecked, because no peer's answer is scripted here; the test is
        // about the amount that reached the peer.
        run(type, c);
        // What each peer got, as text.
        QStringList got = device->readerAmounts;
        // The amounts of all three kinds of peer go into one list: the reader's, the "amount"
        // header of the local service and the "amount" field of the Android request. Comparing the
        // list with a single entry then proves both the text and that no second peer was asked.
        for (const auto &headers : std::as_const(device->payments))
            for (const auto &[name, value] : headers)
                if (name == "amount")
                    got << QString::fromUtf8(value);
        // toString() gives an empty string for a JSON number, so an amount sent as a number
        // instead of as text would fail the comparison too.
        for (const QString &request : std::as_const(device->androidRequests))
            got << QJsonDocument::fromJson(request.toUtf8()).object().value("amount").toString();
        if (!refusal.isEmpty()) {
            QCOMPARE(prompts->asked, QStringList{"info:|" + refusal});
            QCOMPARE(got, QStringList());
            QCOMPARE(device->readerQuestions, 0);
            QCOMPARE(device->restarts, 0);
            QCOMPARE(service->requests().size(), 0);
            return;
        }
        QCOMPARE(got, QStringList{sent});
    }

    // The figure the wallet checks is the figure it posts: rounded to the cent, and never one that
    // may not be paid.
    void walletAmounts_data()
    {
        // A posted value of 0 means that no payment may be sent. The typed column is text, as it
        // comes from the dialog, so it can hold input that is no number.
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<double>("posted");
        QTest::addColumn<bool>("asksBalance");
        const QString nothing = Lang::get("payment_amount_nothing_due");
        QTest::newRow("0.001") << 15000.0 << "0.001" << nothing << 0.0 << true;
        // Rounding to the cent comes before the comparison with the due: 15000.004 becomes
        // 15000.00 and is paid, while 15000.006 becomes 15000.01 and is more than the 15000 due.
        QTest::newRow("15000.004") << 15000.0 << "15000.004" << "" << 15000.0 << true;
        QTest::newRow("15000.006") << 15000.0 << "15000.006" << PaymentTexts::moreThanDue << 0.0 << true;
        QTest::newRow("-1500") << 15000.0 << "-1500" << nothing << 0.0 << true;
        QTest::newRow("0") << 15000.0 << "0" << nothing << 0.0 << true;
        QTest::newRow("NaN") << 15000.0 << "nan" << Lang::get("payment_amount_unreadable") << 0.0 << true;
        QTest::newRow("inf") << 15000.0 << "inf" << Lang::get("payment_amount_unreadable") << 0.0 << true;
        QTest::newRow("not a number") << 15000.0 << "15 000" << Lang::get("payment_amount_unreadable") << 0.0 << true;
        QTest::newRow("1e17") << 15000.0 << "1e17"
                              << Lang::getDynamic("payment_amount_above_maximum",
                                                  ExtendedDouble::toMoneyWithCurrency(PaymentAmount::maximum()))
                              << 0.0 << true;
        // With nothing due the road stops before it asks for the balance. Its message is an info
        // dialog and not an error, which is why the error column is empty and the test compares
        // the dialogs for this row.
        QTest::newRow("nothing due") << 0.0 << "100" << "" << 0.0 << false;
    }
    void walletAmounts()
    {
        QFETCH(double, due);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(double, posted);
        QFETCH(bool, asksBalance);
        // The balance covers the whole due of 15000, so an amount near the due is judged by the
        // due and not by a short wallet.
        service->script("GET", "member/wallet/balance", FakeReply::envelope(1e6));
        prompts->textAnswer = typed;
        QVERIFY(run(15, context(AppMode::user, due, 0)));
        QCOMPARE(service->requestsTo("member/wallet/balance").size(), asksBalance ? 1 : 0);
        if (!asksBalance)
            QCOMPARE(prompts->asked, QStringList{"info:|" + Lang::get("payment_amount_nothing_due")});
        QCOMPARE(prompts->errors, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(pays().size(), posted > 0 ? 1 : 0);
        if (posted > 0)
            QCOMPARE(pays().first().json().toObject().value("price").toDouble(), posted);
    }

    // The invoices: the service's invoice, then its QR dialog with the road's title and payload.
    void invoices_data()
    {
        // The HTTP method is a column because it differs between the services: two of the invoices
        // are created with POST, the other three with GET. The last column is the payload the QR
        // dialog has to show, taken from a different field of the sample reply for different
        // roads.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("data");
        QTest::newRow("hipay") << 6 << "POST" << "hipay/invoice" << "hipay" << "Hipay" + PaymentTexts::hipaySuffix << "HQ";
        QTest::newRow("toki") << 7 << "POST" << "toki/invoice" << "toki" << PaymentTexts::tokiTitle << "TQ";
        QTest::newRow("qpay") << 12 << "GET" << "qpay/invoice/create/membersale" << "qpay"
                              << Lang::get("scan_qr_code_bank_app") << "QR";
        // On a kiosk the deep link is shown as a QR code for the customer's phone; in user mode
        // the same kind of link is opened on the device, as socialPayDeepLink checks.
        QTest::newRow("socialpay kiosk link") << 13 << "GET" << "socialpay/invoice/create/membersale" << "socialpay"
                                              << Lang::get("scan_qr_code_socialpay_app") << "sp://x";
        QTest::newRow("digipay") << 23 << "GET" << "digipay/invoice/create/membersale" << "digipay"
                                 << PaymentTexts::digipayTitle << "QRTEXT";
    }
    void invoices()
    {
        QFETCH(int, type);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, data);
        service->script(method.toUtf8(), path, FakeReply::envelope(InvoiceSamples::full(kind)));
        QVERIFY(run(type, context(AppMode::kiosk, 15000, 4000), std::nullopt, "Hipay"));
        const QList<RecordedRequest> sent = service->requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().queryValue("memberSaleId"), saleId);
        // The amount travels as text with at least one decimal, the form decimalText gives: 15000
        // less 4000 is sent as "11000.0", not "11000".
        QCOMPARE(sent.first().queryValue("amount"), "11000.0");
        QCOMPARE(prompts->qrs.size(), 1);
        QCOMPARE(prompts->qrs.first().first, title);
        QCOMPARE(prompts->qrs.first().second, data);
    }

    // In user mode a SocialPay deep link opens the app, but only an https or payment app link.
    void socialPayDeepLink_data()
    {
        // The rows with user information rest on how a URL is read: what stands before the @ is
        // not the host, so a link can begin with a familiar name and still lead elsewhere. Such
        // links are refused for https and for the app scheme alike.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("qrLink");
        QTest::newRow("app scheme") << "socialpay-payment://pay?id=1" << true << "";
        QTest::newRow("https") << "https://pay.example.mn/i/1" << true << "";
        QTest::newRow("file") << "file:///etc/passwd" << false << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << false << "";
        QTest::newRow("another host behind user information") << "https://pay.example@evil.example/" << false << "";
        QTest::newRow("user and password") << "https://user:pw@pay.example.mn/i/1" << false << "";
        QTest::newRow("app scheme with user information") << "socialpay-payment://pay@evil.example/x" << false << "";
        QTest::newRow("no link: QR of qrLink") << "" << false << "https://q";
    }
    void socialPayDeepLink()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QFETCH(QString, qrLink);
        QJsonObject invoice = InvoiceSamples::full("socialpay");
        // Replaces just the deep link of the full sample. Its qrLink stays in place, so the rows
        // with a refused link prove that the road does not fall back to the QR code; that happens
        // when the link is empty.
        invoice.insert("socialDeeplink", link);
        service->script("GET", "socialpay/invoice/create/membersale", FakeReply::envelope(invoice));
        QVERIFY(run(13, context(AppMode::user)));
        QCOMPARE(prompts->launched, opens ? QStringList{link} : QStringList());
        if (!qrLink.isEmpty()) {
            QCOMPARE(prompts->qrs.size(), 1);
            QCOMPARE(prompts->qrs.first().second, qrLink);
        } else {
            QCOMPARE(prompts->qrs.size(), 0);
        }
    }

    // The service's own error text has to reach the user unchanged, and the road still ends
    // normally with a value instead of leaving the caller waiting.
    void failedInvoiceOpensNoDialog()
    {
        service->script("GET", "qpay/invoice/create/membersale", FakeReply::failure("QPay алдаа"));
        QVERIFY(run(12, context()));
        QCOMPARE(prompts->qrs.size(), 0);
        QCOMPARE(prompts->errors, QStringList{"QPay алдаа"});
    }

    // The gift card asks its code and never an amount; "cancel" and a dismissal send nothing.
    void giftCard_data()
    {
        // There are two ways to back out: the dialog may return the text "cancel" or no value at
        // all. A road that checks just for a missing value would send "cancel" as a promo code.
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("sends");
        QTest::newRow("code") << std::optional<QString>("AB12CD") << true;
        QTest::newRow("cancel") << std::optional<QString>("cancel") << false;
        QTest::newRow("dismissed") << std::optional<QString>() << false;
    }
    void giftCard()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, sends);
        prompts->voucherAnswer = answer;
        service->script("GET", "member/sale/giftcard/use", FakeReply::envelope());
        // An instalment of 500 is passed on purpose: the road must ignore it, and the check below
        // that no "number:" question was asked confirms that no amount is asked for either.
        QVERIFY(run(14, context(), 500.0));
        QCOMPARE(prompts->asked.first(), "voucher:" + Lang::get("enter_the_PROMO_code_for_the_gift_card"));
        QVERIFY(!prompts->asked.join(',').contains("number:"));
        const QList<RecordedRequest> sent = service->requestsTo("member/sale/giftcard/use");
        QCOMPARE(sent.size(), sends ? 1 : 0);
        if (sends) {
            QCOMPARE(sent.first().queryValue("promoCode"), "AB12CD");
            QCOMPARE(sent.first().queryValue("memberSaleId"), saleId);
        }
    }

    // The wallet: an empty wallet and an amount above what is due are refused; the exact amount
    // due is paid.
    void wallet_data()
    {
        // The due is 15000 less 3999.75, that is 11000.25. Paying exactly that has to succeed and
        // 11000.26 has to fail, so the comparison must allow equality and work to the cent.
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<double>("paid");
        QTest::newRow("empty") << 0.0 << "100" << Lang::get("your_wallet_is_empty") << 0.0;
        QTest::newRow("exact due") << 50000.0 << "11000.25" << "" << 11000.25;
        QTest::newRow("one cent more") << 50000.0 << "11000.26" << PaymentTexts::moreThanDue << 0.0;
        QTest::newRow("part") << 50000.0 << "300" << "" << 300.0;
    }
    void wallet()
    {
        QFETCH(double, balance);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(double, paid);
        service->script("GET", "member/wallet/balance", FakeReply::envelope(balance));
        prompts->textAnswer = typed;
        // The wallet asks its own amount: an instalment amount is not used.
        QVERIFY(run(15, context(AppMode::user, 15000, 3999.75), 100.0));
        // The balance is asked for the branch's master "M1", not for the branch "B1" that a
        // payment carries.
        QCOMPARE(service->requestsTo("member/wallet/balance").first().queryValue("masterId"), "M1");
        QCOMPARE(prompts->errors, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(pays().size(), paid > 0 ? 1 : 0);
        if (paid > 0) {
            QCOMPARE(pays().first().json().toObject().value("price").toDouble(), paid);
            QCOMPARE(pays().first().json().toObject().value("paymentType").toInt(), 15);
        }
    }

    // The employee code keeps its leading zeros, asks no amount, and reloads the order after.
    void employeeCode()
    {
        // The code is handled as text from the dialog to the query. Passing through a number
        // anywhere would turn 000123 into 123 and name another code.
        prompts->numberAnswer = QStringLiteral("000123");
        service->script("GET", "member/sale/employee/code/use", FakeReply::envelope());
        QCOMPARE(run(20, context(), 700.0), RoadFollowUp::refresh);
        QCOMPARE(prompts->asked, QStringList{"number:" + PaymentTexts::employeeCode + "|12||1"});
        const QList<RecordedRequest> sent = service->requestsTo("member/sale/employee/code/use");
        QCOMPARE(sent.size(), 1);
        // This request names the order "saleId", whereas the gift card and the invoices use
        // "memberSaleId".
        QCOMPARE(sent.first().queryValue("code"), "000123");
        QCOMPARE(sent.first().queryValue("saleId"), saleId);
    }

    // The card reader: off, no terminal id, no port; then a sale approved and reported.
    void readerChecks_data()
    {
        // A reader that is off ends in a refresh of the order, while the missing settings are
        // expected to end with the value 0. The follow-up is kept as an int and cast back in the
        // test.
        QTest::addColumn<bool>("reader");
        QTest::addColumn<QString>("terminalId");
        QTest::addColumn<QString>("devport");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("followUp");
        QTest::newRow("reader off") << false << "T-01" << "COM3"
                                    << "info:" + PaymentTexts::readerNotFoundTitle + "|" + PaymentTexts::readerNotFoundNote
                                    << int(RoadFollowUp::refresh);
        QTest::newRow("no terminal id") << true << "" << "COM3" << "info:|" + PaymentTexts::noTerminalId << 0;
        QTest::newRow("no port") << true << "T-01" << "" << "info:|" + PaymentTexts::noTrc << 0;
    }
    void readerChecks()
    {
        QFETCH(bool, reader);
        QFETCH(QString, terminalId);
        QFETCH(QString, devport);
        QFETCH(QString, asked);
        QFETCH(int, followUp);
        device->reader = reader;
        // An empty port in the row becomes a missing value in the role, while the terminal id is
        // passed on as an empty string. The role has no PIN, so no PIN question can show up among
        // the dialogs.
        device->held = role(false, terminalId, devport.isEmpty() ? std::nullopt : std::optional<QString>(devport));
        QCOMPARE(run(8, context()), RoadFollowUp(followUp));
        // The count is one in each row, so the reader's connection is asked about even when the
        // terminal id or the port is missing.
        QCOMPARE(device->readerQuestions, 1);
        QCOMPARE(prompts->asked, QStringList{asked});
        QCOMPARE(service->requests().size(), 0);
    }

    void readerSaleReported()
    {
        device->reader = true;
        // The scripted answer is an approved sale: status "ok" together with response code "000".
        // Its amount, 1100000, is the 11000 due times one hundred.
        device->readerAnswer = {{"status_code", "ok"},
                                {"ret", QJsonObject{{"resp_code", "000"}, {"amount", "1100000"}, {"trace_no", "1042"}}}};
        service->script("POST", "databank/bt", FakeReply::envelope());
        // Charged: the order is read again at once, whether or not the hub's news arrives.
        QCOMPARE(run(8, context(AppMode::kiosk, 15000, 4000)), RoadFollowUp::refresh);
        QCOMPARE(prompts->asked, QStringList{"cardSale"});
        const QList<RecordedRequest> sent = service->requestsTo("databank/bt");
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json().toObject();
        // The report is not a plain copy of the reader's answer: the reader said "ok", and the
        // service is told the text "true". The response code is passed on as it came.
        QCOMPARE(body.value("status_code").toString(), "true");
        QCOMPARE(body.value("resp_code").toString(), "000");
    }

    // A refused sale charged nothing, so there is neither a report to the service nor a reason to
    // read the order again.
    void readerSaleRefusedReportsNothing()
    {
        device->reader = true;
        device->readerAnswer = {{"status_code", "ng"}, {"msg", QJsonObject{{"code", "300"}, {"body", "no connection"}}}};
        QCOMPARE(run(8, context()), RoadFollowUp::none);
        QCOMPARE(service->requestsTo("databank/bt").size(), 0);
    }

    // The card overlay was closed while the sale went on: a sale that may have charged the card
    // is told all the same, one that surely did not is not.
    void readerSaleEndedAfterTheOverlayClosed_data()
    {
        // The failure code decides. When the reply was lost or the sale was approved but not
        // finished, the card may have been charged, and the user has to see the note even though
        // the overlay is gone. With no connection or no PIN given there was no charge, and the
        // road stays silent.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("told");
        QTest::newRow("reply lost") << MethodChannelDtbLink::inDoubtCode << true;
        QTest::newRow("approved, not finished") << MethodChannelDtbLink::unfinishedCode << true;
        QTest::newRow("no connection") << "300" << false;
        QTest::newRow("PIN not given") << MethodChannelDtbLink::pinRefusedCode << false;
    }
    void readerSaleEndedAfterTheOverlayClosed()
    {
        QFETCH(QString, code);
        QFETCH(bool, told);
        device->reader = true;
        prompts->cardOverlayCancelled = true;
        device->readerAnswer = {{"status_code", "ng"}, {"msg", QJsonObject{{"code", code}, {"body", "the note of " + code}}}};
        QCOMPARE(run(8, context()), RoadFollowUp::none);
        // Exact comparison of the dialogs: the card overlay is listed in each row, and the note
        // follows it just where the sale is in doubt. In neither case is a sale reported to the
        // service, because none was confirmed.
        QStringList asked{"cardSale"};
        if (told)
            asked << "info:|the note of " + code;
        QCOMPARE(prompts->asked, asked);
        QCOMPARE(service->requestsTo("databank/bt").size(), 0);
    }

    // The local service's card purchase: the exact headers of types 16 and 24 in their order.
    void localCardHeaders_data()
    {
        // The two types share most headers but not all: type 16 carries the user token and no
        // port, type 24 the port and the order number and no token.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("16") << 16
                            << QStringList{"Content-Type: application/json", "purchaseGolomt: yes", "username: kiosk1",
                                           "password: pw-1", "terminalId: T-01", "amount: 11000.0",
                                           "saleId: " + saleId, "token: tok-9", "paymentType: 16"};
        QTest::newRow("24 kiosk") << 24
                                  << QStringList{"Content-Type: application/json", "saleNo: 1042", "purchaseKhaan: 1042",
                                                 "username: kiosk1", "password: pw-1", "terminalId: T-01", "port: COM3",
                                                 "amount: 11000.0", "saleId: " + saleId, "paymentType: 24"};
    }
    void localCardHeaders()
    {
        QFETCH(int, type);
        QFETCH(QStringList, headers);
        // The token is set in the global state before the run, as the road does not get it through
        // the context. The expected type 16 headers contain this same value.
        Utils::state().setUserToken("tok-9");
        // The local service is made to look stopped, so the road has to restart it once before the
        // purchase. The restart must not lead to a second purchase, hence the exact count of one
        // payment.
        device->running = false;
        // The purchase went through: the order is read again at once.
        QCOMPARE(run(type, context(AppMode::kiosk, 15000, 4000)), RoadFollowUp::refresh);
        QCOMPARE(device->restarts, 1);
        QCOMPARE(device->payments.size(), 1);
        QStringList got;
        // The headers are flattened into "name: value" lines and compared as a list, which makes
        // their order and any extra header part of the check.
        for (const auto &[name, value] : device->payments.first())
            got << QString::fromUtf8(name + ": " + value);
        QCOMPARE(got, headers);
    }

    // Type 16 has no row for a missing port because it sends none. For type 24 the kiosk reports a
    // missing port with noComPort, a different text from the noTrc of the reader and the Android
    // terminal.
    void localCardChecks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("terminalId");
        QTest::addColumn<QString>("devport");
        QTest::addColumn<QString>("message");
        QTest::newRow("16 no terminal") << 16 << "" << "COM3" << PaymentTexts::noTerminalId;
        QTest::newRow("24 no terminal") << 24 << "" << "COM3" << PaymentTexts::noTerminalId;
        QTest::newRow("24 no port") << 24 << "T-01" << "" << PaymentTexts::noComPort;
    }
    void localCardChecks()
    {
        QFETCH(int, type);
        QFETCH(QString, terminalId);
        QFETCH(QString, devport);
        QFETCH(QString, message);
        device->held = role(false, terminalId, devport.isEmpty() ? std::nullopt : std::optional<QString>(devport));
        QVERIFY(run(type, context(AppMode::kiosk)));
        QCOMPARE(prompts->asked, QStringList{"info:|" + message});
        QCOMPARE(device->payments.size(), 0);
    }

    // The Android terminal (type 24 outside a kiosk): the amount as a whole number; an approved
    // sale is reported; the checks come first.
    void androidTerminal()
    {
        // An answered outcome alone is no approval; the road also has to read the JSON text set
        // below and find response code "000" in it.
        device->androidAnswer.outcome = FlDroidConnection::Answer::Outcome::answered;
        const QJsonObject answer{{"status_code", "ok"},
                                 {"ret", QJsonObject{{"response_code", "000"}, {"amount", "1100075"}, {"rrn", "R1"}}}};
        device->androidAnswer.text = QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        service->script("POST", "databank/bt", FakeReply::envelope());
        QCOMPARE(run(24, context(AppMode::waiter, 15000, 3999.25)), RoadFollowUp::refresh);
        // The due is 15000 less 3999.25, that is 11000.75, and it is cut to "11000", not rounded
        // up to 11001. The amount is the sole field of the request and is sent as text.
        QCOMPARE(device->androidRequests, QStringList{R"({"amount":"11000"})"});
        QCOMPARE(service->requestsTo("databank/bt").size(), 1);
        QCOMPARE(prompts->loadings, 1);
        QCOMPARE(prompts->closedLoadings, 1);
    }

    // The first two rows stop at the role's settings, the others after the terminal was asked. The
    // declined row has status "ok" but response code "051", so the status alone must not count as
    // a sale; its message is shown as the terminal gave it. A missing app and an unreadable answer
    // share one general message.
    void androidTerminalRefusals_data()
    {
        QTest::addColumn<QString>("terminalId");
        QTest::addColumn<QString>("devport");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("asked");
        const int answered = int(FlDroidConnection::Answer::Outcome::answered);
        const int unavailable = int(FlDroidConnection::Answer::Outcome::unavailable);
        QTest::newRow("no terminal") << "" << "COM3" << answered << "" << "info:|" + PaymentTexts::noTerminalId;
        QTest::newRow("no port") << "T-01" << "" << answered << "" << "info:|" + PaymentTexts::noTrc;
        QTest::newRow("declined") << "T-01" << "COM3" << answered
                                  << R"({"status_code":"ok","ret":{"response_code":"051","response_msg":"Insufficient"}})"
                                  << "info:|Insufficient";
        QTest::newRow("no app") << "T-01" << "COM3" << unavailable << "" << "info:|" + PaymentTexts::unsuccessful;
        QTest::newRow("not json") << "T-01" << "COM3" << answered << "garbage" << "info:|" + PaymentTexts::unsuccessful;
    }
    void androidTerminalRefusals()
    {
        QFETCH(QString, terminalId);
        QFETCH(QString, devport);
        QFETCH(int, outcome);
        QFETCH(QString, text);
        QFETCH(QString, asked);
        device->held = role(false, terminalId, devport.isEmpty() ? std::nullopt : std::optional<QString>(devport));
        device->androidAnswer.outcome = FlDroidConnection::Answer::Outcome(outcome);
        // An empty text in the row stands for an answer without any text, which the road has to
        // bear as well as text that is not JSON.
        device->androidAnswer.text = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
        // User mode is used here and waiter mode in androidTerminal, so the Android road is
        // covered in two of the modes outside a kiosk.
        QCOMPARE(run(24, context(AppMode::user)), RoadFollowUp::none);
        QCOMPARE(prompts->asked, QStringList{asked});
        QCOMPARE(service->requestsTo("databank/bt").size(), 0);
        // The overlay never stays open.
        QCOMPARE(prompts->loadings, prompts->closedLoadings);
    }

    // The road opens the configured link exactly as it is set. The last check ties that setting to
    // the deep-link rule, so a configured link that the rule would refuse fails here.
    void fixedLink()
    {
        QVERIFY(run(19, context()));
        QCOMPARE(prompts->launched, QStringList{AppSettings::instance().fixedPayLink});
        QVERIFY(PaymentRoads::isPaymentLink(AppSettings::instance().fixedPayLink));
    }

    // The deep-link rule names the host a link really opens.
    void paymentLinkHost_data()
    {
        // The rule has to judge the parsed link and not its first characters: capitals and a port
        // are fine, while any user information is refused, even an empty one before the @. Blanks
        // around a link must not hide it, and a link with no host or with plain http is refused.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://pay.example.mn/i/1" << true;
        QTest::newRow("https in capitals") << "HTTPS://PAY.EXAMPLE.MN/i/1" << true;
        QTest::newRow("https with a port") << "https://pay.example.mn:8443/i/1" << true;
        QTest::newRow("payment app") << "qpay://q?id=1" << true;
        QTest::newRow("user information hides the host") << "https://pay.example@evil.example/" << false;
        QTest::newRow("user and password") << "https://pay.example:x@evil.example/" << false;
        QTest::newRow("empty user information") << "https://@evil.example/" << false;
        QTest::newRow("app with user information") << "socialpay-payment://pay.example@evil.example/" << false;
        QTest::newRow("surrounding blanks and user information") << "  https://pay.example@evil.example/  " << false;
        QTest::newRow("no host") << "https:///i/1" << false;
        QTest::newRow("plain http") << "http://pay.example.mn/" << false;
    }
    void paymentLinkHost()
    {
        QFETCH(QString, link);
        QFETCH(bool, allowed);
        QCOMPARE(PaymentRoads::isPaymentLink(link), allowed);
    }

    // A whole amount keeps one decimal, so 15000 gives "15000.0" and not "15000". The invoice
    // queries and the local card headers expect exactly this form.
    void decimalText_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 15000.0 << "15000.0";
        QTest::newRow("fraction") << 12.5 << "12.5";
    }
    void decimalText()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(PaymentRoads::decimalText(amount), text);
    }
};

// Runs the tests on a QCoreApplication without a GUI, which is enough because the dialogs are
// scripted doubles. The moc file is included at the end since a class with Q_OBJECT defined in a
// source file needs its generated code in the same translation unit, after the class.
QTEST_GUILESS_MAIN(TestPaymentRoads)
#include "tst_paymentRoads.moc"
