// The map's arithmetic without a window: points normalised, tile numbers of known places, pans
// by pixels, the Mercator limit, the date line, zoom limits, the tiles that cover a view and the
// steps of an animated move.
#include "geoPoint.h"
#include "mapCamera.h"

#include <QtTest>

#include <cmath>

// Qt Test runs the private slots one after another, and a slot whose name ends in _data fills the
// table for the slot it is named after, which then runs once per row. Each slot builds its own
// cameras, so no state passes from one test to the next and they can be reordered freely.
class TestMapCamera : public QObject
{
    Q_OBJECT

private slots:
    // The column names and types here must match the QFETCH lines of the test below, because Qt
    // looks the columns up by name at run time.
    void pointsAreNormalised_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("wantLatitude");
        QTest::addColumn<double>("wantLongitude");
        QTest::newRow("inside stays exactly") << 47.9191 << 106.9175 << 47.9191 << 106.9175;
        QTest::newRow("longitude 190") << 10.0 << 190.0 << 10.0 << -170.0;
        // The longitude range is half open, from -180 up to but not including 180, so the date
        // line has one spelling: 180 becomes -180, and 540 (180 after one turn) does too.
        QTest::newRow("longitude 180") << 0.0 << 180.0 << 0.0 << -180.0;
        QTest::newRow("longitude -180 stays") << 0.0 << -180.0 << 0.0 << -180.0;
        QTest::newRow("longitude -190") << 0.0 << -190.0 << 0.0 << 170.0;
        QTest::newRow("longitude 540") << 0.0 << 540.0 << 0.0 << -180.0;
        // More than one turn has to come off here: 725 - 2 * 360 = 5, so taking off 360 just once
        // would give 365.
        QTest::newRow("longitude 725") << 0.0 << 725.0 << 0.0 << 5.0;
        QTest::newRow("latitude 95") << 95.0 << 0.0 << 90.0 << 0.0;
        QTest::newRow("latitude -120") << -120.0 << 0.0 << -90.0 << 0.0;
        QTest::newRow("not a number") << qQNaN() << qQNaN() << 0.0 << 0.0;
        // An infinite latitude still has a sign and is held at the pole, while an infinite
        // longitude has no remainder after whole turns and becomes 0.
        QTest::newRow("infinite") << qInf() << -qInf() << 90.0 << 0.0;
    }
    void pointsAreNormalised()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, wantLatitude);
        QFETCH(double, wantLongitude);
        const GeoPoint p = GeoPoint::normalised(latitude, longitude);
        // QCOMPARE on doubles allows a tiny relative error, which shrinks to nothing around zero,
        // so the rows that want 0.0 must reach it exactly.
        QCOMPARE(p.latitude, wantLatitude);
        QCOMPARE(p.longitude, wantLongitude);
    }

    void tileNumbersOfKnownPlaces_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // Column: (106.9175 + 180) / 360 * 2^14 is about 13057.93, and the fraction is dropped.
        // Rows are counted from the north, so places north of the equator get the lower half of
        // the numbers.
        QTest::newRow("Ulaanbaatar 14") << 47.9191 << 106.9175 << 14 << 13057 << 5700;
        QTest::newRow("Berlin 10") << 52.52 << 13.405 << 10 << 550 << 335;
        QTest::newRow("London 12") << 51.5074 << -0.1278 << 12 << 2046 << 1362;
        QTest::newRow("Sydney 8") << -33.8688 << 151.2093 << 8 << 235 << 153;
        QTest::newRow("origin 1") << 0.0 << 0.0 << 1 << 1 << 1;
        QTest::newRow("whole world 0") << 40.0 << -100.0 << 0 << 0 << 0;
        // Latitude 89 lies beyond the Mercator limit and would project above row 0; it has to land
        // in the edge row instead. The next row checks the same at the south, where the last index
        // at zoom 3 is 7.
        QTest::newRow("north-west corner") << 89.0 << -180.0 << 3 << 0 << 0;
        QTest::newRow("south-east corner") << -89.0 << 179.999 << 3 << 7 << 7;
        // 181 degrees is the same meridian as -179, which is 1/360 of the way round and so in
        // column 0. Unwrapped it would give column 4, outside the valid 0..3 of zoom 2.
        QTest::newRow("past the date line") << 0.0 << 181.0 << 2 << 0 << 2;
        QTest::newRow("zoom above 19 is 19") << 0.0 << 0.0 << 25 << (1 << 18) << (1 << 18);
    }
    void tileNumbersOfKnownPlaces()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(int, zoom);
        QFETCH(int, x);
        QFETCH(int, y);
        const MapTile tile = MapCamera::tileAt({latitude, longitude}, zoom);
        QCOMPARE(tile.x, x);
        QCOMPARE(tile.y, y);
        // The tile must report the zoom that was really used, since x and y only mean something
        // together with it.
        QCOMPARE(tile.z, std::min(zoom, 19));
    }

    void projectionRoundTrips()
    {
        for (const GeoPoint p : {GeoPoint{47.9191, 106.9175}, GeoPoint{-33.8688, 151.2093}, GeoPoint{0, -179.5}}) {
            // Both calls must get the same zoom, because projected points are pixels of that
            // zoom's world, which is 256 * 2^14 wide here.
            const GeoPoint back = MapCamera::unproject(MapCamera::project(p, 14), 14);
            QVERIFY(std::abs(back.latitude - p.latitude) < 1e-9);
            QVERIFY(std::abs(back.longitude - p.longitude) < 1e-9);
        }
    }

    void panByPixels_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::newRow("drag right: the target goes west") << 100.0 << 0.0;
        QTest::newRow("drag down: the target goes north") << 0.0 << 100.0;
        // Both signs are mixed here: the content moves 256 pixels left and 128 down, so the target
        // goes one tile east and half a tile north.
        QTest::newRow("diagonal") << -256.0 << 128.0;
    }
    void panByPixels()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        const GeoPoint start{47.9191, 106.9175};
        MapCamera camera(start, 14);
        camera.panBy(dx, dy);
        // The target is the point that was (-dx, -dy) from the centre.
        const QPointF was = MapCamera::project(start, 14) - QPointF(dx, dy);
        const QPointF now = MapCamera::project(camera.target(), 14);
        // Projected y grows southwards, so subtracting a positive dy moves the target north. The
        // tolerance is in pixels and leaves room for rounding in the trip through degrees.
        QVERIFY2(std::abs(now.x() - was.x()) < 1e-6 && std::abs(now.y() - was.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(now.x()).arg(now.y()).arg(was.x()).arg(was.y())));
        // One tile at zoom 14 is 360 / 2^14 degrees of longitude.
        QVERIFY(std::abs((camera.target().longitude - start.longitude) - (-dx / 256.0) * 360.0 / 16384.0) < 1e-9);
        // Longitude is linear in pixels and was checked to the number above (dx = 100 gives about
        // -0.00858 degrees). Mercator latitude is not, so here only its direction is checked.
        if (dy > 0)
            QVERIFY(camera.target().latitude > start.latitude);
    }

    void panStopsAtTheMercatorLimit()
    {
        MapCamera camera({80, 0}, 3);
        // The whole world is 2048 pixels high at zoom 3, so this drag would leave it several times
        // over. The next pan starts from the northern limit and overshoots the southern one in the
        // same way.
        camera.panBy(0, 10000);
        QCOMPARE(camera.target().latitude, MapCamera::maxLatitude);
        camera.panBy(0, -100000);
        QCOMPARE(camera.target().latitude, -MapCamera::maxLatitude);
        // A target given beyond it is brought to it.
        camera.setTarget({89.5, 10});
        QCOMPARE(camera.target().latitude, MapCamera::maxLatitude);
    }

    void panWrapsAcrossTheDateLine()
    {
        MapCamera camera({0, 179.95}, 10);
        // A quarter of a tile's width further east at zoom 10 is 360/1024/4 degrees.
        camera.panBy(-64, 0);
        // 179.95 + 0.087890625 passes 180, so a full turn comes off and about -179.9621 is left.
        const double expected = 179.95 + 360.0 / 1024 / 4 - 360;
        QVERIFY2(std::abs(camera.target().longitude - expected) < 1e-9, qPrintable(QString::number(camera.target().longitude)));
        QVERIFY(camera.target().longitude >= -180 && camera.target().longitude < 180);
    }

    void zoomStaysWithinItsLimits()
    {
        MapCamera camera({0, 0}, 25);
        QCOMPARE(camera.zoom(), 19.0);
        camera.setZoom(-3);
        QCOMPARE(camera.zoom(), 0.0);
        // NaN compares false with every bound, so a plain pair of limit comparisons can let it
        // through. The zoom must still read 0, as it did before this call.
        camera.setZoom(qQNaN());
        QCOMPARE(camera.zoom(), 0.0);
    }

    void zoomAroundKeepsThePointUnderTheAnchor()
    {
        const QSizeF view(800, 600);
        MapCamera camera({47.9191, 106.9175}, 14);
        // The anchor lies off the centre (400, 300) on purpose, by 200 right and 150 up. At the
        // centre the target would not have to move and the test would show nothing.
        const QPointF anchor(600, 150);
        const GeoPoint under = camera.pointAt(anchor, view);
        // The scale grows by 2^1.5, about 2.83, so the 200 pixels to the anchor cover only what
        // 70.7 did before. The target must shift towards the anchor to make up the difference.
        camera.zoomAround(15.5, anchor, view);
        QCOMPARE(camera.zoom(), 15.5);
        const GeoPoint after = camera.pointAt(anchor, view);
        QVERIFY(std::abs(after.latitude - under.latitude) < 1e-9);
        QVERIFY(std::abs(after.longitude - under.longitude) < 1e-9);
    }

    void visibleTilesCoverTheView()
    {
        // The target in the middle of tile 13057/5700 at zoom 14 in a view of 3 by 2 tiles.
        const GeoPoint middle = MapCamera::unproject(QPointF(13057.5 * 256, 5700.5 * 256), 14);
        MapCamera camera(middle, 14);
        // Half the view is 1.5 by 1 tiles, so it spans columns 13056.0 to 13059.0 and rows 5699.5
        // to 5701.5. The right edge only touches column 13059, which must not be listed.
        const QList<PlacedTile> tiles = camera.visibleTiles(QSizeF(768, 512));
        QSet<QString> names;
        for (const PlacedTile &t : tiles) {
            QCOMPARE(t.size, 256.0);
            names.insert(QStringLiteral("%1/%2/%3").arg(t.tile.z).arg(t.tile.x).arg(t.tile.y));
        }
        // Columns 13056..13058, rows 5699..5701 (the view's top and bottom cut the outer rows).
        QSet<QString> want;
        for (int x = 13056; x <= 13058; ++x) {
            for (int y = 5699; y <= 5701; ++y)
                want.insert(QStringLiteral("14/%1/%2").arg(x).arg(y));
        }
        QCOMPARE(names, want);
        // The set of names hides duplicates, so the count is checked as well.
        QCOMPARE(tiles.size(), 9);
        // The middle tile is drawn centred.
        for (const PlacedTile &t : tiles) {
            // The view starts at column 13056.0 and row 5699.5, which puts this tile 1 * 256
            // pixels from the left and 0.5 * 256 from the top.
            if (t.tile.x == 13057 && t.tile.y == 5700)
                QCOMPARE(t.topLeft, QPointF(256, 128));
        }
    }

    void visibleTilesWrapAndStopAtThePoles()
    {
        // At zoom 1 the whole world is 512 pixels: a 1000-pixel view repeats columns and has
        // only the two rows of the world.
        MapCamera camera({0, 179}, 1);
        // Longitude 179 is at pixel 510.6 of 512, so the view runs from about 10.6 to 1010.6 and
        // crosses four columns. The last two lie past the date line and must come back as 0 and 1.
        const QList<PlacedTile> tiles = camera.visibleTiles(QSizeF(1000, 1000));
        QVERIFY(!tiles.isEmpty());
        for (const PlacedTile &t : tiles) {
            QVERIFY(t.tile.x >= 0 && t.tile.x < 2);
            QVERIFY(t.tile.y >= 0 && t.tile.y < 2);
        }
        // A fractional zoom draws the nearest whole zoom's tiles scaled.
        MapCamera between({0, 0}, 14.4);
        const QList<PlacedTile> scaled = between.visibleTiles(QSizeF(300, 300));
        QVERIFY(!scaled.isEmpty());
        QCOMPARE(scaled.first().tile.z, 14);
        // A tile of zoom 14 shown at 14.4 is enlarged by 2^0.4, to about 337.8 pixels.
        QVERIFY(std::abs(scaled.first().size - 256 * std::exp2(0.4)) < 1e-9);
        QVERIFY(MapCamera().visibleTiles(QSizeF(0, 100)).isEmpty());
    }

    void interpolationGoesTheShortWay()
    {
        const MapCamera from({10, 170}, 10);
        const MapCamera to({10, -170}, 16);
        // The short way from 170 to -170 is 20 degrees east, so halfway is 180. Averaging the two
        // numbers would give 0, on the far side of the world.
        const MapCamera half = MapCamera::interpolate(from, to, 0.5);
        // Across the date line, not back over the whole world.
        QVERIFY2(std::abs(std::abs(half.target().longitude) - 180) < 1e-6, qPrintable(QString::number(half.target().longitude)));
        QCOMPARE(half.zoom(), 13.0);
        // The ends must be hit without drift, so that a finished move rests exactly on its goal.
        QCOMPARE(MapCamera::interpolate(from, to, 1).target(), to.target());
        QCOMPARE(MapCamera::interpolate(from, to, 0).target().longitude, 170.0);
    }
};

// No application object is created, which is enough for pure arithmetic. The moc include after it
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestMapCamera)
#include "tst_mapCamera.moc"
