/*
 * Appends three orders to the service's "memberSales" collection, each built by
 * DemoSales::makeOrder and then altered field by field. JSON values are copies, so an order's
 * changed lines have to be put back into it, and the order itself is appended last, when it is
 * finished. The steps of the paid eat-in order depend on each other: charge, settle, payment,
 * receipts, then the return.
 */
#include "demoSaleDetail.h"

#include "clock.h"
#include "demoOrders.h"
#include "demoSales.h"
#include "fakeMainService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

enum Status { pending = 1, returned = 3, underPayment = 4, paid = 5, ready = 6, completed = 7 };
enum Type { restaurant = 1, delivery = 2, vip = 4 };

// Goes through earlierToday, so that soon after midnight a receipt's time is squeezed into today
// and does not fall on yesterday.
QString isoAgo(int minutes)
{
    return DemoSales::earlierToday(Clock::now(), minutes).toString(Qt::ISODateWithMs);
}

// The sums are text with two decimals, and the VAT is an eleventh of the amount: 20000 gives
// "20000.00" and "1818.18".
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

} // namespace

namespace DemoSaleDetail {
void install(FakeMainService &service)
{
    QJsonArray &orders = service.collection(s("memberSales"));
    const QDateTime now = Clock::now();

    // An open table-service order: the waiter adds to it and takes it to payment.
    QJsonObject vipOrder = DemoSales::makeOrder(service, s("S2501"), 2501, s("B1"), vip, underPayment, DemoSales::earlierToday(now, 3),
                                                {{"P-KHUUSHUUR", 4}, {"P-TSUIVAN", 2}, {"P-COLA", 2}, {"P-MILKTEA", 0}});
    vipOrder.insert(s("tableNo"), s("10"));
    vipOrder.insert(s("saleDeviceType"), 0);
    QJsonArray vipLines = vipOrder.value(s("items")).toArray();
    const int lineStates[] = {ready, pending, underPayment, pending};
    // States go to lines by position. makeOrder leaves out a product the menu lacks, which would
    // make the lines fewer than the states, hence the check of both lengths.
    for (qsizetype i = 0; i < vipLines.size() && i < qsizetype(std::size(lineStates)); ++i) {
        QJsonObject l = vipLines.at(i).toObject();
        l.insert(s("orderStatus"), lineStates[i]);
        vipLines.replace(i, l);
    }
    vipOrder.insert(s("items"), vipLines);
    orders.append(vipOrder);

    // A paid eat-in order with a returned portion, its refund and two e-receipts.
    const QDateTime ate = DemoSales::earlierToday(now, 7);
    QJsonObject eatIn = DemoSales::makeOrder(service, s("S2502"), 2502, s("B1"), restaurant, paid, ate,
                                             {{"P-BUUZ", 3}, {"P-STEAK", 1}, {"P-BANSH", 2}, {"P-JUICE", 2}});
    eatIn.insert(s("tableNo"), s("4"));
    eatIn.insert(s("saleDeviceType"), 0);
    QJsonArray eatLines = eatIn.value(s("items")).toArray();
    const int eatStates[] = {completed, completed, ready, paid};
    for (qsizetype i = 0; i < eatLines.size() && i < qsizetype(std::size(eatStates)); ++i) {
        QJsonObject l = eatLines.at(i).toObject();
        l.insert(s("orderStatus"), eatStates[i]);
        eatLines.replace(i, l);
    }
    eatIn.insert(s("items"), eatLines);
    // The charge has to be in the order before settle runs again, because payInFull takes the
    // amount due from the pricePay it finds.
    eatIn.insert(s("priceService"), 2500);
    DemoOrders::settle(eatIn);
    // With more than 30000 due, 30000 is paid in cash and the rest with type 8; otherwise type 8
    // pays the whole.
    DemoSales::payInFull(eatIn, 8, ate.addSecs(60), 30000);
    const double due = eatIn.value(s("pricePay")).toDouble();
    // Replaces the single receipt payInFull has added. The two amounts, due - 20000 and 20000, add
    // up to the pricePay read before the return below.
    eatIn.insert(s("posapis"), QJsonArray{receipt("1", "QH 40215836", "", "", due - 20000, 6),
                                          receipt("3", "", "5317878", "Номин Трейдинг ХХК", 20000, 6)});
    QString why;
    // One portion of the first line comes back. The id is taken from the copied lines, whose ids
    // are still those makeOrder gave them.
    DemoOrders::returnLine(eatIn, eatLines.first().toObject().value(s("id")).toString(), 1, s("Хүйтэн байсан"),
                           DemoSales::earlierToday(now, 5), &why);
    orders.append(eatIn);

    // A delivery on its way, whose e-receipt failed.
    QJsonObject home = DemoSales::makeOrder(service, s("S2503"), 2503, s("B1"), delivery, ready, DemoSales::earlierToday(now, 12),
                                            {{"P-TSUIVAN", 2}, {"P-COLA", 2}});
    home.insert(s("saleDeviceType"), 0);
    home.insert(s("tableNo"), s("31"));
    home.insert(s("memberAddressName"), s("СБД, 1-р хороо, Энхтайваны өргөн чөлөө 12, 3 давхар, 34 тоот"));
    home.insert(s("latitude"), s("47.91702"));
    home.insert(s("longitude"), s("106.91420"));
    DemoSales::payInFull(home, 12, DemoSales::earlierToday(now, 11));
    // Overwrites the good receipt from payInFull, leaving a failed one alone in the list.
    home.insert(s("posapis"), QJsonArray{QJsonObject{{s("success"), false}}});
    orders.append(home);
}
} // namespace DemoSaleDetail
