/*
 * Fills the memberSales collection with a day of orders and some history, then answers the paged
 * order list from it. Each row of the day table becomes an order through DemoSales and gets its
 * table or pager, payments and returns before it is appended, because the array stores a copy. A
 * request walks the same collection: it filters by branch, state, type and day, sorts newest first
 * and cuts out one page. Orders that other code adds or changes there therefore show at the next
 * request.
 */
#include "demoManager.h"

#include "clock.h"
#include "demoDevices.h"
#include "demoOrders.h"
#include "demoSales.h"
#include "fakeMainService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <optional>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// These numbers are compared with the stored orderStatus and with the status query. No state is 0,
// which leaves 0 free to mean no filter.
enum Status { pending = 1, cancelled = 2, returned = 3, underPayment = 4, paid = 5, ready = 6, completed = 7 };
enum Type { restaurant = 1, delivery = 2, pickup = 3, vip = 4 };

int intQuery(const RecordedRequest &r, const char *name, int fallback)
{
    bool ok = false;
    const int value = r.queryValue(QString::fromLatin1(name)).toInt(&ok);
    // A missing parameter and one that is not a number are treated alike, so page=abc also gives
    // the fallback.
    return ok ? value : fallback;
}

// The days a date preset covers, as [first, last] (none: every day).
std::optional<std::pair<QDate, QDate>> daysOf(int preset, QDate today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate yearStart(today.year(), 1, 1);
    switch (preset) {
    case 1: return std::pair{today, today};
    case 2: return std::pair{today.addDays(-1), today.addDays(-1)};
    // Seven days including today, and case 4 is the seven before them: on 15 March these are 9 to
    // 15 March and 2 to 8 March.
    case 3: return std::pair{today.addDays(-6), today};
    case 4: return std::pair{today.addDays(-13), today.addDays(-7)};
    case 5: return std::pair{monthStart, today};
    // Counting from the first of the month avoids month lengths: the day before it is the previous
    // month's last, and in January that is 31 December.
    case 6: return std::pair{monthStart.addMonths(-1), monthStart.addDays(-1)};
    case 7: return std::pair{yearStart, today};
    case 8: return std::pair{yearStart.addYears(-1), yearStart.addDays(-1)};
    default: return std::nullopt;
    }
}

// One order of today: its time (minutes before now), type, state, table, whether the kiosk took
// it, the arrival time of a pickup and what was ordered.
struct DaySale
{
    int minutesAgo;
    int type;
    int status;
    // 0 means no table; install then uses a pager or delivery number where one applies.
    int table;
    bool kiosk;
    const char *arrival;
    QList<DemoSales::Item> items;
};

const QList<DaySale> &daySales()
{
    // Listed newest first and numbered in this order from S2001, so a row put in the middle shifts
    // the numbers, and possibly the payment types, of the rows after it.
    static const QList<DaySale> sales{
        {4, restaurant, underPayment, 7, false, nullptr, {{"P-BUUZ", 2}, {"P-MILKTEA", 2}}},
        {9, vip, underPayment, 12, false, nullptr, {{"P-SET", 3}, {"P-COLA", 3}}},
        {15, pickup, paid, 0, true, "13:30:00", {{"P-KHUUSHUUR", 4}, {"P-COLA", 1}}},
        {22, restaurant, paid, 3, false, nullptr, {{"P-TSUIVAN", 1}, {"P-MILKTEA", 1}}},
        {31, delivery, ready, 0, false, nullptr, {{"P-PLOV", 2}, {"P-JUICE", 2}}},
        {38, vip, underPayment, 4, false, nullptr, {{"P-CHICKEN", 2}, {"P-CAESAR", 1}, {"P-WATER", 3}}},
        {46, restaurant, completed, 9, true, nullptr, {{"P-BUUZ", 1}, {"P-BANSH", 1}}},
        {53, pickup, completed, 0, false, "12:45:00", {{"P-GURIL", 2}}},
        {61, restaurant, paid, 14, false, nullptr, {{"P-SET", 1}, {"P-CAPPUCCINO", 1}}},
        {75, vip, paid, 2, false, nullptr, {{"P-SALMON", 1}, {"P-STEAK", 1}, {"P-JUICE", 2}}},
        {88, restaurant, cancelled, 6, false, nullptr, {{"P-TSUIVAN", 2}}},
        {97, delivery, completed, 0, false, nullptr, {{"P-BUUZ", 3}, {"P-COLA", 2}}},
        {110, restaurant, returned, 11, false, nullptr, {{"P-CAESAR", 1}}},
        {124, pickup, paid, 0, true, "11:50:00", {{"P-KHUUSHUUR", 2}, {"P-MILKTEA", 1}}},
        {139, restaurant, completed, 4, false, nullptr, {{"P-VEG", 1}, {"P-BUUZ", 1}}},
        {152, vip, completed, 8, false, nullptr, {{"P-TSUIVAN", 2}, {"P-BANSH", 2}, {"P-CAPPUCCINO", 2}}},
        {168, restaurant, paid, 1, true, nullptr, {{"P-MILKTEA", 1}}},
        {181, pickup, ready, 0, false, "11:15:00", {{"P-CHICKEN", 1}}},
        {197, restaurant, completed, 10, false, nullptr, {{"P-BUUZ", 2}, {"P-GURIL", 1}}},
        {214, delivery, paid, 0, false, nullptr, {{"P-SET", 2}}},
        {232, restaurant, paid, 15, false, nullptr, {{"P-KHUUSHUUR", 2}, {"P-COLA", 2}}},
        {251, vip, paid, 6, false, nullptr, {{"P-PLOV", 1}, {"P-CAESAR", 1}, {"P-WATER", 2}}},
        {270, restaurant, completed, 2, true, nullptr, {{"P-BANSH", 1}, {"P-MILKTEA", 1}}},
        {292, pickup, completed, 0, false, "09:40:00", {{"P-BUUZ", 1}}},
    };
    return sales;
}

