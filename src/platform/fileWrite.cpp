/*
 * Pushes a byte array through write and then flush, stopping at the first step that fails. Each
 * step hands the errno it left to reasonOf for the message.
 */
#include "fileWrite.h"

#include <QFile>

#include <cerrno>

namespace FileWrite {

QString reasonOf(const QFileDevice &file, int systemError, const QString &fallback)
{
    // Qt's text when nothing set one: it names no reason.
    static const QString unknown = QFile().errorString();
    const QString own = file.errorString();
    if (file.error() != QFileDevice::NoError && !own.isEmpty() && own != unknown)
        return own;
    if (systemError != 0)
        return qt_error_string(systemError);
    if (!fallback.isEmpty())
        return fallback;
    return own.isEmpty() ? unknown : own;
}

bool writeAll(QFileDevice &file, const QByteArray &bytes, QString *why)
{
    // A successful call may leave an old errno in place, so without this a stale number could pass
    // for this write's reason.
    errno = 0;
    const qint64 written = file.write(bytes);
    int systemError = errno;
    if (written != bytes.size()) {
        if (why) {
            *why = reasonOf(file, systemError,
                            QStringLiteral("only %1 of %2 bytes were written").arg(qMax<qint64>(written, 0)).arg(bytes.size()));
        }
        return false;
    }
    errno = 0;
    // The file may buffer, so a full count from write can still end in a failure here.
    if (!file.flush()) {
        systemError = errno;
        if (why)
            *why = reasonOf(file, systemError, QStringLiteral("the file could not be flushed"));
        return false;
    }
    return true;
}

} // namespace FileWrite
