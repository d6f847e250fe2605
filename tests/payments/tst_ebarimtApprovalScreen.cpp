#include "appState.h"
#include "branch.h"
#include "dataProvider.h"
#include "demoOrders.h"
#include "demoPayments.h"
#include "fakeMainService.h"
#include "memberSale.h"
#include "overlayBridge.h"
#include "paymentDoubles.h"
#include "paymentWidgetModel.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

const QByteArray windowQml = ScreenHarness::kitWindow(600, 820, "");
} // namespace

// The e-receipt approval of a paid order in a window against the demo service: the keypad by
// phone or by login number, the profile lookup, the validation dialog and its "agree"; light
// and dark.
class TestEbarimtApprovalScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestEbarimtApprovalScreen() : ScreenHarness({.pictures = s("ebarimt-approval")}) {}

private:
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init() { TestSupport::freshState(); }

    void cleanup() { closeWindow(); }

    void approvesTheReceipt_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void approvesTheReceipt()
    {
        QFETCH(bool, dark);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        Theme::instance()->setDark(dark);
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoPayments::install(*service, nullptr, 24 * 3600 * 1000, this);
        // A paid order with its citizen's receipt.
        service->collection("memberSales").append(DemoOrders::demoOrder(PaymentDoubles::saleId, 1042, 4, 1, s("B1")));
        const QJsonObject stored = service->collection("memberSales").last().toObject();
        const double due = stored.value("pricePay").toDouble() - stored.value("pricePaid").toDouble();
        QVERIFY(DemoOrders::payOrder(*service, PaymentDoubles::saleId, 10, due));
        const std::optional<MemberSale> paid = MemberSale::fromJson(service->collection("memberSales").last().toObject());
        QVERIFY(paid);
        QVERIFY(paid->firstPosApi());
        const QString qrData = paid->firstPosApi()->qrData;

        QVERIFY2(open(windowQml, s("tst_ebarimtApproval_") + tag), qPrintable(failure()));
        PaymentWidgetModel screen;
        Branch branch;
        branch.id = s("B1");
        screen.setBranch(branch);
        DataProvider::instance()->setMemberSale(paid);

        // The keypad opens by phone number, showing the placeholder.
        screen.openApproval();
        QVERIFY(waitOpened(s("ebarimtApprovalDialog")));
        QCOMPARE(textOf(s("approvalText")), s("********"));
        save(s("keypad-") + tag);

        // By login number: typed digits replace the placeholder; backspace takes the last one.
        QQuickItem *byLogin = shown(s("approvalMode_1"));
        QVERIFY(byLogin);
        click(byLogin);
        press(s("9911"));
        QTRY_COMPARE(textOf(s("approvalText")), s("9911"));
        QQuickItem *backspace = shown(s("key_backspace"));
        QVERIFY(backspace);
        click(backspace);
        QTRY_COMPARE(textOf(s("approvalText")), s("991"));
        press(s("1991"));
        QTRY_COMPARE(textOf(s("approvalText")), s("9911991"));
        save(s("typed-") + tag);
        QCOMPARE(service->requestsTo(s("ebarimt/getprofile")).size(), 0);

        // The eighth digit looks the profile up; the validation dialog shows who was found.
        press(s("1"));
        QTRY_COMPARE(service->requestsTo(s("ebarimt/getprofile")).size(), 1);
        const RecordedRequest lookup = service->requestsTo(s("ebarimt/getprofile")).first();
        QCOMPARE(lookup.queryValue(s("customerNo")), s("99119911"));
        QCOMPARE(lookup.queryValue(s("phoneNum")), QString());
        QVERIFY(waitOpened(s("ebarimtValidationDialog")));
        QTRY_VERIFY(!find(s("ebarimtApprovalDialog")));
        QCOMPARE(textOf(s("validationLogin")), s("DEMO-UB-001"));
        QCOMPARE(textOf(s("validationEmail")), s("demo@vurn.mn"));
        save(s("validation-") + tag);

        // "agree" attaches the receipt to that login and tells it was registered.
        QQuickItem *agree = shown(s("validationAgree"));
        QVERIFY(agree);
        click(agree);
        QTRY_COMPARE(service->requestsTo(s("ebarimt/approveQr")).size(), 1);
        const QJsonObject body = service->requestsTo(s("ebarimt/approveQr")).first().json().toObject();
        QCOMPARE(body, (QJsonObject{{s("customerNo"), s("DEMO-UB-001")}, {s("qrData"), qrData}}));
        QTRY_VERIFY(!find(s("ebarimtValidationDialog")));
        QVERIFY(waitFor(s("infoButton")));
        QVERIFY(waitSettled());
        save(s("approved-") + tag);
        // The success note closes with its button and leaves nothing open.
        QQuickItem *done = shown(s("infoButton"));
        QVERIFY(done);
        click(done);
        QVERIFY(waitNoOverlay());
        DataProvider::instance()->setMemberSale(std::nullopt);
        service.stop();
    }

    // A lookup the service refuses leaves the keypad open with the typed number.
    void refusedLookupKeepsTheKeypad()
    {
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        service->collection("memberSales").append(DemoOrders::demoOrder(PaymentDoubles::saleId, 1042, 4, 1, s("B1")));
        const QJsonObject stored = service->collection("memberSales").last().toObject();
        QVERIFY(DemoOrders::payOrder(*service, PaymentDoubles::saleId, 10,
                                     stored.value("pricePay").toDouble() - stored.value("pricePaid").toDouble()));
        service->script("GET", s("ebarimt/getprofile"), FakeReply::failure(s("Хэрэглэгч олдсонгүй.")));

        QVERIFY2(open(windowQml, s("tst_ebarimtApproval_refused")), qPrintable(failure()));
        PaymentWidgetModel screen;
        DataProvider::instance()->setMemberSale(MemberSale::fromJson(service->collection("memberSales").last().toObject()));
        QSignalSpy closed(OverlayBridge::instance(), &OverlayBridge::answered);
        screen.openApproval();
        QVERIFY(waitOpened(s("ebarimtApprovalDialog")));
        press(s("88112233"));
        QTRY_COMPARE(service->requestsTo(s("ebarimt/getprofile")).size(), 1);
        QCOMPARE(service->requestsTo(s("ebarimt/getprofile")).first().queryValue(s("phoneNum")), s("88112233"));
        // The refusal shows in the loading overlay above the keypad, which stays open.
        QVERIFY(waitSettled());
        save(s("refused"));
        QVERIFY(!find(s("ebarimtValidationDialog")));
        QVERIFY(closed.isEmpty());
        QVERIFY(closeOverlays());
        DataProvider::instance()->setMemberSale(std::nullopt);
        service.stop();
    }
};

QTEST_MAIN(TestEbarimtApprovalScreen)
#include "tst_ebarimtApprovalScreen.moc"
