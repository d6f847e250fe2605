/*
 * Paints the raster tiles around a camera and turns drags, wheel turns, double clicks and calls
 * from code into new cameras. Once the item is complete, these changes go through setCamera(),
 * which signals them and has refreshTiles() tell the tile store which addresses the view needs.
 * The store answers with signals, and paint() draws from the pictures in its memory, so painting
 * itself starts no fetch. Tiles are asked for only from componentComplete() on, and the ready
 * signal waits for a size as well.
 */
#include "tileMap.h"

#include "appSettings.h"
#include "tileStore.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {
// The land colour drawn under missing tiles, and the lines of the grid over it.
const QColor groundColour(0xEE, 0xEB, 0xE5);
const QColor gridColour(0xD2, 0xCD, 0xC4);
} // namespace

TileMapController::TileMapController(TileMap *map) : MapController(map), m_map(map) {}

void TileMapController::animateTo(double latitude, double longitude, double zoom)
{
    m_map->animateTo(latitude, longitude, zoom);
}

TileMap::TileMap(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_template(AppSettings::instance().mapTileUrl)
    , m_controller(new TileMapController(this))
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(ItemAcceptsInputMethod, false);
    setOpaquePainting(true);
    setFillColor(groundColour);
    m_animation.setDuration(animationMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    // Frames go straight to setCamera(): the public moves begin by stopping the animation, which
    // would end it at its first frame.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        setCamera(MapCamera::interpolate(m_animationFrom, m_animationTo, value.toDouble()));
    });
    connect(&m_animation, &QVariantAnimation::stateChanged, this, &TileMap::animatingChanged);
    TileStore &store = TileStore::instance();
    // The store signals addresses fetched for whichever map, so a tile outside this view causes no
    // repaint.
    auto arrived = [this](const QUrl &address) {
        if (viewAddresses().contains(address))
            update();
    };
    connect(&store, &TileStore::tileArrived, this, arrived);
    connect(&store, &TileStore::tileFailed, this, arrived);
}

TileMap::~TileMap()
{
    // The store keys its queues by this pointer and would go on fetching for a map that is gone.
    TileStore::instance().forget(this);
}

void TileMap::setInitialLatitude(double value)
{
    // Latitude and longitude are set one at a time, so each setter keeps the other half of the
    // target. After completion only the initial value changes, not the camera.
    m_initial.setTarget({value, m_initial.target().longitude});
    emit initialChanged();
    if (!m_complete)
        m_camera = m_initial;
}

void TileMap::setInitialLongitude(double value)
{
    m_initial.setTarget({m_initial.target().latitude, value});
    emit initialChanged();
    if (!m_complete)
        m_camera = m_initial;
}

void TileMap::setInitialZoom(double value)
{
    m_initial.setZoom(value);
    emit initialChanged();
    if (!m_complete)
        m_camera = m_initial;
}

void TileMap::setTileTemplate(const QString &value)
{
    if (value == m_template)
        return;
    m_template = value;
    emit tileTemplateChanged();
    refreshTiles();
}

void TileMap::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // Set before the calls below, since refreshTiles() and becomeReadyWhenShown() return at once
    // without it.
    m_complete = true;
    m_camera = m_initial;
    emit cameraChanged();
    refreshTiles();
    becomeReadyWhenShown();
}

void TileMap::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        refreshTiles();
        becomeReadyWhenShown();
    }
}

void TileMap::becomeReadyWhenShown()
{
    // Completion and a first real size can come in either order, so both places call this, and the
    // flag lets only the first success through.
    if (m_ready || !m_complete || width() <= 0 || height() <= 0)
        return;
    m_ready = true;
    // Told after the current event, so that whoever made the map has connected to it.
    QMetaObject::invokeMethod(this, [this] {
        emit readyChanged();
        emit ready(m_controller);
    }, Qt::QueuedConnection);
}

QList<QUrl> TileMap::viewAddresses() const
{
    QList<QUrl> out;
    for (const PlacedTile &t : m_camera.visibleTiles(size())) {
        const QUrl address = TileStore::addressOf(m_template, t.tile);
        if (!address.isEmpty() && !out.contains(address))
            out.append(address);
    }
    return out;
}

void TileMap::refreshTiles()
{
    if (!m_complete)
        return;
    // This replaces the map's earlier wishes. Pictures the store reads from disk here come without
    // a signal, so the repaint below is needed to show them.
    TileStore::instance().want(this, viewAddresses());
    update();
}

void TileMap::setCamera(const MapCamera &camera)
{
    const GeoPoint before = m_camera.target();
    const double zoomBefore = m_camera.zoom();
    m_camera = camera;
    if (m_camera.target() == before && m_camera.zoom() == zoomBefore)
        return;
    emit cameraChanged();
    emit cameraMoved(m_camera.target().latitude, m_camera.target().longitude);
    refreshTiles();
}

void TileMap::stopAnimation()
{
    if (m_animation.state() == QAbstractAnimation::Running)
        m_animation.stop();
}