// How the day's settled orders were paid, in turn.
const int payTypes[] = {8, 12, 10, 8, 12, 13, 8, 10};
} // namespace

namespace DemoManager {
void install(FakeMainService &service)
{
    QJsonArray &orders = service.collection(s("memberSales"));
    const QDateTime now = Clock::now();
    int no = 2001;
    int k = 0;
    for (const DaySale &sale : daySales()) {
        const QDateTime at = DemoSales::earlierToday(now, sale.minutesAgo);
        QJsonObject order = DemoSales::makeOrder(service, QStringLiteral("S%1").arg(no), no, s("B1"), sale.type,
                                                 sale.status, at, sale.items);
        order.insert(s("saleDeviceType"), sale.kiosk ? 1 : 0);
        // A table wins over the other numbers. S2003 is a kiosk order without one and gets pager
        // 2003 % 30 + 1 = 24; S2005 is a delivery and gets 2005 % 90 + 10 = 35. A pickup not taken
        // by the kiosk gets no tableNo.
        if (sale.table > 0)
            order.insert(s("tableNo"), QString::number(sale.table));
        else if (sale.kiosk)
            order.insert(s("tableNo"), QString::number(no % 30 + 1)); // the kiosk's pager
        else if (sale.type == delivery)
            order.insert(s("tableNo"), QStringLiteral("%1").arg(no % 90 + 10));
        if (sale.arrival)
            order.insert(s("arrivalTime"), QString::fromLatin1(sale.arrival));
        // k moves on only for the orders settled here, so unpaid and cancelled ones take no
        // payment type from the turn. A returned order is included: it is paid after two minutes
        // and its lines are returned after fifteen.
        if (sale.status == paid || sale.status == ready || sale.status == completed || sale.status == returned)
            DemoSales::payInFull(order, payTypes[k++ % int(std::size(payTypes))], at.addSecs(120));
        if (sale.status == returned) {
            for (const QJsonValue &v : order.value(s("items")).toArray()) {
                QString why;
                DemoOrders::returnLine(order, v.toObject().value(s("id")).toString(), v.toObject().value(s("qty")).toDouble(),
                                       s("Захиалга буруу гарсан"), at.addSecs(15 * 60), &why);
            }
        }
        // Picks S2006 alone: table 4 also has a completed order, which the type and state leave
        // out.
        if (sale.type == vip && sale.status == underPayment && sale.table == 4)
            DemoSales::payPart(order, 10, 20000, at.addSecs(20 * 60)); // a table that paid part already
        orders.append(order);
        ++no;
    }
    // The days before today, for both branches.
    DemoSales::seedHistory(service);

    FakeMainService *svc = &service;
    service.on("GET", s("member/sales/paging"), [svc](const RecordedRequest &r) {
        const int status = intQuery(r, "status", 0);
        const int type = intQuery(r, "type", 0);
        // Worked out from the clock at each request, not at install. Preset 0 or an unknown one
        // puts no limit on the days.
        const auto days = daysOf(intQuery(r, "date", 0), Clock::now().date());
        QList<QJsonObject> chosen;
        for (const QJsonValue &v : svc->collection(s("memberSales"))) {
            const QJsonObject order = v.toObject();
            // The manager's and the waiter's devices work for the demo branch.
            if (order.value(s("branchId")).toString() != DemoDevices::demoBranchId)
                continue;
            if (status != 0 && order.value(s("orderStatus")).toInt() != status)
                continue;
            if (type != 0 && order.value(s("orderType")).toInt() != type)
                continue;
            const QDate day = DemoSales::timeOf(order).date();
            if (days && (day < days->first || day > days->second))
                continue;
            chosen.append(order);
        }
        // Dates are compared as text, which follows time as long as they share one format with the
        // largest unit first. Orders with equal dates keep their order in the store.
        std::stable_sort(chosen.begin(), chosen.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(s("date")).toString() > b.value(s("date")).toString();
        });
        // At least 1, because the page count divides by it.
        const int count = std::max(1, intQuery(r, "count", 10));
        const int total = int(chosen.size());
        // Rounds up: 23 orders at 10 a page make 3 pages, and a request for page 5 is clamped to
        // 3, indexes 20 to 22. Without orders there is still 1 page, which keeps the clamp's
        // bounds in order, and the item list is empty.
        const int pages = std::max(1, (total + count - 1) / count);
        const int page = std::clamp(intQuery(r, "page", 1), 1, pages);
        QJsonArray items;
        for (int i = (page - 1) * count; i < std::min(total, page * count); ++i)
            items.append(chosen.at(i));
        const QJsonObject paging{{s("totalItems"), total}, {s("pageSize"), count}, {s("currentPage"), page},
                                 {s("totalPages"), pages}};
        return FakeReply::envelope(QJsonObject{{s("paging"), paging}, {s("items"), items}});
    });
}
} // namespace DemoManager
