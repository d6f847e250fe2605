// The tile map on screen against a tile server on 127.0.0.1: it asks for exactly the tiles of
// its view at its zoom, with the program's User-Agent, keeps them on disk, pans with a drag,
// zooms with the wheel, and draws its plain grid where a tile cannot be fetched.
#include "fakeTileServer.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "tileMap.h"
#include "tileStore.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
const char *items = R"(
    property string tiles: ""
    property real lat: 0
    property real lon: 0
    property real zoom: 14
    property int generation: 0

    function showMap() {
        loader.active = false
        generation = generation + 1
        loader.active = true
    }

    Loader {
        id: loader
        active: false
        sourceComponent: Component {
            TileMap {
                objectName: "map" + window.generation
                width: 768
                height: 512
                tileTemplate: window.tiles
                initialLatitude: window.lat
                initialLongitude: window.lon
                initialZoom: window.zoom
            }
        }
    }
)";

// The tiles of a 768 × 512 view centred in the middle of the tile (x, y) at zoom z: three
// columns and three rows.
QSet<QString> viewAround(int z, int x, int y)
{
    QSet<QString> out;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy)
            out.insert(QStringLiteral("%1/%2/%3").arg(z).arg(x + dx).arg(y + dy));
    }
    return out;
}

QString nameOf(const MapTile &t)
{
    return QStringLiteral("%1/%2/%3").arg(t.z).arg(t.x).arg(t.y);
}
} // namespace

class TestTileMap : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestTileMap()
        : ScreenHarness({.pictures = QStringLiteral("tileMap")})
    {
    }

