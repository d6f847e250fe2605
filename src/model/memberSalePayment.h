#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// One payment made on an order.
struct MemberSalePayment
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(int paymentType MEMBER paymentType)
    Q_PROPERTY(QString paymentTypeName MEMBER paymentTypeName)

public:
    QString id;
    double price = 0;
    std::optional<QDateTime> date;
    // The payment type's code of the payments area: 10 cash, 20 the employee-code payment.
    int paymentType = 0;
    QString paymentTypeName;

    bool operator==(const MemberSalePayment &) const = default;

    // "id", "price" (an amount, below 0 for a refund) and "paymentType" are required, "date" an optional
    // ISO-8601 text, "paymentTypeName" empty when absent. Also requires the text "memberSaleId"
    // and the integer "memberSaleNo", and accepts the optional texts "branchId", "giftCardId",
    // "qpayInvoiceId" and "socialPayInvoiceId"; none of these is kept.
    static std::optional<MemberSalePayment> fromJson(const QJsonObject &json, QString *error = nullptr);
};
