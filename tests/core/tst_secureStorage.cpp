/*
 * Checks that SecureStorage keeps one enciphered member entry in a JSON file, leaves the other
 * entries alone, and does not damage the file when a write fails. The tests call setItem, getItem
 * and removeItem, then look at the same file directly through the helpers. Qt Test calls
 * initTestCase once and init before each test or data row, so each starts without a storage file.
 * The write-failure tests lower a process-wide limit around a single call and put it back before
 * they check the outcome.
 */
#include "appSettings.h"
#include "folders.h"
#include "secureStorage.h"
#include "testSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

class TestSecureStorage : public QObject
{
    Q_OBJECT

private:
    static QString path() { return SecureStorage::_getSecureFile(); }

    // A failed QVERIFY returns from this helper only: the test is marked as failed, but the caller
    // goes on with its next statement. Truncate makes the given bytes the whole content, so an
    // empty array gives a file of zero length.
    static void writeFile(const QByteArray &bytes)
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The file type bits are masked off so that the result compares directly with 0600. A failed
    // stat gives -1, which no masked mode can equal.
    static int mode(const QString &file)
    {
        struct stat st {};
        if (stat(QFile::encodeName(file).constData(), &st) != 0)
            return -1;
        return int(st.st_mode & 0777);
    }

    // An empty result can mean a missing file, broken JSON or an object without entries, so a test
    // that must tell these apart has to check the file as well.
    static QJsonObject fileEntries()
    {
        QFile f(path());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    // Runs a write with the process's file size limit set low, so that the write fails part
    // way through (what a full disk or a crash does to a write in place).
    template <typename F>
    static void withFileSizeLimit(rlim_t bytes, F &&write)
    {
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // Past the limit the system sends SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write call fails with EFBIG instead.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = saved;
        // Only the soft limit goes down. An unprivileged process may raise that again as far as
        // the hard limit, but could not undo a lowered hard limit.
        low.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &low);
        write();
        // The limit goes back up before the signal gets its former handler; in the other order a
        // late write could still end the process.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        QFile::remove(path());
        // Left-overs of the interrupted-write test.
        QDir dir(Folders::documents());
        for (const QString &name : dir.entryList({SecureStorage::fileName + QStringLiteral(".*")}, QDir::Files))
            dir.remove(name);
    }

    void fileLivesInTheDocumentsFolder()
    {
        QCOMPARE(path(), Folders::documents() + QStringLiteral("/secure_data.json"));
    }

    void storesAndReadsBack()
    {
        QVERIFY(!SecureStorage::getItem());
        const QString text = QStringLiteral("{\"member\":[\"1\",\"Болд\"]}");
        QString why;
        QVERIFY2(SecureStorage::setItem(text, &why), qPrintable(why));
        QCOMPARE(SecureStorage::getItem(), std::optional<QString>(text));

        // The file holds the enciphered text only.
        const QJsonObject entries = fileEntries();
        QCOMPARE(entries.keys(), QStringList{QStringLiteral("currentMember")});
        // Enciphers the text a second time and expects the identical string, so this holds only
        // while _encrypt gives the same output for the same text and settings.
        QCOMPARE(entries.value(QStringLiteral("currentMember")).toString(), *SecureStorage::_encrypt(text));
        QFile f(path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("Болд"));

        // A second write replaces the entry.
        QVERIFY(SecureStorage::setItem(QStringLiteral("second")));
        QCOMPARE(SecureStorage::getItem(), std::optional<QString>(QStringLiteral("second")));
    }

    void fileIsReadableByTheOwnerOnly()
    {
        // Even when an earlier file was open to everyone.
        writeFile("{}");
        QVERIFY(chmod(QFile::encodeName(path()).constData(), 0644) == 0);
        QVERIFY(SecureStorage::setItem(QStringLiteral("secret")));
        // The file stood at 0644 before setItem, so a write that merely kept the old permissions
        // would fail here.
        QCOMPARE(mode(path()), 0600);
        QVERIFY(SecureStorage::removeItem());
        QCOMPARE(mode(path()), 0600);
        // And a file that did not exist before.
        QFile::remove(path());
        QVERIFY(SecureStorage::setItem(QStringLiteral("secret")));
        QCOMPARE(mode(path()), 0600);
    }

    void keepsUnrelatedEntries()
    {
        writeFile(R"({"otherApp":"kept","theme":"dark"})");
        QVERIFY(SecureStorage::setItem(QStringLiteral("member")));
        QJsonObject entries = fileEntries();
        // Two foreign entries and the member make 3; the removal below must bring the count back
        // to 2.
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.value(QStringLiteral("otherApp")).toString(), QStringLiteral("kept"));
        QCOMPARE(entries.value(QStringLiteral("theme")).toString(), QStringLiteral("dark"));

