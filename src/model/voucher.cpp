/*
 * Reads a voucher from JSON, keeping the id and using the other fields only as a check.
 */
#include "voucher.h"

#include "jsonReader.h"
#include "recordTime.h"

std::optional<Voucher> Voucher::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Voucher"));
    Voucher voucher;
    voucher.id = r.text(QStringLiteral("id"));
    // The results are dropped on purpose: removing one of these reads would let a voucher through
    // without that check.
    r.text(QStringLiteral("masterId"));
    r.text(QStringLiteral("branchId"));
    RecordTime::readDateTime(r, QStringLiteral("date"));
    RecordTime::readDateTime(r, QStringLiteral("endDate"));
    r.text(QStringLiteral("phone"));
    r.text(QStringLiteral("promoCode"));
    r.real(QStringLiteral("percent"));
    r.integer(QStringLiteral("status"));
    r.text(QStringLiteral("imageUrl"));
    if (!r.report(error))
        return std::nullopt;
    return voucher;
}
