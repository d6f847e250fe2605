/*
 * Fetches map tiles over HTTP for several maps and keeps them in a memory cache of decoded
 * pictures and a disk cache of the bytes received. want() brings what the disk holds into memory
 * and queues the rest per map; pump() starts fetches up to maxParallel, and a fetch that ends
 * calls pump() again. A success is in memory before its signal goes out, because maps repaint from
 * pictureInMemory(), which does not touch the disk. A failure is noted, and want() leaves that
 * address alone for a while.
 */
#include "tileStore.h"

#include "folders.h"
#include "httpPeer.h"
#include "request.h"

#include <QBuffer>
#include <QDir>
#include <QLoggingCategory>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <optional>

#ifndef VURN_APP_VERSION
#define VURN_APP_VERSION "0"
#endif

Q_LOGGING_CATEGORY(lcTiles, "vurn.map")

namespace {
QByteArray headerOf(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &[n, v] : headers) {
        if (n == name)
            return v;
    }
    return {};
}

// When a reply may be used until: the server's max-age or Expires, or maxAgeDays; nothing for a
// reply that must not be kept.
std::optional<QDateTime> expiryOf(const QList<QPair<QByteArray, QByteArray>> &headers, int maxAgeDays)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QByteArray control = headerOf(headers, "cache-control").toLower();
    if (control.contains("no-store"))
        return std::nullopt;
    static const QRegularExpression maxAge(QStringLiteral("max-age\\s*=\\s*(\\d+)"));
    const QRegularExpressionMatch m = maxAge.match(QString::fromLatin1(control));
    // A max-age wins over Expires and is capped at a year: 86400 gives one day from now. Digits
    // too long for 64 bits read as 0, which makes the tile stale at once.
    if (m.hasMatch())
        return now.addSecs(std::min<qint64>(m.captured(1).toLongLong(), 365LL * 24 * 3600));
    const QByteArray expires = headerOf(headers, "expires");
    if (!expires.isEmpty()) {
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(expires), Qt::RFC2822Date);
        if (at.isValid())
            return at.toUTC();
    }
    return now.addDays(maxAgeDays);
}
} // namespace

TileStore &TileStore::instance()
{
    static TileStore *store = new TileStore;
    return *store;
}

TileStore::TileStore(QObject *parent) : QObject(parent)
{
    // About 300 tiles of 256 × 256: a few full views at every zoom passed through.
    m_memory.setMaxCost(300 * 256 * 256 * 4);
}

QUrl TileStore::addressOf(const QString &urlTemplate, const MapTile &tile)
{
    QString text = urlTemplate;
    text.replace(QLatin1String("{z}"), QString::number(tile.z))
        .replace(QLatin1String("{x}"), QString::number(tile.x))
        .replace(QLatin1String("{y}"), QString::number(tile.y));
    const QUrl url(text, QUrl::StrictMode);
    // Only http and https with a host pass; the empty address returned for anything else is
    // skipped by viewAddresses() and want().
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        || url.host().isEmpty())
        return {};
    return url;
}

QByteArray TileStore::userAgent()
{
    return QByteArrayLiteral("Vurn/" VURN_APP_VERSION);
}

QNetworkDiskCache *TileStore::disk()
{
    // The folder follows the data root (tests, the demo), so it is looked up at each use.
    const QString folder = Folders::cache() + QStringLiteral("/tiles");
    if (!m_disk || folder != m_diskFolder) {
        // Another folder needs another cache, and the expiry times noted belong to the old one.
        // Pointers from an earlier call die here, so callers ask again at each use.
        delete m_disk;
        m_disk = new QNetworkDiskCache(this);
        m_disk->setCacheDirectory(folder);
        m_disk->setMaximumCacheSize(diskBytes);
        m_diskFolder = folder;
        m_expiry.clear();
    }
    return m_disk;
}

QImage TileStore::pictureInMemory(const QUrl &address) const
{
    if (const QImage *image = m_memory.object(address))
        return *image;
    return {};
}

QImage TileStore::picture(const QUrl &address)
{
    if (address.isEmpty())
        return {};
    if (const QImage *image = m_memory.object(address))
        return *image;
    std::unique_ptr<QIODevice> file(disk()->data(address));
    if (!file)
        return {};
    QImage image;
    if (!image.loadFromData(file->readAll()) || image.isNull()) {
        // A file that cannot be decoded is dropped, or it would be read in vain at the next
        // request.
        disk()->remove(address);
        return {};
    }
    // Converted once here rather than at each paint, to a format QPainter draws quickly, with the
    // 4 bytes a pixel that the memory limit is reckoned in.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The cost is in bytes, like the limit. The cache owns the new object and may delete it at an
    // insert, so callers get a QImage of their own, which shares the pixels.
    m_memory.insert(address, new QImage(image), int(image.sizeInBytes()));
    return image;
}

