#pragma once

#include "myResult.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// A member of the branch's staff.
struct Employee
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString positionId MEMBER positionId)
    Q_PROPERTY(QString firstName MEMBER firstName)
    Q_PROPERTY(QString lastName MEMBER lastName)
    Q_PROPERTY(QString phone MEMBER phone)
    Q_PROPERTY(QString regNo MEMBER regNo)
    Q_PROPERTY(QString fullName READ fullName)

public:
    QString id;
    QString positionId; // the employee's position
    QString firstName;
    QString lastName;
    QString phone;
    QString regNo;      // national register number

    bool operator==(const Employee &) const = default;

    static std::optional<Employee> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The staff records' lenient date: an ISO-8601 text ("T" or a space between date and time;
    // local time when the text names no zone). Anything else (missing, null, not text, not a
    // date) gives an invalid date-time; it never fails a read.
    static QDateTime toDate(const QJsonValue &value);

    // lastName, a space and firstName.
    QString fullName() const;

    // {"id", "firstName", "lastName", "phone", "regNo"}
    QJsonObject toMap() const;
    // {"firstName", "lastName", "phone", "regNo"}: a new employee.
    QJsonObject toMapPost() const;

    // GET "branch/employees": the branch's staff.
    static QCoro::Task<MyResult> request();
    // POST "employee" with toMapPost().
    QCoro::Task<MyResult> requestPost() const;
    // PUT "employee" with toMap().
    QCoro::Task<MyResult> requestPut() const;
    // DELETE "branch/employee?employeeId=...".
    static QCoro::Task<MyResult> requestDelete(QString employeeId);
};
