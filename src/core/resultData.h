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

template <typename T, typename Reader>
std::optional<QList<T>> list(const MyResult &result, Reader read, QString *error = nullptr)
{
    QList<T> out;
    if (!result.hasData())
        return out;
    if (!result.data.isArray()) {
        if (error)
            *error = QStringLiteral("the reply's data is not a list");
        return std::nullopt;
    }
    const QJsonArray items = result.data.toArray();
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

} // namespace ResultData
