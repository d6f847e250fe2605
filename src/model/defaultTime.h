#pragma once

#include "defaultTimeItem.h"
#include "myResult.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The default working-time norms of one weekday.
//
// The service numbers the weekdays 1 (Sunday) to 7 (Saturday); the record holds them as 1
// (Monday) to 7 (Sunday), like Qt::DayOfWeek. The reader converts into the record's numbering
// and every call converts back, so a norm saved for Monday is read back as Monday.
struct DefaultTime
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString branchId MEMBER branchId)
    Q_PROPERTY(qint64 weeks MEMBER weeks)
    Q_PROPERTY(double totalTime MEMBER totalTime)
    Q_PROPERTY(QString weekName MEMBER weekName)

public:
    QString id;
    QString branchId;
    qint64 weeks = 1;     // the weekday, 1 Monday to 7 Sunday
    double totalTime = 0; // hours of the day
    QString weekName;
    QList<DefaultTimeItem> items;

    bool operator==(const DefaultTime &) const = default;

    static std::optional<DefaultTime> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The service's weekday (1 Sunday ... 7 Saturday) as 1 Monday ... 7 Sunday, and back.
    static qint64 fromServiceWeekday(qint64 serviceDay);
    static qint64 toServiceWeekday(qint64 weekday);

    // One {"id", "positionId", "time" (decimal text)} per item.
    QJsonArray toMapItems() const;

    // GET "default/time/balance": the norms of every weekday.
    static QCoro::Task<MyResult> request();
    // POST "default/time/balance?weeks=..." (the weekday in the service's numbering) with
    // toMapItems().
    QCoro::Task<MyResult> requestPost() const;
};
