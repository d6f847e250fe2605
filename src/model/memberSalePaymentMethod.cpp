/*
 * Reads one payment method from JSON, giving nullopt if the reader holds a failure once the fields
 * are read.
 */
#include "memberSalePaymentMethod.h"

#include "jsonReader.h"

std::optional<MemberSalePaymentMethod> MemberSalePaymentMethod::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("MemberSalePaymentMethod"));
    MemberSalePaymentMethod m;
    m.id = r.text(QStringLiteral("id"));
    m.paymentType = int(r.integer(QStringLiteral("paymentType")));
    m.name = r.text(QStringLiteral("name"));
    m.imgUrl = r.maybeText(QStringLiteral("imgUrl"));
    // Dropping this read would let a record without the text pass.
    r.text(QStringLiteral("note"));
    if (!r.report(error))
        return std::nullopt;
    return m;
}
