#pragma once

#include "myResult.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One movement of a member's wallet at one restaurant.
struct WalletModel
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString masterId MEMBER masterId)
    Q_PROPERTY(QString masterName MEMBER masterName)
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(qint64 att MEMBER att)
    Q_PROPERTY(WalletType type MEMBER type)
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(QString typeKey READ typeKey)
    Q_PROPERTY(double value READ value)
    Q_PROPERTY(bool isIncoming READ isIncoming)

public:
    // The reason of a movement, travelling as its index. The name is the row title's key.
    enum class WalletType { bonus, giftCard, returned, deleted };
    Q_ENUM(WalletType)

    QString id;
    QString masterId;    // the restaurant the movement belongs to
    QString masterName;
    double amount = 0;   // the movement's size
    qint64 att = 1;      // direction: exactly 1 is money in, anything else money out
    WalletType type = WalletType::bonus;
    QDateTime date;      // as written: a UTC time for a text with a zone, else local

    bool operator==(const WalletModel &) const = default;

    // "id", "masterId", "masterName" (texts), "amount" (number), "att" (integer), "type"
    // (index), "date" (ISO-8601 text) are required; "promoCode" (text or null) is dropped.
    static std::optional<WalletModel> fromJson(const QJsonObject &json, QString *error = nullptr);

    // "bonus", "giftCard", "returned" or "deleted".
    QString typeKey() const;
    // amount × att.
    double value() const { return amount * double(att); }
    bool isIncoming() const { return att == 1; }

    // GET "member/wallet/history": the signed-in member's movements.
    static QCoro::Task<MyResult> request();
};
