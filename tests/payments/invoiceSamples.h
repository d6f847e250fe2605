/*
 * Builds one JSON invoice per payment service, picked by name in full(). Each call returns a new
 * object, so a test can drop or replace a key without spoiling the sample for the next one. The
 * sale, the date and the amounts are the same in each shape; the key names and some value types
 * differ.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Complete invoices of each payment service as the main service sends them, for the reader
// tests to spoil one key at a time.
namespace InvoiceSamples {
// A name that matches none of the four tests falls through to the toki shape, so a misspelled kind
// gives a toki invoice rather than an error.
inline QJsonObject full(const QString &kind)
{
    const QString date = QStringLiteral("2026-03-14T10:00:00");
    if (kind == QLatin1String("qpay")) {
        // The null keys are present on purpose: null and missing are different cases for a reader.
        // Both 15000.5 and 0.5 are exact in binary, so they can be compared for equality, and a
        // reader that cuts to whole numbers is noticed.
        return {{"id", "inv-1"}, {"memberSaleId", "sale-1"}, {"invoice_id", "q-77"}, {"date", date},
                {"qr_text", "QR"}, {"qPay_shortUrl", "https://qpay/s"}, {"invoice_code", "CODE"},
                {"sender_invoice_no", "S1"}, {"invoice_receiver_code", QJsonValue::Null},
                {"invoice_description", "order"}, {"amount", 15000.5}, {"paidAmount", 0.5}, {"status", 0},
                {"callback_url", "https://cb"}, {"error", QJsonValue::Null}, {"message", QJsonValue::Null},
                {"urls", QJsonArray{QJsonObject{{"id", "u1"}, {"name", "Khan bank"}, {"description", "d"},
                                                {"logo", "https://logo"}, {"link", "khanbank://q"}}}}};
    }
    if (kind == QLatin1String("socialpay")) {
        return {{"id", "inv-1"}, {"checksum", QJsonValue::Null}, {"transactionId", "t-1"}, {"invoice", "i-1"},
                {"memberSaleId", "sale-1"}, {"date", date}, {"status", 0}, {"type", QJsonValue::Null},
                {"amount", 15000.5}, {"paidAmount", 0.5}, {"callbackUrl", "https://cb"}, {"redirectUrl", "https://r"},
                {"qrLink", "https://q"}, {"socialDeeplink", "sp://x"}, {"terminal", "T"}, {"error", QJsonValue::Null},
                {"message", QJsonValue::Null}};
    }
    if (kind == QLatin1String("digipay")) {
        // Here "status" is a text, while the other shapes carry a number under that key.
        return {{"id", "inv-1"}, {"memberSaleId", "sale-1"}, {"invoiceId", "d-1"}, {"redirectUrl", "https://r"},
                {"amount", 15000.5}, {"paidAmount", 0.5}, {"status", "QRTEXT"}, {"date", date}};
    }
    if (kind == QLatin1String("hipay")) {
        return {{"id", "inv-1"}, {"memberSaleId", "sale-1"}, {"date", date}, {"status", 1}, {"amount", 15000.5},
                {"paidAmount", 0.5}, {"paymentId", "p-1"}, {"deeplink", "hipay://x"}, {"qrData", "HQ"}};
    }
    // toki
    return {{"id", "inv-1"}, {"memberSaleId", "sale-1"}, {"date", date}, {"status", 1}, {"amount", 15000.5},
            {"paidAmount", 0.5}, {"deeplink", "toki://x"}, {"qrText", "TQ"}};
}
} // namespace InvoiceSamples