bool TileStore::freshOnDisk(const QUrl &address)
{
    // Times are remembered to spare a metadata read per tile. For a reply that must not be kept,
    // the entry made by store() is the sole record.
    auto it = m_expiry.find(address);
    if (it == m_expiry.end()) {
        const QNetworkCacheMetaData meta = disk()->metaData(address);
        if (!meta.isValid() || !meta.expirationDate().isValid())
            return false;
        it = m_expiry.insert(address, meta.expirationDate().toUTC());
    }
    return *it > QDateTime::currentDateTimeUtc();
}

bool TileStore::failedRecently(const QUrl &address) const
{
    const auto it = m_failed.constFind(address);
    return it != m_failed.constEnd() && it->msecsTo(QDateTime::currentDateTimeUtc()) < retryAfterMs;
}

void TileStore::want(const void *map, const QList<QUrl> &addresses)
{
    QList<QUrl> queue;
    for (const QUrl &address : addresses) {
        if (address.isEmpty() || m_inFlight.contains(address) || failedRecently(address) || queue.contains(address))
            continue;
        // What the disk holds comes into memory (a stale one included, drawn until the new one
        // arrives); only a tile not held fresh is fetched.
        const bool held = !picture(address).isNull();
        // Both are needed: an expiry time can outlast a picture pushed out of memory.
        if (held && freshOnDisk(address))
            continue;
        queue.append(address);
    }
    // Replacing the queue drops tiles that left the view before their fetch began; those in flight
    // finish.
    m_queues.insert(map, queue);
    pump();
}

void TileStore::forget(const void *map)
{
    m_queues.remove(map);
}

void TileStore::clearMemory()
{
    // The disk keeps its tiles, and addresses that failed may be tried again at once.
    m_memory.clear();
    m_failed.clear();
    m_expiry.clear();
}

void TileStore::pump()
{
    while (m_inFlight.size() < maxParallel) {
        QUrl next;
        for (auto it = m_queues.begin(); it != m_queues.end() && next.isEmpty(); ++it) {
            while (!it->isEmpty() && next.isEmpty()) {
                const QUrl candidate = it->takeFirst();
                // One fetch serves all maps, since its signal reaches each of them, so a tile
                // already in flight is passed over.
                if (!m_inFlight.contains(candidate))
                    next = candidate;
            }
        }
        if (next.isEmpty())
            return;
        fetch(next);
    }
}

void TileStore::fetch(const QUrl &address)
{
    m_inFlight.insert(address);
    HttpCall call;
    call.url = address;
    call.headers = {{QByteArrayLiteral("User-Agent"), userAgent()}};
    // The coroutine can outlive this function and the lambda object, so it captures nothing and
    // takes what it needs as parameters, which live in its own frame.
    auto run = [](TileStore *self, QUrl url, HttpCall c) -> QCoro::Task<> {
        const HttpReply reply = co_await downloadPeer().send(std::move(c));
        // The store lives as long as the program.
        self->m_inFlight.remove(url);
        if (reply.status == 200 && !reply.body.isEmpty()) {
            QImage image;
            if (image.loadFromData(reply.body) && !image.isNull()) {
                self->m_failed.remove(url);
                self->store(url, reply.body, reply.headers);
                image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                self->m_memory.insert(url, new QImage(image), int(image.sizeInBytes()));
                emit self->tileArrived(url);
                self->pump();
                co_return;
            }
            qCInfo(lcTiles).noquote() << "the tile" << url.toString() << "is not a picture";
        } else if (const std::optional<Failure> failure = HttpPeer::failureOf(reply)) {
            qCInfo(lcTiles).noquote() << "the tile" << url.toString() << "was not loaded:" << failure->message;
        }
        // Reached by a bad status, an empty body and an undecodable one alike. Noted before the
        // signal, so a map that answers with want() does not ask again at once.
        self->m_failed.insert(url, QDateTime::currentDateTimeUtc());
        emit self->tileFailed(url);
        self->pump();
    };
    run(this, address, std::move(call));
}

void TileStore::store(const QUrl &address, const QByteArray &body, const QList<QPair<QByteArray, QByteArray>> &headers)
{
    const std::optional<QDateTime> expiry = expiryOf(headers, maxAgeDays);
    // A tile that must not be kept is drawn from memory for a minute before it is asked again.
    m_expiry.insert(address, expiry.value_or(QDateTime::currentDateTimeUtc().addSecs(60)));
    if (!expiry)
        return;
    QNetworkCacheMetaData meta;
    meta.setUrl(address);
    meta.setSaveToDisk(true);
    meta.setExpirationDate(*expiry);
    meta.setLastModified(QDateTime::currentDateTimeUtc());
    QNetworkCacheMetaData::RawHeaderList raw;
    raw.append({QByteArrayLiteral("Content-Type"), headerOf(headers, "content-type")});
    meta.setRawHeaders(raw);
    // prepare() may give no device, and the tile then lives in memory alone. The device belongs to
    // the cache, and insert() hands it back to make the written tile part of it.
    if (QIODevice *device = disk()->prepare(meta)) {
        device->write(body);
        disk()->insert(device);
    }
}
