#pragma once

#include "myResult.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One card sale on the Bluetooth card reader, as it is reported to the service ("databank/bt").
// Every field is text or none; a new sale has every field the empty text.
struct DataBankSale
{
    std::optional<QString> status_code = QString(); // "true" (approved) or "false", set by the payment road
    std::optional<QString> note = QString();        // read from "ret"; the message shown for the sale
    std::optional<QString> trace_no = QString();
    std::optional<QString> enc_track = QString();
    std::optional<QString> amount = QString();      // hundredths of the main unit, as text
    std::optional<QString> auth_code = QString();
    std::optional<QString> date = QString();
    std::optional<QString> time = QString();
    std::optional<QString> masked_pan = QString();
    std::optional<QString> merchant_id = QString();
    std::optional<QString> mongo_id = QString();
    std::optional<QString> resp_code = QString();   // "000": approved
    std::optional<QString> rrn = QString();
    std::optional<QString> terminal_id = QString();

    static inline const QString approvedCode = QStringLiteral("000");

    // The reader's parsed sale: every key is text or absent, "amount" must be present. The keys
    // "request_id", "db_ref_no", "amount2", "response_code" and "response_msg" are checked and
    // not kept.
    static std::optional<DataBankSale> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The status text for a processor's response code: "true" only for "000".
    static QString statusFor(const std::optional<QString> &respCode);
    // Sets status_code from resp_code by that rule.
    void settleStatus() { status_code = statusFor(resp_code); }

    // The report's body for the order; nothing (and the reason) when the amount is not a number.
    std::optional<QJsonObject> toMap(const QString &memberSaleId, QString *error = nullptr) const;

    // POST "databank/bt" with toMap(); a sale whose amount is not a number fails before anything
    // is sent.
    static QCoro::Task<MyResult> requestDtb(DataBankSale sale, QString memberSaleId);
};
