#pragma once

#include "myResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// The invoices of the QR and deep-link payment services, as the main service creates them for an
// order. Only the fields the payment screen uses are kept.

// A QPay invoice: "id", "date" and "qr_text" are required texts.
struct Qpay
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString qrText MEMBER qrText)

public:
    QString id;
    QString qrText;

    static std::optional<Qpay> fromJson(const QJsonObject &json, QString *error = nullptr);
};

// A SocialPay invoice: "id", "date" and "socialDeeplink" are required texts, "qrLink" is text or null.
struct SocialPay
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString socialDeeplink MEMBER socialDeeplink)
    Q_PROPERTY(QString qrLink MEMBER qrLink)

public:
    QString id;
    QString socialDeeplink;
    QString qrLink;

    static std::optional<SocialPay> fromJson(const QJsonObject &json, QString *error = nullptr);
};

// A Digipay invoice: "id", "date" and "status" are required texts; the status text is what the
// payment screen shows as the QR code.
struct DigipayInvoice
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString status MEMBER status)

public:
    QString id;
    QString status;

    static std::optional<DigipayInvoice> fromJson(const QJsonObject &json, QString *error = nullptr);
};

// A Toki invoice: "id" and "date" are required texts, "qrText" is text or null.
struct TokiInvoice
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString qrText MEMBER qrText)

public:
    QString id;
    QString qrText;

    static std::optional<TokiInvoice> fromJson(const QJsonObject &json, QString *error = nullptr);
};

// A Hipay invoice: "id" and "date" are required texts, "qrData" is text or null.
struct HipayInvoice
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString qrData MEMBER qrData)

public:
    QString id;
    QString qrData;

    static std::optional<HipayInvoice> fromJson(const QJsonObject &json, QString *error = nullptr);
};

// A reply's data as an invoice; a reply without data gives the empty invoice (empty texts).
std::optional<Qpay> dataToQpay(const MyResult &result, QString *error = nullptr);
std::optional<SocialPay> dataToSocialPay(const MyResult &result, QString *error = nullptr);
std::optional<DigipayInvoice> dataToDigiPayInvoice(const MyResult &result, QString *error = nullptr);
std::optional<TokiInvoice> dataToTokiInvoice(const MyResult &result, QString *error = nullptr);
std::optional<HipayInvoice> dataToHipayInvoice(const MyResult &result, QString *error = nullptr);
