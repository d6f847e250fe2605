#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The signed-in member's record in a small enciphered file, "secure_data.json" in the
// documents folder: a JSON object of texts whose entry "currentMember" holds Base64 of the
// enciphered record (AES-256 in counter mode with PKCS7 padding, key and IV from the settings
// storageKey and storageIv). Other entries of the file are kept on every write.
//
// Every write replaces the file atomically (a temporary file renamed over it), readable by the
// owner only: an interrupted or failed write leaves the previous file as it was.
//
// Failures are values: the functions return false or nothing and give the reason in *error.
class SecureStorage
{
public:
    static inline const QString fileName = QStringLiteral("secure_data.json");
    static inline const QString entry = QStringLiteral("currentMember");

    // Stores the text as "currentMember".
    static bool setItem(const QString &text, QString *error = nullptr);
    // The deciphered "currentMember"; nothing when the file or the entry is missing (error
    // left empty) or when the file cannot be read or deciphered (error set).
    static std::optional<QString> getItem(QString *error = nullptr);
    // Removes "currentMember" and keeps the file with the other entries. Nothing to do when
    // the file does not exist.
    static bool removeItem(QString *error = nullptr);

    // The member file's path, whether or not it exists.
    static QString _getSecureFile();
    // The file cipher: Base64 of the enciphered UTF-8 text, and its inverse.
    static std::optional<QString> _encrypt(const QString &text, QString *error = nullptr);
    static std::optional<QString> _decrypt(const QString &base64, QString *error = nullptr);

private:
    // The file's entries: an empty map when the file is missing or empty.
    static std::optional<QJsonObject> readEntries(QString *error);
    static bool writeEntries(const QJsonObject &entries, QString *error);
};
