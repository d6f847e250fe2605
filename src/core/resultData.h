#pragma once

#include "myResult.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// Turning an envelope's data into records. A missing or null payload gives the caller's
// default (one record) or an empty list; a payload of the wrong shape, or a record that fails
// its reader, gives nothing and the reason in *error.
namespace ResultData {

template <typename T, typename Reader>
std::optional<T> one(const MyResult &result, const T &fallback, Reader read, QString *error = nullptr)
{
    if (!result.hasData())
        return fallback;
    if (!result.data.isObject()) {
        if (error)
            *error = QStringLiteral("the reply's data is not an object");
        return std::nullopt;
    }
    return read(result.data.toObject(), error);
}

// Reads every object of a JSON list with the reader. A missing or null value is an empty list
// when allowMissing (else a failure); any other value that is not a list, or an element that is
// not an object or fails its reader, gives nothing and the reason in *error.
template <typename T, typename Reader>
std::optional<QList<T>> listOf(const QJsonValue &value, Reader read, QString *error = nullptr, bool allowMissing = true)
{
    QList<T> out;
    if ((value.isNull() || value.isUndefined()) && allowMissing)
        return out;
    if (!value.isArray()) {
        if (error)
            *error = QStringLiteral("the reply's data is not a list");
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

template <typename T, typename Reader>
std::optional<QList<T>> list(const MyResult &result, Reader read, QString *error = nullptr)
{
    return listOf<T>(result.data, std::move(read), error);
}

} // namespace ResultData
