#include "preferences.h"

#include "folders.h"

#include <QFile>
#include <QSettings>

namespace {
std::unique_ptr<Preferences> &storage()
{
    static std::unique_ptr<Preferences> p;
    return p;
}
} // namespace

Preferences &Preferences::instance()
{
    auto &p = storage();
    if (!p)
        useFile(Folders::appSupport() + QStringLiteral("/preferences.ini"));
    return *p;
}

void Preferences::useFile(const QString &path)
{
    auto p = std::unique_ptr<Preferences>(new Preferences);
    p->m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    storage() = std::move(p);
}

void Preferences::useMemory()
{
    storage() = std::unique_ptr<Preferences>(new Preferences);
}

QVariant Preferences::value(const QString &key) const
{
    if (m_settings)
        return m_settings->value(key);
    return m_memory.value(key);
}

bool Preferences::write(const QString &key, const QVariant &value)
{
    if (!m_settings) {
        if (value.isValid())
            m_memory.insert(key, value);
        else
            m_memory.remove(key);
        return true;
    }
    // Preferences may hold enciphered secrets: the file is created readable by the owner only,
    // and every later write (a temporary file renamed over it) keeps those permissions.
    const QString path = m_settings->fileName();
    if (!QFile::exists(path)) {
        QFile created(path);
        if (created.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            created.close();
    }
    if (value.isValid())
        m_settings->setValue(key, value);
    else
        m_settings->remove(key);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

QString Preferences::getString(const QString &key, const QString &fallback) const
{
    const QVariant v = value(key);
    return v.isValid() ? v.toString() : fallback;
}

int Preferences::getInt(const QString &key, int fallback) const
{
    const QVariant v = value(key);
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : fallback;
}

bool Preferences::getBool(const QString &key, bool fallback) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return fallback;
    const QString s = v.toString().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("0"))
        return false;
    return fallback;
}

bool Preferences::contains(const QString &key) const
{
    return value(key).isValid();
}

bool Preferences::setString(const QString &key, const QString &value) { return write(key, value); }
bool Preferences::setInt(const QString &key, int value) { return write(key, value); }
bool Preferences::setBool(const QString &key, bool value) { return write(key, value); }
bool Preferences::remove(const QString &key) { return write(key, QVariant()); }

QString Preferences::filePath() const
{
    return m_settings ? m_settings->fileName() : QString();
}
