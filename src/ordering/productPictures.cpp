/*
 * Gives a QML engine network managers that load http and https pictures through the program's
 * download client and keep them on disk. createRequest() makes a PictureReply, which answers from
 * the kept copy or posts a download to the main thread. The outcome is posted back to the reply's
 * own thread, where deliver() keeps the picture and succeed() or fail() ends the reply. The two
 * threads meet only in the Exchange, whose lock guards the pointer to the reply.
 */
#include "productPictures.h"

#include "httpPeer.h"
#include "request.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstring>
#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(lcPictures, "vurn.ordering.pictures")

namespace {

class PictureReply;

// What the download on the main thread and the reply on the loader's thread share: the reply
// while it lives (cleared by its destructor, under the lock, so the download never hands its
// result to a reply that is gone).
struct Exchange
{
    QMutex mutex;
    // Null once the reply has ended or is destroyed; the download then drops its result.
    PictureReply *reply = nullptr;
};

// The match is exact, case included, so callers pass lower-case names. The first of repeated
// headers wins, and a missing one gives an empty text.
QString headerOf(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key == name)
            return QString::fromLatin1(value);
    }
    return QString();
}

// When a kept picture must be asked for again, from its reply's headers; none: never.
std::optional<QDateTime> expiryOf(const HttpReply &reply)
{
    // The order sets the priority: "no-cache" beats max-age, and max-age beats Expires.
    // "max-age=3600" gives one hour from now, whatever Expires says.
    const QString control = headerOf(reply.headers, "cache-control").toLower();
    if (control.contains(QLatin1String("no-cache")))
        return QDateTime::currentDateTimeUtc();
    static const QRegularExpression maxAge(QStringLiteral("max-age\\s*=\\s*(\\d+)"));
    const QRegularExpressionMatch age = maxAge.match(control);
    // An age too long for 64 bits reads as 0, so such a picture expires at once.
    if (age.hasMatch())
        return QDateTime::currentDateTimeUtc().addSecs(age.captured(1).toLongLong());
    const QString expires = headerOf(reply.headers, "expires").trimmed();
    if (!expires.isEmpty()) {
        // "Sun, 06 Nov 1994 08:49:37 GMT"; a date that does not read has expired.
        QDateTime date = QLocale::c().toDateTime(expires, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
        if (!date.isValid())
            return QDateTime::currentDateTimeUtc();
        // GMT is only literal text in the format, so the date was read as local time; this keeps
        // its clock reading and makes it UTC.
        date.setTimeSpec(Qt::UTC);
        return date;
    }
    return std::nullopt;
}

void keep(QNetworkDiskCache *cache, const QUrl &url, const HttpReply &reply)
{
    if (!cache || headerOf(reply.headers, "cache-control").toLower().contains(QLatin1String("no-store")))
        return;
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    QNetworkCacheMetaData::RawHeaderList headers;
    for (const auto &[name, value] : reply.headers)
        headers.append({name, value});
    meta.setRawHeaders(headers);
    // Without an expiry the date stays invalid, which kept() reads as never expiring.
    if (const auto expiry = expiryOf(reply))
        meta.setExpirationDate(*expiry);
    // The cache may decline and give no device; the picture is then shown but not kept.
    QIODevice *device = cache->prepare(meta);
    if (!device)
        return;
    if (device->write(reply.body) != reply.body.size()) {
        // Removing the address also discards the entry being written, so half a picture is never
        // inserted and the device is not deleted here.
        cache->remove(url);
        return;
    }
    // The entry can be found only from here on, and the cache takes the device over.
    cache->insert(device);
}

// The kept picture of the address, while its expiry has not come.
std::optional<QByteArray> kept(QNetworkDiskCache *cache, const QUrl &url)
{
    if (!cache)
        return std::nullopt;
    const QNetworkCacheMetaData meta = cache->metaData(url);
    if (!meta.isValid())
        return std::nullopt;
    // An expiry equal to the present moment has passed, so a picture kept under "no-cache" is
    // downloaded again at its next request.
    if (meta.expirationDate().isValid() && meta.expirationDate() <= QDateTime::currentDateTimeUtc())
        return std::nullopt;
    // The device belongs to the caller, hence the owning pointer.
    std::unique_ptr<QIODevice> data(cache->data(url));
    if (!data)
        return std::nullopt;
    QByteArray bytes = data->readAll();
    // An empty entry counts as not kept and leads to a new download.
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

// Meant for a reply already judged a failure, since no outcome maps to "no error". A status of 503
// becomes a server error; 400 falls to the unknown content error.
QNetworkReply::NetworkError errorOf(const HttpReply &reply)
{
    using O = HttpReply::Outcome;
    switch (reply.outcome) {
    case O::replied:
        if (reply.status == 404 || reply.status == 410)
            return QNetworkReply::ContentNotFoundError;
        if (reply.status == 401 || reply.status == 403)
            return QNetworkReply::ContentAccessDenied;
        return reply.status >= 500 ? QNetworkReply::InternalServerError : QNetworkReply::UnknownContentError;
    case O::refused: return QNetworkReply::ConnectionRefusedError;
    case O::hostNotFound: return QNetworkReply::HostNotFoundError;
    case O::dropped: return QNetworkReply::RemoteHostClosedError;
    case O::connectTimeout:
    case O::idleTimeout:
    case O::deadline: return QNetworkReply::TimeoutError;
    case O::redirectRefused: return QNetworkReply::InsecureRedirectError;
    case O::tooLarge:
    case O::cutShort:
    case O::sinkFailed:
    case O::otherError: break;
    }
    return QNetworkReply::UnknownContentError;
}

// One picture as the loader sees it: the kept copy, or the download's outcome delivered on the
// loader's thread. The download cannot be called back; a reply closed or aborted meanwhile
// drops its outcome (the deadline and the size limit bound what it costs).
class PictureReply final : public QNetworkReply
{
public:
    PictureReply(const QNetworkRequest &request, QNetworkAccessManager::Operation op, QNetworkDiskCache *cache, QObject *parent)
        : QNetworkReply(parent)
        , m_exchange(std::make_shared<Exchange>())
        , m_cache(cache)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(op);
        // Unbuffered, because the whole body already lies in memory and readData() serves from it.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // No lock is needed yet: no other thread has the exchange before the download is posted
        // below.
        m_exchange->reply = this;

        // Every outcome is queued, even one known now: the caller gets the reply only after the
        // constructor returns and could not have connected to its signals before.
        if (op != QNetworkAccessManager::GetOperation) {
            QMetaObject::invokeMethod(
                this, [this] { fail(ProtocolInvalidOperationError, QStringLiteral("Pictures are only downloaded.")); },
                Qt::QueuedConnection);
            return;
        }
        if (std::optional<QByteArray> bytes = kept(cache, url())) {
            setAttribute(QNetworkRequest::SourceIsFromCacheAttribute, true);
            QMetaObject::invokeMethod(this, [this, body = std::move(*bytes)] { succeed(body); }, Qt::QueuedConnection);
            return;
        }
        // The download runs on the main thread, where the client of downloads lives.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [exchange = m_exchange, address = url()] { download(exchange, address); },
            Qt::QueuedConnection);
    }

    ~PictureReply() override
    {
        // Waits while a download is posting its result. A call already posted is dropped by Qt
        // together with the object.
        QMutexLocker lock(&m_exchange->mutex);
        m_exchange->reply = nullptr;
    }

    void abort() override
    {
        // Ends the reply at once. A download still running finds the pointer cleared by end(), and
        // a finished reply is left as it is.
        if (!isFinished())
            fail(OperationCanceledError, QStringLiteral("Operation canceled"));
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_body.size() - m_offset + QNetworkReply::bytesAvailable(); }

protected:
    // Before the end, 0 says that nothing is there yet; after it, -1 says that the body is used
    // up. Each read moves the offset, so the bytes are handed out once.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_body.size()) - m_offset);
        if (n <= 0)
            return isFinished() ? -1 : 0;
        std::memcpy(data, m_body.constData() + m_offset, size_t(n));
        m_offset += n;
        return n;
    }

