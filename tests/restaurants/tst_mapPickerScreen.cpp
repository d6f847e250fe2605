// The map picker page on a screen stack against the fake tile server: the map fills the body
// under a pin whose tip is its centre, the location button sits 20 from the right and 30 from
// the bottom; a drag moves the chosen point as the drag implies, the check mark closes the page
// with it, the back button with nothing, and the location button's snack bars show on the page.
#include "appSettings.h"
#include "fakeLocation.h"
#include "fakeTileServer.h"
#include "mapCamera.h"
#include "mapPickerModel.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "theme.h"
#include "tileMap.h"
#include "tileStore.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
// The window's own QML. It stores what the page's closed signal carries in lastResult and counts
// the signals in closedCount, and the tests read both as window properties. Pushing and popping
// with StackView.Immediate skips the transition, so the page is current as soon as openPicker()
// returns. Popping to null goes back to the opener, the first item of the stack.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 800,
    .height = 700,
    .items = R"(    property int closedCount: 0
    property var lastResult: undefined

    function openPicker(latitude, longitude) {
        const page = stack.push("qrc:/Vurn/Restaurants/qml/MapPickerScreen.qml",
                                {latitude: latitude, longitude: longitude}, StackView.Immediate)
        page.closed.connect(result => {
            window.lastResult = result
            window.closedCount = window.closedCount + 1
        })
    }

    function closePicker() {
        if (stack.depth > 1)
            stack.pop(null, StackView.Immediate)
    }
)",
    .initialItem = R"(Rectangle { objectName: "opener"; color: "white" })",
    .overlayFollowsStack = false,
});
} // namespace

// The tests share one window, opened in initTestCase(). Each test pushes its own picker page
// through openPicker(), and cleanup() takes it off again, so whatever lives in the window has to
// be reset in init().
class TestMapPickerScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestMapPickerScreen()
        : ScreenHarness({.pictures = QStringLiteral("mapPicker")})
    {
    }

