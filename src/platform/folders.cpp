/*
 * Works out a folder's path and creates the folder on the way, so even a plain lookup touches the
 * disk. The root is consulted at each call: a later setRoot changes the next answer, not paths
 * already handed out.
 */
#include "folders.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString &rootOverride()
{
    // The environment is read once, on first use; after that only setRoot changes the value.
    static QString root = qEnvironmentVariable("VURN_DATA_DIR");
    return root;
}

QString folder(const QString &sub, QStandardPaths::StandardLocation location)
{
    QString path;
    if (!rootOverride().isEmpty())
        path = rootOverride() + QLatin1Char('/') + sub;
    else
        path = QStandardPaths::writableLocation(location);
    QDir().mkpath(path);
    return path;
}
} // namespace

namespace Folders {
QString documents() { return folder(QStringLiteral("documents"), QStandardPaths::DocumentsLocation); }
QString temporary() { return folder(QStringLiteral("tmp"), QStandardPaths::TempLocation); }
QString downloads() { return folder(QStringLiteral("downloads"), QStandardPaths::DownloadLocation); }
QString appSupport() { return folder(QStringLiteral("support"), QStandardPaths::AppDataLocation); }
QString cache() { return folder(QStringLiteral("cache"), QStandardPaths::CacheLocation); }
void setRoot(const QString &root) { rootOverride() = root; }
} // namespace Folders
