/*
 * Converts the card link's records between C++ structs of optional fields and JSON, as objects or
 * as compact text. Text comes in through fromRaw and parseObject to a record's fromJson, where
 * readTexts walks a table of keys and member pointers; the way out is toJson and then raw. For the
 * records that writeTexts handles, one table serves both directions, so a field added there is
 * read and written alike. A failed read gives no record and, when the caller passed an error
 * pointer, a text saying why. The only shared state is the constant tables, each built on first
 * use.
 */
#include "dtbLinkRecords.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QList>
#include <utility>

// The enumerator's name with its type in front, as in "InitType.production".
QString initTypeName(InitType type)
{
    // There is no default branch, so a compiler that checks switches can point out an enumerator
    // added later without a name here.
    switch (type) {
    case InitType::production: return QStringLiteral("InitType.production");
    }
    // Reached only by a value outside the cases above, which gives a null string.
    return QString();
}

namespace DtbJson {
// A missing key and a JSON null both count as "no value" and succeed, clearing *out. An empty
// string is a value and is kept as one. Anything else, such as the number 5, fails and leaves *out
// as it was.
bool readText(const QJsonObject &json, const QString &key, std::optional<QString> *out, QString *error)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull()) {
        out->reset();
        return true;
    }
    if (!value.isString()) {
        if (error)
            *error = QStringLiteral("\"%1\" is not text").arg(key);
        return false;
    }
    *out = value.toString();
    return true;
}

// Follows readText's rules for missing and null. A whole number passes however it is written, so
// 36000 and 36000.0 both give 36000, while 36000.5 and the text "36000" are refused.
bool readInt(const QJsonObject &json, const QString &key, std::optional<qint64> *out, QString *error)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull()) {
        out->reset();
        return true;
    }
    const double number = value.toDouble();
    if (!value.isDouble() || number != static_cast<double>(static_cast<qint64>(number))) {
        if (error)
            *error = QStringLiteral("\"%1\" is not an integer").arg(key);
        return false;
    }
    *out = value.toInteger();
    return true;
}

// Keeps the key in the written object with an explicit null, which readText turns back into "no
// value".
QJsonValue orNull(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// *out is assigned only after both checks pass, so a failed call leaves the caller's object
// untouched.
bool parseObject(const QString &text, QJsonObject *out, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("not JSON: ") + parseError.errorString();
        return false;
    }
    // Valid JSON may also be an array, as in "[1]"; the records are read by key, so only an object
    // will do.
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("not a JSON object");
        return false;
    }
    *out = doc.object();
    return true;
}
} // namespace DtbJson

