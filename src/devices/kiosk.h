#pragma once

#include "gadgetListModel.h"
#include "myResult.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>

// A way to pay that a kiosk offers.
struct PaymentMethod
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString kioskId MEMBER kioskId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool isMatched MEMBER isMatched)
    Q_PROPERTY(bool isLoading MEMBER isLoading)

public:
    QString id;
    QString kioskId;
    QString name;
    bool isMatched = false; // the kiosk offers it
    bool isLoading = false; // not read: set by a screen while a request for the row runs

    // "id", "kioskId", "name" texts and "isMatched" required; "paymentType" and "order" must be
    // integers and "imgUrl", "note" text or null; those four are not kept.
    friend bool operator==(const PaymentMethod &, const PaymentMethod &) = default;

    static std::optional<PaymentMethod> fromJson(const QJsonObject &json, QString *error = nullptr);
    // {"id", "kioskId"}.
    QJsonObject toMap() const;

    // POST "kiosk/paymentMethod" with toMap(): the kiosk offers the method.
    QCoro::Task<MyResult> requestAdd() const;
    // DELETE "kiosk/paymentMethod" with toMap(): the kiosk no longer offers it.
    QCoro::Task<MyResult> requestRemove() const;
};

// The settings of a kiosk role.
struct Kiosk
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString branchId MEMBER branchId)
    Q_PROPERTY(QString branchMemberId MEMBER branchMemberId)
    Q_PROPERTY(int floorNo MEMBER floorNo)
    Q_PROPERTY(QString terminalId MEMBER terminalId)
    Q_PROPERTY(bool isPrint MEMBER isPrint)
    Q_PROPERTY(QString printerName MEMBER printerName)
    Q_PROPERTY(bool isNoVat MEMBER isNoVat)
    Q_PROPERTY(bool isKass MEMBER isKass)
    // A list QML reads (a QList of records is not one).
    Q_PROPERTY(QVariantList paymentMethods READ paymentMethodsList)

public:
    QVariantList paymentMethodsList() const { return toVariantList(paymentMethods); }
    QString id;
    QString branchId;
    QString branchMemberId;
    int floorNo = 0;
    QString terminalId;              // the bank card terminal's id
    std::optional<QString> devport;  // the card terminal's serial port
    std::optional<QString> host;
    std::optional<QString> port;
    bool isPrint = false;            // print the receipt of a paid order
    QString printerName;             // the printer the local service program prints on
    bool isNoVat = false;
    bool isKass = false;             // the kiosk is a cash desk
    QList<PaymentMethod> paymentMethods;

    // Required: "id", "branchId", "branchMemberId", "floorNo", "isPrint", "printerName",
    // "isNoVat". Optional: "terminalId" (empty), "devport", "host", "port" (none), "isKass"
    // (false), "paymentMethods" (empty); "isAds" must be a boolean when present and is not kept.
    friend bool operator==(const Kiosk &, const Kiosk &) = default;

    static std::optional<Kiosk> fromJson(const QJsonObject &json, QString *error = nullptr);
    // {"id", "branchId", "branchMemberId", "floorNo", "devport", "host", "port", "isPrint",
    // "printerName", "isNoVat", "isKass"}; an absent port or host is written as null. The
    // terminal id and the payment methods are not written.
    QJsonObject toMap() const;

    // PUT "kiosk?field=<field>" with toMap(): the service applies the named field ("isPrint",
    // "isNoVat", "isKass").
    QCoro::Task<MyResult> requestUpdate(const QString &field) const;
};
