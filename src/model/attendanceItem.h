#pragma once

#include "myResult.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One employee's shift on an attendance sheet. Hours and pay are computed by the service.
struct AttendanceItem
{
    Q_GADGET
    Q_PROPERTY(QString oid MEMBER oid)
    Q_PROPERTY(QString employeeId MEMBER employeeId)
    Q_PROPERTY(QString positionId MEMBER positionId)
    Q_PROPERTY(QString positionName MEMBER positionName)
    Q_PROPERTY(QString attendanceId MEMBER attendanceId)
    Q_PROPERTY(QString branchId MEMBER branchId)
    Q_PROPERTY(QString lastName MEMBER lastName)
    Q_PROPERTY(QString firstName MEMBER firstName)
    Q_PROPERTY(double workedTime MEMBER workedTime)
    Q_PROPERTY(double salary MEMBER salary)
    Q_PROPERTY(double rate MEMBER rate)
    Q_PROPERTY(QDateTime startDate MEMBER startDate)
    Q_PROPERTY(QDateTime endDate MEMBER endDate)
    Q_PROPERTY(bool noBalance MEMBER noBalance)
    Q_PROPERTY(bool isApproved MEMBER isApproved)
    Q_PROPERTY(QString fullName READ fullName)

public:
    QString oid;
    QString employeeId;
    QString positionId;
    QString positionName;
    QString attendanceId; // the sheet
    QString branchId;
    QString lastName;
    QString firstName;
    double workedTime = 0; // hours worked
    double salary = 0;     // pay of the shift
    double rate = 0;       // pay coefficient
    QDateTime startDate;   // shift start; invalid when none
    QDateTime endDate;     // shift end; invalid when none
    bool noBalance = false; // the shift stays out of the time balance
    bool isApproved = false;

    bool operator==(const AttendanceItem &) const = default;

    static std::optional<AttendanceItem> fromJson(const QJsonObject &json, QString *error = nullptr);

    // lastName, a space and firstName.
    QString fullName() const;

    // {"Oid", "attendanceId", "employeeId", "positionId", "startDate", "endDate", "noBalance"};
    // the dates "yyyy-MM-dd HH:mm" when set, null when not.
    QJsonObject toMapWithCare1() const;

    // GET "attendance/item?attId=...": the shifts of a sheet.
    static QCoro::Task<MyResult> request(QString attId);
    // POST "attendance/item" with toMapWithCare1().
    QCoro::Task<MyResult> requestPostItem() const;
    // PUT "attendance/item" with toMapWithCare1().
    QCoro::Task<MyResult> requestPutItem() const;
    // DELETE "attendance/item?id=..." (the argument, not this shift's oid).
    QCoro::Task<MyResult> requestDeleteItem(QString id) const;
    // GET "attendance/salary/calculate?branchId=...&attId=...": the service recomputes the
    // sheet's hours and pay.
    static QCoro::Task<MyResult> requestSalary(QString branchId, QString attId);
};
