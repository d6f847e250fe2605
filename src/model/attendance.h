#pragma once

#include "attendanceItem.h"
#include "myResult.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// An attendance sheet of the branch over a period, with one line per worked shift.
struct Attendance
{
    Q_GADGET
    Q_PROPERTY(QString oid MEMBER oid)
    Q_PROPERTY(QString branchId MEMBER branchId)
    Q_PROPERTY(QString branchName MEMBER branchName)
    Q_PROPERTY(QDateTime startDate MEMBER startDate)
    Q_PROPERTY(QDateTime endDate MEMBER endDate)

public:
    QString oid;
    QString branchId;
    QString branchName;
    QDateTime startDate; // invalid when none
    QDateTime endDate;   // invalid when none
    QList<AttendanceItem> items;

    bool operator==(const Attendance &) const = default;

    static std::optional<Attendance> fromJson(const QJsonObject &json, QString *error = nullptr);

    // {"startDate", "endDate"}: each "yyyy-MM-dd HH:mm" when set, null when not.
    QJsonObject toMapWithCare() const;

    // A date-time of the attendance bodies: "yyyy-MM-dd HH:mm" in the value's own time, or null
    // for an invalid one.
    static QJsonValue dateValue(const QDateTime &value);

    // GET "attendances?start=...&end=...", both dates "yyyy-MM-dd".
    static QCoro::Task<MyResult> request(QDateTime start, QDateTime end);
    // POST "attendance" with toMapWithCare().
    QCoro::Task<MyResult> requestPost() const;
    // DELETE "attendance?id=...".
    static QCoro::Task<MyResult> requestDelete(QString id);
};
