#pragma once

#include "initType.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The records of the card-terminal link: what the card processor's replies, the reader
// plug-in's answers and the terminal store hold. Each JSON key is one field; text fields are
// text or none. Readers take the object and fail (nothing, with the reason in *error) when a
// text field holds another JSON type or a required object is missing.

// The processor environment (InitType) is not sent: the terminal store keeps a boolean for it.
// "InitType.production".
QString initTypeName(InitType type);

namespace DtbJson {
// Reads key as text or none into *out; false (and the reason in *error) when the key holds
// another type.
bool readText(const QJsonObject &json, const QString &key, std::optional<QString> *out, QString *error);
// Reads key as an integer or none.
bool readInt(const QJsonObject &json, const QString &key, std::optional<qint64> *out, QString *error);
// The value, or JSON null when none.
QJsonValue orNull(const std::optional<QString> &value);
// Parses stored or received JSON text as an object; false with the reason when it is not one.
bool parseObject(const QString &text, QJsonObject *out, QString *error);
} // namespace DtbJson

// The processor's or the client's message: a response code ("000", "126") or a client code
// ("396", "300", "005", "error") and its text.
struct Msg
{
    std::optional<QString> code;
    std::optional<QString> body;
    std::optional<QString> module;
    std::optional<QString> level;

    bool operator==(const Msg &) const = default;

    static std::optional<Msg> fromJson(const QJsonObject &json, QString *error = nullptr);
    // "code" and "body" always (null when none), "module" and "level" only when present.
    QJsonObject toJson() const;
};

// The processor's access token. "token_time" is set by this client when the token arrives
// (local time "yyyy-MM-dd HH:mm:ss"); "expires_in" is its lifetime in seconds.
struct AuthResp
{
    std::optional<QString> accessToken;
    std::optional<qint64> expiresIn;
    std::optional<QString> tokenType;
    std::optional<QString> scope;
    std::optional<QString> refreshToken;
    std::optional<QString> tokenTime;

    bool operator==(const AuthResp &) const = default;

    static std::optional<AuthResp> fromJson(const QJsonObject &json, QString *error = nullptr);
    // None for no text; a text that is not a JSON object fails.
    static std::optional<AuthResp> fromRawJson(const std::optional<QString> &text, QString *error = nullptr);
    // All six keys, null where none.
    QJsonObject toJson() const;
    QString toRawJson() const;
};

// The processor's answer message in the form the reader plug-in parses.
struct EncApiRet
{
    std::optional<QString> isoData1;

    bool operator==(const EncApiRet &) const = default;

    static std::optional<EncApiRet> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
};

// The terminal's init data. "auth_user", "auth_pass" and "network_encryption_key" are held
// enciphered with the link's cipher; the rest in the clear.
struct DataInitRet
{
    std::optional<QString> authPass;
    std::optional<QString> authUser;
    std::optional<QString> bankMbCode;
    std::optional<QString> group;
    std::optional<QString> isParent;
    std::optional<QString> isojsonBackend1;
    std::optional<QString> isojsonBackend2;
    std::optional<QString> merchantAddress;
    std::optional<QString> merchantId;
    std::optional<QString> merchantName;
    std::optional<QString> merchantNameEng;
    std::optional<QString> merchantNameHex;
    std::optional<QString> mode;
    std::optional<QString> networkEncryptionKey;
    std::optional<QString> parentTerminalId;
    std::optional<QString> pin;
    std::optional<QString> providerType;
    std::optional<QString> pubIsojsonBackend1;
    std::optional<QString> pubIsojsonBackend2;
    std::optional<QString> terminalId;

    bool operator==(const DataInitRet &) const = default;

    // The twenty keys in the order toJson writes them.
    static const QStringList &keys();
    static std::optional<DataInitRet> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<DataInitRet> fromRawJson(const std::optional<QString> &text, QString *error = nullptr);
    QJsonObject toJson() const;
    QString toRawJson() const;
};

