/*
 * Serves map tiles over loopback HTTP to tests. A request reaches handleRequest, which records it,
 * turns its path into a tile with tileOfPath and sends one reply: a 404, a scripted failure or a
 * drawn picture. tilesRequested runs the same records through tileOfPath again, and start has to
 * come before tileTemplate, which builds its address from the port kept there.
 */
#include "fakeTileServer.h"

#include "demoTiles.h"

#include <QHostAddress>
#include <QRegularExpression>

std::optional<MapTile> tileOfPath(const QString &path)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2})/(\\d{1,7})/(\\d{1,7})\\.png$"));
    const QRegularExpressionMatch m = shape.match(path);
    if (!m.hasMatch())
        return std::nullopt;
    const MapTile tile{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    // The zoom is tested first, so the shifts run only with a zoom up to maxZoom. At zoom 2, 1 <<
    // 2 is 4: columns and rows go from 0 to 3, and "2/4/0.png" is refused.
    if (tile.z > int(MapCamera::maxZoom) || tile.x >= (1 << tile.z) || tile.y >= (1 << tile.z))
        return std::nullopt;
    return tile;
}

FakeTileServer::FakeTileServer(QObject *parent)
    : RecordingHttpServer(parent)
    , m_drawer(&DemoTiles::png)
{
}

quint16 FakeTileServer::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString FakeTileServer::tileTemplate() const
{
    return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(m_port);
}

void FakeTileServer::fail(const MapTile &tile, const FakeReply &reply)
{
    m_failures.insert(tile, reply);
}

QList<MapTile> FakeTileServer::tilesRequested() const
{
    QList<MapTile> out;
    for (const RecordedRequest &r : requests()) {
        if (const std::optional<MapTile> tile = tileOfPath(r.path))
            out.append(*tile);
    }
    return out;
}

bool FakeTileServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const RecordedRequest r = record(request);
    const std::optional<MapTile> tile = tileOfPath(r.path);
    if (r.method != "GET" || !tile) {
        FakeMainService::send(socket, FakeReply::raw(404, "no such tile"));
        return true;
    }
    // The reply for every tile wins over those set for single tiles, which stay stored and apply
    // again once it is emptied.
    if (m_failEvery) {
        FakeMainService::send(socket, *m_failEvery);
        return true;
    }
    if (const auto it = m_failures.constFind(*tile); it != m_failures.constEnd()) {
        FakeMainService::send(socket, *it);
        return true;
    }
    FakeReply reply = FakeReply::raw(200, m_drawer(*tile), "image/png");
    if (!m_cacheControl.isEmpty())
        reply.headers.append({QByteArrayLiteral("Cache-Control"), m_cacheControl});
    FakeMainService::send(socket, reply);
    return true;
}

void FakeTileServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    FakeMainService::send(socket, FakeReply::raw(404, "not found"));
}
