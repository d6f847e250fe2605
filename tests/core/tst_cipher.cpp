/*
 * Checks two AES counter-mode ciphers by crossing them with an independent implementation: text
 * sealed on one side must open on the other, in both directions. The password cipher uses AES-128
 * and carries its IV in the text, while the storage cipher uses AES-256 with the IV from the
 * settings. Both sides read their keys from the shared AppSettings instance, so a test that
 * changes a setting has to put it back before anything else is compared. The remaining tests feed
 * malformed, random and wrongly keyed input and expect an empty result with a reason instead of a
 * crash.
 */
#include "appSettings.h"
#include "cipher.h"
#include "processWaits.h"
#include "secureStorage.h"
#include "testSupport.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>

// Both local ciphers against the openssl command line. The command line does not pad in counter
// mode, so the tests add or strip the PKCS7 padding on its side.
class TestCipher : public QObject
{
    Q_OBJECT

private:
    // Runs "openssl enc" over the input; nothing when the tool fails.
    static std::optional<QByteArray> openssl(const QString &cipher, bool decipher, const QByteArray &key,
                                             const QByteArray &iv, const QByteArray &input)
    {
        QProcess p;
        // Becomes for example "enc -aes-128-ctr -d -K <hex> -iv <hex>". With -K the tool takes the
        // key bytes as given and derives nothing from a passphrase, so both sides work with the
        // same key.
        QStringList args{QStringLiteral("enc"), QLatin1Char('-') + cipher};
        if (decipher)
            args << QStringLiteral("-d");
        args << QStringLiteral("-K") << QString::fromLatin1(key.toHex()) << QStringLiteral("-iv")
             << QString::fromLatin1(iv.toHex());
        p.start(QStringLiteral("openssl"), args);
        if (!TestSupport::waitForStart(p, 10000))
            return std::nullopt;
        p.write(input);
        // The tool reads standard input to its end. Without closing the channel it would keep
        // waiting for more, and the wait below would run out.
        p.closeWriteChannel();
        if (!TestSupport::waitForEnd(p, 10000) || p.exitCode() != 0)
            return std::nullopt;
        return p.readAllStandardOutput();
    }

    // The three helpers read the settings at each call, so the tool follows a changed setting. The
    // text's UTF-8 bytes are the key itself: 16 ASCII characters make a 128-bit key.
    static QByteArray passwordKey() { return AppSettings::instance().passwordKey.toUtf8(); }
    static QByteArray storageKey() { return AppSettings::instance().storageKey.toUtf8(); }
    static QByteArray storageIv() { return AppSettings::instance().storageIv.toUtf8(); }

    static QByteArray randomBytes(int n)
    {
        // The array starts with undefined content, so the loop has to write each byte. A length of
        // 0 gives an empty array, which randomInputNeverCrashes makes use of.
        QByteArray out(n, Qt::Uninitialized);
        for (char &c : out)
            c = char(QRandomGenerator::global()->bounded(256));
        return out;
    }

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // Qt Test runs this once before the first test. A skip here skips the whole class, so the
    // other tests may assume that the tool exists; garbageFailsCleanly_data even dereferences its
    // results unchecked.
    void initTestCase()
    {
        TestSupport::isolate();
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            QSKIP("the openssl command line is not installed");
    }

