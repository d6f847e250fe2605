#pragma once

#include <QString>
#include <QVariantMap>

// The key-value preference store of the installation: strings, integers and booleans kept
// between runs. One process-wide instance; tests switch it to memory or to a temporary file.
//
// The file is an INI file (read with QSettings' INI reader). Every write replaces it whole, as
// the member file is written: the new content goes to a temporary file beside it, is flushed
// and checked, and is renamed over the old file only when complete. A write that fails (a full
// disk, a file-size limit) returns false and leaves both the old file and the values in memory
// as they were.
class Preferences
{
public:
    static Preferences &instance();

    // Keep preferences in the given INI file (created on the first write).
    static void useFile(const QString &path);
    // Keep preferences in memory only (tests).
    static void useMemory();

    QString getString(const QString &key, const QString &fallback = QString()) const;
    int getInt(const QString &key, int fallback = 0) const;
    bool getBool(const QString &key, bool fallback = false) const;
    bool contains(const QString &key) const;

    // Each write reaches the disk at once. False when the store cannot be written; the value is
    // then not changed.
    bool setString(const QString &key, const QString &value);
    bool setInt(const QString &key, int value);
    bool setBool(const QString &key, bool value);
    bool remove(const QString &key);

    QString filePath() const;

private:
    Preferences() = default;
    QVariant value(const QString &key) const;
    bool write(const QString &key, const QVariant &value);

    // The whole file as text, in key order.
    static QByteArray iniText(const QVariantMap &values);
    bool writeFile(const QVariantMap &values) const;

    QString m_path; // empty: memory only
    QVariantMap m_values;
};
