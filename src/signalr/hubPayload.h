#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// Hub messages carry their data as Base64 (standard alphabet) of UTF-8 JSON text.
namespace HubPayload {

// The value as compact JSON text, UTF-8, in Base64.
QString encode(const QJsonValue &value);

// The JSON value held by the text; nothing when the text is not Base64, not UTF-8 or not one
// JSON value (error, when given, then says which).
std::optional<QJsonValue> decode(const QString &text, QString *error = nullptr);

// The same for a message argument, which must be a JSON string.
std::optional<QJsonValue> decode(const QJsonValue &argument, QString *error = nullptr);

} // namespace HubPayload