    // Rows shared by both cipher tests, chosen around the 16-byte padding block. Qt Test doesn't
    // run a slot ending in _data as a test of its own.
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one character") << QStringLiteral("a");
        QTest::newRow("15 bytes") << QStringLiteral("123456789012345");
        // PKCS7 always adds at least one byte, so 16 bytes grow to 32, whereas 15 bytes get a
        // single padding byte and stay within one block.
        QTest::newRow("16 bytes: a whole padding block") << QStringLiteral("1234567890123456");
        QTest::newRow("17 bytes") << QStringLiteral("12345678901234567");
        // 21 characters but 27 bytes in UTF-8, so padding counted in characters would come out
        // wrong. The colon and the Base64 symbols belong to the plain text and must not disturb
        // the splitting of the sealed text.
        QTest::newRow("Cyrillic and symbols") << QStringLiteral("Нууц үг: p@ss:w0rd+/=");
        // 15 characters of JSON around 300 make 315 bytes, padded to 320. That is 20 blocks, so
        // both sides must also advance the counter alike.
        QTest::newRow("long JSON") << QStringLiteral("{\"member\":[\"%1\"]}").arg(QString(300, QLatin1Char('x')));
    }

    void passwordCipherMatchesOpensslBothWays_data() { texts_data(); }
    void passwordCipherMatchesOpensslBothWays()
    {
        QFETCH(QString, text);
        const QByteArray plain = text.toUtf8();

        // Ours enciphers, openssl deciphers.
        const auto sealed = Utils::encrypt(text);
        QVERIFY(sealed);
        // The sealed text is Base64 of the IV, a colon, then Base64 of the ciphertext. Base64 has
        // no colon in its alphabet, so exactly two parts must come out.
        const QStringList parts = sealed->split(QLatin1Char(':'));
        QCOMPARE(parts.size(), 2);
        const QByteArray iv = QByteArray::fromBase64(parts.at(0).toLatin1());
        const QByteArray cipher = QByteArray::fromBase64(parts.at(1).toLatin1());
        QCOMPARE(iv.size(), 16);
        QCOMPARE(cipher.size() % 16, 0);
        const auto opened = openssl(QStringLiteral("aes-128-ctr"), true, passwordKey(), iv, cipher);
        QVERIFY(opened);
        // The tool hands back the padding with the text, so the comparison is with the padded form
        // first; only then is unpad checked on the same bytes.
        QCOMPARE(*opened, Cipher::pad(plain));
        QCOMPARE(Cipher::unpad(*opened), std::optional<QByteArray>(plain));

        // openssl enciphers, ours deciphers.
        const QByteArray iv2 = randomBytes(16);
        const auto theirs = openssl(QStringLiteral("aes-128-ctr"), false, passwordKey(), iv2, Cipher::pad(plain));
        QVERIFY(theirs);
        // Builds the same two-part form that encrypt gives, with an IV that our side didn't
        // choose.
        const QString text2 = QString::fromLatin1(iv2.toBase64() + ':' + theirs->toBase64());
        QCOMPARE(Utils::decrypt(text2), std::optional<QString>(text));
    }

    void fileCipherMatchesOpensslBothWays_data() { texts_data(); }
    void fileCipherMatchesOpensslBothWays()
    {
        QFETCH(QString, text);
        const QByteArray plain = text.toUtf8();

        const auto sealed = SecureStorage::_encrypt(text);
        QVERIFY(sealed);
        // The stored text is the ciphertext alone, without an IV part, so the tool gets the IV
        // from the settings.
        const auto opened = openssl(QStringLiteral("aes-256-ctr"), true, storageKey(), storageIv(),
                                    QByteArray::fromBase64(sealed->toLatin1()));
        QVERIFY(opened);
        QCOMPARE(*opened, Cipher::pad(plain));

        const auto theirs = openssl(QStringLiteral("aes-256-ctr"), false, storageKey(), storageIv(), Cipher::pad(plain));
        QVERIFY(theirs);
        QCOMPARE(SecureStorage::_decrypt(QString::fromLatin1(theirs->toBase64())), std::optional<QString>(text));
        // The same IV serves every write: the same text gives the same file text.
        QCOMPARE(SecureStorage::_encrypt(text), sealed);
    }

    // Each call must use a new IV. In counter mode the same key and IV would give the same text
    // for the same password.
    void samePasswordTwiceGivesTwoTextsThatBothDecipher()
    {
        const QString password = QStringLiteral("correct horse");
        const auto a = Utils::encrypt(password);
        const auto b = Utils::encrypt(password);
        QVERIFY(a && b);
        QVERIFY(*a != *b);
        QVERIFY(a->section(QLatin1Char(':'), 0, 0) != b->section(QLatin1Char(':'), 0, 0));
        QCOMPARE(Utils::decrypt(*a), std::optional<QString>(password));
        QCOMPARE(Utils::decrypt(*b), std::optional<QString>(password));
    }

    // Empty text is a success with an empty result, not a failure and not a sealed block of
    // padding.
    void emptyTextStaysEmpty()
    {
        const auto sealed = Utils::encrypt(QString());
        QVERIFY(sealed);
        QVERIFY(sealed->isEmpty());
        const auto opened = Utils::decrypt(QString());
        QVERIFY(opened);
        QVERIFY(opened->isEmpty());
    }

    void garbageFailsCleanly_data()
    {
        QTest::addColumn<QString>("text");
        const QString iv = QString::fromLatin1(QByteArray(16, 'i').toBase64());
        // Well-formed IV and ciphertext parts, so that a row built from one of them is wrong in
        // the other part or in the number of parts.
        const QString block = QString::fromLatin1(QByteArray(16, 'c').toBase64());
        // A ciphertext whose last deciphered byte is 0: never a valid padding.
        const QByteArray zeroPad = *openssl(QStringLiteral("aes-128-ctr"), false, passwordKey(), QByteArray(16, 'i'),
                                            QByteArray(16, '\0'));
        // A valid padding over bytes that are not UTF-8.
        const QByteArray notUtf8 = *openssl(QStringLiteral("aes-128-ctr"), false, passwordKey(), QByteArray(16, 'i'),
                                            Cipher::pad(QByteArray("\xff\xfe\x80", 3)));
        QTest::newRow("no colon") << QStringLiteral("abcdef");
        QTest::newRow("two colons") << iv + QLatin1Char(':') + block + QLatin1Char(':') + block;
        QTest::newRow("only a colon") << QStringLiteral(":");
        QTest::newRow("IV not Base64") << QStringLiteral("!!!!:") + block;
        QTest::newRow("ciphertext not Base64") << iv + QStringLiteral(":@@@@");
        QTest::newRow("non-ASCII") << QStringLiteral("äöü:ß");
        // Correct Base64 of the wrong length: only a check of the decoded size can refuse it. The
        // ciphertext rows of 15 and 17 bytes do the same for whole blocks.
        QTest::newRow("IV of 8 bytes") << QString::fromLatin1(QByteArray(8, 'i').toBase64()) + QLatin1Char(':') + block;
        QTest::newRow("IV of 17 bytes") << QString::fromLatin1(QByteArray(17, 'i').toBase64()) + QLatin1Char(':') + block;
        QTest::newRow("empty ciphertext") << iv + QLatin1Char(':');
        QTest::newRow("ciphertext of 15 bytes") << iv + QLatin1Char(':') + QString::fromLatin1(QByteArray(15, 'c').toBase64());
        QTest::newRow("ciphertext of 17 bytes") << iv + QLatin1Char(':') + QString::fromLatin1(QByteArray(17, 'c').toBase64());
        QTest::newRow("padding byte 0") << iv + QLatin1Char(':') + QString::fromLatin1(zeroPad.toBase64());
        QTest::newRow("not UTF-8") << iv + QLatin1Char(':') + QString::fromLatin1(notUtf8.toBase64());
        // Seals under another key of valid length, then restores the setting, so that the test
        // deciphers with the usual key.
        QTest::newRow("enciphered with another key") << [] {
            const QString saved = AppSettings::instance().passwordKey;
            AppSettings::instance().passwordKey = QStringLiteral("0123456789abcdef");
            // A 16-byte text: its padding is a whole block of 16s, which another key garbles.
            const QString other = *Utils::encrypt(QStringLiteral("sixteen bytes!!!"));
            AppSettings::instance().passwordKey = saved;
            return other;
        }();
    }

    void garbageFailsCleanly()
    {
        QFETCH(QString, text);
        QString why;
        const auto opened = Utils::decrypt(text, &why);
        // On failure the message shows the text that was wrongly accepted.
        QVERIFY2(!opened, qPrintable(opened.value_or(QString())));
        QVERIFY(!why.isEmpty());
    }

    void randomInputNeverCrashes()
    {
        // Random texts of the right shape and of none: decrypt answers every one of them.
        for (int i = 0; i < 2000; ++i) {
            const QByteArray a = randomBytes(QRandomGenerator::global()->bounded(40));
            const QByteArray b = randomBytes(QRandomGenerator::global()->bounded(80));
            QString text;
            // The default case has a 16-byte IV and 16 to 64 bytes of ciphertext, so it passes the
            // length checks and reaches the padding; for i = 2 it is 48 bytes.
            switch (i % 3) {
            case 0: text = QString::fromLatin1(a.toBase64() + ':' + b.toBase64()); break;
            case 1: text = QString::fromUtf8(a + ':' + b); break;
            default: text = QString::fromLatin1(randomBytes(16).toBase64() + ':' + randomBytes(16 * (1 + i % 4)).toBase64());
            }
            QString why;
            const auto opened = Utils::decrypt(text, &why);
            // Random bytes can end in a valid padding by chance, so success is allowed. Only a
            // failure without a reason is wrong.
            QVERIFY(opened || !why.isEmpty());
            (void)SecureStorage::_decrypt(QString::fromLatin1(b.toBase64()));
        }
    }

    void keySettingsOfTheWrongLengthFailCleanly()
    {
        AppSettings &s = AppSettings::instance();
        // A copy of all settings, put back before the next key or IV is spoiled, so that each
        // failure has one cause.
        const AppSettings saved = s;
        s.passwordKey = QStringLiteral("short");
        QString why;
        QVERIFY(!Utils::encrypt(QStringLiteral("x"), &why));
        QVERIFY(!why.isEmpty());
        s = saved;
        // Sealed with the good key, so the refusal below can only come from the key's length at
        // deciphering.
        const QString sealed = *Utils::encrypt(QStringLiteral("x"));
        s.passwordKey = QStringLiteral("short");
        QVERIFY(!Utils::decrypt(sealed));

        s = saved;
        // 16 bytes would do for AES-128, but the storage cipher needs 32.
        s.storageKey = QStringLiteral("sixteen bytes!!!");
        QVERIFY(!SecureStorage::_encrypt(QStringLiteral("x")));
        s = saved;
        s.storageIv = QStringLiteral("iv");
        QVERIFY(!SecureStorage::_encrypt(QStringLiteral("x")));
        s = saved;
    }
};

QTEST_GUILESS_MAIN(TestCipher)
#include "tst_cipher.moc"
