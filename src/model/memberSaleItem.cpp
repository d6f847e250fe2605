/*
 * Reads one order line from the service's JSON and builds the bodies that send it back, either as
 * an item of an order or as a return. fromJson pulls the fields through one JsonReader, which
 * holds any failure until report() decides at the end between a record and nullopt. isCanReturn
 * tells whether a return may be offered; requestReturn posts what toReturnMap builds and does not
 * consult isCanReturn itself.
 */
#include "memberSaleItem.h"

#include <cmath>

#include "jsonReader.h"
#include "lang.h"
#include "recordTime.h"
#include "request.h"
#include "utils.h"

std::optional<MemberSaleItem> MemberSaleItem::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("MemberSaleItem"));
    MemberSaleItem i;
    i.id = r.text(QStringLiteral("id"));
    i.memberSaleId = r.text(QStringLiteral("memberSaleId"));
    i.date = RecordTime::maybeDateTime(r, QStringLiteral("date"));
    // The value is dropped but the read has to stay: it is what makes a line without this text
    // fail.
    r.text(QStringLiteral("branchId"));
    r.integer(QStringLiteral("memberSaleNo"));
    i.productId = r.text(QStringLiteral("productId"));
    i.itemName = r.text(QStringLiteral("itemName"));
    i.imageUrl = r.maybeText(QStringLiteral("imageUrl"));
    i.groupId = r.optText(QStringLiteral("groupId"));
    r.maybeText(QStringLiteral("groupName"));
    i.price = r.money(QStringLiteral("price"));
    i.discountPercent = r.real(QStringLiteral("discountPercent"));
    i.discountedPrice = r.money(QStringLiteral("discountedPrice"));
    // A returned line comes back with a negative quantity: a count within the limit either way.
    i.qty = r.real(QStringLiteral("qty"));
    // The negated comparison also rejects NaN, for which every <= is false. A qty of -2 passes
    // since its absolute value is 2; -1000001 fails.
    if (r.ok() && !(std::abs(i.qty) <= double(JsonReader::maxCount)))
        r.fail(QStringLiteral("\"qty\" is not a count from -%1 to %1").arg(JsonReader::maxCount));
    i.priceTotal = r.real(QStringLiteral("priceTotal"));
    i.orderStatus = r.index<OrderStatus>(QStringLiteral("orderStatus"));
    i.toTake = r.boolean(QStringLiteral("toTake"));
    i.returnedQty = r.real(QStringLiteral("returnedQty"));
    r.boolean(QStringLiteral("isSendNotification"));
    r.integer(QStringLiteral("floorNo"));
    r.maybeText(QStringLiteral("itemNote"));
    if (!r.report(error))
        return std::nullopt;
    return i;
}

QJsonObject MemberSaleItem::toMapItem() const
{
    return {{QStringLiteral("productId"), productId},
            {QStringLiteral("price"), price},
            {QStringLiteral("discountPercent"), discountPercent},
            {QStringLiteral("discountedPrice"), discountedPrice},
            {QStringLiteral("qty"), qty},
            {QStringLiteral("toTake"), toTake}};
}

QJsonObject MemberSaleItem::toReturnMap(qint64 qty, const QString &note) const
{
    // `qty` is the argument, which hides the member of the same name: returning 1 from a line of 3
    // sends 1.
    return {{QStringLiteral("saleId"), memberSaleId},
            {QStringLiteral("saleItemId"), id},
            {QStringLiteral("qty"), qty},
            {QStringLiteral("note"), note}};
}

QString MemberSaleItem::statusName() const
{
    return Lang::get(enumName(orderStatus));
}

bool MemberSaleItem::isCanReturn() const
{
    // The two quantities are added, so a return counts against the line when returnedQty is
    // negative: 3 and -1 leave 2 and allow a return, 3 and -3 leave 0 and do not.
    return Utils::state().appMode() == AppMode::manager && orderStatus != OrderStatus::returned && qty + returnedQty > 0;
}

QCoro::Task<MyResult> MemberSaleItem::requestReturn(qint64 qty, const QString &note) const
{
    return Utils::request(myUrl(QStringLiteral("member/sale/item/return")),
                          {.data = toReturnMap(qty, note), .requestType = HttpRequestType::post});
}
