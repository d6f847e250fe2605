#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

class QSettings;

// The key-value preference store of the installation: strings, integers and booleans kept
// between runs. One process-wide instance; tests switch it to memory or to a temporary file.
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

    // Each write is flushed to disk at once. False when the store cannot be written.
    bool setString(const QString &key, const QString &value);
    bool setInt(const QString &key, int value);
    bool setBool(const QString &key, bool value);
    bool remove(const QString &key);

    QString filePath() const;

private:
    Preferences() = default;
    QVariant value(const QString &key) const;
    bool write(const QString &key, const QVariant &value);

    std::unique_ptr<QSettings> m_settings; // null: memory only
    QVariantMap m_memory;
};
