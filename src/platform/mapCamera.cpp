/*
 * Converts between geographic points, world pixels and view pixels in the Web Mercator projection,
 * and works out camera moves and tiles from that. Moves share one path: project to world pixels,
 * shift there, unproject, and hand the result to setTarget, which keeps the centre within its
 * limits. World pixels hold for one zoom only, so both halves of a conversion must use the same
 * zoom.
 */
#include "mapCamera.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double pi = std::numbers::pi;

// fmod keeps the sign of value, so a negative index needs count added: -1 with a count of 4 gives
// -1, then 3.
double wrapIndex(double value, double count)
{
    double r = std::fmod(value, count);
    return r < 0 ? r + count : r;
}
} // namespace

size_t qHash(const MapTile &tile, size_t seed) noexcept
{
    return qHashMulti(seed, tile.z, tile.x, tile.y);
}

MapCamera::MapCamera(GeoPoint target, double zoom)
{
    setTarget(target);
    setZoom(zoom);
}

void MapCamera::setTarget(GeoPoint target)
{
    GeoPoint p = GeoPoint::normalised(target.latitude, target.longitude);
    p.latitude = std::clamp(p.latitude, -maxLatitude, maxLatitude);
    m_target = p;
}

void MapCamera::setZoom(double zoom)
{
    // std::clamp would let NaN through, so it is caught first.
    m_zoom = std::isfinite(zoom) ? std::clamp(zoom, minZoom, maxZoom) : minZoom;
}

double MapCamera::worldSize(double zoom)
{
    return tileSize * std::exp2(zoom);
}

QPointF MapCamera::project(GeoPoint point, double zoom)
{
    const double size = worldSize(zoom);
    const double lat = std::clamp(point.latitude, -maxLatitude, maxLatitude) * pi / 180;
    const double x = (point.longitude + 180) / 360 * size;
    // At latitude 0 the logarithm is 0 and y is half the size; at the north and south limits it is
    // about pi and -pi, giving 0 and the full size.
    const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / pi) / 2 * size;
    return {x, y};
}

GeoPoint MapCamera::unproject(QPointF pixel, double zoom)
{
    const double size = worldSize(zoom);
    const double lon = pixel.x() / size * 360 - 180;
    const double n = pi * (1 - 2 * pixel.y() / size);
    const double lat = std::atan(std::sinh(n)) * 180 / pi;
    GeoPoint p = GeoPoint::normalised(lat, lon);
    p.latitude = std::clamp(p.latitude, -maxLatitude, maxLatitude);
    return p;
}

MapTile MapCamera::tileAt(GeoPoint point, int zoom)
{
    zoom = std::clamp(zoom, int(minZoom), int(maxZoom));
    const QPointF pixel = project(GeoPoint::normalised(point.latitude, point.longitude), zoom);
    const int count = 1 << zoom;
    const int x = std::clamp(int(std::floor(pixel.x() / tileSize)), 0, count - 1);
    // The southern limit projects to about the bottom edge, where floor can give count; the clamp
    // keeps it in the last row.
    const int y = std::clamp(int(std::floor(pixel.y() / tileSize)), 0, count - 1);
    return {zoom, x, y};
}

void MapCamera::panBy(double dx, double dy)
{
    const QPointF centre = project(m_target, m_zoom);
    setTarget(unproject(centre - QPointF(dx, dy), m_zoom));
}

void MapCamera::zoomAround(double zoom, QPointF anchor, QSizeF viewSize)
{
    // Must be read before setZoom, since pointAt uses the current zoom.
    const GeoPoint under = pointAt(anchor, viewSize);
    setZoom(zoom);
    // Put the point back under the anchor at the new zoom.
    const QPointF offset = anchor - QPointF(viewSize.width() / 2, viewSize.height() / 2);
    const QPointF underPixel = project(under, m_zoom);
    setTarget(unproject(underPixel - offset, m_zoom));
}

GeoPoint MapCamera::pointAt(QPointF viewPixel, QSizeF viewSize) const
{
    const QPointF centre = project(m_target, m_zoom);
    const QPointF offset = viewPixel - QPointF(viewSize.width() / 2, viewSize.height() / 2);
    return unproject(centre + offset, m_zoom);
}

int MapCamera::tileZoom() const
{
    return std::clamp(int(std::lround(m_zoom)), int(minZoom), int(maxZoom));
}

QList<PlacedTile> MapCamera::visibleTiles(QSizeF viewSize) const
{
    QList<PlacedTile> out;
    if (viewSize.width() <= 0 || viewSize.height() <= 0)
        return out;
    const int z = tileZoom();
    const int count = 1 << z;
    // Tiles of zoom z drawn at the camera's zoom.
    const double drawn = tileSize * std::exp2(m_zoom - z);
    const QPointF centre = project(m_target, z) / tileSize; // in tiles of zoom z
    const double left = centre.x() - viewSize.width() / 2 / drawn;
    const double top = centre.y() - viewSize.height() / 2 / drawn;
    const double right = centre.x() + viewSize.width() / 2 / drawn;
    const double bottom = centre.y() + viewSize.height() / 2 / drawn;
    const int firstX = int(std::floor(left));
    // Taking 1 from ceil leaves out a tile that only touches the edge: with right at 2.0 the last
    // column is 1.
    const int lastX = int(std::ceil(right)) - 1;
    const int firstY = std::max(0, int(std::floor(top)));
    const int lastY = std::min(count - 1, int(std::ceil(bottom)) - 1);
    // A world narrower than the view repeats; a view is never wider than a few dozen tiles.
    const int columns = std::min(lastX - firstX + 1, 64);
    for (int y = firstY; y <= lastY; ++y) {
        for (int i = 0; i < columns; ++i) {
            const int x = firstX + i;
            PlacedTile t;
            // The tile's index wraps, but x stays unwrapped for drawing. At zoom 0, target
            // longitude 0 and a view 512 wide, x runs over -1, 0 and 1, so tile 0 is drawn at
            // -128, 128 and 384.
            t.tile = {z, int(wrapIndex(x, count)), y};
            t.topLeft = QPointF((x - left) * drawn, (y - top) * drawn);
            t.size = drawn;
            out.append(t);
        }
    }
    return out;
}

MapCamera MapCamera::interpolate(const MapCamera &from, const MapCamera &to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // Gives the exact end, without the rounding of projecting and back.
    if (t >= 1)
        return to;
    // Work in pixels of zoom 0: the world is 256 wide.
    const QPointF a = project(from.m_target, 0);
    QPointF b = project(to.m_target, 0);
    const double world = worldSize(0);
    // From longitude 170 to -170, x goes from 248.9 to 7.1, more than 128 apart. Adding 256 makes
    // the end 263.1, a move of 14.2 pixels east.
    if (b.x() - a.x() > world / 2)
        b.rx() -= world;
    else if (a.x() - b.x() > world / 2)
        b.rx() += world;
    const QPointF p = a + (b - a) * t;
    MapCamera c;
    c.setZoom(from.m_zoom + (to.m_zoom - from.m_zoom) * t);
    c.setTarget(unproject(p, 0));
    return c;
}
