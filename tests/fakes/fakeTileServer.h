#pragma once

#include "fakeMainService.h"
#include "mapCamera.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// A raster tile server on 127.0.0.1: PNG tiles at /{z}/{x}/{y}.png (drawn by DemoTiles unless
// another drawer is given), every request recorded. Single tiles, or every tile, can be made
// to fail with a scripted reply; an address that is not a tile of the grid gets 404.
class FakeTileServer : public RecordingHttpServer
{
    Q_OBJECT

public:
    using Drawer = std::function<QByteArray(const MapTile &)>;

    explicit FakeTileServer(QObject *parent = nullptr);

    // Listens on a free port of 127.0.0.1 (or the given one); returns the port, 0 on failure.
    quint16 start(quint16 port = 0);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>/{z}/{x}/{y}.png"
    QString tileTemplate() const;

    void setDrawer(Drawer drawer) { m_drawer = std::move(drawer); }
    // The tile is answered with this reply (every time) instead of its picture.
    void fail(const MapTile &tile, const FakeReply &reply = FakeReply::raw(500, "tile server error"));
    // Every tile is answered with this reply; an empty optional serves the pictures again.
    void failEvery(std::optional<FakeReply> reply) { m_failEvery = std::move(reply); }
    // The Cache-Control header of the pictures ("max-age=604800" by default; empty: none).
    void setCacheControl(const QByteArray &value) { m_cacheControl = value; }

    // The tiles asked for, in order (repeats included).
    QList<MapTile> tilesRequested() const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    quint16 m_port = 0;
    Drawer m_drawer;
    QHash<MapTile, FakeReply> m_failures;
    std::optional<FakeReply> m_failEvery;
    QByteArray m_cacheControl = "max-age=604800";
};

// The tile of a request path "z/x/y.png"; nothing when it is not one of the grid.
std::optional<MapTile> tileOfPath(const QString &path);
