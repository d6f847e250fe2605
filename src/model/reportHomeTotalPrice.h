#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// The dashboard's total of its period.
struct ReportHomeTotalPrice
{
    Q_GADGET
    Q_PROPERTY(double price MEMBER price)

public:
    double price = 0;

    // Required: the real "price". "startDate" and "endDate" are optional ISO-8601 texts, read
    // (text that does not parse fails the read) and not kept.
    static std::optional<ReportHomeTotalPrice> fromJson(const QJsonObject &json, QString *error = nullptr);
};