namespace {
// The text fields of a record, each with its key, in the order the record writes them.
template <typename R>
using TextFields = QList<std::pair<QString, std::optional<QString> R::*>>;

// Stops at the first field that does not read, so one wrong type refuses the whole record and the
// table's order decides which field is reported. Keys outside the table are ignored. The record
// name is put before the reason: a numeric "code" in a Msg gives: Msg: "code" is not text.
template <typename R>
std::optional<R> readTexts(const QJsonObject &json, const TextFields<R> &fields, const char *record, QString *error)
{
    R out;
    // Collected locally because the caller's error pointer may be null.
    QString why;
    for (const auto &[key, member] : fields) {
        if (!DtbJson::readText(json, key, &(out.*member), &why)) {
            if (error)
                *error = QLatin1String(record) + QStringLiteral(": ") + why;
            return std::nullopt;
        }
    }
    return out;
}

// Writes every key of the table, with null for an unset field. QJsonObject sorts its keys, so the
// table's order does not show in the resulting text.
template <typename R>
QJsonObject writeTexts(const R &record, const TextFields<R> &fields)
{
    QJsonObject out;
    for (const auto &[key, member] : fields)
        out.insert(key, DtbJson::orNull(record.*member));
    return out;
}

// Absent text gives no record and leaves *error untouched, so a caller that starts with an empty
// error can tell "nothing there" from "unreadable". A parse failure is reported without the
// record's name; a wrong field type carries it, because that message comes from R::fromJson.
template <typename R>
std::optional<R> fromRaw(const std::optional<QString> &text, QString *error)
{
    if (!text)
        return std::nullopt;
    QJsonObject object;
    if (!DtbJson::parseObject(*text, &object, error))
        return std::nullopt;
    return R::fromJson(object, error);
}

// One line without added whitespace, in a form that parseObject reads back.
QString raw(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The table lives inside a function, as do the ones below, so it is built on first call and does
// not depend on the order in which static objects of different files are initialised.
const TextFields<Msg> &msgFields()
{
    static const TextFields<Msg> fields{{QStringLiteral("code"), &Msg::code},
                                        {QStringLiteral("body"), &Msg::body},
                                        {QStringLiteral("module"), &Msg::module},
                                        {QStringLiteral("level"), &Msg::level}};
    return fields;
}

// The order here is also the order of DataInitRet::keys().
const TextFields<DataInitRet> &initFields()
{
    static const TextFields<DataInitRet> fields{
        {QStringLiteral("auth_pass"), &DataInitRet::authPass},
        {QStringLiteral("auth_user"), &DataInitRet::authUser},
        {QStringLiteral("bank_mb_code"), &DataInitRet::bankMbCode},
        {QStringLiteral("group"), &DataInitRet::group},
        {QStringLiteral("is_parent"), &DataInitRet::isParent},
        {QStringLiteral("isojson_backend1"), &DataInitRet::isojsonBackend1},
        {QStringLiteral("isojson_backend2"), &DataInitRet::isojsonBackend2},
        {QStringLiteral("merchant_address"), &DataInitRet::merchantAddress},
        {QStringLiteral("merchant_id"), &DataInitRet::merchantId},
        {QStringLiteral("merchant_name"), &DataInitRet::merchantName},
        {QStringLiteral("merchant_name_eng"), &DataInitRet::merchantNameEng},
        {QStringLiteral("merchant_name_hex"), &DataInitRet::merchantNameHex},
        {QStringLiteral("mode"), &DataInitRet::mode},
        {QStringLiteral("network_encryption_key"), &DataInitRet::networkEncryptionKey},
        {QStringLiteral("parent_terminal_id"), &DataInitRet::parentTerminalId},
        {QStringLiteral("pin"), &DataInitRet::pin},
        {QStringLiteral("provider_type"), &DataInitRet::providerType},
        {QStringLiteral("pub_isojson_backend1"), &DataInitRet::pubIsojsonBackend1},
        {QStringLiteral("pub_isojson_backend2"), &DataInitRet::pubIsojsonBackend2},
        {QStringLiteral("terminal_id"), &DataInitRet::terminalId},
    };
    return fields;
}

const TextFields<DownloadKeyRet> &keyFields()
{
    static const TextFields<DownloadKeyRet> fields{{QStringLiteral("TDK"), &DownloadKeyRet::tdk},
                                                   {QStringLiteral("TPK"), &DownloadKeyRet::tpk}};
    return fields;
}

const TextFields<SyncKeyBuild> &syncFields()
{
    static const TextFields<SyncKeyBuild> fields{{QStringLiteral("db_ref_no"), &SyncKeyBuild::dbRefNo},
                                                 {QStringLiteral("terminal_id"), &SyncKeyBuild::terminalId},
                                                 {QStringLiteral("service_data"), &SyncKeyBuild::serviceData}};
    return fields;
}

const TextFields<DeviceData> &deviceDataFields()
{
    static const TextFields<DeviceData> fields{{QStringLiteral("serial_no"), &DeviceData::serialNo},
                                               {QStringLiteral("model_code"), &DeviceData::modelCode},
                                               {QStringLiteral("app_name"), &DeviceData::appName},
                                               {QStringLiteral("app_version"), &DeviceData::appVersion},
                                               {QStringLiteral("os_name"), &DeviceData::osName},
                                               {QStringLiteral("os_version"), &DeviceData::osVersion},
                                               {QStringLiteral("battery_info"), &DeviceData::batteryInfo}};
    return fields;
}

const TextFields<BluetoothDevice> &bluetoothFields()
{
    static const TextFields<BluetoothDevice> fields{{QStringLiteral("device_id"), &BluetoothDevice::deviceId},
                                                    {QStringLiteral("device_name"), &BluetoothDevice::deviceName}};
    return fields;
}
} // namespace

// ---- Msg ----

std::optional<Msg> Msg::fromJson(const QJsonObject &json, QString *error)
{
    return readTexts(json, msgFields(), "Msg", error);
}

// Written by hand instead of through writeTexts because the fields differ: "code" and "body" are
// present even when null, while "module" and "level" appear only when set. A message with just the
// code "300" becomes {"body":null,"code":"300"}. A field added to msgFields is read but must be
// added here to be written.
QJsonObject Msg::toJson() const
{
    QJsonObject out{{QStringLiteral("code"), DtbJson::orNull(code)}, {QStringLiteral("body"), DtbJson::orNull(body)}};
    if (module)
        out.insert(QStringLiteral("module"), *module);
    if (level)
        out.insert(QStringLiteral("level"), *level);
    return out;
}

// ---- AuthResp ----

std::optional<AuthResp> AuthResp::fromJson(const QJsonObject &json, QString *error)
{
    // Holds only the text fields; "expires_in" is a number and is read separately below.
    static const TextFields<AuthResp> texts{{QStringLiteral("access_token"), &AuthResp::accessToken},
                                            {QStringLiteral("token_type"), &AuthResp::tokenType},
                                            {QStringLiteral("scope"), &AuthResp::scope},
                                            {QStringLiteral("refresh_token"), &AuthResp::refreshToken},
                                            {QStringLiteral("token_time"), &AuthResp::tokenTime}};
    auto out = readTexts(json, texts, "AuthResp", error);
    if (!out)
        return std::nullopt;
    QString why;
    // A missing "expires_in" is accepted and stays unset. A wrong type refuses the whole token,
    // even though its text fields have already been read, and gets the same "AuthResp: " prefix
    // that readTexts would add.
    if (!DtbJson::readInt(json, QStringLiteral("expires_in"), &out->expiresIn, &why)) {
        if (error)
            *error = QStringLiteral("AuthResp: ") + why;
        return std::nullopt;
    }
    return out;
}

std::optional<AuthResp> AuthResp::fromRawJson(const std::optional<QString> &text, QString *error)
{
    return fromRaw<AuthResp>(text, error);
}

// Spelled out by hand because "expires_in" has to go out as a JSON number for readInt to accept it
// again. The keys must match those in fromJson, or a stored token loses the field when it is read
// back.
QJsonObject AuthResp::toJson() const
{
    return {{QStringLiteral("access_token"), DtbJson::orNull(accessToken)},
            {QStringLiteral("expires_in"), expiresIn ? QJsonValue(*expiresIn) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("token_type"), DtbJson::orNull(tokenType)},
            {QStringLiteral("scope"), DtbJson::orNull(scope)},
            {QStringLiteral("refresh_token"), DtbJson::orNull(refreshToken)},
            {QStringLiteral("token_time"), DtbJson::orNull(tokenTime)}};
}

QString AuthResp::toRawJson() const
{
    return raw(toJson());
}

// ---- EncApiRet ----

std::optional<EncApiRet> EncApiRet::fromJson(const QJsonObject &json, QString *error)
{
    static const TextFields<EncApiRet> fields{{QStringLiteral("iso_data_1"), &EncApiRet::isoData1}};
    return readTexts(json, fields, "EncApiRet", error);
}

// Repeats the key of the reader's local table; the two have to change together.
QJsonObject EncApiRet::toJson() const
{
    return {{QStringLiteral("iso_data_1"), DtbJson::orNull(isoData1)}};
}

// ---- DataInitRet ----

const QStringList &DataInitRet::keys()
{
    // Derived once from the reader's table, so the list cannot drift from what fromJson reads. It
    // runs from "auth_pass" to "terminal_id".
    static const QStringList names = [] {
        QStringList out;
        for (const auto &field : initFields())
            out << field.first;
        return out;
    }();
    return names;
}

// Every field is text, those that look like flags or numbers included: "is_parent": true or an
// unquoted "terminal_id" refuses the whole record.
std::optional<DataInitRet> DataInitRet::fromJson(const QJsonObject &json, QString *error)
{
    return readTexts(json, initFields(), "DataInitRet", error);
}

std::optional<DataInitRet> DataInitRet::fromRawJson(const std::optional<QString> &text, QString *error)
{
    return fromRaw<DataInitRet>(text, error);
}

QJsonObject DataInitRet::toJson() const
{
    return writeTexts(*this, initFields());
}

QString DataInitRet::toRawJson() const
{
    return raw(toJson());
}

// ---- DownloadKeyRet ----

std::optional<DownloadKeyRet> DownloadKeyRet::fromJson(const QJsonObject &json, QString *error)
{
    return readTexts(json, keyFields(), "DownloadKeyRet", error);
}

std::optional<DownloadKeyRet> DownloadKeyRet::fromRawJson(const std::optional<QString> &text, QString *error)
{
    return fromRaw<DownloadKeyRet>(text, error);
}

QJsonObject DownloadKeyRet::toJson() const
{
    return writeTexts(*this, keyFields());
}

QString DownloadKeyRet::toRawJson() const
{
    return raw(toJson());
}

// ---- SyncKeyBuild ----

std::optional<SyncKeyBuild> SyncKeyBuild::fromJson(const QJsonObject &json, QString *error)
{
    // "service_data" is taken as text and not looked into; a nested object in its place refuses
    // the record.
    return readTexts(json, syncFields(), "SyncKeyBuild", error);
}

QJsonObject SyncKeyBuild::toJson() const
{
    return writeTexts(*this, syncFields());
}

// ---- DeviceData ----

std::optional<DeviceData> DeviceData::fromJson(const QJsonObject &json, QString *error)
{
    // Versions and "battery_info" must arrive as text too, so a bare 85 for the battery is
    // refused.
    return readTexts(json, deviceDataFields(), "DeviceData", error);
}

QJsonObject DeviceData::toJson() const
{
    return writeTexts(*this, deviceDataFields());
}

// ---- BluetoothDevice ----

std::optional<BluetoothDevice> BluetoothDevice::fromJson(const QJsonObject &json, QString *error)
{
    return readTexts(json, bluetoothFields(), "BluetoothDevice", error);
}

// None for absent text as well as for unreadable text; only the latter sets *error.
std::optional<BluetoothDevice> BluetoothDevice::fromRawJson(const std::optional<QString> &text, QString *error)
{
    return fromRaw<BluetoothDevice>(text, error);
}

QJsonObject BluetoothDevice::toJson() const
{
    return writeTexts(*this, bluetoothFields());
}

QString BluetoothDevice::toRawJson() const
{
    return raw(toJson());
}

// Combines both fields, so two devices with the same id but different names normally hash
// differently. Any field that equality compares and this leaves out would be harmless, but a field
// hashed here and ignored by equality would break lookups in hash containers.
size_t qHash(const BluetoothDevice &device, size_t seed) noexcept
{
    // An unset field contributes the bare seed: a device with only the id X hashes to qHash(X,
    // seed) ^ seed, and one with neither field to seed ^ seed, which is 0.
    const size_t id = device.deviceId ? qHash(*device.deviceId, seed) : seed;
    const size_t name = device.deviceName ? qHash(*device.deviceName, seed) : seed;
    return id ^ name;
}
