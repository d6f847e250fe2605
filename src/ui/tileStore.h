#pragma once

#include "mapCamera.h"

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

class QNetworkDiskCache;

// The map's raster tiles: kept in memory while they are drawn, on disk (the cache folder's
// "tiles") until the expiry their server gave, or for maxAgeDays without one, and downloaded
// through downloadPeer() with the program's own User-Agent, a few at a time and only when a
// map asks for them. A tile that failed is not asked again for retryAfterMs.
class TileStore : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxParallel = 4;
    static constexpr int retryAfterMs = 30000;
    static constexpr int maxAgeDays = 7;
    static constexpr qint64 diskBytes = 100LL * 1024 * 1024;

    static TileStore &instance();

    // The address of a tile under an address template ({z}, {x}, {y}); an empty one when the
    // template is not an http(s) address.
    static QUrl addressOf(const QString &urlTemplate, const MapTile &tile);
    // "Vurn/<version>"
    static QByteArray userAgent();

    // The tile's picture when it is in memory or on disk (a stale one included); a null image
    // otherwise.
    QImage picture(const QUrl &address);
    // The picture only when it is in memory (what a map draws: want() brings the tiles of its
    // view from the disk; this reads no file, so it can run while the scene graph draws).
    QImage pictureInMemory(const QUrl &address) const;
    // The tiles a map wants now, in order: those not held fresh are fetched, a few at a time;
    // what the same map wanted before and was not started yet is dropped.
    void want(const void *map, const QList<QUrl> &addresses);
    // The map no longer wants anything.
    void forget(const void *map);

    bool failedRecently(const QUrl &address) const;
    // Tiles on their way.
    int inFlight() const { return int(m_inFlight.size()); }
    // Drops what is held in memory and the failures (tests, a changed template); the disk cache
    // stays.
    void clearMemory();

signals:
    void tileArrived(const QUrl &address);
    void tileFailed(const QUrl &address);

private:
    explicit TileStore(QObject *parent = nullptr);
    QNetworkDiskCache *disk();
    bool freshOnDisk(const QUrl &address);
    void pump();
    void fetch(const QUrl &address);
    void store(const QUrl &address, const QByteArray &body, const QList<QPair<QByteArray, QByteArray>> &headers);

    QCache<QUrl, QImage> m_memory;
    QNetworkDiskCache *m_disk = nullptr;
    QString m_diskFolder;
    QHash<const void *, QList<QUrl>> m_queues;
    QSet<QUrl> m_inFlight;
    QHash<QUrl, QDateTime> m_failed;
    QHash<QUrl, QDateTime> m_expiry; // of the tiles seen in this run
};
