/*
 * Checks a cipher whose key is derived from the client id and salt in the settings, and a store
 * that keeps tokens, terminal keys and a trace counter in Preferences, partly enciphered. The
 * cipher tests compare against known values and round trips; the store tests also read and write
 * Preferences directly, to see what lies beneath the store's answers. Both layers work through
 * shared singletons, so the settings must be in place before a key is derived, and Preferences is
 * renewed before each test. A test that alters the settings or the environment puts them back
 * before its checks.
 */
#include "dtbLinkCrypto.h"
#include "dtbLinkSettings.h"
#include "dtbLinkStorage.h"
#include "preferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Known values, computed apart from this code (Python's hashlib.pbkdf2_hmac and the openssl
// command line: openssl enc -aes-256-cfb -nopad -K <key> -iv 000102...0f).
namespace {
// The client id and the salt the key is derived from, both taken as UTF-8 text. Changing either
// one invalidates the expected key and the known cipher texts below.
const QString passphrase = QStringLiteral("0123456789abcdefghijABCDEFGHIJ0123456789");
const QString salt = QStringLiteral("c2FsdHNhbHRzYWx0c2FsdHNhbHQ=");
// 64 hex digits make 32 bytes, the key length AES-256 takes.
const QByteArray expectedKey = QByteArray::fromHex("aad6a4dd0b2956e4125587d1f61ad361a81bf86416c40537f11258c9ee0d1595");
// Sixteen bytes, one AES block. The enciphered output carries its IV in front, so the known Base64
// values below all begin with the same characters.
const QByteArray fixedIv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
} // namespace

class TestDtbLinkStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Preferences::useMemory();
        // The settings are set once for the whole run and init() does not renew them, so a test
        // that changes them has to restore them itself.
        DtbLinkSettings::instance().clientId = passphrase;
        DtbLinkSettings::instance().salt = salt;
    }

    // QtTest calls this before each test function and before each data row, so no row sees what an
    // earlier one stored. The storage singleton stays the same while Preferences changes beneath
    // it, so the store has to read Preferences on each call rather than keep values of its own.
    void init()
    {
        Preferences::useMemory();
    }

    // ---- cipher ----

    void keyIsPbkdf2Sha256OfClientIdAndSalt()
    {
        QCOMPARE(DtbLinkCrypto::generateKey().toHex(), expectedKey.toHex());
        // The form without arguments must give the same key as the explicit one fed with the
        // settings' client id and salt.
        QCOMPARE(DtbLinkCrypto::generateKey(passphrase.toUtf8(), salt.toUtf8()), expectedKey);
        // The salt is taken as text, not decoded from Base64.
        QVERIFY(DtbLinkCrypto::generateKey(passphrase.toUtf8(), QByteArray::fromBase64(salt.toUtf8())) != expectedKey);
    }

    // The last column is the size after Base64 decoding: 16 bytes of IV plus the padded text.
    // Padding fills the last block and adds one more, so the 18 bytes of the Cyrillic text become
    // 48, and 48 + 16 = 64. Counting characters instead of UTF-8 bytes would give 12 and a smaller
    // result.
    void knownCipherTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("base64");
        QTest::addColumn<int>("bytes");
        QTest::newRow("cyrillic, 18 bytes") << QStringLiteral("Сайн уу 1234")
            << "AAECAwQFBgcICQoLDA0ODxVO6HWP3bEc84fKPYWj3jkIvqR3SgW0wtSuCntdHoxuWttuWImVuQ/pVJijde+7IQ==" << 64;
        QTest::newRow("empty") << QString()
            << "AAECAwQFBgcICQoLDA0OD8XvOMVfZGGh01ZJ7AaD7wt2yKTdJ/eoX4x8Uokjjez6" << 48;
        QTest::newRow("16 bytes gain 32") << QStringLiteral("0123456789abcdef")
            << "AAECAwQFBgcICQoLDA0OD/XeCvZrUVeW628ojmXnim0DAK51zOzGA0ylnIri8uwlNsBzJh9Y2HuPOTOLqGuQnA==" << 64;
    }

    void knownCipherTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, base64);
        QFETCH(int, bytes);
        QCOMPARE(DtbLinkCrypto::encryptWithIv(text, fixedIv), base64);
        QCOMPARE(QByteArray::fromBase64(base64.toLatin1()).size(), bytes);
        // The empty row matters here: an empty text has to come back as a value holding an empty
        // string, not as nullopt, which stands for failure.
        QCOMPARE(DtbLinkCrypto::decrypt(base64), std::optional<QString>(text));
    }

    // The padded size is 16 x (length / 16 + 2) with whole division, so a text gains between 17
    // and 32 bytes. Length 15 gives 16 x 2 = 32, length 16 gives 16 x 3 = 48. Ordinary block
    // padding would add 1 to 16 bytes and fail these rows.
    void paddingLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("cipherBytes");
        QTest::newRow("0") << 0 << 32;
        QTest::newRow("1") << 1 << 32;
        QTest::newRow("15 gains 17") << 15 << 32;
        QTest::newRow("16 gains 32") << 16 << 48;
        QTest::newRow("31") << 31 << 48;
        QTest::newRow("32") << 32 << 64;
    }

    void paddingLengths()
    {
        QFETCH(int, length);
        QFETCH(int, cipherBytes);
        const QString text(length, QLatin1Char('x'));
        const QString out = DtbLinkCrypto::encrypt(text);
        // The 16 added here is the IV in front of the cipher text.
        QCOMPARE(QByteArray::fromBase64(out.toLatin1()).size(), 16 + cipherBytes);
        QCOMPARE(DtbLinkCrypto::decrypt(out), std::optional<QString>(text));
    }

    void freshIvEachTime()
    {
        const QString a = DtbLinkCrypto::encrypt(QStringLiteral("1234"));
        const QString b = DtbLinkCrypto::encrypt(QStringLiteral("1234"));
        // The same text under the same key differs only because encrypt() draws a new IV. Both
        // results still decipher, since each carries its own IV.
        QVERIFY(a != b);
        QCOMPARE(DtbLinkCrypto::decrypt(a), std::optional<QString>(QStringLiteral("1234")));
        QCOMPARE(DtbLinkCrypto::decrypt(b), std::optional<QString>(QStringLiteral("1234")));
        QVERIFY(DtbLinkCrypto::generateIv() != DtbLinkCrypto::generateIv());
        QCOMPARE(DtbLinkCrypto::generateIv().size(), 16);
    }

    // NUL bytes vanish wherever they stand in the text, not just at its end, so a text that
    // contains them does not survive a round trip. Both the returning form and the buffer form
    // have to do this.
    void decipheringDropsEveryNul()
    {
        // "ab\0cd" enciphered by the openssl command line.
        QCOMPARE(DtbLinkCrypto::decrypt(QStringLiteral("AAECAwQFBgcICQoLDA0OD6SNOKY7ZGGh01ZJ7AaD7wuzoOmStfEvaBfaAzymEAOo")),
                 std::optional<QString>(QStringLiteral("abcd")));
        const QString withNul = QStringLiteral("x") + QChar(u'\0') + QStringLiteral("y");
        QCOMPARE(DtbLinkCrypto::decrypt(DtbLinkCrypto::encrypt(withNul)), std::optional<QString>(QStringLiteral("xy")));
        QByteArray plain;
        QVERIFY(DtbLinkCrypto::decryptInto(QStringLiteral("AAECAwQFBgcICQoLDA0OD6SNOKY7ZGGh01ZJ7AaD7wuzoOmStfEvaBfaAzymEAOo"), plain));
        QCOMPARE(plain, QByteArray("abcd"));
    }

    // A secret deciphered into the caller's buffer takes the place of its old bytes when they
    // leave it room, and replaces them whatever its length.
    void decipheringIntoABuffer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("shorter") << QStringLiteral("4321");
        QTest::newRow("as long") << QStringLiteral("43218765");
        QTest::newRow("longer") << QStringLiteral("123456789012");
        QTest::newRow("empty") << QString();
        QTest::newRow("beyond ASCII") << QStringLiteral("пин");
    }

    // The buffer starts with an 8-byte secret, and its address is noted to tell whether the new
    // secret was written over the old one or into fresh memory.
    void decipheringIntoABuffer()
    {
        QFETCH(QString, text);
        QByteArray buffer("87654321");
        const char *where = buffer.constData();
        QString error;
        QVERIFY(DtbLinkCrypto::decryptInto(DtbLinkCrypto::encrypt(text), buffer, &error));
        QCOMPARE(buffer, text.toUtf8());
        QVERIFY(error.isEmpty());
        // Eight bytes is the room known to exist, so longer results may move. The empty row is
        // checked too: the buffer must be shortened in place, not released. The Cyrillic row has 3
        // letters but 6 bytes, so it also has to stay.
        if (buffer.size() <= 8)
            QVERIFY(buffer.constData() == where);
    }

    // The rows fail at different stages: characters outside Base64, too few bytes for an IV, a
    // cipher part that is no multiple of 16, and a result that is not UTF-8. The word "null"
    // consists of valid Base64 characters, but its 4 characters give 3 bytes, so it fails on
    // length.
    void badInputsFail_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("absent value") << QStringLiteral("null");
        QTest::newRow("not base64") << QStringLiteral("@@@@");
        QTest::newRow("non-ascii") << QStringLiteral("ААААAAAA");
        QTest::newRow("empty") << QString();
        QTest::newRow("shorter than the iv") << QStringLiteral("AAECAwQFBgc=");
        QTest::newRow("partial block") << QStringLiteral("AAECAwQFBgcICQoLDA0OD2FiY2Q=");
        QTest::newRow("not utf-8") << QStringLiteral("AAECAwQFBgcICQoLDA0ODzoRxcVfZGGh01ZJ7AaD7wstrvnuDmvF8YF/p/3DA4RZ");
    }

    void badInputsFail()
    {
        QFETCH(QString, input);
        QString error;
        QCOMPARE(DtbLinkCrypto::decrypt(input, &error), std::nullopt);
        QVERIFY(!error.isEmpty());
        // Into a buffer: it is left empty.
        QByteArray plain("1234");
        // Cleared so that the message from the first call cannot satisfy the check after the
        // second.
        error.clear();
        QVERIFY(!DtbLinkCrypto::decryptInto(input, plain, &error));
        QVERIFY(plain.isEmpty());
        QVERIFY(!error.isEmpty());
    }

    void aDifferentKeyDoesNotDecipherTheSecret()
    {
        const QString secret = DtbLinkCrypto::encrypt(QStringLiteral("terminal-pass"));
        DtbLinkSettings::instance().salt = QStringLiteral("another-salt-of-28-characters");
        const auto other = DtbLinkCrypto::decrypt(secret);
        // The salt goes back before any check, because a failing QVERIFY leaves the function at
        // once and later tests would then derive the wrong key.
        DtbLinkSettings::instance().salt = salt;
        // Either outcome is accepted: CFB has no integrity check, so a wrong key yields other
        // bytes, which may or may not pass as text.
        QVERIFY(!other || *other != QStringLiteral("terminal-pass"));
        QCOMPARE(DtbLinkCrypto::decrypt(secret), std::optional<QString>(QStringLiteral("terminal-pass")));
    }

    // ---- store ----

    void traceNumbers_data()
    {
        // The stored value is the last number handed out, so 4567 gives "004568" and stores 4568.
        // Reaching 999999 stores 0 instead, which makes the next number 1; 000000 is not handed
        // out.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("handedOut");
        QTest::addColumn<int>("storedAfter");
        QTest::newRow("absent") << -1 << "000001" << 1;
        QTest::newRow("zero") << 0 << "000001" << 1;
        QTest::newRow("middle") << 4567 << "004568" << 4568;
        QTest::newRow("two below the end") << 999997 << "999998" << 999998;
        QTest::newRow("one below the end") << 999998 << "999999" << 0;
    }

    void traceNumbers()
    {
        QFETCH(int, stored);
        QFETCH(QString, handedOut);
        QFETCH(int, storedAfter);
        // A row with -1 leaves the key unset, which tests the store's own starting value.
        if (stored >= 0)
            Preferences::instance().setInt(DtbLinkStorage::keyTraceNo, stored);
        QCOMPARE(DtbLinkStorage::instance().traceNo(), handedOut);
        QCOMPARE(Preferences::instance().getInt(DtbLinkStorage::keyTraceNo, -1), storedAfter);
    }

    void traceNumberWrapsToOne()
    {
        Preferences::instance().setInt(DtbLinkStorage::keyTraceNo, 999998);
        QCOMPARE(DtbLinkStorage::instance().traceNo(), QStringLiteral("999999"));
        QCOMPARE(DtbLinkStorage::instance().traceNo(), QStringLiteral("000001"));
        QCOMPARE(DtbLinkStorage::instance().traceNo(), QStringLiteral("000002"));
    }

    void environmentFlag()
    {
        DtbLinkStorage &store = DtbLinkStorage::instance();
        QVERIFY(!store.dtbInitType());
        QVERIFY(!store.hasEnvironment());
        store.saveDtbInitType(InitType::production);
        QVERIFY(store.dtbInitType());
        QVERIFY(store.hasEnvironment());
        QVERIFY(Preferences::instance().getBool(DtbLinkStorage::keyDtbInitType));
        // Saving nullopt is not the same as clearing: the key stays in Preferences, so
        // hasEnvironment() remains true while dtbInitType() has no value. Only clearDtbInitType()
        // brings back the first state.
        store.saveDtbInitType(std::nullopt);
        QVERIFY(!store.dtbInitType());
        QVERIFY(Preferences::instance().contains(DtbLinkStorage::keyDtbInitType));
        QVERIFY(store.hasEnvironment());
        store.clearDtbInitType();
        QVERIFY(!store.hasEnvironment());
    }

    void storedRecords()
    {
        DtbLinkStorage &store = DtbLinkStorage::instance();
        QString error;
        // A record that was never stored is no error: the result is nullopt and the error text
        // stays empty. Callers can thus tell absent from unreadable.
        QCOMPARE(store.authResp(&error), std::nullopt);
        QVERIFY(error.isEmpty());
        QCOMPARE(store.readerId(), std::nullopt);
        QCOMPARE(store.initData(&error), std::nullopt);
        QCOMPARE(store.downloadKey(&error), std::nullopt);
        QVERIFY(error.isEmpty());

        AuthResp token;
        token.accessToken = QStringLiteral("t-secret-access");
        token.refreshToken = QStringLiteral("r-secret-refresh");
        token.tokenTime = QStringLiteral("2026-12-14 10:00:00");
        store.saveAuthResp(token);
        // Kept enciphered, without the refresh token.
        AuthResp expected = token;
        // saveAuthResp() drops the refresh token, so what is read back equals the token without
        // it.
        expected.refreshToken.reset();
        QCOMPARE(store.authResp(), expected);
        const QString kept = Preferences::instance().getString(DtbLinkStorage::keyAuthResp);
        QVERIFY(!kept.contains(QLatin1String("t-secret-access")));
        QVERIFY(!kept.contains(QLatin1String("r-secret-refresh")));
        QVERIFY(!QJsonDocument::fromJson(kept.toUtf8()).isObject());
        const auto plain = DtbLinkCrypto::decrypt(kept);
        QVERIFY(plain);
        QCOMPARE(QJsonDocument::fromJson(plain->toUtf8()).object().size(), 6);
        // The key must be present with a JSON null. A missing key would give an undefined value,
        // for which isNull() is false.
        QVERIFY(QJsonDocument::fromJson(plain->toUtf8()).object().value("refresh_token").isNull());

        Preferences::instance().setString(DtbLinkStorage::keyReaderId, QStringLiteral("R-77"));
        QCOMPARE(store.readerId(), std::optional<QString>(QStringLiteral("R-77")));

        // Written as plain JSON past the store, which downloadKey() has to accept as well as the
        // enciphered form.
        Preferences::instance().setString(DtbLinkStorage::keyDownloadKey, QStringLiteral(R"({"TDK": "d", "TPK": "p"})"));
        QCOMPARE(store.downloadKey()->tpk, std::optional<QString>(QStringLiteral("p")));

        Preferences::instance().setString(DtbLinkStorage::keyInitData, QStringLiteral(R"({"terminal_id": "T1", "merchant_id": "M"})"));
        QCOMPARE(store.initData()->terminalId, std::optional<QString>(QStringLiteral("T1")));

        store.saveLastConnectedDevice(BluetoothDevice{QStringLiteral("AA:BB"), QStringLiteral("Reader")});
        // Compared as objects, so spacing and key order in the stored text do not matter.
        QCOMPARE(QJsonDocument::fromJson(Preferences::instance().getString(DtbLinkStorage::keyLastConnectedDevice).toUtf8()).object(),
                 (QJsonObject{{"device_id", "AA:BB"}, {"device_name", "Reader"}}));
    }

    // The processor's client secret and the cipher's salt come from the environment when set.
    void secretAndSaltFromTheEnvironment()
    {
        const DtbLinkSettings builtIn = DtbLinkSettings::load();
        qputenv("VURN_DTB_CLIENT_SECRET", "secret-from-the-environment");
        qputenv("VURN_DTB_SALT", "salt-from-the-environment");
        const DtbLinkSettings set = DtbLinkSettings::load();
        // Both variables are removed before the checks, so a failing check cannot leave them set
        // for later tests.
        qunsetenv("VURN_DTB_CLIENT_SECRET");
        qunsetenv("VURN_DTB_SALT");
        QCOMPARE(set.clientSecret, QStringLiteral("secret-from-the-environment"));
        QCOMPARE(set.salt, QStringLiteral("salt-from-the-environment"));
        QVERIFY(builtIn.clientSecret != set.clientSecret);
        QVERIFY(builtIn.salt != set.salt);
    }

    // The terminal's keys are kept enciphered; keys an older version kept in the clear are read
    // back once and are no longer plain in the file.
    void terminalKeysAreKeptEnciphered()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        Preferences::useFile(path);
        // Reads the file anew on each call, so it shows what has reached the disk. A file that
        // cannot be opened gives an empty string.
        const auto fileText = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        DtbLinkStorage &store = DtbLinkStorage::instance();
        QVERIFY(Preferences::instance().setString(DtbLinkStorage::keyDownloadKey,
                                                  QStringLiteral(R"({"TDK": "PLAIN-TDK-1", "TPK": "PLAIN-TPK-2"})")));
        QVERIFY(fileText().contains(QLatin1String("PLAIN-TDK-1")));
        const DownloadKeyRet expected{QStringLiteral("PLAIN-TDK-1"), QStringLiteral("PLAIN-TPK-2")};
        QCOMPARE(store.downloadKey(), std::optional<DownloadKeyRet>(expected));
        // An empty text would pass the two checks below without proving anything, so the file must
        // have content first.
        QVERIFY(!fileText().isEmpty());
        QVERIFY(!fileText().contains(QLatin1String("PLAIN-TDK-1")));
        QVERIFY(!fileText().contains(QLatin1String("PLAIN-TPK-2")));
        // Read again after a restart, from the enciphered form.
        Preferences::useMemory();
        // Switching to memory and back makes Preferences load the file again, so the keys now come
        // from what the first read wrote back.
        Preferences::useFile(path);
        QCOMPARE(store.downloadKey(), std::optional<DownloadKeyRet>(expected));

        store.saveDownloadKey(DownloadKeyRet{QStringLiteral("NEW-TDK-3"), QStringLiteral("NEW-TPK-4")});
        QVERIFY(!fileText().contains(QLatin1String("NEW-TDK-3")));
        QCOMPARE(store.downloadKey()->tdk, std::optional<QString>(QStringLiteral("NEW-TDK-3")));
        // Lets go of the file before the temporary directory is removed at the end of the
        // function.
        Preferences::useMemory();
    }

    void unreadableStoredTextFailsTheRead()
    {
        DtbLinkStorage &store = DtbLinkStorage::instance();
        // Three kinds of unreadable text: no JSON at all, an array that is neither cipher text nor
        // an object, and an object whose member has the wrong type.
        Preferences::instance().setString(DtbLinkStorage::keyInitData, QStringLiteral("{not json"));
        Preferences::instance().setString(DtbLinkStorage::keyAuthResp, QStringLiteral("[1, 2]"));
        Preferences::instance().setString(DtbLinkStorage::keyDownloadKey, QStringLiteral(R"({"TDK": 5})"));
        QString error;
        QCOMPARE(store.initData(&error), std::nullopt);
        QVERIFY(!error.isEmpty());
        // The error is emptied between reads, so each read has to report its own failure.
        error.clear();
        QCOMPARE(store.authResp(&error), std::nullopt);
        QVERIFY(!error.isEmpty());
        error.clear();
        QCOMPARE(store.downloadKey(&error), std::nullopt);
        QVERIFY(!error.isEmpty());
    }
};

// Runs under a QCoreApplication, so no display is needed. The moc file included below is required
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestDtbLinkStore)
#include "tst_dtbLinkStore.moc"
