/*
 * Enciphers text with AES in counter mode into a storable string, and back. Going out, encrypt
 * pads the UTF-8 bytes, runs them through aesCtr with a random IV and joins both as Base64;
 * decrypt undoes these steps in reverse. A failing step ends the call with an empty optional, and
 * the reason goes to the caller's error pointer. No state is kept between calls: the key is read
 * from the settings each time.
 */
#include "cipher.h"

#include "appSettings.h"

#include <QStringDecoder>
#include <QStringList>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {
// A null error pointer drops the reason.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
} // namespace

namespace Cipher {

std::optional<QByteArray> aesCtr(const QByteArray &key, const QByteArray &iv, const QByteArray &data, QString *error)
{
    const EVP_CIPHER *type = nullptr;
    switch (key.size()) {
    case 16: type = EVP_aes_128_ctr(); break;
    case 24: type = EVP_aes_192_ctr(); break;
    case 32: type = EVP_aes_256_ctr(); break;
    default:
        fail(error, QStringLiteral("The cipher key has %1 bytes; it needs 16, 24 or 32.").arg(key.size()));
        return std::nullopt;
    }
    // The library gets bare pointers without lengths, so a shorter IV would be read past its end.
    if (iv.size() != blockSize) {
        fail(error, QStringLiteral("The cipher IV has %1 bytes; it needs 16.").arg(iv.size()));
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // The spare block is room for what the EVP calls may write beyond the input; the resize below
    // cuts off what was not used.
    QByteArray out(data.size() + blockSize, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    // The null test stands first so that a failed allocation never reaches the init call.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), type, nullptr, k, v) != 1
        || EVP_EncryptUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char *>(data.constData()),
                             int(data.size()))
            != 1
        || EVP_EncryptFinal_ex(ctx.get(), o + written, &last) != 1) {
        fail(error, QStringLiteral("The cipher library failed."));
        return std::nullopt;
    }
    out.resize(written + last);
    return out;
}

QByteArray pad(const QByteArray &data)
{
    // The count is never 0: 5 bytes get 11 bytes of value 11, and 16 bytes get a whole extra block
    // of 16s. Without that block unpad would take the last byte of the text for a count.
    const int n = blockSize - int(data.size() % blockSize);
    return data + QByteArray(n, char(n));
}

std::optional<QByteArray> unpad(const QByteArray &data)
{
    // The emptiness test must precede back(), which needs at least one byte.
    if (data.isEmpty() || data.size() % blockSize != 0)
        return std::nullopt;
    const int n = static_cast<unsigned char>(data.back());
    // At most 16 out of at least 16 bytes keeps the start index below from going negative. With 32
    // bytes ending in 11, indexes 21 to 31 are compared and 21 bytes are returned.
    if (n < 1 || n > blockSize)
        return std::nullopt;
    for (qsizetype i = data.size() - n; i < data.size(); ++i) {
        if (static_cast<unsigned char>(data.at(i)) != n)
            return std::nullopt;
    }
    return data.left(data.size() - n);
}

std::optional<QByteArray> sealPadded(const QByteArray &key, const QByteArray &iv, const QByteArray &plain, QString *error)
{
    return aesCtr(key, iv, pad(plain), error);
}

std::optional<QByteArray> openPadded(const QByteArray &key, const QByteArray &iv, const QByteArray &cipher, QString *error)
{
    if (cipher.isEmpty() || cipher.size() % blockSize != 0) {
        fail(error, QStringLiteral("The enciphered text has %1 bytes, not a whole number of blocks.").arg(cipher.size()));
        return std::nullopt;
    }
    const auto plain = aesCtr(key, iv, cipher, error);
    if (!plain)
        return std::nullopt;
    // Counter mode deciphers with any key of a valid length, so a wrong key shows up only here, as
    // broken padding.
    auto stripped = unpad(*plain);
    if (!stripped)
        fail(error, QStringLiteral("The text does not decipher with this key."));
    return stripped;
}

std::optional<QString> utf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Decoding runs on the conversion to QString, so hasError means something only after this
    // line. Stateless makes a sequence cut off at the end an error instead of keeping it for a
    // next call.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QByteArray> base64(const QString &text)
{
    for (const QChar c : text) {
        // toLatin1 cannot represent every character, so the text is held to ASCII before the
        // conversion.
        if (c.unicode() > 127)
            return std::nullopt;
    }
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<QByteArray> randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), count) != 1)
        return std::nullopt;
    return out;
}

} // namespace Cipher

namespace Utils {

namespace {
std::optional<QByteArray> passwordKey(QString *error)
{
    const QByteArray key = AppSettings::instance().passwordKey.toUtf8();
    // Bytes are counted, not characters: 8 Cyrillic letters already make 16. This length selects
    // AES-128 in aesCtr.
    if (key.size() != 16) {
        fail(error, QStringLiteral("The password key setting must be 16 bytes long."));
        return std::nullopt;
    }
    return key;
}
} // namespace

std::optional<QString> encrypt(const QString &text, QString *error)
{
    // Answered before the key is read, so an empty text succeeds whatever the key setting holds.
    if (text.isEmpty())
        return QString(QLatin1String(""));
    const auto key = passwordKey(error);
    if (!key)
        return std::nullopt;
    const auto iv = Cipher::randomBytes(Cipher::blockSize);
    if (!iv) {
        fail(error, QStringLiteral("No random IV could be drawn."));
        return std::nullopt;
    }
    const auto sealed = Cipher::sealPadded(*key, *iv, text.toUtf8(), error);
    if (!sealed)
        return std::nullopt;
    // The IV must travel with the text, since decrypt needs the same one. "hello" pads to 16
    // bytes, giving 24 characters on each side of the colon, 49 in all.
    return QString::fromLatin1(iv->toBase64() + ':' + sealed->toBase64());
}

std::optional<QString> decrypt(const QString &text, QString *error)
{
    if (text.isEmpty())
        return QString(QLatin1String(""));
    const QStringList parts = text.split(QLatin1Char(':'));
    // Base64 has no colon, so a well-formed text splits into exactly two parts.
    if (parts.size() != 2) {
        fail(error, QStringLiteral("The enciphered text is not of the form IV:ciphertext."));
        return std::nullopt;
    }
    const auto iv = Cipher::base64(parts.at(0));
    const auto cipher = Cipher::base64(parts.at(1));
    if (!iv || !cipher) {
        fail(error, QStringLiteral("The enciphered text is not Base64."));
        return std::nullopt;
    }
    if (iv->size() != Cipher::blockSize) {
        fail(error, QStringLiteral("The enciphered text's IV has %1 bytes; it needs 16.").arg(iv->size()));
        return std::nullopt;
    }
    // Read after the checks of form, so a malformed text is reported as such even when the key
    // setting is wrong too.
    const auto key = passwordKey(error);
    if (!key)
        return std::nullopt;
    const auto plain = Cipher::openPadded(*key, *iv, *cipher, error);
    if (!plain)
        return std::nullopt;
    auto out = Cipher::utf8(*plain);
    if (!out)
        fail(error, QStringLiteral("The text does not decipher with this key."));
    return out;
}

} // namespace Utils
