#pragma once

#include "mapCamera.h"
#include "mapController.h"

#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariantAnimation>
#include <qqmlintegration.h>

class TileMap;

// The controller a TileMap hands over when it is ready.
class TileMapController : public MapController
{
    Q_OBJECT

public:
    explicit TileMapController(TileMap *map);
    void animateTo(double latitude, double longitude, double zoom) override;

private:
    TileMap *m_map;
};

// A slippy map of raster tiles (Web Mercator, 256-pixel tiles, zoom 0 to 19) with a fixed
// centre: the camera's target is the point in the middle of the item. It pans with a drag,
// zooms with the wheel, a double click or a pinch (zoomAround), and moves by code through the
// controller it hands over with `ready`. Every change of the camera is told with `cameraMoved`.
// It draws a plain grid where a tile is not there (yet, or because it cannot be fetched), and
// fetches only the tiles of its view (TileStore).
class TileMap : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // The first camera, read when the item is complete.
    Q_PROPERTY(double initialLatitude READ initialLatitude WRITE setInitialLatitude NOTIFY initialChanged)
    Q_PROPERTY(double initialLongitude READ initialLongitude WRITE setInitialLongitude NOTIFY initialChanged)
    Q_PROPERTY(double initialZoom READ initialZoom WRITE setInitialZoom NOTIFY initialChanged)
    // The camera as it stands.
    Q_PROPERTY(double latitude READ latitude NOTIFY cameraChanged)
    Q_PROPERTY(double longitude READ longitude NOTIFY cameraChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY cameraChanged)
    // {z}, {x}, {y} of a tile's address; the setting's (AppSettings::mapTileUrl) by default.
    Q_PROPERTY(QString tileTemplate READ tileTemplate WRITE setTileTemplate NOTIFY tileTemplateChanged)
    Q_PROPERTY(bool isReady READ isReady NOTIFY readyChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)
    // Tiles of the view drawn from a picture, and all tiles of the view (for tests and pictures).
    Q_PROPERTY(int drawnTiles READ drawnTiles NOTIFY painted)
    Q_PROPERTY(int viewTiles READ viewTiles NOTIFY painted)

public:
    static constexpr int animationMs = 700;

    explicit TileMap(QQuickItem *parent = nullptr);
    ~TileMap() override;

    double initialLatitude() const { return m_initial.target().latitude; }
    double initialLongitude() const { return m_initial.target().longitude; }
    double initialZoom() const { return m_initial.zoom(); }
    void setInitialLatitude(double value);
    void setInitialLongitude(double value);
    void setInitialZoom(double value);

    double latitude() const { return m_camera.target().latitude; }
    double longitude() const { return m_camera.target().longitude; }
    double zoom() const { return m_camera.zoom(); }
    MapCamera camera() const { return m_camera; }

    QString tileTemplate() const { return m_template; }
    void setTileTemplate(const QString &value);
    bool isReady() const { return m_ready; }
    bool animating() const { return m_animation.state() == QAbstractAnimation::Running; }
    int drawnTiles() const { return m_drawnTiles; }
    int viewTiles() const { return m_viewTiles; }
    MapController *controller() const { return m_controller; }

    // The camera moves at once (an animation under way stops).
    Q_INVOKABLE void panBy(double dx, double dy);
    Q_INVOKABLE void zoomAround(double zoom, QPointF anchor);
    Q_INVOKABLE void jumpTo(double latitude, double longitude, double zoom);
    // The animated move of the controller.
    Q_INVOKABLE void animateTo(double latitude, double longitude, double zoom);
    // The addresses of the tiles the view shows now.
    QList<QUrl> viewAddresses() const;

    void paint(QPainter *painter) override;

signals:
    void initialChanged();
    void cameraChanged();
    void cameraMoved(double latitude, double longitude);
    void tileTemplateChanged();
    void ready(MapController *controller);
    void readyChanged();
    void animatingChanged();
    void painted();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void setCamera(const MapCamera &camera);
    void stopAnimation();
    void refreshTiles();
    void becomeReadyWhenShown();

    MapCamera m_initial{GeoPoint{0, 0}, 14};
    MapCamera m_camera{GeoPoint{0, 0}, 14};
    MapCamera m_animationFrom;
    MapCamera m_animationTo;
    QVariantAnimation m_animation;
    QString m_template;
    bool m_complete = false;
    bool m_ready = false;
    bool m_dragging = false;
    QPointF m_lastPointer;
    int m_drawnTiles = 0;
    int m_viewTiles = 0;
    TileMapController *m_controller;
};
