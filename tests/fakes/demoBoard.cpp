/*
 * Adds three unfinished orders to the fake service's "memberSales" collection, timed back from the
 * current clock. Each is made by DemoSales and then given its table; a second install() would
 * append the same ids again.
 */
#include "demoBoard.h"

#include "clock.h"
#include "demoSales.h"
#include "fakeMainService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

constexpr int underPayment = 4;
constexpr int vip = 4;

// A table still eating: minutes ago, table and what it ordered.
struct OpenTable
{
    int minutesAgo;
    int table;
    QList<DemoSales::Item> items;
};
} // namespace

namespace DemoBoard {
void install(FakeMainService &service)
{
    const QList<OpenTable> openTables{
        {12, 3, {{"P-BUUZ", 2}, {"P-TSUIVAN", 2}, {"P-MILKTEA", 2}}},
        {27, 8, {{"P-SALMON", 2}, {"P-STEAK", 1}, {"P-CAESAR", 1}, {"P-JUICE", 3}}},
        {64, 11, {{"P-BANSH", 2}, {"P-KHUUSHUUR", 1}, {"P-COLA", 2}}},
    };
    // Must stay a reference: appending to a copy would leave the service's collection unchanged.
    QJsonArray &orders = service.collection(s("memberSales"));
    const QDateTime now = Clock::now();
    // Gives both the number and the id, so the orders become S2101, S2102 and S2103.
    int no = 2101;
    for (const OpenTable &t : openTables) {
        QJsonObject order = DemoSales::makeOrder(service, QStringLiteral("S%1").arg(no), no, s("B1"), vip, underPayment,
                                                 DemoSales::earlierToday(now, t.minutesAgo), t.items);
        order.insert(s("saleDeviceType"), 0);
        // The table number is sent as text, "3" rather than 3.
        order.insert(s("tableNo"), QString::number(t.table));
        orders.append(order);
        ++no;
    }
}
} // namespace DemoBoard
