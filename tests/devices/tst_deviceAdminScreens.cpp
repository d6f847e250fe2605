/*
 * Drives the QML device screens in a real window while a demo service inside the test process
 * answers their requests. A test first writes devices and roles straight into the service's JSON
 * collections and then asks the window for a page, so the data is in place when the page loads.
 * Results are checked from two sides: the items and models of the page, and the requests that the
 * service recorded. The window is opened once and shared by the tests, while the service is
 * started and stopped around each of them. Pages load asynchronously, so a test waits for a sign
 * of loaded data before it reads items directly.
 */
#include "dataProvider.h"
#include "demoDevices.h"
#include "deviceDetailModel.h"
#include "deviceHub.h"
#include "devicesModel.h"
#include "fakeMainService.h"
#include "kioskSettingsModel.h"
#include "loadingOverlay.h"
#include "screenHarness.h"
#include "sectionProductsModel.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
// The functions in this QML are called by name through QMetaObject::invokeMethod, so a renamed one
// breaks at run time and not at compile time. showProducts pushes without a transition: the
// products page is current at once, and the detail page stays alive below it together with the
// model it shares.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 900,
    .imports = "import Vurn.Devices",
    .items = R"(    function showDevices(masterId) { return show(devices, {masterId: masterId}) }
    function showDetail(properties) { return show(detail, properties) }
    // Over the detail, as the detail's products row opens it.
    function showProducts(model) { return stack.push(products, {detail: model}, StackView.Immediate) }

    Component { id: devices; Devices {} }
    Component { id: detail; DeviceDetail {} }
    Component { id: products; SectionProducts {} }
)",
    .overlayFollowsStack = false,
});

// Decodes the literal as UTF-8, which the Cyrillic texts here need. A Latin-1 conversion would
// turn every byte into a character of its own.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds one product of a kitchen section in the service's form. Category and group are passed on
// as given, so an empty or blank text can stand for a product without a group.
QJsonObject product(const QString &sectionId, const QString &id, const QString &name, const QString &category,
                    const QString &group, double price, bool matched)
{
    return {{"sectionId", sectionId}, {"productId", id},       {"name", name},   {"imageUrl", QJsonValue::Null},
            {"categoryName", category}, {"groupName", group}, {"price", price}, {"isMatched", matched}};
}
} // namespace

// The device screens on a window against the demo device service: the list, the detail with its
// kiosk and kitchen settings, the section products and the payment methods sheet.
class TestDeviceAdminScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestDeviceAdminScreens()
        : ScreenHarness({.pictures = QStringLiteral("deviceAdmin")})
    {
    }