private:
    FakeTileServer server;
    // Replaced before each test. The factory set in initTestCase() reads this member when it is
    // called, so a page gets the fake of the test that opened it.
    std::shared_ptr<FakeLocationService> location;

    // Null unless the picker is the stack's current item, so the same call finds the page and
    // tells whether it has closed.
    QQuickItem *page() const
    {
        QQuickItem *s = find(QStringLiteral("stack"));
        QQuickItem *p = s ? s->property("currentItem").value<QQuickItem *>() : nullptr;
        return p && p->objectName() == QLatin1String("mapPickerScreen") ? p : nullptr;
    }

    // Opens the page and waits until its map is ready and drawn.
    QQuickItem *openPicker(double latitude, double longitude)
    {
        // The QML function declares no parameter types, so its arguments have to be passed as
        // QVariant.
        QMetaObject::invokeMethod(window, "openPicker", Q_ARG(QVariant, latitude), Q_ARG(QVariant, longitude));
        QQuickItem *p = page();
        if (!p)
            return nullptr;
        auto *model = p->property("model").value<MapPickerModel *>();
        auto *map = qobject_cast<TileMap *>(find(QStringLiteral("mapPickerMap"), p));
        if (!model || !map)
            return nullptr;
        // The count above zero matters: before the map is laid out, both tile counts can be 0, and
        // their equality alone would end the wait too early. After 10 seconds without a complete
        // map the result is null, which the callers check.
        if (!QTest::qWaitFor([&] { return model->hasController() && map->viewTiles() > 0 && map->drawnTiles() == map->viewTiles(); }, 10000))
            return nullptr;
        return p;
    }

    int closedCount() const { return window->property("closedCount").toInt(); }
    QVariant lastResult() const { return window->property("lastResult"); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(server.start());
        // The tile address and the attribution are set before the window opens, so that a map
        // created in it finds them.
        AppSettings::instance().mapTileUrl = server.tileTemplate();
        AppSettings::instance().mapAttribution = QStringLiteral("Test tiles");
        // Returns the member as it is at the time of the call, not the pointer it held when the
        // factory was set; here it is still empty.
        LocationService::setFactory([this] { return location; });
        QVERIFY2(open(windowQml, QStringLiteral("tst_mapPickerScreen")), qPrintable(failure()));
    }

    void cleanupTestCase()
    {
        // The window closes while the factory is still in place. The factory goes next, because
        // its lambda holds this object.
        closeWindow();
        LocationService::setFactory({});
    }

    void init()
    {
        TestSupport::freshState();
        // locationOffShowsItsSnackBar() turns the dark theme on, so the light one is restored for
        // the tests after it.
        Theme::instance()->setDark(false);
        location = std::make_shared<FakeLocationService>();
        // Left at 1 by an earlier test, the count would satisfy the wait for a closed page at
        // once.
        window->setProperty("closedCount", 0);
        window->setProperty("lastResult", QVariant());
    }

    void cleanup()
    {
        // Does nothing when the page has already closed itself, since the stack then holds just
        // the opener.
        QMetaObject::invokeMethod(window, "closePicker");
        QTRY_VERIFY(!page());
    }

    void theLayoutAndAConfirmedDrag()
    {
        QQuickItem *p = openPicker(47.9191, 106.9175);
        QVERIFY(p);
        auto *map = qobject_cast<TileMap *>(find(QStringLiteral("mapPickerMap"), p));
        QVERIFY(map);
        QCOMPARE(map->zoom(), 14.0);
        QCOMPARE(textOf(QStringLiteral("appBarTitleText")), QStringLiteral("Байршил сонгох"));

        // The map fills the body below the bar.
        QQuickItem *bar = shown(QStringLiteral("mapPickerAppBar"), p);
        QVERIFY(bar);
        // The window is 800 by 700, so the map should start at the bar's lower edge and take the
        // full width and the remaining height.
        const QRectF mapArea = map->mapRectToScene(QRectF(0, 0, map->width(), map->height()));
        QCOMPARE(mapArea, QRectF(0, bar->height(), 800, 700 - bar->height()));
        // The pin's tip (the bottom middle of its 50 square) is the map's centre.
        QQuickItem *pin = shown(QStringLiteral("mapPickerPin"), p);
        QVERIFY(pin);
        QCOMPARE(pin->width(), 50.0);
        const QPointF tip = pin->mapToScene(QPointF(25, 50));
        QCOMPARE(tip, mapArea.center());
        // The location button: 20 from the right, 30 from the bottom.
        QQuickItem *locate = shown(QStringLiteral("mapPickerLocate"), p);
        QVERIFY(locate);
        const QRectF button = locate->mapRectToScene(QRectF(0, 0, locate->width(), locate->height()));
        QCOMPARE(button.right(), 800.0 - 20);
        QCOMPARE(button.bottom(), 700.0 - 30);
        QVERIFY(waitForFrame());
        save(QStringLiteral("opened"));

        // A drag of (-120, +80): the point that was 120 right and 80 above the centre is now
        // under the pin.
        const MapCamera start(GeoPoint{47.9191, 106.9175}, 14);
        // Eight steps of (-15, 10) lead from (500, 400) to (380, 480), a total of (-120, 80).
        QPoint at(500, 400);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        for (int i = 0; i < 8; ++i) {
            at += QPoint(-15, 10);
            QTest::mouseMove(window, at);
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        // The map follows the pointer, so the new centre is the point that was at (120, -80) from
        // the old one. pointAt() counts from the view's corner, so half of the 200 by 200 view is
        // added, giving (220, 20). The size of that view cancels out, as long as the same half is
        // used.
        const GeoPoint expected = start.pointAt(QPointF(120, -80) + QPointF(100, 100), QSizeF(200, 200));
        auto *model = p->property("model").value<MapPickerModel *>();
        QVERIFY(model);
        // The drag adds up eight small moves, whose rounding may differ from that of the single
        // calculation above.
        QVERIFY(std::abs(model->latitude() - expected.latitude) < 1e-9);
        QVERIFY(std::abs(model->longitude() - expected.longitude) < 1e-9);
        // A check of the direction that does not rest on MapCamera: dragging left and down brings
        // the east and the north under the pin.
        QVERIFY(model->latitude() > 47.9191);
        QVERIFY(model->longitude() > 106.9175);
        QTRY_COMPARE(map->drawnTiles(), map->viewTiles());
        QVERIFY(waitForFrame());
        save(QStringLiteral("dragged"));

        QQuickItem *confirm = shown(QStringLiteral("mapPickerConfirm"), p);
        QVERIFY(confirm);
        click(confirm);
        QTRY_COMPARE(closedCount(), 1);
        const QVariantMap result = lastResult().toMap();
        QCOMPARE(result.size(), 2);
        QVERIFY(std::abs(result.value(QStringLiteral("latitude")).toDouble() - expected.latitude) < 1e-9);
        QVERIFY(std::abs(result.value(QStringLiteral("longitude")).toDouble() - expected.longitude) < 1e-9);
        // The check mark has also taken the page off the stack; cleanup() finds nothing left to
        // pop.
        QVERIFY(!page());
    }

    void confirmingAtOnceGivesTheNormalisedInitialPosition()
    {
        // Both values are out of range: 95 is clamped to 90, and 190 wraps to -170.
        QQuickItem *p = openPicker(95, 190);
        QVERIFY(p);
        auto *map = qobject_cast<TileMap *>(find(QStringLiteral("mapPickerMap"), p));
        QVERIFY(map);
        // The map opens at longitude -170 (at the top of the Mercator world).
        QCOMPARE(map->longitude(), -170.0);
        // The map cannot show latitude 90 and stops at maxLatitude, while the result below is
        // still 90. Confirming without a move therefore gives the model's own point, not the
        // centre read back from the map.
        QCOMPARE(map->latitude(), MapCamera::maxLatitude);
        QQuickItem *confirm = shown(QStringLiteral("mapPickerConfirm"), p);
        QVERIFY(confirm);
        click(confirm);
        QTRY_COMPARE(closedCount(), 1);
        const QVariantMap result = lastResult().toMap();
        QCOMPARE(result.value(QStringLiteral("latitude")).toDouble(), 90.0);
        QCOMPARE(result.value(QStringLiteral("longitude")).toDouble(), -170.0);
    }

    void backGivesNoValue()
    {
        QQuickItem *p = openPicker(47.9191, 106.9175);
        QVERIFY(p);
        auto *map = qobject_cast<TileMap *>(find(QStringLiteral("mapPickerMap"), p));
        QVERIFY(map);
        // Moved first, so that there is a changed point which the back button must not hand over.
        map->panBy(50, 50);
        QQuickItem *back = shown(QStringLiteral("appBarLeading"), p);
        QVERIFY(back);
        click(back);
        QTRY_COMPARE(closedCount(), 1);
        // QML's undefined and null both count as no value. As init() leaves lastResult empty too,
        // it is closedCount that proves the page reported its closing.
        QVERIFY(lastResult().isNull() || !lastResult().isValid());
        QVERIFY(lastResult().toMap().isEmpty());
    }

    void locationOffShowsItsSnackBar()
    {
        // Set before the button is clicked, as the service is asked at that moment.
        location->enabled = false;
        Theme::instance()->setDark(true);
        QQuickItem *p = openPicker(47.9191, 106.9175);
        QVERIFY(p);
        QQuickItem *locate = shown(QStringLiteral("mapPickerLocate"), p);
        QVERIFY(locate);
        click(locate);
        QTRY_VERIFY(shown(QStringLiteral("snackBar"), p));
        QCOMPARE(textOf(QStringLiteral("snackBarText")), QStringLiteral("Location services are disabled."));
        QCOMPARE(location->permissionRead, 0);
        QCOMPARE(location->permissionRequested, 0);
        // The snack bar can be found while it is still fading in; waiting for full opacity keeps
        // the picture from catching it halfway.
        QTRY_COMPARE(shown(QStringLiteral("snackBar"), p)->opacity(), 1.0);
        QVERIFY(waitForFrame());
        save(QStringLiteral("location-off-dark"));
    }

    void theLocationButtonMovesTheMapToTheDevice()
    {
        location->position = PositionAnswer{GeoPoint{47.9, 106.95}, QString()};
        QQuickItem *p = openPicker(47.9191, 106.9175);
        QVERIFY(p);
        auto *map = qobject_cast<TileMap *>(find(QStringLiteral("mapPickerMap"), p));
        auto *model = p->property("model").value<MapPickerModel *>();
        QVERIFY(map && model);
        QQuickItem *locate = shown(QStringLiteral("mapPickerLocate"), p);
        QVERIFY(locate);
        click(locate);
        // The position arrives some time after the click, so the map may not be moving yet.
        // Waiting just for the animation's end could succeed before it has begun.
        QTRY_VERIFY(map->animating());
        QTRY_VERIFY(!map->animating());
        QCOMPARE(map->zoom(), 16.0);
        // The real map reports its camera moves to the model, so the chosen point ends at the
        // device's position. The opening zoom of 14 has become 16.
        QCOMPARE(model->latitude(), 47.9);
        QCOMPARE(model->longitude(), 106.95);
        QTRY_COMPARE(map->drawnTiles(), map->viewTiles());
        QVERIFY(waitForFrame());
        save(QStringLiteral("located"));
    }
};

// The page is drawn in a real window, so this test needs the full GUI application.
QTEST_MAIN(TestMapPickerScreen)
#include "tst_mapPickerScreen.moc"
