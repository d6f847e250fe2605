#pragma once

#include "myResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One position's default hours on a weekday.
struct DefaultTimeItem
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

    bool operator==(const DefaultTimeItem &) const = default;

    static std::optional<DefaultTimeItem> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The hours as decimal text: 8 gives "8.0".
    QString timeText() const;

    // {"id", "positionId", "time"}, the time as decimal text.
    QJsonObject toMap() const;

    // POST "default/time/balance/item?positionId=...&time=..." with {"timeId", "positionId",
    // "time"}, all text; timeId is the weekday's DefaultTime id.
    QCoro::Task<MyResult> requestPost(QString timeId) const;
    // PUT "default/time/balance/item?time=..." with toMap().
    QCoro::Task<MyResult> requestPut() const;
};
