#pragma once

#include "imagePicker.h"

#include <QString>
#include <optional>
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

// Asks the image picker for one picture and returns its compressed copy; nothing when the pick
// is cancelled or fails, or the copy cannot be made. Never fails.
QCoro::Task<std::optional<QString>> pickImage(ImageSource source);

// Writes a compressed copy of a picture with the platform's image compressor and returns it. The
// copy goes into the program's temporary folder under a name of its own (the picked file is the
// user's: nothing is written beside it), readable by the user alone, with the picture's suffix;
// whoever holds it removes it with removePictureCopy once it is uploaded. A file of another
// kind shows imageSuffixNote in the info dialog and gives nothing; a compressor that writes
// nothing gives nothing.
QCoro::Task<std::optional<QString>> compressFile(QString file);

// Removes a copy that compressFile wrote (true); any other file (a picked or downloaded one)
// stays (false).
bool removePictureCopy(const QString &file);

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
