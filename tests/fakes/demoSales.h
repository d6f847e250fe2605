#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class FakeMainService;

// The demo's one set of sales. Every order of the demo lives in the store's "memberSales": its
// lines are products of the demo menu at their menu prices, its sums follow from its lines and
// payments (DemoOrders::settle), and every summary the program shows is computed from these
// orders when it is asked for, so the manager's day, the owner's reports and the sales workbook
// agree with the orders listed and with each other.
//
// A sale counts in the summaries once it is settled: paid, ready, completed, or returned (whose
// lines and refunds then cancel out). Its amount is its "pricePay", its products' quantities are
// its lines' quantities (returned portions negative), its products' amounts are its lines' with
// its service charge shared among them (lineAmounts), so that the products of any period add up
// to its sales, and its money is its payments by the name of their type (a refund under
// DemoOrders::refundName()).
namespace DemoSales {

// One product and quantity of an order to build.
struct Item
{
    const char *productId;
    double qty;
};

// An order of the demo restaurant "Демо ресторан" ("M1") at a branch ("B1", "B2"), of a type and
// state (their indexes as they travel), made at a time, holding the items at the menu's prices
// (pictures from the service's own address); no payments yet.
QJsonObject makeOrder(FakeMainService &service, const QString &id, int no, const QString &branchId, int type,
                      int status, const QDateTime &at, const QList<Item> &items);
// Pays what the order still owes by the payment type (a split: the cash part first), as of `at`;
// the order then carries its e-receipt.
void payInFull(QJsonObject &order, int type, const QDateTime &at, double cashPart = 0);
// A part payment of the amount by the type.
void payPart(QJsonObject &order, int type, double amount, const QDateTime &at);

// Whether the order counts in the summaries (settled, see above).
bool counts(const QJsonObject &order);
// What each line of the order (in order) counts for in the product summaries: its quantity at
// its price, and a part of the order's service charge by the line's amount, in whole tögrög with
// the rest on the last line (all of it on the first line when the lines cancel out). The amounts
// add up to the order's "pricePay".
QList<double> lineAmounts(const QJsonObject &order);
// The order's time, as the service sent it.
QDateTime timeOf(const QJsonObject &order);

// The moment `minutes` before `now`, kept within now's day: just after midnight the day's orders,
// which reach back `dayMinutes` at most, are pressed into the minutes the day has had, so the
// demo's "today" is never empty and its order stays.
QDateTime earlierToday(const QDateTime &now, int minutes, int dayMinutes = 300);

// The orders of the days before today: every branch of the demo restaurant sells a believable
// day's worth on each of the `days` days before today, the same orders at every start.
void seedHistory(FakeMainService &service, int days = 62);

// The summaries, computed from the orders given:
// the day's money by payment name, {"paymentType", "name", "price"}, largest first;
QJsonArray dayPayments(const QJsonArray &orders, const QString &branchId, const QDate &day);
// the day's sold quantity by product, {"productId", "name", "categoryName", "qty"}, most first.
QJsonArray dayProducts(const QJsonArray &orders, const QString &branchId, const QDate &day);

// Answers every summary from the orders of the store:
// - GET "branch/member/sale/payments?date=yyyy-MM-dd" and "branch/member/sale/products?date=",
//   the day of the demo devices' branch (DemoDevices::demoBranchId);
// - GET "report/home" (the period's total, the best and least sold products and the most
//   returned), "report/revenues" (every day, month and year of the period), "report/revenue/detail"
//   (a day, month or year by payment name) and "report/products" (every product of every day,
//   month and year; of one product group with "categoryId"), for "masterId" and "branchId" (empty:
//   every restaurant, every branch of the owner);
// - GET "report/membersale/products?branchId=&startDate=&endDate=": the sales workbook's rows.
void install(FakeMainService &service);

} // namespace DemoSales
