#pragma once

#include "myResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// A job position of the restaurant with its pay terms. A new position holds the defaults below.
struct Position
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString positionId MEMBER positionId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(double rate MEMBER rate)
    Q_PROPERTY(bool isIntern MEMBER isIntern)
    Q_PROPERTY(double internSalary MEMBER internSalary)

public:
    QString id;
    QString positionId;
    QString name;
    qint64 type = 0;
    double rate = 0;          // pay coefficient
    bool isIntern = false;    // an intern position, paid by the hour
    double internSalary = 0;  // the intern's hourly pay

    bool operator==(const Position &) const = default;

    static std::optional<Position> fromJson(const QJsonObject &json, QString *error = nullptr);

    // {"id", "name", "rate", "type", "isIntern", "internSalary", "positionId"}
    QJsonObject toMap() const;

    // GET "positions".
    static QCoro::Task<MyResult> request();
    // POST "position" with toMap().
    QCoro::Task<MyResult> requestPost() const;
    // PUT "position" with toMap().
    QCoro::Task<MyResult> requestPut() const;
};
