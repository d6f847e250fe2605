#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSet>
#include <QStringList>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <elf.h>
#include <optional>

// What the built program needs from the dynamic loader at its start: the DT_NEEDED entries of
// its dynamic section. The media stack (GStreamer, the sound server's client) is not among them: a
// kiosk starts without it, and only the first sound loads it, with the sounds' media module. Qt
// Multimedia is needed by neither.
namespace {

// The libraries an ELF file names as DT_NEEDED, or why they cannot be read.
struct Needed
{
    QStringList libraries;
    QString error;
};

// Reads a value of type T at offset, when the file holds it whole.
template <typename T>
std::optional<T> readAt(const QByteArray &file, quint64 offset)
{
    if (offset > quint64(file.size()) || quint64(file.size()) - offset < sizeof(T))
        return std::nullopt;
    T value;
    std::memcpy(&value, file.constData() + offset, sizeof(T));
    return value;
}

// A 64-bit ELF file of this machine's byte order: its dynamic section (SHT_DYNAMIC) and the
// string table that section links to.
Needed neededOf(const QString &path)
{
    Needed out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = path + QStringLiteral(": ") + file.errorString();
        return out;
    }
    const QByteArray bytes = file.readAll();
    const auto header = readAt<Elf64_Ehdr>(bytes, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64
        || header->e_ident[EI_DATA] != (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB)) {
        out.error = path + QStringLiteral(": not a 64-bit ELF file of this machine");
        return out;
    }
    if (header->e_shentsize != sizeof(Elf64_Shdr)) {
        out.error = path + QStringLiteral(": unexpected section header size");
        return out;
    }
    const auto section = [&](quint64 index) {
        return readAt<Elf64_Shdr>(bytes, header->e_shoff + index * sizeof(Elf64_Shdr));
    };
    for (quint64 i = 0; i < header->e_shnum; ++i) {
        const auto dynamic = section(i);
        if (!dynamic) {
            out.error = path + QStringLiteral(": section header past the end");
            return out;
        }
        if (dynamic->sh_type != SHT_DYNAMIC)
            continue;
        const auto strings = section(dynamic->sh_link);
        if (!strings || strings->sh_type != SHT_STRTAB) {
            out.error = path + QStringLiteral(": the dynamic section links to no string table");
            return out;
        }
        for (quint64 at = 0; at + sizeof(Elf64_Dyn) <= dynamic->sh_size; at += sizeof(Elf64_Dyn)) {
            const auto entry = readAt<Elf64_Dyn>(bytes, dynamic->sh_offset + at);
            if (!entry) {
                out.error = path + QStringLiteral(": dynamic entry past the end");
                return out;
            }
            if (entry->d_tag == DT_NULL)
                break;
            if (entry->d_tag != DT_NEEDED)
                continue;
            const quint64 start = strings->sh_offset + entry->d_un.d_val;
            const quint64 limit = qMin<quint64>(strings->sh_offset + strings->sh_size, quint64(bytes.size()));
            if (entry->d_un.d_val >= strings->sh_size || start >= limit) {
                out.error = path + QStringLiteral(": a needed library's name is outside the string table");
                return out;
            }
            const char *name = bytes.constData() + start;
            const auto length = qstrnlen(name, limit - start);
            out.libraries << QString::fromLatin1(name, qsizetype(length));
        }
        return out;
    }
    out.error = path + QStringLiteral(": no dynamic section");
    return out;
}

// The file's needed libraries and, through those that are Qt's own (found in Qt's library
// folder), theirs in turn.
Needed neededThroughQt(const QString &path)
{
    Needed all = neededOf(path);
    const QDir qtLibraries(QLibraryInfo::path(QLibraryInfo::LibrariesPath));
    QSet<QString> seen(all.libraries.cbegin(), all.libraries.cend());
    for (qsizetype i = 0; i < all.libraries.size() && all.error.isEmpty(); ++i) {
        const QString library = all.libraries.at(i);
        if (!library.startsWith(QLatin1String("libQt6")) || !qtLibraries.exists(library))
            continue;
        const Needed more = neededOf(qtLibraries.filePath(library));
        all.error = more.error;
        for (const QString &name : more.libraries) {
            if (!seen.contains(name)) {
                seen.insert(name);
                all.libraries << name;
            }
        }
    }
    return all;
}

bool anyStartsWith(const QStringList &libraries, const QString &prefix)
{
    return std::any_of(libraries.cbegin(), libraries.cend(), [&prefix](const QString &name) { return name.startsWith(prefix); });
}
} // namespace

class TestProgramLinks : public QObject
{
    Q_OBJECT

private slots:
    void neededLibraries_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("throughQt");
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("needed");
        const QString program = QStringLiteral(VURN_PROGRAM);
        const QString module = QStringLiteral(VURN_MEDIA_SOUND_MODULE);
        // The reader sees what the program does need.
        QTest::newRow("the program needs Qt Core") << program << false << QStringLiteral("libQt6Core.so") << true;
        QTest::newRow("the program does not need Qt Multimedia")
            << program << false << QStringLiteral("libQt6Multimedia") << false;
        QTest::newRow("nor do the Qt libraries it needs")
            << program << true << QStringLiteral("libQt6Multimedia") << false;
        QTest::newRow("nor GStreamer") << program << true << QStringLiteral("libgst") << false;
        QTest::newRow("nor the sound server's client") << program << true << QStringLiteral("libpulse") << false;
        // CUPS is loaded at the first printer call.
        QTest::newRow("nor CUPS") << program << true << QStringLiteral("libcups") << false;
        // The media module is loaded at the first sound, never at the start.
        QTest::newRow("nor the media module") << program << false << QStringLiteral("libvurn_mediasound") << false;
        QTest::newRow("the media module brings GStreamer")
            << module << false << QStringLiteral("libgstreamer-1.0.so") << true;
        QTest::newRow("but not Qt Multimedia") << module << true << QStringLiteral("libQt6Multimedia") << false;
    }

    void neededLibraries()
    {
        QFETCH(QString, file);
        QFETCH(bool, throughQt);
        QFETCH(QString, library);
        QFETCH(bool, needed);
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        const Needed found = throughQt ? neededThroughQt(file) : neededOf(file);
        QVERIFY2(found.error.isEmpty(), qPrintable(found.error));
        QVERIFY2(!found.libraries.isEmpty(), qPrintable(file));
        QVERIFY2(anyStartsWith(found.libraries, library) == needed, qPrintable(found.libraries.join(QLatin1Char(' '))));
    }
};

QTEST_GUILESS_MAIN(TestProgramLinks)

#include "tst_programLinks.moc"
