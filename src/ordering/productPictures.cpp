#include "productPictures.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlEngine>
#include <QStandardPaths>

ProductPictures::ProductPictures(QString folder)
    : m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures")
                                : std::move(folder))
{
}

QNetworkAccessManager *ProductPictures::create(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(m_folder);
    cache->setMaximumCacheSize(cacheBytes);
    manager->setCache(cache);
    return manager;
}

void ProductPictures::install(QQmlEngine *engine, const QString &folder)
{
    engine->setNetworkAccessManagerFactory(new ProductPictures(folder));
}
