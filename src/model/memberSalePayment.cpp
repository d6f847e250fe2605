#include "memberSalePayment.h"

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
    p.price = r.money(QStringLiteral("price"));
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
