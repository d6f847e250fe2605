#pragma once

#include "imagePicker.h"

#include <QImage>
#include <QString>
#include <optional>
#include <utility>
#include <qcoro/qcorotask.h>

// Pictures as files: picking and compressing them for upload, their Base64 text, and
// downloading a picture into a file.
namespace Utils {

// The note shown when a picked file is not a JPEG or PNG picture.
inline const QString imageSuffixNote = QStringLiteral("jpg эсвэл png өргөтгөлтэй зураг сонгоно уу");

// The suffix of a picture the program takes: the file's own suffix as it stands when it is
// ".jpg", ".jpeg" or ".png" in any case; nothing for any other file (the names of the folders
// never matter).
std::optional<QString> pictureSuffix(const QString &file);

class PictureCopy;

// Asks the image picker for one picture and returns its compressed copy; an empty one when the
// pick is cancelled or fails, or the copy cannot be made. Never fails.
QCoro::Task<PictureCopy> pickImage(ImageSource source);

// Writes a compressed copy of a picture with the platform's image compressor and returns it. The
// copy goes into the program's temporary folder under a name of its own (the picked file is the
// user's: nothing is written beside it), readable by the user alone, with the picture's suffix.
// A file of another kind shows imageSuffixNote in the info dialog and gives an empty copy; so
// does a compressor that writes nothing, or another file than the one it was given.
QCoro::Task<PictureCopy> compressFile(QString file);

// Writes a picture as a PNG copy of the program's own, as compressFile places its copies; an
// empty one when it cannot be written.
PictureCopy writePictureCopy(const QImage &image);

// Removes a copy this program made (compressFile, writePictureCopy) and has not removed yet:
// true when it was such a copy, a regular file (not a link) directly in the temporary folder,
// and it is gone now. Any other file stays (false): a picked or downloaded file, a file named
// like a copy, a link named like one or a file reached through a folder named like one.
bool removePictureCopy(const QString &file);

// A copy made by compressFile or writePictureCopy, owned by whoever holds it: the file is removed
// when the holder drops it (reset, another copy assigned over it, or the holder destroyed). It
// moves and is never copied; an empty one (default, moved from, or a failed pick) holds nothing.
class PictureCopy
{
public:
    PictureCopy() = default;
    ~PictureCopy() { reset(); }
    PictureCopy(PictureCopy &&other) noexcept : m_path(std::exchange(other.m_path, QString())) {}
    PictureCopy &operator=(PictureCopy &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_path = std::exchange(other.m_path, QString());
        }
        return *this;
    }
    PictureCopy(const PictureCopy &) = delete;
    PictureCopy &operator=(const PictureCopy &) = delete;

    explicit operator bool() const { return !m_path.isEmpty(); }
    // The copy's file; empty when none is held.
    const QString &path() const { return m_path; }
    // Removes the copy now; nothing is held afterwards.
    void reset()
    {
        if (!m_path.isEmpty())
            removePictureCopy(std::exchange(m_path, QString()));
    }

private:
    friend QCoro::Task<PictureCopy> compressFile(QString file);
    friend PictureCopy writePictureCopy(const QImage &image);
    explicit PictureCopy(QString path) : m_path(std::move(path)) {}

    QString m_path;
};

// The standard Base64 text of the file's bytes; empty when the file cannot be read.
QString setFileToBase64(const QString &file);

// The name a downloaded file is kept under: the last part of the given name after any "/" or
// "\", trimmed; nothing when that is empty, "." or "..", or holds a control character.
std::optional<QString> safeFileName(const QString &name);

// Downloads a picture with a plain GET (no headers) into the documents folder under
// safeFileName(name), replacing an older file, and returns the file's path. Nothing for an
// empty or non-HTTP address, an unsafe name, a reply other than 200, a body that is not a
// picture, or a failed download or write.
QCoro::Task<std::optional<QString>> fileFromImageUrl(QString url, QString name);

} // namespace Utils
