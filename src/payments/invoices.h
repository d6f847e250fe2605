#pragma once

#include "myResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The invoices of the QR and deep-link payment services, as the main service creates them for an
// order. Only the fields the payment screen uses are kept; every listed key is checked all the
// same: a required key that is missing or of another type fails the reading (keys of type "text
// or null" may be missing), an amount must be a JSON number and a date a text that reads as a
// date.
//
// The create calls ask the main service for an invoice of an order (the MemberSale id) and an
// amount, written as the decimal text of a floating-point number (15000 goes as "15000.0"), and
// return the reply envelope; its data is read with the dataTo... converter below.

// One bank app link of a QPay invoice: "id", "name", "description", "logo", "link", all text.
struct QpayUrl
{
    QString id;
    QString name;

    static std::optional<QpayUrl> fromJson(const QJsonObject &json, QString *error = nullptr);
};

// A QPay invoice. Keys: "id", "memberSaleId", "invoice_id", "qr_text", "qPay_shortUrl",
// "invoice_code", "callback_url" texts; "date" date text; "sender_invoice_no",
// "invoice_receiver_code", "invoice_description", "error", "message" text or null; "amount",
// "paidAmount" numbers; "status" integer; "urls" a list of QpayUrl (missing or null: none).
struct Qpay
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString qrText MEMBER qrText)

public:
    QString id;
    QString qrText;

    static std::optional<Qpay> fromJson(const QJsonObject &json, QString *error = nullptr);
    // GET "qpay/invoice/create/membersale?memberSaleId=&amount=".
    static QCoro::Task<MyResult> requestCreate(QString memberSaleId, double amount);
};

// A SocialPay invoice. Keys: "id", "transactionId", "invoice", "memberSaleId", "callbackUrl",
// "redirectUrl", "socialDeeplink" texts; "date" date text; "checksum", "qrLink", "terminal",
// "error", "message" text or null; "status" integer, "type" integer or null; "amount",
// "paidAmount" numbers.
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
    // GET "socialpay/invoice/create/membersale?memberSaleId=&amount=".
    static QCoro::Task<MyResult> requestCreate(QString memberSaleId, double amount);
};

// A Digipay invoice; its status text is what the payment screen shows as the QR code. Keys:
// "id", "invoiceId", "redirectUrl", "status" texts; "memberSaleId" text or null; "amount",
// "paidAmount" numbers; "date" date text.
struct DigipayInvoice
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString status MEMBER status)

public:
    QString id;
    QString status;

    static std::optional<DigipayInvoice> fromJson(const QJsonObject &json, QString *error = nullptr);
    // GET "digipay/invoice/create/membersale?memberSaleId=&amount=".
    static QCoro::Task<MyResult> requestCreate(QString memberSaleId, double amount);
};

// A Toki invoice. Keys: "id", "memberSaleId" texts; "date" date text; "status" integer;
// "amount", "paidAmount" numbers; "deeplink", "qrText" text or null.
struct TokiInvoice
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString qrText MEMBER qrText)

public:
    QString id;
    QString qrText;

    static std::optional<TokiInvoice> fromJson(const QJsonObject &json, QString *error = nullptr);
    // POST "toki/invoice?memberSaleId=&amount=" without a body.
    static QCoro::Task<MyResult> requestCreate(QString memberSaleId, double amount);
};

// A Hipay invoice. Keys: "id", "memberSaleId" texts; "date" date text; "status" integer;
// "amount", "paidAmount" numbers; "paymentId", "deeplink", "qrData" text or null.
struct HipayInvoice
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString qrData MEMBER qrData)

public:
    QString id;
    QString qrData;

    static std::optional<HipayInvoice> fromJson(const QJsonObject &json, QString *error = nullptr);
    // POST "hipay/invoice?memberSaleId=&amount=" without a body.
    static QCoro::Task<MyResult> requestCreate(QString memberSaleId, double amount);
};

// A reply's data as an invoice; a reply without data gives the empty invoice (empty texts).
std::optional<Qpay> dataToQpay(const MyResult &result, QString *error = nullptr);
std::optional<SocialPay> dataToSocialPay(const MyResult &result, QString *error = nullptr);
std::optional<DigipayInvoice> dataToDigiPayInvoice(const MyResult &result, QString *error = nullptr);
std::optional<TokiInvoice> dataToTokiInvoice(const MyResult &result, QString *error = nullptr);
std::optional<HipayInvoice> dataToHipayInvoice(const MyResult &result, QString *error = nullptr);
