#include "chefOrder.h"

#include "jsonReader.h"
#include "resultData.h"
#include "smallUtils.h"

#include <algorithm>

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
    if (const auto arrival = r.maybeText(QStringLiteral("arrivalTime"))) {
        if (const auto d = Utils::parseDuration(*arrival))
            out.arrivalTime = *d;
        else
            r.fail(QStringLiteral("\"arrivalTime\" is not a duration"));
    }
    const QString table = r.optText(QStringLiteral("tableNo"));
    out.tableNo = table.isEmpty() ? noTable : table;
    const QString address = r.optText(QStringLiteral("address"));
    out.address = address.isEmpty() ? noAddress : address;
    out.orderType = r.index<OrderType>(QStringLiteral("orderType"));
    out.deviceType = r.index<SaleDeviceType>(QStringLiteral("deviceType"));
    out.memberSaleId = r.text(QStringLiteral("memberSaleId"));
    out.memberId = r.text(QStringLiteral("memberId"));
    const QString date = r.text(QStringLiteral("date"));
    if (r.ok()) {
        out.date = QDateTime::fromString(date, Qt::ISODateWithMs);
        if (!out.date.isValid())
            r.fail(QStringLiteral("\"date\" is not an ISO-8601 date"));
    }
    if (!r.report(error))
        return std::nullopt;
    QString why;
    auto item = ChefOrderItem::fromJson(row, &why);
    if (!item) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    out.items.append(std::move(*item));
    return out;
}

std::optional<QList<ChefOrder>> dataToChefOrders(const MyResult &result, QString *error)
{
    auto rows = ResultData::list<ChefOrder>(result, &ChefOrder::fromJson, error);
    if (!rows)
        return std::nullopt;
    QList<ChefOrder> orders;
    for (ChefOrder &row : *rows) {
        auto same = std::find_if(orders.begin(), orders.end(), [&](const ChefOrder &o) { return o.no == row.no; });
        if (same != orders.end())
            same->items.append(row.items);
        else
            orders.append(std::move(row));
    }
    return orders;
}
