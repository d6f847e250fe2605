#pragma once

#include "geoPoint.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

// One raster tile of the Web Mercator grid: zoom z has 2^z by 2^z tiles of tileSize pixels,
// x growing eastwards from longitude -180, y southwards from the top latitude.
struct MapTile
{
    int z = 0;
    int x = 0;
    int y = 0;

    friend bool operator==(const MapTile &, const MapTile &) = default;
};

size_t qHash(const MapTile &tile, size_t seed = 0) noexcept;

// A tile of the view: the tile and where its top left corner is drawn, in view pixels, at the
// size it is drawn (a fractional zoom scales the tiles of the nearest whole zoom).
struct PlacedTile
{
    MapTile tile;
    QPointF topLeft;
    double size = 0;
};

// The camera of a slippy map, as plain arithmetic: the point in the centre of the view and the
// zoom (fractional, between minZoom and maxZoom). Latitudes stay within the Mercator limit,
// longitudes wrap around the date line.
class MapCamera
{
public:
    static constexpr int tileSize = 256;
    static constexpr double minZoom = 0;
    static constexpr double maxZoom = 19;
    // The latitude where the square Mercator world ends (atan(sinh(pi)) in degrees).
    static constexpr double maxLatitude = 85.0511287798066;

    MapCamera() = default;
    MapCamera(GeoPoint target, double zoom);

    // The centre of the view: latitude within the Mercator limit, longitude in [-180, 180).
    GeoPoint target() const { return m_target; }
    double zoom() const { return m_zoom; }
    void setTarget(GeoPoint target);
    void setZoom(double zoom);

    // The width (and height) of the whole world in pixels at a zoom.
    static double worldSize(double zoom);
    // A point as world pixels at a zoom (x from longitude -180, y from the top) and back.
    static QPointF project(GeoPoint point, double zoom);
    static GeoPoint unproject(QPointF pixel, double zoom);
    // The tile at a whole zoom that holds the point.
    static MapTile tileAt(GeoPoint point, int zoom);

    // Moves the map with the pointer: the content moves by (dx, dy) view pixels, so the target
    // moves the other way.
    void panBy(double dx, double dy);
    // Changes the zoom keeping the point under the view pixel `anchor` where it is (a wheel
    // turn or a pinch around the pointer); viewSize is the view's size.
    void zoomAround(double zoom, QPointF anchor, QSizeF viewSize);

    // The point under a view pixel, for a view of that size.
    GeoPoint pointAt(QPointF viewPixel, QSizeF viewSize) const;

    // The whole zoom whose tiles the view draws (the nearest one).
    int tileZoom() const;
    // Every tile that covers a view of that size, with where it is drawn; rows outside the
    // world are left out and columns wrap around the date line.
    QList<PlacedTile> visibleTiles(QSizeF viewSize) const;

    // The camera a fraction t (0 to 1) of the way from one camera to another: the target moves
    // straight in Mercator pixels, across the date line where that is shorter, and the zoom
    // linearly.
    static MapCamera interpolate(const MapCamera &from, const MapCamera &to, double t);

private:
    GeoPoint m_target;
    double m_zoom = 0;
};
