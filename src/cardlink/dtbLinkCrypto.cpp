#include "dtbLinkCrypto.h"

#include "dtbLinkSettings.h"

#include <QRandomGenerator>
#include <QStringDecoder>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {
struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<QString> failWith(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}
} // namespace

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
    plain.append(QByteArray(32 - plain.size() % 16, '\0'));
    const QByteArray cipher = processBlocks(true, plain, generateKey(), iv);
    return QString::fromLatin1((iv + cipher).toBase64());
}

std::optional<QString> DtbLinkCrypto::decrypt(const QString &base64, QString *error)
{
    // Characters beyond ASCII cannot be Base64.
    for (const QChar c : base64) {
        if (c.unicode() > 0x7f)
            return failWith(error, QStringLiteral("the cipher text is not Base64"));
    }
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return failWith(error, QStringLiteral("the cipher text is not Base64"));
    const QByteArray bytes = *decoded;
    if (bytes.size() < ivLength)
        return failWith(error, QStringLiteral("the cipher text is shorter than its initialisation vector"));
    const QByteArray iv = bytes.left(ivLength);
    const QByteArray cipher = bytes.mid(ivLength);
    if (cipher.size() % 16 != 0)
        return failWith(error, QStringLiteral("the cipher text is not whole blocks"));
    const QByteArray plain = processBlocks(false, cipher, generateKey(), iv);
    if (plain.size() != cipher.size())
        return failWith(error, QStringLiteral("the cipher failed"));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(plain);
    if (utf8.hasError())
        return failWith(error, QStringLiteral("the deciphered bytes are not UTF-8"));
    text.remove(QChar(u'\0'));
    return text;
}
