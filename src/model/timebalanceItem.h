#pragma once

#include "myResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One position's working-time norm in a day.
struct TimebalanceItem
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString positionId MEMBER positionId)
    Q_PROPERTY(QString positionName MEMBER positionName)
    Q_PROPERTY(double time MEMBER time)

public:
    QString id;
    QString positionId;
    QString positionName;
    double time = 0; // hours

    bool operator==(const TimebalanceItem &) const = default;

    static std::optional<TimebalanceItem> fromJson(const QJsonObject &json, QString *error = nullptr);

    // {"id", "timeId", "positionId", "time"}, the time as a number.
    QJsonObject toMap(const QString &timeId) const;

    // POST "time/balance/item" with toMap(timeId); timeId is the day's Timebalance id.
    QCoro::Task<MyResult> requestPost(QString timeId) const;
    // PUT "time/balance" with toMap and an empty timeId.
    QCoro::Task<MyResult> requestPut() const;
};
