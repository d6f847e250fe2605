#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A voucher that may come inside an order. Only its id is kept; reading it checks its shape.
struct Voucher
{
    QString id;

    bool operator==(const Voucher &) const = default;

    static std::optional<Voucher> fromJson(const QJsonObject &json, QString *error = nullptr);
};
