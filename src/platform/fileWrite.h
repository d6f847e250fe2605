#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

// Writing a file whole, and the true reason when it cannot be written. Qt leaves the text of a
// failed flush as "Unknown error" (a full disk, a file-size limit); the reason then comes from
// the system's error number.
namespace FileWrite {

// Writes every byte into the open file and flushes it. False, with the reason in `why` ("No
// space left on device", "File too large"), when they do not all reach the file.
bool writeAll(QFileDevice &file, const QByteArray &bytes, QString *why = nullptr);

// Why the last operation on the file failed: the file's own error text when it names one,
// else the system's text for `systemError` (errno read right after the failed call), else the
// given fallback.
QString reasonOf(const QFileDevice &file, int systemError, const QString &fallback = QString());

} // namespace FileWrite