private:
    // Restarted around each test. The checks on exact request counts, such as one request to
    // section/product, depend on a log that earlier tests have not filled.
    MainServiceFixture service;

    // Stores a device on the demo service and returns its id. The id comes from the current list
    // size: the first device becomes D1, the third D3, so ids stay unique as long as nothing is
    // removed. No role is created; a test adds one with DemoDevices::addRole and the same code,
    // which is what ties the two together.
    QString addDevice(const QString &code, const QString &name, const QString &userName, int platform)
    {
        // The reference matters: appending to a copy of the array would leave the service without
        // the new device.
        QJsonArray &devices = service->collection(s("devices"));
        const QString id = QStringLiteral("D%1").arg(devices.size() + 1);
        devices.append(QJsonObject{{"id", id},           {"name", name},         {"userName", userName},
                                   {"branchName", ""},   {"auth", "123456"},     {"code", code},
                                   {"version", ""},      {"platform", platform}, {"hasSpeaker", true},
                                   {"useSearch", false}, {"newOrderSpeaker", false}});
        return id;
    }

    // Changes the stored role of the type on the demo service.
    void editRole(DemoDevices::RoleType type, const std::function<void(QJsonObject &)> &edit)
    {
        QJsonArray &roles = service->collection(s("branchMembers"));
        for (qsizetype i = 0; i < roles.size(); ++i) {
            // at() returns a copy, so an edit has no effect on the service until replace() puts
            // the object back. The loop goes on after a match, so all roles of the type are
            // edited, on whichever device they are.
            QJsonObject role = roles.at(i).toObject();
            if (role.value("memberType").toInt() == int(type)) {
                edit(role);
                roles.replace(i, role);
            }
        }
    }

    // Opens the detail page and returns its model, or null when there is no page or its model has
    // another type. The model is handed out before its data has arrived, so callers wait on
    // kioskPresent(), chefPresent() or the device id. "M1" has to be the id of the master that
    // init() or the test gave to DataProvider.
    DeviceDetailModel *showDetail(const QString &deviceId)
    {
        const QVariantMap properties{{"deviceId", deviceId}, {"masterId", "M1"}};
        // A function declared in QML takes untyped parameters as QVariant, so the map is wrapped
        // once more. Passed as a QVariantMap it would not match the signature and the call would
        // fail.
        QMetaObject::invokeMethod(window, "showDetail", Q_ARG(QVariant, QVariant(properties)));
        QQuickItem *p = page();
        return p ? p->property("model").value<DeviceDetailModel *>() : nullptr;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        // Set before the window opens. With a delay of 10 ms the waits for the overlay to go away
        // cost little time.
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, QStringLiteral("tst_deviceAdminScreens")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    // The state is reset first, because the masters and the theme set further down live in
    // application-wide objects. The service has to run before the demo data is installed on it.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoDevices::install(*service);
        Master master;
        master.id = s("M1");
        master.name = s("Демо ресторан");
        Branch b1;
        b1.id = DemoDevices::demoBranchId;
        b1.name = s("Төв салбар");
        Branch b2;
        b2.id = s("B2");
        b2.name = s("Зайсан");
        master.branches = {b1, b2};
        DataProvider::instance()->setMasters({master});
        // The first branch is known to both sides, DataProvider and the service. The second, B2,
        // exists in DataProvider only.
        service->collection(s("branches")).append(QJsonObject{{"id", b1.id}, {"name", b1.name}});
        Theme::instance()->setDark(false);
    }

    // Overlays are closed while the service still runs. One left open would lie over the page of
    // the next test, since they share the window.
    void cleanup()
    {
        QVERIFY(closeOverlays());
        service.stop();
    }

    void theDeviceList()
    {
        // The list marks a row as the current device by comparing it with this installation, so
        // the first device is stored under the code that the hub reports here.
        const std::optional<Device> me = TestSupport::await(DeviceHub::instance()->setDevice());
        QVERIFY(me);
        addDevice(me->code, s("THIS-PC"), QString(), 3);
        DemoDevices::addRole(*service, me->code, DemoDevices::manager);
        addDevice(s("c2"), s("KIOSK-PC"), s("  "), 0);
        DemoDevices::addRole(*service, s("c2"), DemoDevices::kiosk);
        addDevice(s("c3"), s("CHEF-PC"), s("Гал тогоо 1"), 5);
        DemoDevices::addRole(*service, s("c3"), DemoDevices::chef);

        for (bool dark : {false, true}) {
            Theme::instance()->setDark(dark);
            QMetaObject::invokeMethod(window, "showDevices", Q_ARG(QVariant, QVariant(s("M1"))));
            QQuickItem *first = waitFor(QStringLiteral("deviceRow_0"), 5000);
            QVERIFY(first);
            // Row 2 is the last of three. Once it is shown, row 1 can be looked up below without
            // another wait.
            QTRY_VERIFY(shown(QStringLiteral("deviceRow_2")));
            QCOMPARE(first->property("title").toString(), s("THIS-PC (Current)"));
            QCOMPARE(first->property("leadingType").toString(), s("icon"));
            QQuickItem *second = shown(QStringLiteral("deviceRow_1"));
            QVERIFY(second);
            QCOMPARE(second->property("title").toString(), s("KIOSK-PC"));
            // The device was stored with a blank user name and an empty branchName, so this text
            // can only come from looking up the branch of its role.
            QCOMPARE(second->property("subTitle").toString(), s("Төв салбар"));
            QCOMPARE(second->property("leadingType").toString(), s("none"));
            QVERIFY(waitForFrame());
            save(dark ? QStringLiteral("devices-dark") : QStringLiteral("devices-light"));
        }
    }

    // Nothing is added after init(), so the device collection is empty. The button for adding a
    // device has to stay reachable in that state.
    void anEmptyDeviceList()
    {
        QMetaObject::invokeMethod(window, "showDevices", Q_ARG(QVariant, QVariant(s("M1"))));
        QTRY_VERIFY(shown(QStringLiteral("devicesEmpty")));
        QVERIFY(shown(QStringLiteral("addDeviceButton")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("devices-empty"));
    }

    // The device has two roles, kiosk and chef, so both settings groups belong on one page. The
    // light and dark passes each open a new detail page.
    void theDeviceDetailWithKioskAndKitchen()
    {
        const QString id = addDevice(s("c1"), s("KIOSK-PC"), s("Касс 1"), 3);
        DemoDevices::addRole(*service, s("c1"), DemoDevices::kiosk);
        DemoDevices::addRole(*service, s("c1"), DemoDevices::chef);
        for (bool dark : {false, true}) {
            Theme::instance()->setDark(dark);
            DeviceDetailModel *detail = showDetail(id);
            QVERIFY(detail);
            QTRY_VERIFY(detail->kioskPresent() && detail->chefPresent());
            QQuickItem *kioskGroup = waitFor(QStringLiteral("kioskSettingsGroup"));
            QVERIFY(kioskGroup);
            // The group starts folded. This also runs in the second pass, after the first one
            // unfolded its group, so a new page must not take over the open state.
            QVERIFY(!shown(QStringLiteral("pinRow")));
            // The search is limited to the kiosk group, so a toggle of the same name in another
            // group cannot be picked by mistake.
            QQuickItem *toggle = find(QStringLiteral("groupToggle"), kioskGroup);
            QVERIFY(toggle);
            click(toggle);
            QTRY_VERIFY(shown(QStringLiteral("pinRow")));
            QVERIFY(!shown(QStringLiteral("pinChangeRow")));
            QQuickItem *vat = shown(QStringLiteral("vatRow"));
            QVERIFY(vat);
            QCOMPARE(vat->property("title").toString(), s("Нөат тооцно"));
            QVERIFY(shown(QStringLiteral("productsRow")));
            QQuickItem *branchRow = shown(QStringLiteral("branchRow"));
            QVERIFY(branchRow);
            QVERIFY(!shown(QStringLiteral("createBranchButton")));
            QCOMPARE(detail->branchName(), s("Төв салбар"));
            QVERIFY(waitForFrame());
            save(dark ? QStringLiteral("detail-dark") : QStringLiteral("detail-light"));
        }

        // A tap on a switch saves it.
        QQuickItem *speaker = shown(QStringLiteral("speakerSwitch"));
        QVERIFY(speaker);
        click(speaker);
        // Loading the page may already have sent requests to this path, so the last one is
        // examined, and retried until the PUT has arrived. Its field parameter names the single
        // setting that changed.
        QTRY_COMPARE(service->requestsTo(s("device")).last().method, QByteArray("PUT"));
        QCOMPARE(service->requestsTo(s("device")).last().queryValue(s("field")), s("hasSpeaker"));
        QVERIFY(waitNoOverlay(5000));
    }

    // Replaces the master of init() by one with the same id but no branches, so showDetail() works
    // unchanged. The page then offers to create a branch where it otherwise shows the branch row.
    void aDetailWithoutRolesOrBranches()
    {
        Master bare;
        bare.id = s("M1");
        bare.name = s("Шинэ ресторан");
        DataProvider::instance()->setMasters({bare});
        const QString id = addDevice(s("c9"), s("NEW-PC"), QString(), 3);
        DeviceDetailModel *detail = showDetail(id);
        QVERIFY(detail);
        // With no role to wait for, a filled device id is the sign that the device has loaded.
        QTRY_VERIFY(!detail->device().id.isEmpty());
        QVERIFY(waitFor(QStringLiteral("createBranchButton")));
        QVERIFY(!shown(QStringLiteral("branchRow")));
        QVERIFY(!shown(QStringLiteral("kioskSettings")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("detail-bare"));
    }

    void theSectionProducts()
    {
        const QString id = addDevice(s("c1"), s("CHEF-PC"), QString(), 3);
        DemoDevices::addRole(*service, s("c1"), DemoDevices::chef);
        // Four products in three groups: P1 and P2 share one, P3 is alone in "Ундаа", and P4 has a
        // blank group, which appears as the chip "Ангилалгүй". Each product carries the id of the
        // stored section.
        editRole(DemoDevices::chef, [](QJsonObject &role) {
            QJsonObject section = role.value("section").toObject();
            const QString sid = section.value("id").toString();
            section.insert("products", QJsonArray{product(sid, "P1", s("Бууз"), s("Хоол"), s("Үндсэн хоол"), 4500, true),
                                                  product(sid, "P2", s("Цуйван"), s("Хоол"), s("Үндсэн хоол"), 12000, false),
                                                  product(sid, "P3", s("Кола"), s("Ундаа"), s("Ундаа"), 3000, false),
                                                  product(sid, "P4", s("Салат"), QString(), s(" "), 8000, false)});
            role.insert("section", section);
        });
        DeviceDetailModel *detail = showDetail(id);
        QVERIFY(detail);
        QTRY_VERIFY(detail->chefPresent());
        // Hands over the detail's own model as a QObject pointer. The products page works on that
        // object, which is why a mark set there can be checked on the detail afterwards.
        QMetaObject::invokeMethod(window, "showProducts", Q_ARG(QVariant, QVariant::fromValue(static_cast<QObject *>(detail))));
        QQuickItem *p = page();
        QVERIFY(p);
        auto *products = p->property("model").value<SectionProductsModel *>();
        QVERIFY(products);
        QTRY_VERIFY(shown(QStringLiteral("productRow_3")));
        QVERIFY(shown(QStringLiteral("chip_Ангилалгүй")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("products-light"));

        QQuickItem *chip = shown(QStringLiteral("chip_Ундаа"));
        QVERIFY(chip);
        click(chip);
        QTRY_COMPARE(products->group(), s("Ундаа"));
        // Choosing a group must leave the other two filters at their defaults.
        QCOMPARE(products->category(), SectionProductFilter::all);
        QCOMPARE(products->search(), QString());
        QTRY_COMPARE(products->rows()->count(), 1);
        // P3 is the one product left, so it is row 0 of the filtered list but index 2 of the full
        // list, the index used on the detail below.
        QQuickItem *row = shown(QStringLiteral("productRow_0"));
        QVERIFY(row);
        click(row);
        QTRY_COMPARE(service->requestsTo(s("section/product")).size(), 1);
        QTRY_VERIFY(products->rows()->get(0).value<SectionProductRow>().isMatched);
        QTRY_VERIFY(!products->rows()->get(0).value<SectionProductRow>().isLoading);
        // The detail holds the same list: the mark is there too.
        QVERIFY(detail->device().chef().section.products.at(2).isMatched);
        Theme::instance()->setDark(true);
        QVERIFY(waitForFrame());
        save(QStringLiteral("products-dark"));
    }

    // Twenty methods make the list long. Every third one is matched, starting with index 0, so 7
    // of 20 are: 0, 3, 6, 9, 12, 15 and 18.
    void manyPaymentMethodsOpenTheSheetAt95Percent()
    {
        const QString id = addDevice(s("c1"), s("KIOSK-PC"), QString(), 3);
        DemoDevices::addRole(*service, s("c1"), DemoDevices::kiosk);
        editRole(DemoDevices::kiosk, [](QJsonObject &role) {
            QJsonObject kiosk = role.value("kiosk").toObject();
            QJsonArray methods;
            for (int i = 0; i < 20; ++i)
                methods.append(QJsonObject{{"id", QStringLiteral("PM-%1").arg(i)}, {"kioskId", kiosk.value("id")},
                                           {"name", QStringLiteral("Төлбөр %1").arg(i + 1)}, {"isMatched", i % 3 == 0},
                                           {"paymentType", 1}, {"order", i}, {"imgUrl", QJsonValue::Null}, {"note", QJsonValue::Null}});
            kiosk.insert("paymentMethods", methods);
            role.insert("kiosk", kiosk);
        });
        DeviceDetailModel *detail = showDetail(id);
        QVERIFY(detail);
        QTRY_VERIFY(detail->kioskPresent());
        QQuickItem *row = waitFor(QStringLiteral("paymentMethodsRow"));
        QVERIFY(row);
        click(row);
        QVERIFY(waitOpened(QStringLiteral("paymentMethodsSheet")));
        QObject *sheet = popupOf(QStringLiteral("paymentMethodsSheet"));
        QVERIFY(sheet);
        QCOMPARE(sheet->property("share").toDouble(), 0.95);
        QQuickItem *first = waitFor(QStringLiteral("methodRow_0"));
        QVERIFY(first);
        QVERIFY(waitForFrame());
        save(QStringLiteral("payment-methods"));

        // Method 0 is matched because 0 % 3 == 0, so the tap removes the mark and the request is a
        // DELETE. The mark and the loading flag are awaited separately, as they need not change
        // together.
        click(first);
        QTRY_COMPARE(service->requestsTo(s("kiosk/paymentMethod")).size(), 1);
        QCOMPARE(service->requestsTo(s("kiosk/paymentMethod")).first().method, QByteArray("DELETE"));
        QTRY_VERIFY(!detail->device().kioskMember().kiosk.paymentMethods.first().isMatched);
        QTRY_VERIFY(!detail->device().kioskMember().kiosk.paymentMethods.first().isLoading);
    }
};

// The screens need a GUI application object, so the guiless variant of this macro would not do
// here.
QTEST_MAIN(TestDeviceAdminScreens)
#include "tst_deviceAdminScreens.moc"
