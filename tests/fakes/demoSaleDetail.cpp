#include "demoSaleDetail.h"

#include "clock.h"
#include "demoOrders.h"
#include "fakeMainService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

enum Status { pending = 1, returned = 3, underPayment = 4, paid = 5, ready = 6, completed = 7 };
enum Type { restaurant = 1, delivery = 2, vip = 4 };

QString isoAgo(int minutes)
{
    return Clock::now().addSecs(-minutes * 60).toString(Qt::ISODateWithMs);
}

// A product of the demo menu by id ({} when the menu has none by that id).
QJsonObject product(FakeMainService &service, const char *id)
{
    for (const QJsonValue &v : service.collection(s("products")))
        if (v.toObject().value(s("id")).toString() == QLatin1String(id))
            return v.toObject();
    return {};
}

// One line of an order made from a menu product; a product the menu lacks gives a plain line.
QJsonObject line(FakeMainService &service, const QJsonObject &order, const char *productId, double qty, int status,
                 int minutesAgo)
{
    const QJsonObject p = product(service, productId);
    const double price = p.value(s("discountedPrice")).toDouble(p.value(s("price")).toDouble(9000));
    return {{s("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {s("memberSaleId"), order.value(s("id")).toString()},
            {s("date"), isoAgo(minutesAgo)},
            {s("branchId"), order.value(s("branchId")).toString()},
            {s("memberSaleNo"), order.value(s("no")).toInt()},
            {s("productId"), s(productId)},
            {s("itemName"), p.value(s("name")).toString(s("Бууз"))},
            {s("imageUrl"), p.value(s("imageUrl"))},
            {s("groupId"), p.value(s("groupId")).toString(s("G-FOOD"))},
            {s("groupName"), p.value(s("groupName")).toString(s("Үндсэн хоол"))},
            {s("price"), p.value(s("price")).toDouble(price)},
            {s("discountPercent"), p.value(s("discountPercent")).toDouble(0)},
            {s("discountedPrice"), price},
            {s("qty"), qty},
            {s("priceTotal"), price * qty},
            {s("orderStatus"), status},
            {s("toTake"), false},
            {s("returnedQty"), 0},
            {s("isSendNotification"), false},
            {s("floorNo"), 1},
            {s("itemNote"), QJsonValue::Null}};
}

QJsonObject payment(const QJsonObject &order, int type, const char *name, double price, int minutesAgo)
{
    return {{s("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {s("memberSaleId"), order.value(s("id")).toString()},
            {s("memberSaleNo"), order.value(s("no")).toInt()},
            {s("branchId"), order.value(s("branchId")).toString()},
            {s("price"), price},
            {s("date"), isoAgo(minutesAgo)},
            {s("paymentType"), type},
            {s("paymentTypeName"), s(name)}};
}

QJsonObject receipt(const char *billType, const char *lottery, const char *customerNo, const char *customerName,
                    double amount, int minutesAgo)
{
    return {{s("success"), true},
            {s("amount"), QString::number(amount, 'f', 2)},
            {s("lottery"), s(lottery)},
            // Each receipt's own code: the register's data differs per receipt.
            {s("qrData"), s("3184920575610298374650192837465019283746501928374650") + s(lottery) + s(customerNo)},
            {s("billType"), s(billType)},
            {s("customerNo"), s(customerNo)},
            {s("customerName"), s(customerName)},
            {s("billId"), s("000038120715002312160000123400214")},
            {s("merchantId"), s("5317878")},
            {s("vat"), QString::number(amount / 11, 'f', 2)},
            {s("cityTax"), s("0.00")},
            {s("date"), isoAgo(minutesAgo)}};
}

// The sums of the order from its lines (a returned line counts off) and its payments.
void settle(QJsonObject &order)
{
    double price = 0;
    for (const QJsonValue &v : order.value(s("items")).toArray()) {
        const QJsonObject item = v.toObject();
        price += item.value(s("discountedPrice")).toDouble() * item.value(s("qty")).toDouble();
    }
    double paidSum = 0;
    for (const QJsonValue &v : order.value(s("payments")).toArray())
        paidSum += v.toObject().value(s("price")).toDouble();
    order.insert(s("price"), price);
    order.insert(s("pricePay"), price);
    order.insert(s("pricePaid"), paidSum);
}

QJsonObject order(const char *id, int no, int status, int type, int minutesAgo)
{
    QJsonObject sale = DemoOrders::demoOrder(s(id), no, status, type, s("B1"));
    sale.insert(s("date"), isoAgo(minutesAgo));
    sale.insert(s("saleDeviceType"), 0);
    sale.insert(s("payments"), QJsonArray{});
    sale.insert(s("posapis"), QJsonArray{});
    return sale;
}
} // namespace

namespace DemoSaleDetail {
void install(FakeMainService &service)
{
    QJsonArray &orders = service.collection(s("memberSales"));

    // An open table-service order: the waiter adds to it and takes it to payment.
    QJsonObject vipOrder = order("S2501", 2501, pending, vip, 3);
    vipOrder.insert(s("tableNo"), s("8"));
    vipOrder.insert(s("items"), QJsonArray{line(service, vipOrder, "P-KHUUSHUUR", 4, ready, 3),
                                           line(service, vipOrder, "P-TSUIVAN", 2, pending, 3),
                                           line(service, vipOrder, "P-COLA", 2, underPayment, 2),
                                           line(service, vipOrder, "P-MILKTEA", 0, pending, 1)});
    settle(vipOrder);
    orders.append(vipOrder);

    // A paid eat-in order with a returned line, its refund and two e-receipts.
    QJsonObject eatIn = order("S2502", 2502, paid, restaurant, 7);
    eatIn.insert(s("tableNo"), s("4"));
    QJsonObject back = line(service, eatIn, "P-BUUZ", -1, returned, 5);
    QJsonArray lines{line(service, eatIn, "P-BUUZ", 3, completed, 7), line(service, eatIn, "P-STEAK", 1, completed, 7),
                     line(service, eatIn, "P-BANSH", 2, ready, 7), line(service, eatIn, "P-JUICE", 2, paid, 7),
                     back};
    eatIn.insert(s("items"), lines);
    eatIn.insert(s("priceService"), 2500);
    settle(eatIn);
    const double due = eatIn.value(s("pricePay")).toDouble();
    const double refund = back.value(s("discountedPrice")).toDouble();
    eatIn.insert(s("payments"), QJsonArray{payment(eatIn, 10, "Бэлэн мөнгө", 30000, 7),
                                           payment(eatIn, 8, "Карт", due - 30000 + refund, 6),
                                           payment(eatIn, 10, "Буцаалт", -refund, 5)});
    eatIn.insert(s("posapis"), QJsonArray{receipt("1", "QH 40215836", "", "", due - 20000, 6),
                                          receipt("3", "", "5317878", "Номин Трейдинг ХХК", 20000, 6)});
    settle(eatIn);
    orders.append(eatIn);

    // A delivery on its way, whose e-receipt failed.
    QJsonObject home = order("S2503", 2503, ready, delivery, 12);
    home.insert(s("tableNo"), s("31"));
    home.insert(s("memberAddressName"), s("СБД, 1-р хороо, Энхтайваны өргөн чөлөө 12, 3 давхар, 34 тоот"));
    home.insert(s("latitude"), s("47.91702"));
    home.insert(s("longitude"), s("106.91420"));
    home.insert(s("items"), QJsonArray{line(service, home, "P-TSUIVAN", 2, ready, 12), line(service, home, "P-COLA", 2, ready, 12)});
    settle(home);
    home.insert(s("payments"), QJsonArray{payment(home, 5, "QPay", home.value(s("pricePay")).toDouble(), 11)});
    home.insert(s("posapis"), QJsonArray{QJsonObject{{s("success"), false}}});
    settle(home);
    orders.append(home);
}
} // namespace DemoSaleDetail
