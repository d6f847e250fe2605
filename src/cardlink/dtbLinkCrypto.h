#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The card link's own cipher for the terminal secrets and the PIN: AES-256 in CFB mode with
// 16-byte segments, under a key derived by PBKDF2-HMAC-SHA256 (1000 iterations) from the
// processor client id (passphrase) and a fixed salt, both taken as UTF-8 bytes. The key is
// derived again at every call and never stored; the plain bytes it handles on the way are
// overwritten with zeros before they are let go. No state.
class DtbLinkCrypto
{
public:
    static constexpr int keyLength = 32;
    static constexpr int ivLength = 16;
    static constexpr int iterations = 1000;

    // Standard Base64 (with "=" fill) of a fresh random IV followed by the ciphertext of the
    // text's UTF-8 bytes with 32 - (n mod 16) zero bytes appended (17 to 32 of them).
    static QString encrypt(const QString &text);
    // The plain text of such Base64 text, every NUL character removed. Fails (none, with the
    // reason in *error) when the input is not Base64, holds fewer than 16 bytes, its ciphertext
    // is not whole 16-byte blocks, or it deciphers to bytes that are not UTF-8.
    static std::optional<QString> decrypt(const QString &base64, QString *error = nullptr);
    // decrypt for a secret kept in a buffer of the caller's: its old bytes are overwritten with
    // zeros, then the plain UTF-8 bytes (every NUL removed) are written into it, in place when
    // it has the room. The deciphered bytes this makes on the way are overwritten before they
    // are let go. False, with the reason in *error and plain left empty, when decrypt fails.
    static bool decryptInto(const QString &base64, QByteArray &plain, QString *error = nullptr);

    // The steps, open for checking against known values. The key from the settings' client id
    // and salt (or the given ones).
    static QByteArray generateKey();
    static QByteArray generateKey(const QByteArray &passphrase, const QByteArray &salt);
    // 16 bytes from a secure random source.
    static QByteArray generateIv();
    // Enciphers or deciphers whole 16-byte blocks; empty on a failure of the cipher library.
    static QByteArray processBlocks(bool encrypting, const QByteArray &data, const QByteArray &key,
                                    const QByteArray &iv);
    // encrypt with a given IV.
    static QString encryptWithIv(const QString &text, const QByteArray &iv);
};
