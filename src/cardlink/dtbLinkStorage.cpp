#include "dtbLinkStorage.h"

#include "cardlinkLogging.h"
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

std::optional<QString> DtbLinkStorage::stored(const QString &key) const
{
    if (!prefs().contains(key))
        return std::nullopt;
    return prefs().getString(key);
}

std::optional<AuthResp> DtbLinkStorage::authResp(QString *error) const
{
    return AuthResp::fromRawJson(stored(keyAuthResp), error);
}

void DtbLinkStorage::saveAuthResp(const AuthResp &auth)
{
    if (!prefs().setString(keyAuthResp, auth.toRawJson()))
        qCWarning(lcCardLink) << "the processor token could not be stored";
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
    prefs().setBool(keyDtbInitType, type == InitType::production);
}

std::optional<DownloadKeyRet> DtbLinkStorage::downloadKey(QString *error) const
{
    return DownloadKeyRet::fromRawJson(stored(keyDownloadKey), error);
}

std::optional<DataInitRet> DtbLinkStorage::initData(QString *error) const
{
    return DataInitRet::fromRawJson(stored(keyInitData), error);
}

QString DtbLinkStorage::traceNo()
{
    const int n = prefs().getInt(keyTraceNo, 0);
    const int t = n + 1;
    if (!prefs().setInt(keyTraceNo, t < lastTraceNo ? t : 0))
        qCWarning(lcCardLink) << "the trace number could not be stored";
    return QStringLiteral("%1").arg(t, 6, 10, QLatin1Char('0'));
}

void DtbLinkStorage::saveLastConnectedDevice(const BluetoothDevice &device)
{
    prefs().setString(keyLastConnectedDevice, device.toRawJson());
}