        QVERIFY(SecureStorage::removeItem());
        entries = fileEntries();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.value(QStringLiteral("otherApp")).toString(), QStringLiteral("kept"));
    }

    void removeItemLeavesTheFileWithoutTheMember()
    {
        QVERIFY(SecureStorage::setItem(QStringLiteral("member")));
        QVERIFY(SecureStorage::removeItem());
        QVERIFY(QFile::exists(path()));
        QVERIFY(!fileEntries().contains(QStringLiteral("currentMember")));
        QString why;
        QVERIFY(!SecureStorage::getItem(&why));
        // An absent member is not an error: the result is empty and so is the reason. A file that
        // cannot be read also gives an empty result, but with a reason, and that is how a caller
        // tells the two apart.
        QVERIFY(why.isEmpty());
        // Without a file there is nothing to do, and no file appears.
        QFile::remove(path());
        QVERIFY(SecureStorage::removeItem());
        QVERIFY(!QFile::exists(path()));
    }

    // Zero bytes are not valid JSON, yet they count as an object without entries. Other text that
    // does not parse makes setItem refuse.
    void setItemOnAnEmptyFileGivesOneEntry()
    {
        writeFile(QByteArray());
        QVERIFY(SecureStorage::setItem(QStringLiteral("member")));
        QCOMPARE(fileEntries().size(), 1);
        QCOMPARE(SecureStorage::getItem(), std::optional<QString>(QStringLiteral("member")));
    }

    void unreadableFilesFailWithAReason_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("currentMember=abc");
        QTest::newRow("a JSON list") << QByteArray(R"(["a"])");
        QTest::newRow("a value that is not text") << QByteArray(R"({"currentMember":"x","n":1})");
        QTest::newRow("entry not Base64") << QByteArray(R"({"currentMember":"***"})");
        // Twenty Base64 characters carry 20 × 6 / 8 = 15 bytes, so this entry decodes and has to
        // be refused at a later step.
        QTest::newRow("entry of 15 bytes") << QByteArray(R"({"currentMember":"AAAAAAAAAAAAAAAAAAAA"})");
    }

    void unreadableFilesFailWithAReason()
    {
        QFETCH(QByteArray, content);
        writeFile(content);
        QString why;
        QVERIFY(!SecureStorage::getItem(&why));
        QVERIFY(!why.isEmpty());
    }

    void setItemRefusesToOverwriteAFileItCannotRead()
    {
        // Another program's file: the member is not stored over it.
        writeFile("not json");
        QString why;
        QVERIFY(!SecureStorage::setItem(QStringLiteral("member"), &why));
        QVERIFY(!why.isEmpty());
        QFile f(path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not json"));
    }

    void aFileWrittenWithOtherKeysDoesNotRead()
    {
        QVERIFY(SecureStorage::setItem(QStringLiteral("a member record that spans blocks")));
        AppSettings &s = AppSettings::instance();
        const AppSettings saved = s;
        // The settings object is shared, so the change reaches SecureStorage without another call.
        // The check needs getItem to take the key from there on each read.
        s.storageKey = QStringLiteral("another key of thirty-two chars!");
        QString why;
        QVERIFY(!SecureStorage::getItem(&why));
        QVERIFY(!why.isEmpty());
        s = saved;
        // With the settings put back the entry reads again, so the failed read did not alter the
        // file.
        QVERIFY(SecureStorage::getItem());
    }

    void anInterruptedWriteKeepsTheStoredMember()
    {
        const QString stored = QStringLiteral("{\"member\":[\"stored\"]}");
        QVERIFY(SecureStorage::setItem(stored));
        const QByteArray before = [] {
            QFile f(path());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();

        // The new file cannot be written to its end.
        bool written = true;
        QString why;
        // The 20000 characters give far more than 64 bytes. The flag starts as true, so a false
        // can only come from setItem itself.
        withFileSizeLimit(64, [&] { written = SecureStorage::setItem(QString(20000, QLatin1Char('m')), &why); });
        QVERIFY(!written);
        QVERIFY(!why.isEmpty());
        QCOMPARE(SecureStorage::getItem(), std::optional<QString>(stored));
        QFile f(path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        f.close();

        // The same for a removal.
        writeFile(before.chopped(1) + ",\"pad\":\"" + QByteArray(4000, 'p') + "\"}");
        // The padding keeps the file long after the member is gone; without it the remaining
        // object could fit into 64 bytes and the removal would succeed. Chopping one byte takes
        // off the closing brace, so {"currentMember":"..."} becomes
        // {"currentMember":"...","pad":"ppp..."}.
        withFileSizeLimit(64, [&] { written = SecureStorage::removeItem(&why); });
        QVERIFY(!written);
        QCOMPARE(SecureStorage::getItem(), std::optional<QString>(stored));
    }

    // A write that cannot reach the disk says the system's reason, never Qt's "Unknown error":
    // a small file fails at its flush, a large one part-way through its write.
    void aFailedWriteSaysWhy_data()
    {
        QTest::addColumn<int>("length");
        // Even the short text must give a file above the 64-byte limit. It fits into Qt's write
        // buffer, so the error first shows when that buffer is flushed.
        QTest::newRow("cut at the flush") << 200;
        QTest::newRow("cut part-way through the write") << 40000;
    }

    void aFailedWriteSaysWhy()
    {
        QFETCH(int, length);
        bool written = true;
        QString why;
        withFileSizeLimit(64, [&] { written = SecureStorage::setItem(QString(length, QLatin1Char('m')), &why); });
        QVERIFY(!written);
        // EFBIG is what the system reports for a write past the size limit, so its text must
        // appear in the reason.
        QVERIFY2(why.contains(qt_error_string(EFBIG)), qPrintable(why));
        QVERIFY2(!why.contains(QLatin1String("Unknown error")), qPrintable(why));
    }

    void aLeftOverTemporaryFileChangesNothing()
    {
        const QString stored = QStringLiteral("stored member");
        QVERIFY(SecureStorage::setItem(stored));
        // What a write killed half-way leaves beside the file.
        QFile leftOver(path() + QStringLiteral(".Ab12Cd"));
        // The name has the storage file's name as its start, so a lookup by anything looser than
        // the exact name could pick up this cut-off JSON.
        QVERIFY(leftOver.open(QIODevice::WriteOnly));
        leftOver.write("{\"currentMember\":\"tru");
        leftOver.close();

        QCOMPARE(SecureStorage::getItem(), std::optional<QString>(stored));
        QVERIFY(SecureStorage::setItem(QStringLiteral("next member")));
        QCOMPARE(SecureStorage::getItem(), std::optional<QString>(QStringLiteral("next member")));
    }
};

// The guiless main sets up a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestSecureStorage)
#include "tst_secureStorage.moc"
