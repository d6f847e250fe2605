#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// A way to pay that the service offers for an order.
struct MemberSalePaymentMethod
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(int paymentType MEMBER paymentType)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString imgUrlText READ imgUrlText)

public:
    QString id;
    // The payment type's code of the payments area: 10 cash, 20 the employee-code payment.
    int paymentType = 0;
    QString name;
    std::optional<QString> imgUrl;

    bool operator==(const MemberSalePaymentMethod &) const = default;

    QString imgUrlText() const { return imgUrl.value_or(QString()); }

    // "id", "name" (texts) and "paymentType" (integer) are required, "imgUrl" optional text;
    // the required text "note" is read and not kept.
    static std::optional<MemberSalePaymentMethod> fromJson(const QJsonObject &json, QString *error = nullptr);
};
