#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The local ciphers: AES in counter mode over PKCS7-padded text. Counter mode itself does not
// pad; the padding is added before enciphering and checked and stripped after deciphering, so a
// wrong key or a damaged text is refused instead of giving garbage.
namespace Cipher {
inline constexpr int blockSize = 16;

// AES in counter mode (a 128-bit big-endian counter starting at the IV) over the data. The key
// has 16, 24 or 32 bytes, the IV 16; enciphering and deciphering are the same operation.
// Nothing on a wrong length or a failure of the library.
std::optional<QByteArray> aesCtr(const QByteArray &key, const QByteArray &iv, const QByteArray &data,
                                 QString *error = nullptr);

// PKCS7 to whole 16-byte blocks: 1 to 16 bytes, each holding the count.
QByteArray pad(const QByteArray &data);
// Strips PKCS7 padding; nothing when the length or the padding bytes are not a valid padding.
std::optional<QByteArray> unpad(const QByteArray &data);

// Padded and enciphered / deciphered and unpadded, with the reasons of a failure.
std::optional<QByteArray> sealPadded(const QByteArray &key, const QByteArray &iv, const QByteArray &plain,
                                     QString *error = nullptr);
std::optional<QByteArray> openPadded(const QByteArray &key, const QByteArray &iv, const QByteArray &cipher,
                                     QString *error = nullptr);

// Strict UTF-8: nothing when the bytes are not well-formed UTF-8. A leading BOM is kept.
std::optional<QString> utf8(const QByteArray &bytes);
// Strict standard Base64 of an ASCII text: nothing on any other character or bad padding.
std::optional<QByteArray> base64(const QString &text);
// A fresh random block from the system's secure source.
std::optional<QByteArray> randomBytes(int count);
} // namespace Cipher

namespace Utils {
// The password cipher (AES-128, key AppSettings::passwordKey): Base64(IV) ":" Base64(ciphertext)
// with a fresh random 16-byte IV each time. The empty text gives the empty text. Nothing (and
// the reason) when the key setting is not 16 bytes or no random IV could be drawn.
std::optional<QString> encrypt(const QString &text, QString *error = nullptr);
// The inverse. The empty text gives the empty text. Any text that is not of the form above, or
// does not decipher with the key, gives nothing and the reason; no input makes it crash.
std::optional<QString> decrypt(const QString &text, QString *error = nullptr);
} // namespace Utils
