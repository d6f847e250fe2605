/*
 * Reads one page of the order history and sends the call that asks for it. fromJson takes the page
 * data and the orders through the same reader, so a failure in either gives no page at all.
 */
#include "memberSalesPaging.h"

#include "jsonReader.h"
#include "request.h"

std::optional<MemberSalesPaging> MemberSalesPaging::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("MemberSalesPaging"));
    MemberSalesPaging p;
    p.paging = Paging::read(r, QStringLiteral("paging"));
    p.items = r.list<MemberSale>(QStringLiteral("items"), &MemberSale::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return p;
}

// All five parameters are int, so swapped arguments still compile: the order here is count, date,
// page, status, type, while the query starts with page.
QCoro::Task<MyResult> MemberSalesPaging::request(int count, int date, int page, int status, int type)
{
    return Utils::request(myUrl(QStringLiteral("member/sales/paging"),
                                queryOf({{QStringLiteral("page"), QString::number(page)},
                                         {QStringLiteral("count"), QString::number(count)},
                                         {QStringLiteral("date"), QString::number(date)},
                                         {QStringLiteral("status"), QString::number(status)},
                                         {QStringLiteral("type"), QString::number(type)}})));
}
