/*
 * Drives the restaurant tab in a real window with clicks, drags and typed text, and checks both
 * what is shown and which requests reach the demo service. The window and the service are started
 * once and shared by the tests, so edits to the stored restaurant carry over and a test has to set
 * the stored values it depends on. A test edits the stored data first and then calls
 * showRestaurant, since the tab takes its data from the reload that follows. Request counts are
 * compared with a count taken just before the action.
 */
#include "dataProvider.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "loadingOverlay.h"
#include "member.h"
#include "overlayBridge.h"
#include "restaurantRoads.h"
#include "restaurantWidgetModel.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "shellScreens.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
// popPage and showRestaurant are called by name from C++ through QMetaObject::invokeMethod, so a
// renamed function is noticed only when the tests run.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 1000,
    .imports = "import Vurn.Restaurants",
    .items = R"(    function popPage() {
        stack.pop()
    }

    function showRestaurant() { show(restaurant, {}) }
    Component {
        id: restaurant
        RestaurantWidget {}
    }
)",
});

// The literals hold Cyrillic text, which has to be read as UTF-8 to match the names and notes
// compared on screen.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The owner's restaurant tab on screen against the demo service, with a signed-in owner: the
// restaurant with and without branches, its status row, and the pages its rows push.
class TestRestaurantWidgetScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestRestaurantWidgetScreen()
        : ScreenHarness({.pictures = QStringLiteral("restaurant")})
    {
    }