private:
    // Static, with its arguments taken by value, because it may outlive the reply: they stay with
    // the coroutine while it waits, and the reply is reached only through the exchange.
    static QCoro::Task<> download(std::shared_ptr<Exchange> exchange, QUrl address)
    {
        HttpCall call;
        call.url = address;
        const HttpReply reply = co_await downloadPeer().send(std::move(call));
        // Locked only after the wait, so the reply's thread is not held up by a slow download. The
        // lock stays until the call is posted, so the reply cannot be destroyed between the check
        // and the post.
        QMutexLocker lock(&exchange->mutex);
        if (PictureReply *target = exchange->reply)
            QMetaObject::invokeMethod(target, [target, reply] { target->deliver(reply); }, Qt::QueuedConnection);
    }

    void deliver(const HttpReply &reply)
    {
        // An abort can come between the posting of this call and its run.
        if (isFinished())
            return;
        if (reply.status > 0) {
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, reply.status);
            setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, reply.reason);
        }
        for (const auto &[name, value] : reply.headers)
            setRawHeader(name, value);
        if (const std::optional<Failure> failure = HttpPeer::failureOf(reply)) {
            qCInfo(lcPictures).noquote() << "the picture" << url().toString() << "was not loaded:" << failure->message;
            fail(errorOf(reply), failure->message);
            return;
        }
        // Only a plain 200 is kept; a reply of another status that is no failure is shown but
        // downloaded again next time.
        if (reply.status == 200)
            keep(m_cache, url(), reply);
        succeed(reply.body);
    }

    void succeed(const QByteArray &body)
    {
        if (isFinished())
            return;
        m_body = body;
        m_offset = 0;
        // A kept copy comes without a status, so it reports 200 like a fresh download.
        if (!attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        // Body, status and length are in place before the first signal, because its handlers may
        // read them at once.
        setHeader(QNetworkRequest::ContentLengthHeader, m_body.size());
        emit metaDataChanged();
        emit downloadProgress(m_body.size(), m_body.size());
        if (!m_body.isEmpty())
            emit readyRead();
        end();
    }

    void fail(NetworkError code, const QString &text)
    {
        // The error is set before the signals, so a handler of either one can already read it.
        setError(code, text);
        emit errorOccurred(code);
        end();
    }

    void end()
    {
        {
            // The lock is released before finished() goes out: a handler may delete the reply, and
            // its destructor takes the same lock, which cannot be taken twice.
            QMutexLocker lock(&m_exchange->mutex);
            m_exchange->reply = nullptr;
        }
        setFinished(true);
        // Also when the loader closed the reply: it deletes a reply once it has finished.
        emit finished();
    }

    std::shared_ptr<Exchange> m_exchange;
    QNetworkDiskCache *m_cache; // the manager's, used only while the manager runs its replies
    QByteArray m_body;
    qint64 m_offset = 0;
};

} // namespace

