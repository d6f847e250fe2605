#pragma once

#include "dtbLinkRecords.h"

#include <QString>
#include <optional>

class Preferences;

// The card link's typed view of its keys in the application's preference store: the processor
// token, the reader id, the environment flag, the terminal keys and init data, the running trace
// number and the last reader connected. A stored JSON text that does not read fails the reading
// operation: none, with the reason in *error (an absent key gives none and leaves *error empty).
class DtbLinkStorage
{
public:
    static inline const QString keyAuthResp = QStringLiteral("key_auth_resp");
    static inline const QString keyReaderId = QStringLiteral("key_reader_id");
    static inline const QString keyDtbInitType = QStringLiteral("key_dtb_init_type");
    static inline const QString keyDownloadKey = QStringLiteral("key_download_key");
    static inline const QString keyInitData = QStringLiteral("key_init_data");
    static inline const QString keyTraceNo = QStringLiteral("key_trace_no");
    static inline const QString keyLastConnectedDevice = QStringLiteral("key_last_connected_device");

    // The trace number after which the counter starts again from 1.
    static constexpr int lastTraceNo = 999999;

    static DtbLinkStorage &instance();

    // The processor token, kept enciphered with the link's cipher and without its refresh token.
    std::optional<AuthResp> authResp(QString *error = nullptr) const;
    void saveAuthResp(const AuthResp &auth);

    std::optional<QString> readerId() const;

    // False when absent: the staging backend.
    bool dtbInitType() const;
    // Stores the environment: production, or (none) the staging backend.
    void saveDtbInitType(std::optional<InitType> type);
    // Whether an environment was stored at all. Without one no processor request is sent: a
    // card sale is refused rather than run against the staging backend.
    bool hasEnvironment() const;
    void clearDtbInitType();

    // The terminal's keys (TDK, TPK), kept enciphered with the link's cipher. Keys an older
    // version kept as plain JSON are read once and kept enciphered from then on.
    std::optional<DownloadKeyRet> downloadKey(QString *error = nullptr) const;
    void saveDownloadKey(const DownloadKeyRet &keys);
    std::optional<DataInitRet> initData(QString *error = nullptr) const;

    // The next trace number as six digits ("000001" ... "999999"), advancing the stored counter;
    // handing out 999999 stores 0, so 0 is never handed out.
    QString traceNo();

    void saveLastConnectedDevice(const BluetoothDevice &device);
    // The reader connected last; none when no reader was ever connected (or it does not read).
    std::optional<BluetoothDevice> lastConnectedDevice() const;

private:
    DtbLinkStorage() = default;
    Preferences &prefs() const;
    std::optional<QString> stored(const QString &key) const;
};