// The terminal keys, handed to the plug-in unchanged.
struct DownloadKeyRet
{
    std::optional<QString> tdk;   // "TDK"
    std::optional<QString> tpk;   // "TPK"

    bool operator==(const DownloadKeyRet &) const = default;

    static std::optional<DownloadKeyRet> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<DownloadKeyRet> fromRawJson(const std::optional<QString> &text, QString *error = nullptr);
    QJsonObject toJson() const;
    QString toRawJson() const;
};

// The plug-in's answer to a key synchronisation or an echo.
struct SyncKeyBuild
{
    std::optional<QString> dbRefNo;
    std::optional<QString> terminalId;
    std::optional<QString> serviceData;

    bool operator==(const SyncKeyBuild &) const = default;

    static std::optional<SyncKeyBuild> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
};

// The card reader's own description.
struct DeviceData
{
    std::optional<QString> serialNo;
    std::optional<QString> modelCode;
    std::optional<QString> appName;
    std::optional<QString> appVersion;
    std::optional<QString> osName;
    std::optional<QString> osVersion;
    std::optional<QString> batteryInfo;

    bool operator==(const DeviceData &) const = default;

    static std::optional<DeviceData> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
};

// A card reader found by the search. Equal when both fields are equal.
struct BluetoothDevice
{
    std::optional<QString> deviceId;
    std::optional<QString> deviceName;

    bool operator==(const BluetoothDevice &) const = default;

    static std::optional<BluetoothDevice> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<BluetoothDevice> fromRawJson(const std::optional<QString> &text, QString *error = nullptr);
    QJsonObject toJson() const;
    QString toRawJson() const;
};

// The two fields' hashes combined by exclusive or.
size_t qHash(const BluetoothDevice &device, size_t seed = 0) noexcept;

// The processor's reply envelope {"status_code", "msg", "ret"}, over the record kind of "ret".
template <typename T>
struct ApiResponse
{
    using Reader = std::function<std::optional<T>(const QJsonObject &, QString *)>;

    std::optional<QString> statusCode;
    std::optional<Msg> msg;
    std::optional<T> ret;

    bool operator==(const ApiResponse &) const = default;

    bool isOk() const { return statusCode == QStringLiteral("ok"); }

    // "status_code" text or none; "msg" must be an object; "ret" must be an object, read with
    // the reader.
    static std::optional<ApiResponse> fromJson(const QJsonObject &json, const Reader &read, QString *error = nullptr)
    {
        ApiResponse out;
        QString why;
        if (!DtbJson::readText(json, QStringLiteral("status_code"), &out.statusCode, &why))
            return fail(error, why);
        const QJsonValue msg = json.value(QStringLiteral("msg"));
        if (!msg.isObject())
            return fail(error, QStringLiteral("\"msg\" is not an object"));
        out.msg = Msg::fromJson(msg.toObject(), &why);
        if (!out.msg)
            return fail(error, why);
        const QJsonValue ret = json.value(QStringLiteral("ret"));
        if (!ret.isObject())
            return fail(error, QStringLiteral("\"ret\" is not an object"));
        out.ret = read(ret.toObject(), &why);
        if (!out.ret)
            return fail(error, why);
        return out;
    }

    // {"status_code", "msg"} and "ret" only when a record is present.
    QJsonObject toJson() const
    {
        QJsonObject out{{QStringLiteral("status_code"), DtbJson::orNull(statusCode)},
                        {QStringLiteral("msg"), msg ? QJsonValue(msg->toJson()) : QJsonValue(QJsonValue::Null)}};
        if (ret)
            out.insert(QStringLiteral("ret"), ret->toJson());
        return out;
    }

    // A failed envelope of the client's own: status "ng" and the message.
    static ApiResponse failure(const QString &code, const QString &body)
    {
        ApiResponse out;
        out.statusCode = QStringLiteral("ng");
        out.msg = Msg{code, body, std::nullopt, std::nullopt};
        return out;
    }

private:
    static std::optional<ApiResponse> fail(QString *error, const QString &why)
    {
        if (error)
            *error = why;
        return std::nullopt;
    }
};
