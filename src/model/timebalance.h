#pragma once

#include "myResult.h"
#include "timebalanceItem.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The working-time norms of one day of the branch.
struct Timebalance
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString branchId MEMBER branchId)
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(double balanceTotalTime MEMBER balanceTotalTime)
    Q_PROPERTY(double noBalanceTotalTime MEMBER noBalanceTotalTime)

public:
    QString id;
    QString branchId;
    QDateTime date;               // invalid when none
    double balanceTotalTime = 0;  // hours counted in the balance
    double noBalanceTotalTime = 0; // hours kept out of the balance
    QList<TimebalanceItem> items;

    bool operator==(const Timebalance &) const = default;

    static std::optional<Timebalance> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "time/balance?date=yyyy.MM.dd": the day's norms (one record).
    static QCoro::Task<MyResult> request(QDateTime date);
    // POST "time/balance?startDate=yyyy.MM.dd&endDate=yyyy.MM.dd", both the same day: the
    // service creates the day's norms.
    static QCoro::Task<MyResult> requestPost(QDateTime date);
};
