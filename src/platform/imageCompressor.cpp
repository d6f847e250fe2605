/*
 * Reads a picture, shrinks it if needed and writes it in the target's format. The coroutine never
 * suspends, so decoding, scaling and encoding all block the caller's thread. Callers reach it
 * through instance(), which looks up the installed pointer at each call.
 */
#include "imageCompressor.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {
ImageCompressor *&installedCompressor()
{
    static ImageCompressor *compressor = nullptr;
    return compressor;
}
} // namespace

ImageCompressor &ImageCompressor::instance()
{
    if (auto *compressor = installedCompressor())
        return *compressor;
    static QImageCompressor desktop;
    return desktop;
}

void ImageCompressor::install(ImageCompressor *compressor)
{
    installedCompressor() = compressor;
}

QCoro::Task<std::optional<QString>> QImageCompressor::compressAndGetFile(QString source, QString target)
{
    QImageReader reader(source);
    // Turns the picture while reading, so the sizes compared below are those of the upright
    // picture.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        co_return std::nullopt;
    // With 1920, a 4000 x 3000 picture becomes 1920 x 1440; a smaller one is never enlarged, and a
    // maxSide of 0 or less skips scaling.
    if (maxSide > 0 && (image.width() > maxSide || image.height() > maxSide))
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    QString format = QFileInfo(target).suffix().toLower();
    if (format == QLatin1String("jpeg"))
        format = QStringLiteral("jpg");
    QImageWriter writer(target, format.toLatin1());
    if (format == QLatin1String("jpg")) {
        writer.setQuality(quality);
        // A JPEG has no transparency: keep a white ground under transparent pixels.
        if (image.hasAlphaChannel()) {
            QImage flat(image.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter painter(&flat);
            painter.drawImage(0, 0, image);
            painter.end();
            image = flat;
        }
    }
    if (!writer.write(image)) {
        // A failed write may leave part of a file behind.
        QFile::remove(target);
        co_return std::nullopt;
    }
    co_return target;
}
