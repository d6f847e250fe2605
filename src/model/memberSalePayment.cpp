/*
 * Reads one payment of an order from JSON, refunds included. Fields that are not kept are still
 * read, so that their presence or type is checked along with the rest, and report() settles the
 * outcome once at the end.
 */
#include "memberSalePayment.h"

#include <cmath>

#include "jsonReader.h"
#include "recordTime.h"

std::optional<MemberSalePayment> MemberSalePayment::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("MemberSalePayment"));
    MemberSalePayment p;
    p.id = r.text(QStringLiteral("id"));
    r.text(QStringLiteral("memberSaleId"));
    r.integer(QStringLiteral("memberSaleNo"));
    r.maybeText(QStringLiteral("branchId"));
    // A refund is a payment below 0: an amount within the limit either way.
    p.price = r.real(QStringLiteral("price"));
    // Checked only while the reader is ok, so an earlier failure is not followed by one about a
    // price that was not read. Written as a negated <= so that NaN fails too.
    if (r.ok() && !(std::abs(p.price) <= JsonReader::maxMoney))
        r.fail(QStringLiteral("\"price\" is not an amount from -%1 to %1").arg(QString::number(JsonReader::maxMoney, 'g', 16)));
    p.date = RecordTime::maybeDateTime(r, QStringLiteral("date"));
    p.paymentType = int(r.integer(QStringLiteral("paymentType")));
    p.paymentTypeName = r.optText(QStringLiteral("paymentTypeName"));
    r.maybeText(QStringLiteral("giftCardId"));
    r.maybeText(QStringLiteral("qpayInvoiceId"));
    r.maybeText(QStringLiteral("socialPayInvoiceId"));
    if (!r.report(error))
        return std::nullopt;
    return p;
}
