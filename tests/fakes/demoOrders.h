#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class FakeMainService;

// The order, restaurant and notification calls of the fake main service, answered from its
// in-memory store, and a small demo data set for them.
//
// Collections of the store: "memberSales" (orders), "masters" (the owner's restaurants with
// their branches), "branches", "mastersPublic" (the public restaurant list), "banks",
// "products", "notifications".
namespace DemoOrders {

// Installs the handlers of every order, restaurant and notification call:
//   orders: member/sale/create, get, pay, employee/code/use, cancel, update/tableNo,
//     ebarimt/take/again, update/ebarimt/info, combine, tableChange, add/items,
//     member/sale/item/return, member/sales/paging;
//   restaurants: masters, master (POST, PUT ?field=), master/name, master/logo,
//     master/isDefault, master/duplicate, master/delete, products, masters/paging, banks,
//     account/name, branch, branches;
//   notifications: notification/paging, notification/update/read.
void installHandlers(FakeMainService &service);

// Fills the store with the demo data (and installs the handlers): the restaurant "Демо ресторан"
// (id "M1") with the branches "B1" and "B2", products, orders in the states pending, under
// payment, paid, completed, cancelled and returned, three banks, public restaurants and
// notifications of every type.
void installDemoData(FakeMainService &service);

// One order of the demo set as the service sends it (for tests that need a valid order).
QJsonObject demoOrder(const QString &id, int no, int orderStatus, int orderType, const QString &branchId);

// The payment methods the fake offers on every order: the base ones and the extra ones.
QJsonArray paymentMethods();
QJsonArray basePaymentMethods();
// Methods added to every order's after the base ones (the demo service's payment roads).
QJsonArray &extraPaymentMethods();

// The order's sums as the service keeps them: "price" the lines' amounts (discounted price times
// quantity; a returned portion is a line of its own with a negative quantity), "pricePay" that
// and the service charge, "pricePaid" the payments (a refund is a negative payment).
void settle(QJsonObject &order);

// Returns qty of the order's line lineId as the service does: the line counts it in its
// "returnedQty" (negative), a line of the returned portion (negative quantity, status returned)
// is added, what was paid beyond the new sum is refunded (a payment of refundName()), and an
// order whose every line went back becomes returned. False, with the reason, when the line is
// not there or the quantity is not above 0 or more than is left of it.
bool returnLine(QJsonObject &order, const QString &lineId, double qty, const QString &note, const QDateTime &at,
                QString *why);
QString refundName();
// The name the service gives a payment type ("Бэлэн мөнгө", "QPay", "Карт", ...).
QString paymentName(int type);

// Adds a payment to a stored order as the service does (paid once nothing is due); false when
// the order is not stored or the price is not above 0.
bool payOrder(FakeMainService &service, const QString &id, int paymentType, double price);

} // namespace DemoOrders
