#pragma once

#include "inventoryEnums.h"
#include "isoDateText.h"
#include "jsonReader.h"

#include <QJsonValue>
#include <optional>

// Small reading and writing helpers shared by the inventory records.
namespace InventoryJson {
// A number kept as text on the wire or not: a JSON number, or a text that reads as a number;
// missing or null gives nothing; any other value (a bool, a text that is no number) fails the
// read.
std::optional<double> parsedReal(JsonReader &reader, const QJsonObject &object, const QString &key);
// A date text or null; a text that is not a date fails the read.
std::optional<IsoDateTime> maybeDate(JsonReader &reader, const QString &key);
// A boolean or null.
std::optional<bool> maybeBool(JsonReader &reader, const QJsonObject &object, const QString &key);
// An optional enumeration index (missing or null: nothing; outside the values: a failed read).
template <typename E>
std::optional<E> maybeIndex(JsonReader &reader, const QString &key)
{
    const auto i = reader.maybeInt(key);
    if (!i)
        return std::nullopt;
    if (auto e = enumFromIndex<E>(*i))
        return e;
    reader.fail(QStringLiteral("%1: index %2 is out of range").arg(key).arg(*i));
    return std::nullopt;
}

// The written forms: a text or null, a number or null, an index or null.
QJsonValue textOrNull(const std::optional<QString> &text);
// An id: null when missing or empty.
QJsonValue idOrNull(const std::optional<QString> &id);
QJsonValue numberOrNull(const std::optional<double> &number);
template <typename E>
QJsonValue indexOrNull(const std::optional<E> &value)
{
    return value ? QJsonValue(int(*value)) : QJsonValue(QJsonValue::Null);
}

} // namespace InventoryJson
