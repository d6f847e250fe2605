/*
 * Runs the sale detail page in a real window against a demo service started inside the test
 * process, and checks which buttons, rows and tiles appear for three orders under two roles. Each
 * test first calls startDemo, which points the shared settings at the demo and signs the device
 * in, then openDetail, which loads the page and returns its model once the content has settled.
 * After that the tests look items up by object name, read model properties and save pictures.
 * Cleanup tears down the window and the demo, so every test starts its own.
 */
#include "appSettings.h"
#include "demoService.h"
#include "deviceHub.h"
#include "fakePlatform.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// The id is pasted unescaped into a QML string literal, so it must hold no quotes or backslashes.
// The height is fixed at 800; only the width varies between tests.
QByteArray windowQml(const char *saleId, int width)
{
    QByteArray items = "    ManagerMemberSaleDetail { anchors.fill: parent; saleId: \"";
    items += saleId;
    items += "\" }\n";
    return ScreenHarness::kitWindow(width, 800, items.constData(), "import Vurn.Manager");
}
} // namespace

// The detail of the demo's orders as a manager's and a waiter's device shows them.
class TestSaleDetailScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestSaleDetailScreen()
        : ScreenHarness({.pictures = s("saleDetail")})
    {
    }

private:
    // Both are created by startDemo and released in cleanup, so they live for one test.
    std::unique_ptr<DemoService> demo;
    std::unique_ptr<FakeDeviceInfo> device;

    void startDemo(const QString &role, AppMode mode)
    {
        // The roles go in through the environment, so they are set before the demo is constructed
        // and removed once it has started, to keep them out of the next demo.
        qputenv("VURN_DEMO_ROLES", role.toUtf8());
        demo = std::make_unique<DemoService>();
        QString error;
        QVERIFY2(demo->start(DemoServiceSettings::onFreePorts(s("vurn-sale-detail-test-")), &error), qPrintable(error));
        qunsetenv("VURN_DEMO_ROLES");
        // The ports are picked at start, so these addresses can be read only after it has
        // succeeded.
        TestSupport::useBaseUrl(demo->service().baseUrl());
        AppSettings::instance().hubUrl = demo->hubs().baseUrl();
        AppSettings::instance().mapTileUrl = demo->tiles().tileTemplate();
        device = std::make_unique<FakeDeviceInfo>(s("device-sale-detail-") + role);
        QVERIFY(await(DeviceHub::instance()->setDevice()));
        const auto roles = await(DeviceHub::instance()->reqMembers());
        QVERIFY(roles && roles->status);
        // The mode is set before any window opens, so the page is built for the right kind of
        // device.
        Utils::state().setAppMode(mode);
    }

    // Opens the detail of an order and waits until it shows that order with its pictures.
    QObject *openDetail(const char *saleId, int width = 1000)
    {
        if (!open(windowQml(saleId, width), s("tst_saleDetail")))
            return nullptr;
        QQuickItem *page = find(s("managerMemberSaleDetail"));
        QObject *model = page ? page->property("model").value<QObject *>() : nullptr;
        if (!model)
            return nullptr;
        // The page shows the id with its first letter replaced by a hash: S2502 becomes #2502.
        const QString subtitle = s("#") + QString::fromLatin1(saleId).mid(1);
        // Both conditions are needed: the subtitle proves that the model holds this order, and the
        // flag that no refresh is still running.
        if (!QTest::qWaitFor([&] { return model->property("subtitle").toString() == subtitle
                                          && !model->property("refreshing").toBool(); }, 10000))
            return nullptr;
        if (!waitFor(s("saleItem_0")) || !picturesSettled() || !waitForFrame())
            return nullptr;
        return model;
    }

    // Scrolls the page to its end.
    bool scrollToEnd()
    {
        QQuickItem *flick = find(s("saleDetailFlick"));
        if (!flick)
            return false;
        // The furthest scroll offset is the content height less the visible height: 1500 of
        // content in a view of 800 gives 700. Content shorter than the view gives a negative
        // number, which is clamped to 0 below.
        const double end = flick->property("contentHeight").toDouble() - flick->height();
        flick->setProperty("contentY", std::max(0.0, end));
        return waitForFrame();
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 0;
    }

    void init() { TestSupport::freshState(); }

    void cleanup()
    {
        // The window closes first, while the demo that its page talks to still exists.
        closeWindow();
        demo.reset();
        device.reset();
    }

    // A paid eat-in order: its rows, payments with the refund, two e-receipts and five lines
    // with pictures, the returned one among them.
    void paidOrder()
    {
        startDemo(s("manager"), AppMode::manager);
        QObject *model = openDetail("S2502");
        QVERIFY(model);
        QVERIFY(find(s("saleDetailPrint")));
        QVERIFY(!find(s("saleDetailPay")));
        QVERIFY(!find(s("saleDetailTakeAgain")));
        QVERIFY(find(s("orderRow_number")));
        QVERIFY(find(s("orderRow_service_charge")));
        QVERIFY(find(s("paymentRow_2")));
        QVERIFY(find(s("ebarimtRow_1")));
        QVERIFY(!find(s("deliveryLocationGroup")));
        // Tiles count from 0, so index 4 present and index 5 absent means exactly five lines.
        // Waiting for the last one first keeps the absence check from passing merely because the
        // tiles are not built yet.
        QVERIFY(waitFor(s("saleItem_4")));
        QVERIFY(!find(s("saleItem_5")));
        save(s("paid-top"));
        QVERIFY(scrollToEnd());
        save(s("paid-lines"));

        // The second receipt's own dialog.
        QQuickItem *row = find(s("ebarimtRow_1"));
        QVERIFY(row);
        QVERIFY(scrollToEnd());
        QQuickItem *flick = find(s("saleDetailFlick"));
        QVERIFY(flick);
        // Puts the row 100 pixels below the top of the view so that the click lands on a visible
        // item. A row at 640 in the content gives an offset of 540; one nearer the top than 100
        // gives 0.
        flick->setProperty("contentY", std::max(0.0, row->mapToItem(find(s("saleDetailContent")), QPointF(0, 0)).y() - 100));
        QVERIFY(waitForFrame());
        click(row);
        QVERIFY(waitOpened(s("saleEbarimtDialog")));
        QQuickItem *qr = find(s("ebarimtDialogQr"));
        QVERIFY(qr);
        const QVariantList receipts = model->property("ebarimtRows").toList();
        QCOMPARE(receipts.size(), 2);
        QVERIFY(textOf(s("ebarimtDialogText")).contains(Lang::get(s("registration_amount")).toUpper()));
        save(s("receipt-dialog"));
        QVERIFY(closeOverlays());
    }

    // An open table-service order on a waiter's device: pay, the "add" tile first, no returns.
    void openTableService()
    {
        startDemo(s("waiter"), AppMode::waiter);
        QObject *model = openDetail("S2501", 700);
        QVERIFY(model);
        QVERIFY(find(s("saleDetailPay")));
        QVERIFY(find(s("saleDetailPrint")));
        QVERIFY(find(s("saleDetailTakeAgain")));
        // The "add" tile takes index 0 here, so index 4 is the fifth tile but only the fourth
        // after it.
        QQuickItem *add = find(s("saleItem_0"));
        QVERIFY(add);
        QVERIFY(find(s("saleItemAddText"), add));
        QVERIFY(waitFor(s("saleItem_4")));
        // At 700 pixels: six tiles a row, each 20 units across and 24 down.
        QVariantMap shape;
        // The model is known here only as a QObject, so the method is called by name, and the
        // argument and return types must match its declaration.
        QVERIFY(QMetaObject::invokeMethod(model, "grid", Q_RETURN_ARG(QVariantMap, shape), Q_ARG(double, 700.0),
                                          Q_ARG(double, 668.0)));
        QCOMPARE(shape.value("perRow").toInt(), 6);
        QCOMPARE(shape.value("across").toInt(), 20);
        QCOMPARE(shape.value("down").toInt(), 24);
        QQuickItem *last = find(s("saleItem_4"));
        QVERIFY(last);
        // Five tiles fit in a row of six, so the last one must share its y with the first.
        QCOMPARE(last->y(), add->y());
        QVERIFY(qAbs(add->width() - shape.value("width").toDouble()) < 0.5);
        QVERIFY(scrollToEnd());
        save(s("table-service"));
    }

    // A delivery: its address, its point on the map and a failed e-receipt to issue again.
    void delivery()
    {
        startDemo(s("manager"), AppMode::manager);
        QObject *model = openDetail("S2503");
        QVERIFY(model);
        QVERIFY(find(s("orderRow_address")));
        QVERIFY(waitFor(s("deliveryMap")));
        QQuickItem *map = find(s("deliveryMap"));
        QVERIFY(map);
        // The count must be above zero as well, since a map that has not laid out its tiles yet
        // could satisfy the comparison with 0 equal to 0.
        QTRY_VERIFY_WITH_TIMEOUT(map->property("viewTiles").toInt() > 0
                                     && map->property("drawnTiles").toInt() == map->property("viewTiles").toInt(),
                                 10000);
        // The button to issue again sits in the receipt's row here, and the page's own button of
        // that kind must be absent.
        QVERIFY(find(s("ebarimtRowTakeAgain")));
        QVERIFY(!find(s("saleDetailTakeAgain")));
        QVERIFY(waitForFrame());
        save(s("delivery"));
        QVERIFY(scrollToEnd());
        save(s("delivery-end"));
    }
};

QTEST_MAIN(TestSaleDetailScreen)
#include "tst_saleDetailScreen.moc"
