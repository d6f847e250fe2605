/*
 * Turns the service's flat rows into kitchen orders and builds the requests that read and change
 * them. A row holds one item together with the fields of its order, so ChefOrder::fromJson yields
 * an order with a single item and dataToChefOrders merges those that share a number. Loads from
 * requestOrders and pushes from ChefHub both pass through that merge. The status requests take
 * their JSON from the two static body builders.
 */
#include "chefOrder.h"

#include "jsonReader.h"
#include "member.h"
#include "recordCall.h"
#include "request.h"
#include "resultData.h"
#include "smallUtils.h"

#include <QHash>

std::optional<ChefOrderItem> ChefOrderItem::fromJson(const QJsonObject &row, QString *error)
{
    JsonReader r(row, QStringLiteral("ChefOrderItem"));
    ChefOrderItem out;
    out.name = r.text(QStringLiteral("name"));
    out.qty = r.real(QStringLiteral("qty"));
    out.orderStatus = r.index<OrderStatus>(QStringLiteral("orderStatus"));
    out.toTake = r.boolean(QStringLiteral("toTake"));
    out.memberSaleItemId = r.text(QStringLiteral("memberSaleItemId"));
    out.imageUrl = r.optText(QStringLiteral("imageUrl"));
    // The reader is asked once, after the last field, so a failure in any of them rejects the
    // whole item.
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<ChefOrder> ChefOrder::fromJson(const QJsonObject &row, QString *error)
{
    JsonReader r(row, QStringLiteral("ChefOrder"));
    ChefOrder out;
    out.no = r.text(QStringLiteral("no"));
    out.dayNo = int(r.integer(QStringLiteral("dayNo")));
    // A missing arrival time leaves the field at its default, while one that is present but does
    // not parse rejects the row.
    if (const auto arrival = r.maybeText(QStringLiteral("arrivalTime"))) {
        if (const auto d = Utils::parseDuration(*arrival))
            out.arrivalTime = *d;
        else
            r.fail(QStringLiteral("\"arrivalTime\" is not a duration"));
    }
    const QString table = r.optText(QStringLiteral("tableNo"));
    // An absent and an empty table number end up the same, as noTable; the address below follows
    // the same rule with noAddress.
    out.tableNo = table.isEmpty() ? noTable : table;
    const QString address = r.optText(QStringLiteral("address"));
    out.address = address.isEmpty() ? noAddress : address;
    out.orderType = r.index<OrderType>(QStringLiteral("orderType"));
    out.deviceType = r.index<SaleDeviceType>(QStringLiteral("deviceType"));
    out.memberSaleId = r.text(QStringLiteral("memberSaleId"));
    out.memberId = r.text(QStringLiteral("memberId"));
    const QString date = r.text(QStringLiteral("date"));
    // Parsing is skipped once an earlier field has failed, since the row is rejected anyway.
    if (r.ok()) {
        // The rows of one order repeat its date: the last text read is remembered.
        thread_local QString lastText;
        thread_local QDateTime lastDate;
        // Three rows with the same date text parse it once. A bad text is remembered with its
        // invalid date, so its repeats fail too. An empty text equals the initial lastText and
        // meets the initial lastDate, which is invalid, so it is also refused. Being thread_local,
        // the pair needs no lock.
        if (date != lastText) {
            lastDate = QDateTime::fromString(date, Qt::ISODateWithMs);
            lastText = date;
        }
        out.date = lastDate;
        if (!out.date.isValid())
            r.fail(QStringLiteral("\"date\" is not an ISO-8601 date"));
    }
    if (!r.report(error))
        return std::nullopt;
    QString why;
    // The item is read from the same row object, as its fields sit beside those of the order. An
    // unreadable item discards the order as well, so an order returned from here has exactly one
    // item.
    auto item = ChefOrderItem::fromJson(row, &why);
    if (!item) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    out.items.append(std::move(*item));
    return out;
}

// Orders keep the place of their first row. Rows numbered "12", "13", "12" give two orders: "12"
// with two items, then "13" with one. From later rows only the items are taken; date, table and
// the other fields stay those of the first row.
std::optional<QList<ChefOrder>> dataToChefOrders(const MyResult &result, QString *error)
{
    auto rows = ResultData::list<ChefOrder>(result, &ChefOrder::fromJson, error);
    if (!rows)
        return std::nullopt;
    QList<ChefOrder> orders;
    // Places are stored rather than pointers, because appending to the list can move its elements.
    QHash<QString, qsizetype> placeOf; // order number -> its place in the list
    for (ChefOrder &row : *rows) {
        const auto same = placeOf.constFind(row.no);
        if (same != placeOf.constEnd()) {
            orders[*same].items.append(row.items);
        } else {
            // The place must be noted before the append: size() is then the index the new order
            // will get, 0 for the first. The move also has to come last, as it empties row.no.
            placeOf.insert(row.no, orders.size());
            orders.append(std::move(row));
        }
    }
    return orders;
}

QString ChefOrder::located() const
{
    const QString t = calledNumber();
    switch (orderType) {
    case OrderType::restaurant:
        return (deviceType == SaleDeviceType::desktop ? QStringLiteral("ТТ: ") : QStringLiteral("Ширээ: ")) + t;
    case OrderType::pickup:
        // For pickup, a called number of exactly eight characters is shown bare. A shorter one
        // such as "15" gets a prefix: "ТТ: 15" for an order from a desktop, "Ширээ: 15" from any
        // other device.
        if (t.size() == 8)
            return t;
        return (deviceType == SaleDeviceType::desktop ? QStringLiteral("ТТ: ") : QStringLiteral("Ширээ: ")) + t;
    case OrderType::vip:
        return QStringLiteral("VIP ширээ: ") + t;
    case OrderType::delivery:
        return t;
    case OrderType::none:
        // The called number is left out here; the other order types all show it.
        return QStringLiteral("Хүргэлт");
    }
    // Reached only by a value outside the enumerators listed above.
    return t;
}

QCoro::Task<Result<QList<ChefOrder>>> ChefOrder::requestOrders(OrderStatus status, bool isAll)
{
    // The status travels as its index in decimal text, and the signed-in member's id selects whose
    // orders are asked for.
    const QUrl url = myUrl(QStringLiteral("chef/orders"),
                           queryOf({{QStringLiteral("chefId"), Member::getId()},
                                    {QStringLiteral("orderStatus"), QString::number(enumIndex(status))},
                                    {QStringLiteral("isAll"), isAll ? QStringLiteral("true") : QStringLiteral("false")}}));
    return Utils::requestRecord<QList<ChefOrder>>(url, RequestOptions{},
                                                  [](const MyResult &r, QString *why) { return dataToChefOrders(r, why); });
}

// The chef's id is a parameter, so the body depends on its arguments alone;
// requestItemUpdateStatus supplies the signed-in member.
QJsonObject ChefOrder::itemStatusBody(const ChefOrder &order, const QString &memberSaleItemId, OrderStatus status,
                                      const QString &chefId)
{
    return QJsonObject{{QStringLiteral("memberSaleId"), order.memberSaleId},
                       {QStringLiteral("memberId"), order.memberId},
                       {QStringLiteral("memberSaleItemId"), memberSaleItemId},
                       {QStringLiteral("chefId"), chefId},
                       {QStringLiteral("dayNo"), order.no},
                       {QStringLiteral("orderStatus"), enumIndex(status)}};
}

// Covers the whole order: it names no item, and the status is fixed to ready, whereas
// itemStatusBody takes both from its caller.
QJsonObject ChefOrder::menuStatusBody(const ChefOrder &order, const QString &chefId)
{
    return QJsonObject{{QStringLiteral("memberSaleId"), order.memberSaleId},
                       {QStringLiteral("memberId"), order.memberId},
                       {QStringLiteral("memberSaleNo"), order.no},
                       {QStringLiteral("dayNo"), order.no},
                       {QStringLiteral("chefId"), chefId},
                       {QStringLiteral("orderStatus"), enumIndex(OrderStatus::ready)}};
}

QCoro::Task<MyResult> ChefOrder::requestItemUpdateStatus(ChefOrder order, QString memberSaleItemId, OrderStatus status)
{
    RequestOptions options;
    options.requestType = HttpRequestType::post;
    options.data = itemStatusBody(order, memberSaleItemId, status, Member::getId());
    return Utils::request(myUrl(QStringLiteral("chef/item/update/status")), options);
}

QCoro::Task<MyResult> ChefOrder::requestMenuUpdateStatus(ChefOrder order)
{
    RequestOptions options;
    options.requestType = HttpRequestType::post;
    // The member is looked up at the moment of the call, so the order is reported under whoever is
    // signed in then.
    options.data = menuStatusBody(order, Member::getId());
    return Utils::request(myUrl(QStringLiteral("chef/menu/update/status")), options);
}

QCoro::Task<MyResult> ChefOrder::requestCallToWaiters(QString memberSaleId)
{
    // A call the service acts on (the waiters are called): never sent twice.
    return Utils::request(myUrl(QStringLiteral("call/waiters"), queryOf({{QStringLiteral("saleId"), memberSaleId}})),
                          {.sentOnce = true});
}