private:
    FakeTileServer server;

    // Shows a map centred in the middle of the tile at zoom z.
    TileMap *showMapAt(int z, int x, int y)
    {
        const GeoPoint middle = MapCamera::unproject(QPointF((x + 0.5) * 256, (y + 0.5) * 256), z);
        window->setProperty("lat", middle.latitude);
        window->setProperty("lon", middle.longitude);
        window->setProperty("zoom", z);
        QMetaObject::invokeMethod(window, "showMap");
        return qobject_cast<TileMap *>(find(QStringLiteral("map") + window->property("generation").toString()));
    }

    QSet<QString> requestedNames() const
    {
        QSet<QString> out;
        for (const MapTile &t : server.tilesRequested())
            out.insert(nameOf(t));
        return out;
    }

    // The share of pixels of the grid's ground colour in a square of the window.
    double groundShare(const QRect &area) const
    {
        const QImage image = window->grabWindow();
        const QColor ground(0xEE, 0xEB, 0xE5);
        int count = 0;
        int all = 0;
        for (int y = area.top(); y <= area.bottom(); y += 2) {
            for (int x = area.left(); x <= area.right(); x += 2) {
                ++all;
                if (image.pixelColor(x, y) == ground)
                    ++count;
            }
        }
        return all ? double(count) / all : 0;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(server.start());
        QVERIFY2(open(kitWindow(768, 512, items), QStringLiteral("tst_tileMap")), qPrintable(failure()));
        window->setProperty("tiles", server.tileTemplate());
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        // What an earlier case asked for has arrived before this one counts.
        QTRY_COMPARE(TileStore::instance().inFlight(), 0);
        server.clearRequests();
        server.failEvery(std::nullopt);
        server.setCacheControl("max-age=604800");
        TileStore::instance().clearMemory();
    }

    void asksForExactlyTheTilesOfItsView()
    {
        TileMap *map = showMapAt(14, 13057, 5700);
        QVERIFY(map);
        const QSet<QString> want = viewAround(14, 13057, 5700);
        QTRY_COMPARE(map->drawnTiles(), 9);
        QCOMPARE(map->viewTiles(), 9);
        QCOMPARE(requestedNames(), want);
        // Each once, and each with the program's own User-Agent.
        QCOMPARE(server.count(), 9);
        for (const RecordedRequest &r : server.requests())
            QVERIFY2(r.header("user-agent").startsWith("Vurn/"), r.header("user-agent").constData());
        QVERIFY(waitForFrame());
        save(QStringLiteral("view"));
        QVERIFY(groundShare(QRect(300, 170, 150, 150)) < 0.2);

        // A map made again draws the same view from the disk cache without asking.
        TileStore::instance().clearMemory();
        map = showMapAt(14, 13057, 5700);
        QVERIFY(map);
        QTRY_COMPARE(map->drawnTiles(), 9);
        QCOMPARE(server.count(), 9);
    }

    void theDiskKeepsTilesUntilTheirExpiry_data()
    {
        QTest::addColumn<QByteArray>("cacheControl");
        QTest::addColumn<int>("tileX");
        QTest::addColumn<bool>("askedAgain");
        QTest::newRow("kept a week") << QByteArray("max-age=604800") << 100 << false;
        QTest::newRow("no expiry given: kept seven days") << QByteArray() << 200 << false;
        QTest::newRow("expired at once") << QByteArray("max-age=0") << 300 << true;
        QTest::newRow("not to be kept") << QByteArray("no-store") << 400 << true;
    }
    void theDiskKeepsTilesUntilTheirExpiry()
    {
        QFETCH(QByteArray, cacheControl);
        QFETCH(int, tileX);
        QFETCH(bool, askedAgain);
        server.setCacheControl(cacheControl);
        TileMap *map = showMapAt(11, tileX, 700);
        QVERIFY(map);
        QTRY_COMPARE(server.count(), 9);
        QTRY_COMPARE(TileStore::instance().inFlight(), 0);
        // The program starts again: nothing in memory, the disk as it was.
        TileStore::instance().clearMemory();
        map = showMapAt(11, tileX, 700);
        QVERIFY(map);
        if (askedAgain)
            QTRY_COMPARE(server.count(), 18);
        QTRY_COMPARE(TileStore::instance().inFlight(), 0);
        QVERIFY(waitForFrame());
        QCOMPARE(map->drawnTiles(), 9);
        QCOMPARE(server.count(), askedAgain ? 18 : 9);
    }

    void aFailedTileLeavesTheGrid()
    {
        server.fail({12, 3000, 1500});
        TileMap *map = showMapAt(12, 3000, 1500);
        QVERIFY(map);
        QTRY_COMPARE(server.count(), 9);
        QTRY_COMPARE(map->drawnTiles(), 8);
        QCOMPARE(map->viewTiles(), 9);
        QVERIFY(waitForFrame());
        // The middle tile (drawn at 256, 128) is the plain grid, its neighbours are pictures.
        QVERIFY(groundShare(QRect(270, 140, 100, 100)) > 0.9);
        QVERIFY(groundShare(QRect(10, 140, 100, 100)) < 0.2);
        save(QStringLiteral("failed-tile"));
        // It is not asked again at once when the view moves a little (within the same tiles).
        map->panBy(0, 1);
        QVERIFY(waitForFrame());
        QCOMPARE(server.count(), 9);
    }

    void withoutAnyTileItDrawsTheGrid()
    {
        server.failEvery(FakeReply::raw(503, "down"));
        TileMap *map = showMapAt(10, 700, 400);
        QVERIFY(map);
        QTRY_COMPARE(server.count(), 9);
        QVERIFY(waitForFrame());
        QCOMPARE(map->drawnTiles(), 0);
        QVERIFY(groundShare(QRect(0, 0, 768, 512)) > 0.85);
        save(QStringLiteral("grid"));
        // It still pans.
        QSignalSpy moved(map, &TileMap::cameraMoved);
        map->panBy(30, 0);
        QCOMPARE(moved.size(), 1);
    }

    void aDragPansAndAsksOnlyForTheNewTiles()
    {
        TileMap *map = showMapAt(15, 20000, 12000);
        QVERIFY(map);
        QTRY_COMPARE(map->drawnTiles(), 9);
        server.clearRequests();
        const MapCamera before = map->camera();
        QSignalSpy moved(map, &TileMap::cameraMoved);
        // Dragged 256 pixels to the left: the view shows one column further east.
        QPoint at(600, 250);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        for (int i = 0; i < 8; ++i) {
            at.rx() -= 32;
            QTest::mouseMove(window, at);
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(moved.size() >= 1);
        MapCamera expected = before;
        expected.panBy(-256, 0);
        QVERIFY(std::abs(map->longitude() - expected.target().longitude) < 1e-9);
        QVERIFY(std::abs(map->latitude() - expected.target().latitude) < 1e-9);
        QCOMPARE(moved.last().at(1).toDouble(), map->longitude());
        QTRY_COMPARE(requestedNames(), (QSet<QString>{QStringLiteral("15/20002/11999"), QStringLiteral("15/20002/12000"),
                                                      QStringLiteral("15/20002/12001")}));
        QTRY_COMPARE(TileStore::instance().inFlight(), 0);
        QVERIFY(waitForFrame());
        QCOMPARE(map->drawnTiles(), 9);
        QCOMPARE(server.count(), 3);
    }

    void theWheelZoomsAroundThePointer()
    {
        TileMap *map = showMapAt(13, 5000, 3000);
        QVERIFY(map);
        QTRY_COMPARE(map->drawnTiles(), 9);
        QTRY_COMPARE(TileStore::instance().inFlight(), 0);
        server.clearRequests();
        const QPointF centre(384, 256);
        QWheelEvent wheel(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
        QCOMPARE(map->zoom(), 14.0);
        // The tiles now are of zoom 14: the centre is a corner of four, so the 768 × 512 view
        // takes four columns and two rows.
        QTRY_COMPARE(server.count(), 8);
        QTRY_COMPARE(TileStore::instance().inFlight(), 0);
        for (const MapTile &t : server.tilesRequested())
            QCOMPARE(t.z, 14);
        QVERIFY(waitForFrame());
        QCOMPARE(map->drawnTiles(), map->viewTiles());
        QCOMPARE(map->viewTiles(), 8);
    }

    void aDoubleClickZoomsInOneStepAroundThePoint()
    {
        TileMap *map = showMapAt(12, 3100, 1400);
        QVERIFY(map);
        QTRY_COMPARE(map->drawnTiles(), 9);
        // A point right of the centre stays under the pointer while the map zooms in.
        const QPoint at(584, 256);
        const GeoPoint under = map->camera().pointAt(at, QSizeF(768, 512));
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
        QTRY_VERIFY(!map->animating());
        QCOMPARE(map->zoom(), 13.0);
        const GeoPoint after = map->camera().pointAt(at, QSizeF(768, 512));
        QVERIFY(std::abs(after.latitude - under.latitude) < 1e-9);
        QVERIFY(std::abs(after.longitude - under.longitude) < 1e-9);
    }

    void anAnimatedMoveEndsOnItsPoint()
    {
        TileMap *map = showMapAt(14, 13057, 5700);
        QVERIFY(map);
        QSignalSpy ready(map, &TileMap::ready);
        QTRY_VERIFY(map->isReady());
        QTRY_COMPARE(ready.size(), 1);
        MapController *controller = ready.first().at(0).value<MapController *>();
        QVERIFY(controller);
        QSignalSpy moved(map, &TileMap::cameraMoved);
        controller->animateTo(47.92, 106.93, 16);
        QVERIFY(map->animating());
        QTRY_VERIFY(!map->animating());
        QVERIFY(moved.size() > 2);
        QCOMPARE(map->latitude(), 47.92);
        QCOMPARE(map->longitude(), 106.93);
        QCOMPARE(map->zoom(), 16.0);
    }
};

QTEST_MAIN(TestTileMap)
#include "tst_tileMap.moc"
