/*
 * Turns text into Base64 of a random IV plus AES-CFB ciphertext, and back. Encrypting runs through
 * generateIv(), the zero fill, generateKey() and processBlocks(); decrypt() and decryptInto()
 * share decipher(), which takes these steps back, and utf8Text(), which refuses bytes that are not
 * text. Failures travel as empty arrays or empty optionals, with the reason written through the
 * error pointer when one is given.
 */
#include "dtbLinkCrypto.h"

#include "dtbLinkSettings.h"

#include <QRandomGenerator>
#include <QStringDecoder>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {
// Lets unique_ptr free the context on every way out of processBlocks(), the early returns
// included.
struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Its result is none in every case, so a function returning std::optional<QString> can report and
// leave in one statement. decipher() returns another type and calls it only to set the message.
std::optional<QString> failWith(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}
} // namespace

// Text enciphered under another client id or salt deciphers to other bytes, so both settings must
// stay as they are for as long as stored text has to be read.
QByteArray DtbLinkCrypto::generateKey()
{
    const DtbLinkSettings &settings = DtbLinkSettings::instance();
    return generateKey(settings.clientId.toUtf8(), settings.salt.toUtf8());
}

QByteArray DtbLinkCrypto::generateKey(const QByteArray &passphrase, const QByteArray &salt)
{
    QByteArray key(keyLength, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(passphrase.constData(), int(passphrase.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                     iterations, EVP_sha256(), keyLength, reinterpret_cast<unsigned char *>(key.data()));
    // The empty key is the failure signal: processBlocks() refuses it by its length.
    if (ok != 1)
        return {};
    return key;
}

QByteArray DtbLinkCrypto::generateIv()
{
    QByteArray iv(ivLength, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), ivLength) != 1) {
        // The system's own secure source stands in when the library's is not seeded.
        QRandomGenerator *source = QRandomGenerator::system();
        for (char &byte : iv)
            byte = char(source->bounded(256));
    }
    return iv;
}

QByteArray DtbLinkCrypto::processBlocks(bool encrypting, const QByteArray &data, const QByteArray &key,
                                        const QByteArray &iv)
{
    // Empty data passes this test and gives an empty result, which is also what a failure gives;
    // decipher() therefore compares lengths to tell the two apart.
    if (key.size() != keyLength || iv.size() != ivLength || data.size() % 16 != 0)
        return {};
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return {};
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cfb128(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                          reinterpret_cast<const unsigned char *>(iv.constData()), encrypting ? 1 : 0)
        != 1)
        return {};
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray out(data.size() + 16, Qt::Uninitialized);
    int written = 0;
    // Block by block, as the feedback mode runs on whole 16-byte segments.
    for (qsizetype offset = 0; offset < data.size(); offset += 16) {
        int n = 0;
        if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &n,
                             reinterpret_cast<const unsigned char *>(data.constData()) + offset, 16)
            != 1)
            return {};
        written += n;
    }
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &tail) != 1)
        return {};
    written += tail;
    out.truncate(written);
    return out;
}

QString DtbLinkCrypto::encrypt(const QString &text)
{
    return encryptWithIv(text, generateIv());
}

QString DtbLinkCrypto::encryptWithIv(const QString &text, const QByteArray &iv)
{
    QByteArray plain = text.toUtf8();
    // A 4-byte text gets 28 zeros and becomes 32 bytes; a 16-byte text gets 32 and becomes 48. The
    // length is then a multiple of 16, as processBlocks() demands.
    plain.append(QByteArray(32 - plain.size() % 16, '\0'));
    QByteArray key = generateKey();
    const QByteArray cipher = processBlocks(true, plain, key, iv);
    plain.fill('\0');
    key.fill('\0');
    // The IV goes in front because decipher() takes it from the first 16 bytes. A 4-byte text
    // gives 16 + 32 = 48 bytes, which is 64 Base64 characters.
    return QString::fromLatin1((iv + cipher).toBase64());
}

namespace {
// The deciphered bytes of Base64 text, the zero fill included.
std::optional<QByteArray> decipher(const QString &base64, QString *error)
{
    // Characters beyond ASCII cannot be Base64.
    for (const QChar c : base64) {
        if (c.unicode() > 0x7f) {
            failWith(error, QStringLiteral("the cipher text is not Base64"));
            return std::nullopt;
        }
    }
    // Without the abort flag Qt skips characters that are not Base64 and decodes the rest; with it
    // a stray character is a failure.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        failWith(error, QStringLiteral("the cipher text is not Base64"));
        return std::nullopt;
    }
    const QByteArray bytes = *decoded;
    // Exactly 16 bytes is accepted: an IV with no ciphertext, which deciphers to an empty text.
    if (bytes.size() < DtbLinkCrypto::ivLength) {
        failWith(error, QStringLiteral("the cipher text is shorter than its initialisation vector"));
        return std::nullopt;
    }
    const QByteArray iv = bytes.left(DtbLinkCrypto::ivLength);
    const QByteArray cipher = bytes.mid(DtbLinkCrypto::ivLength);
    if (cipher.size() % 16 != 0) {
        failWith(error, QStringLiteral("the cipher text is not whole blocks"));
        return std::nullopt;
    }
    QByteArray key = DtbLinkCrypto::generateKey();
    QByteArray plain = DtbLinkCrypto::processBlocks(false, cipher, key, iv);
    key.fill('\0');
    if (plain.size() != cipher.size()) {
        plain.fill('\0');
        failWith(error, QStringLiteral("the cipher failed"));
        return std::nullopt;
    }
    return plain;
}

// The text of UTF-8 bytes; none when they are not UTF-8.
std::optional<QString> utf8Text(const QByteArray &bytes)
{
    // Stateless makes a character cut off at the end count as an error instead of waiting for more
    // input. ConvertInitialBom keeps a leading byte order mark, so decrypt() and decryptInto()
    // agree on the text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // decode() does its work only when its result is turned into a QString, so hasError() has to
    // be asked after this line.
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text.fill(QChar(u'\0'));
        return std::nullopt;
    }
    return text;
}
} // namespace

std::optional<QString> DtbLinkCrypto::decrypt(const QString &base64, QString *error)
{
    std::optional<QByteArray> plain = decipher(base64, error);
    if (!plain)
        return std::nullopt;
    std::optional<QString> text = utf8Text(*plain);
    plain->fill('\0');
    if (!text)
        return failWith(error, QStringLiteral("the deciphered bytes are not UTF-8"));
    text->remove(QChar(u'\0'));
    return text;
}

bool DtbLinkCrypto::decryptInto(const QString &base64, QByteArray &plain, QString *error)
{
    plain.fill('\0');
    std::optional<QByteArray> bytes = decipher(base64, error);
    if (!bytes) {
        plain.clear();
        return false;
    }
    // Decoded only to test the bytes; what goes into plain is copied from the bytes themselves.
    std::optional<QString> check = utf8Text(*bytes);
    if (!check) {
        bytes->fill('\0');
        plain.clear();
        failWith(error, QStringLiteral("the deciphered bytes are not UTF-8"));
        return false;
    }
    check->fill(QChar(u'\0'));
    // NUL is one byte in UTF-8 and never part of another character: the bytes without it.
    const qsizetype kept = bytes->size() - bytes->count('\0');
    // Sized first, so the loop fills it exactly: 32 deciphered bytes with 28 zeros leave 4.
    plain.resize(kept);
    char *out = plain.data();
    for (const char byte : std::as_const(*bytes)) {
        if (byte != '\0')
            *out++ = byte;
    }
    bytes->fill('\0');
    return true;
}
