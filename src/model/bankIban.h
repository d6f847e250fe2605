#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// The holder of a bank account, as the account look-up gives it.
struct BankIban
{
    Q_GADGET
    Q_PROPERTY(QString iban MEMBER iban)
    Q_PROPERTY(QString name MEMBER name)

public:
    QString iban;
    QString name;

    bool operator==(const BankIban &) const = default;

    // "iban" and "name" are required texts.
    static std::optional<BankIban> fromJson(const QJsonObject &json, QString *error = nullptr);
};
