#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

// A small remote diagnostic record, posted to "log" without the token.
struct RequestLog
{
    QString username;
    QString note;
    QString url;

    QJsonObject toMap() const;
    // Posts the record; every failure is only printed.
    QCoro::Task<> requestLogCreate() const;
};
