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
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUrl>
#include <cerrno>
#include <memory>

namespace Utils {

namespace {
const QString copyPrefix = QStringLiteral("vurn-picture-");

// The folder of the copies, with the name every copy starts with.
QString copyStem()
{
    return QDir(Folders::temporary()).absoluteFilePath(copyPrefix);
}
} // namespace

std::optional<QString> pictureSuffix(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix();
    const QString lower = suffix.toLower();
    if (lower != QLatin1String("jpg") && lower != QLatin1String("jpeg") && lower != QLatin1String("png"))
        return std::nullopt;
    return suffix;
}

QCoro::Task<std::optional<QString>> pickImage(ImageSource source)
{
    const auto picked = co_await ImagePicker::instance().pickImage(source);
    if (!picked || picked->isEmpty())
        co_return std::nullopt;
    co_return co_await compressFile(*picked);
}

QCoro::Task<std::optional<QString>> compressFile(QString file)
{
    const QString source = QFileInfo(file).absoluteFilePath();
    const auto suffix = pictureSuffix(source);
    if (!suffix) {
        co_await Dialogs::instance().showInfoDialog(imageSuffixNote);
        co_return std::nullopt;
    }
    // The name is taken (created empty, for the user alone) before the compressor writes into it,
    // so no other pick can have it.
    QString target;
    {
        QTemporaryFile reserved(copyStem() + QStringLiteral("XXXXXX.") + *suffix);
        reserved.setAutoRemove(false);
        if (!reserved.open()) {
            qCWarning(lcStorage) << "cannot make a picture copy in" << Folders::temporary() << reserved.errorString();
            co_return std::nullopt;
        }
        target = reserved.fileName();
    }
    const auto written = co_await ImageCompressor::instance().compressAndGetFile(source, target);
    if (!written || *written != target)
        QFile::remove(target);
    if (!written || !QFileInfo(*written).isFile())
        co_return std::nullopt;
    co_return written;
}

bool removePictureCopy(const QString &file)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.absoluteFilePath().startsWith(copyStem()))
        return false;
    QFile::remove(info.absoluteFilePath());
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
