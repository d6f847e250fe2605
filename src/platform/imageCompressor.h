#pragma once

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// Writes a smaller copy of a picture. The format follows the target's suffix.
class ImageCompressor
{
public:
    virtual ~ImageCompressor() = default;

    // Compresses the picture at `source` into the file `target` (replacing it); the target's
    // path when a file was written, nothing when the picture could not be read or written.
    virtual QCoro::Task<std::optional<QString>> compressAndGetFile(QString source, QString target) = 0;

    // The installed compressor, or the desktop's (QImage) when none is installed.
    static ImageCompressor &instance();
    // Installs a compressor (not owned); null goes back to the desktop's.
    static void install(ImageCompressor *compressor);
};

// The desktop's compressor: the picture, turned upright, scaled down to at most maxSide on its
// longer side, written at the given quality.
class QImageCompressor final : public ImageCompressor
{
public:
    int maxSide = 1920;
    int quality = 80;

    QCoro::Task<std::optional<QString>> compressAndGetFile(QString source, QString target) override;
};
