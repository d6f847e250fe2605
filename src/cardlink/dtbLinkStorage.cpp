/*
 * Translates between the card link's typed records and the texts in the preference store. A read
 * goes through stored(), which sorts out a missing key, then through the cipher for the token and
 * terminal keys, and last through the record's own JSON reader; saving those two runs the same
 * path backwards. The class keeps no copy of its own, so each call works on what the store holds
 * at that moment.
 */
#include "dtbLinkStorage.h"

#include "cardlinkLogging.h"
#include "dtbLinkCrypto.h"
#include "preferences.h"

DtbLinkStorage &DtbLinkStorage::instance()
{
    static DtbLinkStorage storage;
    return storage;
}

Preferences &DtbLinkStorage::prefs() const
{
    return Preferences::instance();
}

// Tells a missing key from a stored empty text, which comes back as a present value. Callers rely
// on this to return none for a missing key without reporting an error.
std::optional<QString> DtbLinkStorage::stored(const QString &key) const
{
    if (!prefs().contains(key))
        return std::nullopt;
    return prefs().getString(key);
}

std::optional<AuthResp> DtbLinkStorage::authResp(QString *error) const
{
    const std::optional<QString> kept = stored(keyAuthResp);
    if (!kept)
        return std::nullopt;
    // Kept enciphered; a text that does not decipher (one kept in the clear by an older
    // version, or under another client id) counts as a token that does not read.
    QString why;
    const std::optional<QString> text = DtbLinkCrypto::decrypt(*kept, &why);
    if (!text) {
        if (error)
            *error = QStringLiteral("the stored processor token does not decipher: ") + why;
        return std::nullopt;
    }
    return AuthResp::fromRawJson(*text, error);
}

void DtbLinkStorage::saveAuthResp(const AuthResp &auth)
{
    // The refresh token is never kept: a token is renewed by a new grant.
    AuthResp kept = auth;
    // Cleared on a copy, so the caller's token still has its refresh token after saving.
    kept.refreshToken.reset();
    if (!prefs().setString(keyAuthResp, DtbLinkCrypto::encrypt(kept.toRawJson())))
        qCWarning(lcCardLink) << "the processor token could not be stored";
}

bool DtbLinkStorage::hasEnvironment() const
{
    return prefs().contains(keyDtbInitType);
}

std::optional<QString> DtbLinkStorage::readerId() const
{
    return stored(keyReaderId);
}

bool DtbLinkStorage::dtbInitType() const
{
    return prefs().getBool(keyDtbInitType, false);
}

void DtbLinkStorage::saveDtbInitType(std::optional<InitType> type)
{
    // None compares unequal to production and so stores false. The key exists afterwards either
    // way, so hasEnvironment() turns true; clearDtbInitType() is what undoes that.
    prefs().setBool(keyDtbInitType, type == InitType::production);
}

void DtbLinkStorage::clearDtbInitType()
{
    prefs().remove(keyDtbInitType);
}

std::optional<DownloadKeyRet> DtbLinkStorage::downloadKey(QString *error) const
{
    const std::optional<QString> kept = stored(keyDownloadKey);
    if (!kept)
        return std::nullopt;
    const QString trimmed = kept->trimmed();
    // The first character that is not a space decides the form, which relies on enciphered text
    // never starting with a brace.
    if (trimmed.startsWith(QLatin1Char('{'))) {
        // The plain form of an older version: read, then kept enciphered.
        std::optional<DownloadKeyRet> keys = DownloadKeyRet::fromRawJson(*kept, error);
        // Only keys that parsed are written back; a text that fails to read stays as it was. A
        // failed write still returns the keys, and the next read tries again while the plain text
        // is there.
        if (keys) {
            if (prefs().setString(keyDownloadKey, DtbLinkCrypto::encrypt(keys->toRawJson())))
                qCInfo(lcCardLink) << "the terminal keys kept in the clear are now kept enciphered";
            else
                qCWarning(lcCardLink) << "the terminal keys could not be kept enciphered";
        }
        return keys;
    }
    QString why;
    std::optional<QString> text = DtbLinkCrypto::decrypt(*kept, &why);
    if (!text) {
        if (error)
            *error = QStringLiteral("the stored terminal keys do not decipher: ") + why;
        return std::nullopt;
    }
    std::optional<DownloadKeyRet> keys = DownloadKeyRet::fromRawJson(*text, error);
    // Has to follow the parsing, which needs the text. The returned record holds the keys in
    // strings of its own.
    text->fill(QChar(u'\0'));
    return keys;
}

void DtbLinkStorage::saveDownloadKey(const DownloadKeyRet &keys)
{
    if (!prefs().setString(keyDownloadKey, DtbLinkCrypto::encrypt(keys.toRawJson())))
        qCWarning(lcCardLink) << "the terminal keys could not be stored";
}

std::optional<DataInitRet> DtbLinkStorage::initData(QString *error) const
{
    // The enciphered fields of the record come back still enciphered; the caller has to decipher
    // them.
    return DataInitRet::fromRawJson(stored(keyInitData), error);
}

QString DtbLinkStorage::traceNo()
{
    const int n = prefs().getInt(keyTraceNo, 0);
    const int t = n + 1;
    // The store holds the last number handed out. Stored 41 gives 42 and stores 42; stored 999998
    // gives 999999 and stores 0, so the next call gives 1.
    if (!prefs().setInt(keyTraceNo, t < lastTraceNo ? t : 0))
        qCWarning(lcCardLink) << "the trace number could not be stored";
    return QStringLiteral("%1").arg(t, 6, 10, QLatin1Char('0'));
}

void DtbLinkStorage::saveLastConnectedDevice(const BluetoothDevice &device)
{
    prefs().setString(keyLastConnectedDevice, device.toRawJson());
}

std::optional<BluetoothDevice> DtbLinkStorage::lastConnectedDevice() const
{
    QString why;
    // The reason is dropped on purpose of the signature: a device text that does not read looks
    // the same to the caller as no device.
    return BluetoothDevice::fromRawJson(stored(keyLastConnectedDevice), &why);
}
