#pragma once

#include "myResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// An entry of the bank list.
struct Bank
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString code MEMBER code)

public:
    QString id;
    QString name;
    QString code;

    bool operator==(const Bank &) const = default;

    // "id", "name" and "code" are required texts; "bankType" is a required integer, not kept.
    static std::optional<Bank> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "banks": the list of banks.
    static QCoro::Task<MyResult> requestItems();
    // GET "account/name?account=&bankCode=": the holder of an account (a BankIban).
    static QCoro::Task<MyResult> requestAccountName(const QString &account, const QString &bankCode);
};
