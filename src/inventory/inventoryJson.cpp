/*
 * Reads optional numbers, dates and booleans from JSON and writes optional values back as a value
 * or null. The readers return nothing both for an absent value and for a bad one; only the bad one
 * marks the JsonReader as failed, so callers tell them apart by its state.
 */
#include "inventoryJson.h"

namespace InventoryJson {
std::optional<double> parsedReal(JsonReader &reader, const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // Once the reader has failed, nothing more is read, so the first error is the one kept.
    if (!reader.ok() || value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok && qIsFinite(number))
            return number;
    }
    reader.fail(QStringLiteral("\"%1\" is not a number").arg(key));
    return std::nullopt;
}

std::optional<IsoDateTime> maybeDate(JsonReader &reader, const QString &key)
{
    const auto text = reader.maybeText(key);
    if (!text)
        return std::nullopt;
    auto date = IsoDateTime::parse(*text);
    if (!date)
        reader.fail(QStringLiteral("\"%1\" is not a date").arg(key));
    return date;
}

std::optional<bool> maybeBool(JsonReader &reader, const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!reader.ok() || value.isUndefined() || value.isNull())
        return std::nullopt;
    // There is no conversion: 1 or "true" fails the read.
    if (!value.isBool()) {
        reader.fail(QStringLiteral("\"%1\" is not a boolean").arg(key));
        return std::nullopt;
    }
    return value.toBool();
}

QJsonValue textOrNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonValue idOrNull(const std::optional<QString> &id)
{
    // An empty id becomes null here, whereas textOrNull writes an empty text as it is.
    return id && !id->isEmpty() ? QJsonValue(*id) : QJsonValue(QJsonValue::Null);
}

QJsonValue numberOrNull(const std::optional<double> &number)
{
    return number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null);
}
} // namespace InventoryJson
