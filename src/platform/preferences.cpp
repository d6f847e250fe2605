/*
 * Holds key-value settings in a map in memory and mirrors them to an INI file when a path is set.
 * The getters answer from the map alone; the file is read once, when useFile builds a store. The
 * setters and remove all go through write, which changes a copy of the map, has writeFile put that
 * copy on disk and adopts it only when this worked. QSettings serves for reading only, and the
 * text for writing is built by iniText.
 */
#include "preferences.h"

#include "fileWrite.h"
#include "folders.h"

#include <QFile>
#include <QSaveFile>
#include <QSettings>

#include <cerrno>

namespace {
// The one slot for the process's store, null until instance, useFile or useMemory fills it.
// Callers get a reference to the pointer itself, so they can replace the store.
std::unique_ptr<Preferences> &storage()
{
    static std::unique_ptr<Preferences> p;
    return p;
}
} // namespace

Preferences &Preferences::instance()
{
    auto &p = storage();
    // useFile fills the same slot that p refers to, so the dereference below finds the new store.
    if (!p)
        useFile(Folders::appSupport() + QStringLiteral("/preferences.ini"));
    return *p;
}

void Preferences::useFile(const QString &path)
{
    // The constructor is private, out of reach of std::make_unique, hence the plain new.
    auto p = std::unique_ptr<Preferences>(new Preferences);
    p->m_path = path;
    // A missing file leaves the store empty. Values read from an INI file arrive as text, such as
    // "42" or "true", so the getters convert instead of expecting an int or a bool.
    if (QFile::exists(path)) {
        const QSettings file(path, QSettings::IniFormat);
        for (const QString &key : file.allKeys())
            p->m_values.insert(key, file.value(key));
    }
    // Replacing the store destroys the old one, so a reference taken earlier from instance() must
    // not be used after this.
    storage() = std::move(p);
}

void Preferences::useMemory()
{
    storage() = std::unique_ptr<Preferences>(new Preferences);
}

QVariant Preferences::value(const QString &key) const
{
    // An absent key gives an invalid QVariant, which the getters and contains take as "not set".
    return m_values.value(key);
}

namespace {
// A key as QSettings writes one: letters, digits, "_", "-" and "." as they are, "/" as "\",
// every other character as %XX or %UXXXX.
QByteArray iniKey(const QString &key)
{
    // For example "a/b c" becomes "a\b%20c", and a tab becomes "%09": the padding keeps each code
    // at its fixed width, so the reader knows where it ends.
    QByteArray out;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
            || u == '-' || u == '.';
        if (plain)
            out += char(u);
        else if (u == '/')
            out += '\\';
        else if (u < 256)
            out += '%' + QByteArray::number(uint(u), 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(uint(u), 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

// A value as one quoted INI text: quotes, backslashes and control characters escaped, other
// characters as UTF-8. A text starting with "@" doubles it, as QSettings reads "@..." as a type.
QByteArray iniValue(const QVariant &value)
{
    QString text = value.typeId() == QMetaType::Bool ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                                      : value.toString();
    if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));
    QString escaped;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '"': escaped += QLatin1String("\\\""); break;
        case '\\': escaped += QLatin1String("\\\\"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        case '\t': escaped += QLatin1String("\\t"); break;
        default:
            if (u < 0x20 || u == 0x7f)
                escaped += QStringLiteral("\\x%1").arg(uint(u), 4, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
    }
    // Without the quotes QSettings would read a text with a comma, such as a,b, as a list of two,
    // and would drop spaces at the ends.
    return '"' + escaped.toUtf8() + '"';
}
} // namespace

QByteArray Preferences::iniText(const QVariantMap &values)
{
    // QSettings leaves the name of the General section out of the keys it reports, so a key "x"
    // written here is read back as "x". An empty map still gives this header line.
    QByteArray out = "[General]\n";
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out += iniKey(it.key()) + '=' + iniValue(it.value()) + '\n';
    return out;
}

// The map is passed in because m_values must not change before the file is in place. Each return
// ahead of the commit leaves the old file untouched. The folder has to exist already, as QSaveFile
// does not create it.
bool Preferences::writeFile(const QVariantMap &values) const
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("preferences: the file cannot be written: %s", qPrintable(file.errorString()));
        return false;
    }
    // Preferences may hold enciphered secrets: readable by the owner only, before anything is
    // written into the file.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    const QByteArray bytes = iniText(values);
    // Flushed here, where a failure shows: the commit would not see a failed final flush.
    QString why;
    if (!FileWrite::writeAll(file, bytes, &why)) {
        qWarning("preferences: the file cannot be written: %s", qPrintable(why));
        file.cancelWriting();
        return false;
    }
    // Cleared so that an error number left by some earlier call is not reported as the reason for
    // this commit's failure, and copied right after it, before another call can overwrite it.
    errno = 0;
    if (!file.commit()) {
        const int systemError = errno;
        qWarning("preferences: the file cannot be written: %s", qPrintable(FileWrite::reasonOf(file, systemError)));
        return false;
    }
    return true;
}

bool Preferences::write(const QString &key, const QVariant &value)
{
    QVariantMap next = m_values;
    // An invalid value stands for removal, which is how remove shares this path.
    if (value.isValid())
        next.insert(key, value);
    else
        next.remove(key);
    // Without a path the disk is skipped and the change always succeeds.
    if (!m_path.isEmpty() && !writeFile(next))
        return false;
    m_values = std::move(next);
    return true;
}

QString Preferences::getString(const QString &key, const QString &fallback) const
{
    const QVariant v = value(key);
    // A stored empty string is still a valid value, so it is returned and not the fallback.
    return v.isValid() ? v.toString() : fallback;
}

int Preferences::getInt(const QString &key, int fallback) const
{
    const QVariant v = value(key);
    bool ok = false;
    // An invalid value fails the conversion just as text like "abc" does, so both give the
    // fallback.
    const int i = v.toInt(&ok);
    return ok ? i : fallback;
}

bool Preferences::getBool(const QString &key, bool fallback) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return fallback;
    // A value set in this run is a bool and one loaded from the file is text; toString brings both
    // to the same words. "TRUE" reads as true, while "yes" is neither and gives the fallback.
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
    return m_path;
}