void TileMap::panBy(double dx, double dy)
{
    // Otherwise the next frame would overwrite the pan with a position between the animation's
    // ends.
    stopAnimation();
    MapCamera c = m_camera;
    c.panBy(dx, dy);
    setCamera(c);
}

void TileMap::zoomAround(double zoom, QPointF anchor)
{
    stopAnimation();
    MapCamera c = m_camera;
    c.zoomAround(zoom, anchor, size());
    setCamera(c);
}

void TileMap::jumpTo(double latitude, double longitude, double zoom)
{
    stopAnimation();
    setCamera(MapCamera(GeoPoint::normalised(latitude, longitude), zoom));
}

void TileMap::animateTo(double latitude, double longitude, double zoom)
{
    // start() does nothing on a running animation, so the old one is stopped first; the new one
    // then leaves from wherever that left the camera.
    stopAnimation();
    m_animationFrom = m_camera;
    m_animationTo = MapCamera(GeoPoint::normalised(latitude, longitude), zoom);
    m_animation.start();
}

void TileMap::mousePressEvent(QMouseEvent *event)
{
    stopAnimation();
    m_dragging = true;
    m_lastPointer = event->position();
    event->accept();
}

void TileMap::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPointF delta = event->position() - m_lastPointer;
    m_lastPointer = event->position();
    panBy(delta.x(), delta.y());
    event->accept();
}

void TileMap::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
}

void TileMap::mouseDoubleClickEvent(QMouseEvent *event)
{
    // One zoom step closer, keeping the clicked point where it is, animated.
    MapCamera to = m_camera;
    // Zoom 14.3 goes to 15, and so does 14. The small addend lets a zoom rounded to just under 14
    // count as 14, so that the click still gains a full step.
    to.zoomAround(std::floor(m_camera.zoom() + 1e-9) + 1, event->position(), size());
    animateTo(to.target().latitude, to.target().longitude, to.zoom());
    event->accept();
}

void TileMap::wheelEvent(QWheelEvent *event)
{
    const QPoint steps = event->angleDelta();
    if (steps.y() == 0) {
        event->ignore();
        return;
    }
    // A notch (120) is half a zoom step.
    zoomAround(m_camera.zoom() + steps.y() / 240.0, event->position());
    event->accept();
}

void TileMap::paint(QPainter *painter)
{
    const QList<PlacedTile> tiles = m_camera.visibleTiles(size());
    TileStore &store = TileStore::instance();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    int drawn = 0;
    for (const PlacedTile &t : tiles) {
        const QRectF target(t.topLeft, QSizeF(t.size, t.size));
        const QUrl address = TileStore::addressOf(m_template, t.tile);
        const QImage picture = store.pictureInMemory(address);
        if (!picture.isNull()) {
            painter->drawImage(target, picture);
            ++drawn;
            continue;
        }
        // A coarser tile already held stands in, enlarged, while this one comes.
        bool covered = false;
        // Up to four levels are tried, nearest first, so the sharpest picture held wins; the
        // search ends at zoom 0.
        for (int up = 1; up <= 4 && t.tile.z - up >= 0 && !covered; ++up) {
            const MapTile parent{t.tile.z - up, t.tile.x >> up, t.tile.y >> up};
            const QImage coarse = store.pictureInMemory(TileStore::addressOf(m_template, parent));
            if (coarse.isNull())
                continue;
            // For tile 13, 6 two levels up, the parent is 3, 1, split into 4 by 4 parts. In a
            // picture 256 wide a part is 64 pixels, and the source square starts at (13 - 12) * 64
            // = 64 and (6 - 4) * 64 = 128.
            const int parts = 1 << up;
            const double side = double(coarse.width()) / parts;
            const QRectF source((t.tile.x - (parent.x << up)) * side, (t.tile.y - (parent.y << up)) * side, side, side);
            painter->drawImage(target, coarse, source);
            covered = true;
        }
        if (covered)
            continue;
        painter->fillRect(target, groundColour);
        // The grid: the tile's edges and a finer quarter grid.
        painter->setPen(QPen(gridColour, 1));
        // A one-pixel pen draws past the right and bottom of a rectangle, so the rectangle is
        // pulled in to keep the line inside the tile.
        painter->drawRect(target.adjusted(0, 0, -1, -1));
        QPen fine(gridColour, 1, Qt::DotLine);
        painter->setPen(fine);
        for (int i = 1; i < 4; ++i) {
            const double d = t.size * i / 4;
            painter->drawLine(QPointF(target.left() + d, target.top()), QPointF(target.left() + d, target.bottom()));
            painter->drawLine(QPointF(target.left(), target.top() + d), QPointF(target.right(), target.top() + d));
        }
    }
    if (m_drawnTiles != drawn || m_viewTiles != tiles.size()) {
        m_drawnTiles = drawn;
        m_viewTiles = int(tiles.size());
    }
    // Queued, so handlers that read the counts run from the event loop, not inside the paint call.
    QMetaObject::invokeMethod(this, &TileMap::painted, Qt::QueuedConnection);
}
