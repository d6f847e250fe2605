#include "pictureFiles.h"

#include "appSettings.h"
#include "dialogs.h"
#include "fileWrite.h"
#include "folders.h"
#include "logging.h"
#include "imageCompressor.h"
#include "request.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <QUrl>
#include <cerrno>
#include <memory>

namespace {
const QString copyPrefix = QStringLiteral("vurn-picture-");

// The copies this program made and has not removed yet, by their canonical paths. Only these
// are ever removed as copies.
QMutex madeLock;
QSet<QString> &madeCopies()
{
    static QSet<QString> made;
    return made;
}

// The temporary folder as it really is (links resolved); empty when it does not exist.
QString realTemporaryFolder()
{
    return QFileInfo(Folders::temporary()).canonicalFilePath();
}

// Takes a name for a copy in the temporary folder (the file is created empty, for the user
// alone, so no other copy can have it); empty when none can be made.
QString reserveCopy(const QString &suffix)
{
    QTemporaryFile reserved(QDir(Folders::temporary()).absoluteFilePath(copyPrefix) + QStringLiteral("XXXXXX.") + suffix);
    reserved.setAutoRemove(false);
    if (!reserved.open()) {
        qCWarning(lcStorage) << "cannot make a picture copy in" << Folders::temporary() << reserved.errorString();
        return {};
    }
    return reserved.fileName();
}

// Remembers a file written into a name reserveCopy took as a copy of this program; false when
// the file is not there.
bool remember(const QString &file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    const QMutexLocker locker(&madeLock);
    madeCopies().insert(canonical);
    return true;
}
} // namespace

namespace Utils {

std::optional<QString> pictureSuffix(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix();
    const QString lower = suffix.toLower();
    if (lower != QLatin1String("jpg") && lower != QLatin1String("jpeg") && lower != QLatin1String("png"))
        return std::nullopt;
    return suffix;
}

QCoro::Task<PictureCopy> pickImage(ImageSource source)
{
    const auto picked = co_await ImagePicker::instance().pickImage(source);
    if (!picked || picked->isEmpty())
        co_return PictureCopy();
    co_return co_await compressFile(*picked);
}

QCoro::Task<PictureCopy> compressFile(QString file)
{
    const QString source = QFileInfo(file).absoluteFilePath();
    const auto suffix = pictureSuffix(source);
    if (!suffix) {
        co_await Dialogs::instance().showInfoDialog(imageSuffixNote);
        co_return PictureCopy();
    }
    const QString target = reserveCopy(*suffix);
    if (target.isEmpty())
        co_return PictureCopy();
    const auto written = co_await ImageCompressor::instance().compressAndGetFile(source, target);
    // Only the file the compressor was given is ever a copy.
    if (!written || *written != target || !QFileInfo(target).isFile()) {
        QFile::remove(target);
        co_return PictureCopy();
    }
    if (!remember(target))
        co_return PictureCopy();
    co_return PictureCopy(target);
}

PictureCopy writePictureCopy(const QImage &image)
{
    if (image.isNull())
        return {};
    const QString target = reserveCopy(QStringLiteral("png"));
    if (target.isEmpty())
        return {};
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || !image.save(&out, "PNG") || !out.flush()) {
        qCWarning(lcStorage) << "cannot write a picture copy" << target << out.errorString();
        out.close();
        QFile::remove(target);
        return {};
    }
    out.close();
    return remember(target) ? PictureCopy(target) : PictureCopy();
}

bool removePictureCopy(const QString &file)
{
    if (file.isEmpty())
        return false;
    // The name itself must be a regular file, not a link to one.
    const QFileInfo info(file);
    if (info.isSymLink() || !info.exists() || !info.isFile())
        return false;
    const QString canonical = info.canonicalFilePath();
    const QString folder = realTemporaryFolder();
    // Directly in the temporary folder, reached without a link on the way.
    if (canonical.isEmpty() || folder.isEmpty() || QFileInfo(canonical).absolutePath() != folder
        || QFileInfo(info.absolutePath()).canonicalFilePath() != folder)
        return false;
    {
        const QMutexLocker locker(&madeLock);
        if (!madeCopies().remove(canonical))
            return false;
    }
    if (!QFile::remove(canonical)) {
        qCWarning(lcStorage) << "cannot remove the picture copy" << canonical;
        return false;
    }
    return true;
}

QString setFileToBase64(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll().toBase64());
}

std::optional<QString> safeFileName(const QString &name)
{
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString base = name.mid(cut + 1).trimmed();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return std::nullopt;
    for (const QChar c : base) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    return base;
}

QCoro::Task<std::optional<QString>> fileFromImageUrl(QString url, QString name)
{
    if (url.isEmpty())
        co_return std::nullopt;
    const QUrl address(url, QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return std::nullopt;
    const auto fileName = safeFileName(name);
    if (!fileName)
        co_return std::nullopt;

    HttpCall call;
    call.url = address;
    const HttpReply reply = co_await downloadPeer().send(std::move(call));
    if (!reply.replied() || reply.status != 200)
        co_return std::nullopt;

    const QByteArray &body = reply.body;
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    if (body.isEmpty() || !QImageReader(&buffer).canRead())
        co_return std::nullopt;

    const QString path = Folders::documents() + QLatin1Char('/') + *fileName;
    QSaveFile out(path);
    QString why;
    errno = 0;
    if (!out.open(QIODevice::WriteOnly) || !FileWrite::writeAll(out, body, &why) || !out.commit()) {
        const int systemError = errno;
        qCWarning(lcStorage) << "cannot write" << path << (why.isEmpty() ? FileWrite::reasonOf(out, systemError) : why);
        co_return std::nullopt;
    }
    co_return path;
}

} // namespace Utils