private:
    MainServiceFixture service;

    // The tab, shown afresh; its model once its first reload, after its first frame, has come.
    RestaurantWidgetModel *showRestaurant()
    {
        // The service's record still holds the requests of earlier showings, so only a count above
        // this one proves that this showing has reloaded.
        const qsizetype before = service->requestsTo(s("masters")).size();
        QMetaObject::invokeMethod(window, "showRestaurant");
        QQuickItem *p = page();
        if (!p)
            return nullptr;
        auto *model = p->property("model").value<RestaurantWidgetModel *>();
        // The request alone is not enough: its reply must also have been taken in, which the id
        // and the end of busy show. A missing model skips the wait and gives null, as does a wait
        // of more than five seconds.
        const bool loaded = model && QTest::qWaitFor([&] {
            return service->requestsTo(s("masters")).size() > before && model->masterId() == s("M1") && !model->busy();
        }, 5000);
        return loaded ? model : nullptr;
    }

    // Waits up to three seconds for a running page transition to end. It returns false when the
    // stack is not found, so a caller's QVERIFY fails instead of a null pointer being read.
    bool stackSettled() const
    {
        QQuickItem *st = find(QStringLiteral("stack"));
        return st && QTest::qWaitFor([st] { return !st->property("busy").toBool(); }, 3000);
    }

    // Changes one field of the first stored restaurant, which must exist. toObject returns a copy,
    // so the changed object has to be put back with replace; masters is a reference, so that
    // reaches the service's own list. A tab already on screen learns of it only by reloading.
    void editStored(const QString &key, const QJsonValue &value)
    {
        QJsonArray &masters = service->collection(s("masters"));
        QJsonObject m = masters.at(0).toObject();
        m.insert(key, value);
        masters.replace(0, m);
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        loadingTimings().closeDelayMs = 10;
        // The pages of other areas are found as the program finds them.
        RestaurantRoads::installPages(&ShellScreens::pageOf);
        QVERIFY2(open(windowQml, QStringLiteral("tst_restaurantWidgetScreen")), qPrintable(failure()));
    }

    void cleanupTestCase()
    {
        // Takes back the page lookup set in initTestCase, so that it does not outlast these tests.
        RestaurantRoads::installPages(nullptr);
        closeWindow();
    }

    void init()
    {
        TestSupport::freshState();
        // withBranches ends in the dark theme; without this the pictures of the next test would be
        // dark too.
        Theme::instance()->setDark(false);
        // A signed-in owner.
        Utils::state().setUserToken(s("token-owner"));
        Member owner;
        owner.id = s("owner");
        owner.name = s("Болд");
        owner.hasMaster = true;
        DataProvider::instance()->setMember(owner);
        // The held list starts empty, so a restaurant left from the test before is not there when
        // the tab opens.
        DataProvider::instance()->setMasters({});
    }

    // Runs even when a check has failed halfway, so a sheet left open does not cover the window in
    // the next test.
    void cleanup() { QVERIFY(closeOverlays()); }

    void withBranches()
    {
        // Status 3 with a note is the case where the note is shown and the status can be
        // cancelled; withoutBranches uses status 0, where the cancel button must be gone.
        editStored(s("status"), 3);
        editStored(s("statusNote"), s("Лого тодорхойгүй байна. Өөр зураг оруулна уу."));
        RestaurantWidgetModel *model = showRestaurant();
        QVERIFY(model);
        QCOMPARE(textOf(s("restaurantName")), s("ДЕМО РЕСТОРАН"));
        QCOMPARE(textOf(s("statusNote")), s("Лого тодорхойгүй байна. Өөр зураг оруулна уу."));
        QVERIFY(shown(s("cancelStatusButton")));
        // Passing the key as the message names the missing row when a check fails within the loop.
        for (const char *key : {"row_branches", "row_products", "row_device", "row_inventory", "row_loyalty",
                                "row_estimated_salary", "row_menu_settings", "row_bank_settings", "row_vat_settings",
                                "row_delete"})
            QVERIFY2(find(s(key)), key);
        QVERIFY(!shown(s("createBranchButton")));
        QCOMPARE(textOf(s("branchCount")), s("2"));
        // The rows stand in the table's order, top to bottom.
        double last = -1;
        for (const char *key : {"row_branches", "row_products", "row_device", "row_inventory", "row_loyalty",
                                "row_estimated_salary", "row_menu_settings", "row_bank_settings", "row_vat_settings",
                                "row_delete"}) {
            QQuickItem *row = find(s(key));
            QVERIFY(row);
            // Scene coordinates make rows with different parents comparable. The comparison is
            // strict, so two rows at the same height fail as well as two in the wrong order.
            const double y = row->mapToScene(QPointF(0, 0)).y();
            QVERIFY2(y > last, key);
            last = y;
        }
        QVERIFY(waitForFrame());
        save(QStringLiteral("branches"));

        // A row that pushes a page: the loyalty page of the restaurant, and back.
        QQuickItem *loyalty = find(s("row_loyalty"));
        QVERIFY(loyalty);
        // The delete row has a tap area of the same name, so the search is limited to this row.
        QQuickItem *tap = find(s("tileTap"), loyalty);
        QVERIFY(tap);
        click(tap);
        // There may be no page for a moment while the stack changes; the empty name then simply
        // does not match and the comparison is tried again.
        QTRY_COMPARE(page() ? page()->objectName() : QString(), s("loyaltyWidget"));
        QCOMPARE(page()->property("masterId").toString(), s("M1"));
        // The new page can already be the current one while it is still sliding in, and the
        // picture would catch it halfway.
        QVERIFY(stackSettled());
        QVERIFY(waitForFrame());
        save(QStringLiteral("loyalty"));

        Theme::instance()->setDark(true);
        model = showRestaurant();
        QVERIFY(model);
        QVERIFY(waitForFrame());
        save(QStringLiteral("branches-dark"));
    }

    void withoutBranches()
    {
        // The tests run in the order they are declared, so status 3 and its note are still stored
        // from withBranches and are overwritten here.
        editStored(s("status"), 0);
        editStored(s("statusNote"), QJsonValue::Null);
        editStored(s("branches"), QJsonArray());
        editStored(s("bankId"), QJsonValue::Null);
        RestaurantWidgetModel *model = showRestaurant();
        QVERIFY(model);
        QVERIFY(shown(s("createBranchButton")));
        QVERIFY(!shown(s("cancelStatusButton")));
        // These six rows depend on a branch. With the four below, which stay without one, they
        // make up the ten rows of withBranches.
        for (const char *key : {"row_branches", "row_device", "row_inventory", "row_loyalty", "row_estimated_salary",
                                "row_menu_settings"})
            QVERIFY2(!shown(s(key)), key);
        for (const char *key : {"row_products", "row_bank_settings", "row_vat_settings", "row_delete"})
            QVERIFY2(shown(s(key)), key);
        QVERIFY(waitForFrame());
        save(QStringLiteral("no-branches"));

        // The short page still pulls down to reload.
        {
            QQuickItem *body = shown(s("restaurantBody"));
            QVERIFY(body);
            const qsizetype reloads = service->requestsTo(s("masters")).size();
            // The drag starts at half the body's width, 600 down from its top, which leaves room
            // for a pull of 200 in a window 1000 high.
            const QPoint at = body->mapToScene(QPointF(body->width() / 2, 600)).toPoint();
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            // Twenty moves of 10 make the 200, and the release is at the point of the last move,
            // so the pull does not jump at its end.
            for (int step = 1; step <= 20; ++step) {
                QTest::mouseMove(window, at + QPoint(0, 10 * step));
                // The drag's pace, not a wait for a result.
                QTest::qWait(5);
            }
            QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(0, 200));
            QTRY_COMPARE(service->requestsTo(s("masters")).size(), reloads + 1);
            QTRY_VERIFY(!model->busy());
            // Content pulled past its top has a negative contentY; zero means that it has sprung
            // back.
            QTRY_COMPARE(body->property("contentY").toDouble(), 0.0);
        }

        // The name sheet, from a tap on the name, holds the name; the deletion's sheet hides what
        // is typed.
        QQuickItem *name = shown(s("restaurantName"));
        QVERIFY(name);
        click(name);
        QTRY_COMPARE(OverlayBridge::instance()->openIds().size(), 1);
        QVERIFY(waitSettled());
        save(QStringLiteral("name-sheet"));
        QVERIFY(closeOverlays());
        QQuickItem *remove = shown(s("row_delete"));
        QVERIFY(remove);
        QQuickItem *removeTap = find(s("tileTap"), remove);
        QVERIFY(removeTap);
        click(removeTap);
        QTRY_COMPARE(OverlayBridge::instance()->openIds().size(), 1);
        QVERIFY(waitSettled());
        type(s("secret"));
        QVERIFY(waitForFrame());
        save(QStringLiteral("delete-sheet"));
        QVERIFY(closeOverlays());
        // The sheet was closed without confirming, so typing into it must not have sent a
        // deletion.
        QCOMPARE(service->requestsTo(s("master/delete")).size(), 0);

        // The status pill asks before it submits.
        QQuickItem *pill = shown(s("statusPill"));
        QVERIFY(pill);
        click(pill);
        QTRY_VERIFY(OverlayBridge::instance()->openIds().size() == 1);
        QVERIFY(waitSettled());
        save(QStringLiteral("submit-question"));
        QVERIFY(closeOverlays());

        // The first branch is made in the branch editor; leaving it reloads the restaurant.
        const qsizetype before = service->requestsTo(s("masters")).size();
        click(shown(s("createBranchButton")));
        QTRY_COMPARE(page() ? page()->objectName() : QString(), s("branchWidget"));
        QCOMPARE(page()->property("masterId").toString(), s("M1"));
        // The push is let finish before popPage starts the opposite transition.
        QVERIFY(stackSettled());
        QMetaObject::invokeMethod(window, "popPage");
        QTRY_COMPARE(page() ? page()->objectName() : QString(), s("restaurantWidget"));
        QTRY_COMPARE(service->requestsTo(s("masters")).size(), before + 1);
    }
};

// A window is opened, so the application object has to be one with a GUI.
QTEST_MAIN(TestRestaurantWidgetScreen)
#include "tst_restaurantWidgetScreen.moc"
