/*
 * Drives the kiosk's payment sheet model against a demo main service, with no window, and checks
 * the share of the screen height the sheet takes. Each test starts from fresh state and a newly
 * started service; a device with a kiosk role is put into that service, loaded through the detail
 * model, and the sheet then works on the loaded detail. Replies are scripted before the taps that
 * use them, so a test decides which removal is slow or refused and then waits on the rows' flags.
 */
#include "demoDevices.h"
#include "deviceDetailModel.h"
#include "fakeMainService.h"
#include "loadingOverlay.h"
#include "paymentMethodsSheetModel.h"
#include "demoOrders.h"
#include "serviceFixture.h"
#include "sheetMetrics.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QtTest>

using TestSupport::RecordingDialogs;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The kiosk payment methods sheet: its size, and rows that change side by side on the demo
// service.
class TestKioskSettings : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

    // Puts the device and its kiosk role into the service first, because the load started here
    // reads them. Gives false when 5 seconds pass without a kiosk and an idle detail, so a caller
    // has to check it before using the detail.
    bool openKiosk(DeviceDetailModel &detail)
    {
        service->collection(s("devices")).append(QJsonObject{
            {"id", "D1"},   {"name", "KIOSK-PC"}, {"userName", ""}, {"branchName", ""},    {"auth", "1"},
            {"code", "c1"}, {"version", ""},      {"platform", 3},  {"hasSpeaker", false}, {"useSearch", false},
            {"newOrderSpeaker", false}});
        DemoDevices::addRole(*service, s("c1"), DemoDevices::kiosk);
        detail.setDeviceId(s("D1"));
        detail.start();
        return QTest::qWaitFor([&] { return detail.kioskPresent() && !detail.busy(); }, 5000);
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 1;
        PaymentMethodsSheetModel::spinnerTailMs = 50;
    }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoDevices::install(*service);
    }

    void cleanup() { service.stop(); }

    void theSheetsShare_data()
    {
        QTest::addColumn<int>("methods");
        QTest::addColumn<double>("share");
        QTest::newRow("none: the header only") << 0 << (76.0 + 16) / 800;
        // Two rows need 66 * 2 + 76 + 16 = 224 of 800, a share of 0.28. Twenty would need 1412,
        // more than the whole height, so the last row expects the cap of 0.95.
        QTest::newRow("two") << 2 << (66.0 * 2 + 76 + 16) / 800;
        QTest::newRow("many: capped") << 20 << 0.95;
    }

    void theSheetsShare()
    {
        QFETCH(int, methods);
        QFETCH(double, share);
        QCOMPARE(SheetMetrics::modalSize(66, methods, 76, 0, 0.95, 800), share);
    }

    void twoRowsRunSideBySideAndABusyRowIgnoresTaps()
    {
        DeviceDetailModel detail;
        QVERIFY(openKiosk(detail));
        PaymentMethodsSheetModel sheet;
        sheet.setDetail(&detail);
        // The demo kiosk offers every method of the service's orders.
        QCOMPARE(sheet.count(), int(DemoOrders::paymentMethods().size()));
        QVERIFY(sheet.count() >= 2);
        FakeReply slow = FakeReply::envelope();
        slow.delayMs = 300;
        // One slow reply for each removal expected. The 300 ms keep row 0 loading while the three
        // taps below follow each other without a wait, so the third tap meets a busy row and must
        // add no request: two are counted, not three.
        service->script("DELETE", s("kiosk/paymentMethod"), slow);
        service->script("DELETE", s("kiosk/paymentMethod"), slow);
        sheet.toggle(0);
        sheet.toggle(1);
        sheet.toggle(0);
        QVERIFY(sheet.rows().at(0).toMap().value("isLoading").toBool());
        QVERIFY(sheet.rows().at(1).toMap().value("isLoading").toBool());
        QTRY_COMPARE(service->requestsTo(s("kiosk/paymentMethod")).size(), 2);
        QTRY_VERIFY(!sheet.rows().at(0).toMap().value("isLoading").toBool()
                    && !sheet.rows().at(1).toMap().value("isLoading").toBool());
        // Both were offered; both are removed, and the detail's kiosk shows it.
        for (const int row : {0, 1})
            QVERIFY(!detail.device().kioskMember().kiosk.paymentMethods.at(row).isMatched);
        const QJsonObject body = service->requestsTo(s("kiosk/paymentMethod")).first().json().toObject();
        QCOMPARE(body.value("kioskId").toString(), detail.device().kioskMember().kiosk.id);
    }

    void aRefusedChangeKeepsTheMarkAndTellsWhy()
    {
        RecordingDialogs dialogs;
        DeviceDetailModel detail;
        QVERIFY(openKiosk(detail));
        PaymentMethodsSheetModel sheet;
        sheet.setDetail(&detail);
        service->script("DELETE", s("kiosk/paymentMethod"), FakeReply::envelope(QJsonValue::Null, false, s("Хасах боломжгүй")));
        sheet.toggle(0);
        // Waits for both signs of the end, the stopped spinner and the dialog, so the test doesn't
        // depend on which comes first.
        QTRY_VERIFY(!sheet.rows().at(0).toMap().value("isLoading").toBool() && !dialogs.infos.isEmpty());
        QVERIFY(sheet.rows().at(0).toMap().value("isMatched").toBool());
        QVERIFY(dialogs.infos.first().contains(s("Хасах боломжгүй")));
        QVERIFY(dialogs.infos.first().contains(s("Бэлэн")));
    }
};

QTEST_GUILESS_MAIN(TestKioskSettings)
#include "tst_kioskSettings.moc"
