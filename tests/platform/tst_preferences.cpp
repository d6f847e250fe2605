/*
 * Checks that settings written through the preferences store come back from disk, and that a write
 * which fails leaves both the file and the values in memory as they were. The tests point the one
 * shared store at a file in a temporary folder, write, then point it at the same path again to
 * force a fresh read. Write failures are produced by lowering the process's file-size limit around
 * a single call. The store and the folder root are shared by the whole process, so a test has to
 * choose its file or memory before it uses the instance.
 */
#include "folders.h"
#include "logCapture.h"
#include "testSupport.h"
#include "preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

namespace {
// A file that cannot be opened and an empty one both give an empty array, so a caller that needs
// the file to exist must check for content.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a call with the process's file-size limit lowered to `limit` bytes (SIGXFSZ ignored, so
// a write past the limit fails instead of ending the process); the limit is restored after.
template <typename F>
auto withFileSizeLimit(rlim_t limit, F call)
{
    // The saved limits serve twice: as the base of the lowered copy and to undo it at the end.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // The signal has to be ignored before the limit drops, because its default action ends the
    // process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit low = saved;
    // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
    // limit, but could not raise a lowered hard limit back.
    low.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &low);
    // The result is kept so that the limit can be restored before returning; the call must
    // therefore return a value, not void.
    auto result = call();
    // The limit goes back before the signal handler does. In the other order a write in between
    // could still hit the low limit and end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    return result;
}
} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void valuesSurviveAReopen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        Preferences::useFile(path);
        auto &p = Preferences::instance();
        QVERIFY(p.setString(QStringLiteral("language"), QStringLiteral("zh")));
        QVERIFY(p.setInt(QStringLiteral("appMode"), 4));
        QVERIFY(p.setBool(QStringLiteral("isDark"), false));
        // Opening the same path again makes the reads below come from the file. The instance is
        // fetched anew afterwards and p is not used past this point.
        Preferences::useFile(path);
        auto &again = Preferences::instance();
        QCOMPARE(again.getString(QStringLiteral("language")), QStringLiteral("zh"));
        // The fallbacks here and in the next line differ from the stored values, so a lost value
        // cannot pass as a kept one.
        QCOMPARE(again.getInt(QStringLiteral("appMode"), -1), 4);
        QCOMPARE(again.getBool(QStringLiteral("isDark"), true), false);
        QVERIFY(again.remove(QStringLiteral("language")));
        QVERIFY(!again.contains(QStringLiteral("language")));
        QCOMPARE(again.getString(QStringLiteral("language"), QStringLiteral("mn")), QStringLiteral("mn"));
        // The file may hold enciphered secrets: owner only.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void textsSurviveTheFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain") << QStringLiteral("zh");
        QTest::newRow("enciphered token") << QStringLiteral("q83vEjRWeJA=:AAECAwQFBgcICQoLDA0ODw==");
        // In ini files a comma can split a value into a list and a semicolon can start a comment,
        // so such texts survive only if they are quoted or escaped.
        QTest::newRow("comma and semicolon") << QStringLiteral("a,b;c=d");
        QTest::newRow("quotes and backslashes") << QStringLiteral("say \"hi\" \\ there\\");
        QTest::newRow("leading at") << QStringLiteral("@Variant(x)");
        QTest::newRow("outer spaces") << QStringLiteral("  padded  ");
        QTest::newRow("other scripts") << QStringLiteral("Монгол 中文 😀");
        QTest::newRow("line breaks and tabs") << QStringLiteral("one\ntwo\r\tthree");
        // Written raw, this text would read back as a section header followed by an entry of its
        // own.
        QTest::newRow("brackets") << QStringLiteral("[General]\nkey=value");
    }

    void textsSurviveTheFile()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        Preferences::useFile(path);
        QVERIFY(Preferences::instance().setString(QStringLiteral("value"), text));
        // A second key next to the text shows that awkward characters in one value do not damage
        // its neighbour.
        QVERIFY(Preferences::instance().setInt(QStringLiteral("count"), -12));
        Preferences::useFile(path);
        // The fallback is a visible word, so an empty text that was stored can be told from a key
        // that was lost.
        QCOMPARE(Preferences::instance().getString(QStringLiteral("value"), QStringLiteral("missing")), text);
        QCOMPARE(Preferences::instance().getInt(QStringLiteral("count")), -12);
        // The store lets go of the file before the temporary folder is deleted at the end of the
        // scope.
        Preferences::useMemory();
    }

    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        Preferences::useFile(path);
        QVERIFY(Preferences::instance().setString(QStringLiteral("language"), QStringLiteral("en")));
        const QByteArray before = contents(path);
        QVERIFY(!before.isEmpty());

        // A file-size limit well above the old file but below the new one, as on a nearly full
        // disk: the write fails and says so.
        constexpr rlim_t limit = 4096;
        // Checks the test's own premise: the old file fits under 4096 bytes, while the 5000
        // characters to come cannot.
        QVERIFY(before.size() < qsizetype(limit));
        const QString big(5000, QLatin1Char('x'));
        const bool written = withFileSizeLimit(limit, [&] { return Preferences::instance().setString(QStringLiteral("token"), big); });
        QVERIFY(!written);

        // The old file is whole, no temporary file is left, and the store still holds the old
        // values only.
        QCOMPARE(contents(path), before);
        // Hidden files are listed too, so a leftover temporary file with a leading dot would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("preferences.ini")});
        QVERIFY(!Preferences::instance().contains(QStringLiteral("token")));
        QCOMPARE(Preferences::instance().getString(QStringLiteral("language")), QStringLiteral("en"));
        // The checks above read the values in memory; after this reopening the same two are made
        // against the file.
        Preferences::useFile(path);
        QVERIFY(!Preferences::instance().contains(QStringLiteral("token")));
        QCOMPARE(Preferences::instance().getString(QStringLiteral("language")), QStringLiteral("en"));

        // Without the limit the same write goes through.
        QVERIFY(Preferences::instance().setString(QStringLiteral("token"), big));
        Preferences::useFile(path);
        QCOMPARE(Preferences::instance().getString(QStringLiteral("token")), big);
        Preferences::useMemory();
    }

    // The warning of a failed write names the system's reason, never Qt's "Unknown error".
    void aFailedWriteSaysWhy_data()
    {
        QTest::addColumn<int>("length");
        // Both lengths exceed the 64-byte limit used below, but a short text can wait in a buffer
        // until the flush, whereas a long one fails while it is still being written. Each path
        // must keep the system's error.
        QTest::newRow("cut at the flush") << 200;
        QTest::newRow("cut part-way through the write") << 40000;
    }

    void aFailedWriteSaysWhy()
    {
        QFETCH(int, length);
        QTemporaryDir dir;
        Preferences::useFile(dir.filePath(QStringLiteral("preferences.ini")));
        // The capture must exist before the write, or the warning would be missed.
        LogCapture log;
        const bool written = withFileSizeLimit(64, [&] {
            return Preferences::instance().setString(QStringLiteral("token"), QString(length, QLatin1Char('t')));
        });
        QVERIFY(!written);
        // EFBIG is what the system reports for a write past the size limit. Its text is built by
        // the same system call table rather than typed in, so the test does not depend on the
        // wording.
        QVERIFY2(log.contains(qt_error_string(EFBIG)), qPrintable(log.messages().join(QLatin1Char('\n'))));
        QVERIFY2(!log.contains(QStringLiteral("Unknown error")), qPrintable(log.messages().join(QLatin1Char('\n'))));
        Preferences::useMemory();
    }

    void wrongTypesGiveTheFallback()
    {
        Preferences::useMemory();
        auto &p = Preferences::instance();
        p.setString(QStringLiteral("appMode"), QStringLiteral("kiosk"));
        QCOMPARE(p.getInt(QStringLiteral("appMode"), 0), 0);
        p.setString(QStringLiteral("isDark"), QStringLiteral("maybe"));
        // The fallback is true, so reading an unknown word as false would be caught.
        QCOMPARE(p.getBool(QStringLiteral("isDark"), true), true);
    }

    void foldersLiveUnderTheRoot()
    {
        QTemporaryDir dir;
        Folders::setRoot(dir.path());
        for (const QString &f : {Folders::documents(), Folders::temporary(), Folders::downloads(), Folders::appSupport()}) {
            QVERIFY(f.startsWith(dir.path()));
            // The temporary folder starts out empty, so these folders exist only if they were
            // created by setting the root or by asking for them.
            QVERIFY(QFileInfo(f).isDir());
        }
        // The root outlives this test, so it is moved off the temporary folder before that folder
        // is deleted.
        Folders::setRoot(QString());
    }
};

// This main creates a core application without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
