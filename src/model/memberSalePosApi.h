#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// One attempt to issue an order's e-receipt. A failed attempt keeps nothing but its failure.
struct MemberSalePosApi
{
    Q_GADGET
    Q_PROPERTY(QString amount MEMBER amount)
    Q_PROPERTY(QString lottery MEMBER lottery)
    Q_PROPERTY(QString qrData MEMBER qrData)
    Q_PROPERTY(QString billType MEMBER billType)
    Q_PROPERTY(QString customerNo MEMBER customerNo)
    Q_PROPERTY(QString customerName MEMBER customerName)
    Q_PROPERTY(QString billId MEMBER billId)
    Q_PROPERTY(QString merchantId MEMBER merchantId)
    Q_PROPERTY(QString vat MEMBER vat)
    Q_PROPERTY(QString cityTax MEMBER cityTax)
    Q_PROPERTY(bool success MEMBER success)

public:
    QString amount;
    QString lottery;
    QString qrData;
    QString billType;
    QString customerNo;
    QString customerName;
    QString billId;
    QString merchantId;
    QString vat;
    QString cityTax;
    std::optional<QDateTime> date;
    bool success = false;

    bool operator==(const MemberSalePosApi &) const = default;

    // "success" (required boolean) first. A successful attempt requires the texts "amount",
    // "billType", "billId", "merchantId", "vat" and "cityTax"; "lottery", "qrData", "customerNo"
    // and "customerName" are empty when absent; "date" is none when absent, else its text form
    // read as an ISO-8601 date-time. A failed attempt reads nothing else.
    static std::optional<MemberSalePosApi> fromJson(const QJsonObject &json, QString *error = nullptr);
};
