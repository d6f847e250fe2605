#pragma once

#include "myResult.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One card sale on the Android payment terminal, read from the "ret" object of the terminal's
// answer, as it is reported to the service ("databank/bt", payment type 24). Every field is
// text or none.
struct DatabankPosSale
{
    std::optional<QString> db_ref_no;
    std::optional<QString> trace_no;
    std::optional<QString> amount;
    std::optional<QString> response_code;
    std::optional<QString> pan;
    std::optional<QString> auth_code;
    std::optional<QString> terminal_id;
    std::optional<QString> rrn;
    std::optional<QString> time;
    std::optional<QString> date;
    std::optional<QString> term_app_name;
    std::optional<QString> merchant_id;
    std::optional<QString> response_msg;

    // Every key text or absent; the terminal's other keys ("aid", "app_name", "tc", ...) are
    // checked and not kept.
    static std::optional<DatabankPosSale> fromJson(const QJsonObject &json, QString *error = nullptr);
    // The fields as text, for keeping the sale until it is reported.
    QJsonObject toJson() const;

    // The report's body: "status_code" is always "true" (only an approved sale is reported),
    // "amount" and "amount2" are the amount text unchanged.
    QJsonObject toMap(const QString &memberSaleId) const;

    static QCoro::Task<MyResult> requestDtbPos(DatabankPosSale sale, QString memberSaleId);
};
