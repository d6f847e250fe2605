#pragma once

#include "myResult.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// An employee's salary line over a period; its items are lines of the same kind, one per day.
// Hours and pay are computed by the service.
struct EmployeeSalary
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString positionName MEMBER positionName)
    Q_PROPERTY(QString lastName MEMBER lastName)
    Q_PROPERTY(QString firstName MEMBER firstName)
    Q_PROPERTY(double workedTime MEMBER workedTime)
    Q_PROPERTY(double salary MEMBER salary)
    Q_PROPERTY(double rate MEMBER rate)
    Q_PROPERTY(QDateTime startDate MEMBER startDate)
    Q_PROPERTY(QString fullName READ fullName)

public:
    QString id;
    QString positionName;
    QString lastName;
    QString firstName;
    double workedTime = 0; // hours
    double salary = 0;
    double rate = 0;
    QDateTime startDate;   // invalid when none
    QList<EmployeeSalary> items;


    static std::optional<EmployeeSalary> fromJson(const QJsonObject &json, QString *error = nullptr);

    // lastName, a space and firstName.
    QString fullName() const;

    // GET "employee/salaries?start=...&end=...&branchId=...", the dates as
    // "yyyy-MM-dd HH:mm:ss.zzz" (with "Z" for a UTC time).
    static QCoro::Task<MyResult> requestSalaries(QDateTime start, QDateTime end, QString branchId);
};