ProductPictures::ProductPictures(QString folder)
    : m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures")
                                : std::move(folder))
{
}

// The engine may call this from several threads, so it only reads the folder, which does not
// change after construction. All managers of one factory share that folder.
QNetworkAccessManager *ProductPictures::create(QObject *parent)
{
    return new PictureNetwork(m_folder, parent);
}

// Call it before the engine loads anything. The engine does not own the factory, which must live
// as long as the engine uses it.
void ProductPictures::install(QQmlEngine *engine, const QString &folder)
{
    engine->setNetworkAccessManagerFactory(new ProductPictures(folder));
}

PictureNetwork::PictureNetwork(const QString &cacheFolder, QObject *parent)
    : QNetworkAccessManager(parent)
    , m_cache(new QNetworkDiskCache(this))
{
    // The cache is not set as the manager's own: PictureReply alone reads and fills it, so the
    // expiry rules above apply. As a child of the manager it goes when the manager does.
    m_cache->setCacheDirectory(cacheFolder);
    m_cache->setMaximumCacheSize(ProductPictures::cacheBytes);
}

QNetworkReply *PictureNetwork::createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    const QString scheme = request.url().scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return new PictureReply(request, op, m_cache, this);
    // Files and resources are read where they lie; no other network address is reached.
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
}
