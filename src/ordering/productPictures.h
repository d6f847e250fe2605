#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

class QQmlEngine;

// The one loader of the screens' network pictures (product pictures, group and ingredient
// icons): every Image of an engine loads through a network manager with a disk cache, so a
// picture seen once comes from the disk next time, also after a restart.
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
