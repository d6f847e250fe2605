/*
 * Keeps one text enciphered as an entry of a small JSON file. setItem() reads the file's entries,
 * seals the text, puts it into its entry and writes the whole object back; getItem() goes the
 * other way, and removeItem() rewrites the file without the entry. Nothing is cached here between
 * calls: the entries are read from the file and the key and IV from the settings each time they
 * are needed. The reason for a failure travels up through the error pointer.
 */
#include "secureStorage.h"

#include "appSettings.h"
#include "cipher.h"
#include "fileWrite.h"
#include "folders.h"
#include "logging.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <cerrno>

namespace {
// Returns false so that a bool function can report and fail in one statement; functions returning
// an optional ignore the value and return nothing themselves.
bool refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

struct FileKey
{
    QByteArray key;
    QByteArray iv;
};

std::optional<FileKey> fileKey(QString *error)
{
    const AppSettings &settings = AppSettings::instance();
    FileKey k{settings.storageKey.toUtf8(), settings.storageIv.toUtf8()};
    // Lengths are counted in UTF-8 bytes, not characters, so a letter outside ASCII takes up more
    // than one of them.
    if (k.key.size() != 32 || k.iv.size() != Cipher::blockSize) {
        refuse(error, QStringLiteral("The storage key and IV settings must be 32 and 16 bytes long."));
        return std::nullopt;
    }
    return k;
}
} // namespace

QString SecureStorage::_getSecureFile()
{
    return Folders::documents() + QLatin1Char('/') + fileName;
}

std::optional<QString> SecureStorage::_encrypt(const QString &text, QString *error)
{
    const auto k = fileKey(error);
    if (!k)
        return std::nullopt;
    const auto sealed = Cipher::sealPadded(k->key, k->iv, text.toUtf8(), error);
    if (!sealed)
        return std::nullopt;
    return QString::fromLatin1(sealed->toBase64());
}

std::optional<QString> SecureStorage::_decrypt(const QString &base64, QString *error)
{
    const auto cipher = Cipher::base64(base64);
    if (!cipher) {
        refuse(error, QStringLiteral("The stored member is not Base64."));
        return std::nullopt;
    }
    const auto k = fileKey(error);
    if (!k)
        return std::nullopt;
    const auto plain = Cipher::openPadded(k->key, k->iv, *cipher, error);
    if (!plain)
        return std::nullopt;
    // A wrong key can leave valid padding by chance; bytes that then fail to read as UTF-8 are
    // reported as a wrong key.
    auto text = Cipher::utf8(*plain);
    if (!text)
        refuse(error, QStringLiteral("The stored member does not decipher with this key."));
    return text;
}

std::optional<QJsonObject> SecureStorage::readEntries(QString *error)
{
    QFile file(_getSecureFile());
    if (!file.exists())
        return QJsonObject();
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(error, QStringLiteral("The member file cannot be read: %1").arg(file.errorString()));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return QJsonObject();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        refuse(error, QStringLiteral("The member file is not a JSON object."));
        return std::nullopt;
    }
    const QJsonObject entries = doc.object();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // One entry that is not text refuses the whole file. As setItem() and removeItem() read
        // before they write, neither then overwrites a file that could not be understood.
        if (!it.value().isString()) {
            refuse(error, QStringLiteral("The member file's entry \"%1\" is not text.").arg(it.key()));
            return std::nullopt;
        }
    }
    return entries;
}

bool SecureStorage::writeEntries(const QJsonObject &entries, QString *error)
{
    // The new content goes to a temporary file beside the member file, which replaces it only
    // once fully written: a failure or an interruption leaves the previous file untouched.
    QSaveFile file(_getSecureFile());
    if (!file.open(QIODevice::WriteOnly))
        return refuse(error, QStringLiteral("The member file cannot be written: %1").arg(file.errorString()));
    // Readable by the owner only, before anything is written into it.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return refuse(error, QStringLiteral("The member file cannot be made private: %1").arg(file.errorString()));
    }
    const QByteArray bytes = QJsonDocument(entries).toJson(QJsonDocument::Compact);
    // Flushed here, where a failure shows: the commit would not see a failed final flush.
    QString why;
    if (!FileWrite::writeAll(file, bytes, &why)) {
        file.cancelWriting();
        return refuse(error, QStringLiteral("The member file cannot be written: %1").arg(why));
    }
    // Cleared so that an older error cannot pass for the commit's, and copied right after a
    // failure, before another call can change it.
    errno = 0;
    if (!file.commit()) {
        const int systemError = errno;
        return refuse(error, QStringLiteral("The member file cannot be written: %1").arg(FileWrite::reasonOf(file, systemError)));
    }
    return true;
}

bool SecureStorage::setItem(const QString &text, QString *error)
{
    auto entries = readEntries(error);
    if (!entries)
        return false;
    const auto sealed = _encrypt(text, error);
    if (!sealed)
        return false;
    entries->insert(entry, *sealed);
    if (!writeEntries(*entries, error)) {
        qCWarning(lcStorage) << "the member could not be stored";
        return false;
    }
    return true;
}

std::optional<QString> SecureStorage::getItem(QString *error)
{
    // Nothing is returned both for a missing entry and for a failure, so the caller tells them
    // apart by error being empty; an old message left in it would look like a failure.
    if (error)
        error->clear();
    if (!QFileInfo::exists(_getSecureFile()))
        return std::nullopt;
    const auto entries = readEntries(error);
    if (!entries)
        return std::nullopt;
    if (!entries->contains(entry))
        return std::nullopt;
    // readEntries() has made sure that the value is text, so toString() cannot turn another type
    // into an empty string.
    return _decrypt(entries->value(entry).toString(), error);
}

bool SecureStorage::removeItem(QString *error)
{
    // Without this check the write below would create a file holding an empty object.
    if (!QFileInfo::exists(_getSecureFile()))
        return true;
    auto entries = readEntries(error);
    if (!entries)
        return false;
    entries->remove(entry);
    return writeEntries(*entries, error);
}
