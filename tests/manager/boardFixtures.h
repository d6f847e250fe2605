/*
 * Builds service replies as JSON for the board's tests, without a running service. An order starts
 * from the demo order and has the fields the board depends on overwritten with fixed or given
 * values; the orders are then wrapped in a page with its paging data.
 */
#pragma once

#include "demoOrders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// Replies the board's tests give: a branch with its table number range and pages of orders.
namespace BoardFixtures {
inline QString s(const char *text) { return QString::fromUtf8(text); }

inline QJsonObject branchJson(int conusStart, int conusEnd)
{
    // Only the table number range varies. Coordinates are given as strings but prices as numbers.
    return {{s("id"), s("B1")},
            {s("code"), s("B1")},
            {s("name"), s("Төв салбар")},
            {s("masterId"), s("M1")},
            {s("masterName"), s("Демо ресторан")},
            {s("masterLogoUrl"), QString()},
            {s("openHour"), s("09:00:00")},
            {s("closedHour"), s("22:00:00")},
            {s("pickupOpenHour"), s("10:00:00")},
            {s("pickupClosedHour"), s("21:30:00")},
            {s("deliveryOpenHour"), s("11:00:00")},
            {s("deliveryClosedHour"), s("21:00:00")},
            {s("basePrice"), 3000},
            {s("unitPrice"), 500},
            {s("latitude"), s("47.9185")},
            {s("longitude"), s("106.9176")},
            {s("isCalcBalance"), false},
            {s("isPackageAutoSelected"), false},
            {s("isPickup"), true},
            {s("isDelivery"), false},
            {s("isFoodPlan"), false},
            {s("conusStartNo"), conusStart},
            {s("conusEndNo"), conusEnd},
            {s("saleNoType"), 0},
            {s("floors"), QJsonArray{}}};
}

// An order of the branch: its id, state (index), type (index), table and amount to pay.
inline QJsonObject order(const QString &id, int status, int type, const QString &tableNo, double pricePay = 24500)
{
    // The second argument comes from the id's length: a two-letter id gives 3002. Ids of equal
    // length share it, so tell orders apart by id. The inserts below replace values the demo order
    // already has.
    QJsonObject o = DemoOrders::demoOrder(id, 3000 + int(id.size()), status, type, s("B1"));
    o.insert(s("dayNo"), 17);
    o.insert(s("tableNo"), tableNo);
    o.insert(s("saleDeviceType"), 0);
    o.insert(s("date"), s("2026-12-15T12:05:00.000"));
    o.insert(s("arrivalTime"), s("13:45:00"));
    o.insert(s("pricePay"), pricePay);
    return o;
}

inline QJsonObject page(const QJsonArray &items, int pageSize = 10)
{
    // The page size is only reported and cuts nothing: 12 items with size 10 all come in this one
    // page.
    const int total = int(items.size());
    return {{s("paging"), QJsonObject{{s("totalItems"), total},
                                       {s("pageSize"), pageSize},
                                       {s("currentPage"), 1},
                                       {s("totalPages"), 1}}},
            {s("items"), items}};
}
} // namespace BoardFixtures
