#pragma once

#include "inventoryEnums.h"
#include "isoDateText.h"
#include "jsonReader.h"

#include <QJsonArray>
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

// Reads every object of a JSON list with the reader; nothing (the reason in *error) when the
// value is not a list (null and missing are an empty list when allowMissing) or an element
// fails.
template <typename T>
std::optional<QList<T>> readList(const QJsonValue &value, std::optional<T> (*read)(const QJsonObject &, QString *),
                                 QString *error, bool allowMissing = true)
{
    QList<T> out;
    if ((value.isNull() || value.isUndefined()) && allowMissing)
        return out;
    if (!value.isArray()) {
        if (error)
            *error = QStringLiteral("not a list");
        return std::nullopt;
    }
    const QJsonArray items = value.toArray();
    out.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i).isObject()) {
            if (error)
                *error = QStringLiteral("[%1] is not an object").arg(i);
            return std::nullopt;
        }
        QString why;
        auto item = read(items.at(i).toObject(), &why);
        if (!item) {
            if (error)
                *error = QStringLiteral("[%1]: %2").arg(i).arg(why);
            return std::nullopt;
        }
        out.append(std::move(*item));
    }
    return out;
}
} // namespace InventoryJson
