#pragma once

#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>
#include <QString>

class QNetworkDiskCache;
class QQmlEngine;

// The one loader of the screens' network pictures (product pictures, group and ingredient
// icons). Every Image of an engine loads through it, and every download goes through the
// program's one client of downloads (downloadPeer(): the picture size limit, the connect and
// receive time-outs, the whole-call deadline, redirects only within the same scheme, host and
// port). A picture seen once is kept in a disk cache and comes from the disk next time, also
// after a restart, until the expiry its server gave (Cache-Control max-age or Expires; "no-cache"
// asks again every time, "no-store" keeps nothing).
class ProductPictures : public QQmlNetworkAccessManagerFactory
{
public:
    // The cache lives in the given folder (the program's cache folder + "/pictures" when empty).
    explicit ProductPictures(QString folder = QString());
    QNetworkAccessManager *create(QObject *parent) override;

    QString folder() const { return m_folder; }
    // The largest size of the cache in bytes.
    static constexpr qint64 cacheBytes = 200LL * 1024 * 1024;

    // Gives the engine this loader (the engine owns it).
    static void install(QQmlEngine *engine, const QString &folder = QString());

private:
    QString m_folder;
};

// The network manager an engine's picture loader gets (on the loader's thread): a GET of an
// http(s) address is answered from the disk cache or downloaded through downloadPeer() on the
// main thread; anything else is refused.
class PictureNetwork : public QNetworkAccessManager
{
    Q_OBJECT

public:
    PictureNetwork(const QString &cacheFolder, QObject *parent = nullptr);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    QNetworkDiskCache *m_cache;
};
