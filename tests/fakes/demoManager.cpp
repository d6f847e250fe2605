#include "demoManager.h"

#include "clock.h"
#include "demoOrders.h"
#include "fakeMainService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <optional>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

enum Status { pending = 1, cancelled = 2, returned = 3, underPayment = 4, paid = 5, ready = 6, completed = 7 };
enum Type { restaurant = 1, delivery = 2, pickup = 3, vip = 4 };

int intQuery(const RecordedRequest &r, const char *name, int fallback)
{
    bool ok = false;
    const int value = r.queryValue(QString::fromLatin1(name)).toInt(&ok);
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
    case 3: return std::pair{today.addDays(-6), today};
    case 4: return std::pair{today.addDays(-13), today.addDays(-7)};
    case 5: return std::pair{monthStart, today};
    case 6: return std::pair{monthStart.addMonths(-1), monthStart.addDays(-1)};
    case 7: return std::pair{yearStart, today};
    case 8: return std::pair{yearStart.addYears(-1), yearStart.addDays(-1)};
    default: return std::nullopt;
    }
}

// One order of the day: its time (minutes before now), type, state, table or arrival time and
// whether the kiosk took it.
struct DaySale
{
    int minutesAgo;
    int type;
    int status;
    int table;
    bool kiosk;
    const char *arrival;
};

const DaySale daySales[] = {
    {4, restaurant, underPayment, 7, false, nullptr},   {9, vip, pending, 12, false, nullptr},
    {15, pickup, paid, 0, true, "13:30:00"},           {22, restaurant, paid, 3, false, nullptr},
    {31, delivery, ready, 0, false, nullptr},          {38, vip, underPayment, 5, false, nullptr},
    {46, restaurant, completed, 9, true, nullptr},     {53, pickup, completed, 0, false, "12:45:00"},
    {61, restaurant, paid, 14, false, nullptr},        {75, vip, paid, 2, false, nullptr},
    {88, restaurant, cancelled, 6, false, nullptr},    {97, delivery, completed, 0, false, nullptr},
    {110, restaurant, returned, 11, false, nullptr},   {124, pickup, paid, 0, true, "11:50:00"},
    {139, restaurant, completed, 4, false, nullptr},   {152, vip, completed, 8, false, nullptr},
    {168, restaurant, paid, 1, true, nullptr},         {181, pickup, ready, 0, false, "11:15:00"},
    {197, restaurant, completed, 10, false, nullptr},  {214, delivery, paid, 0, false, nullptr},
    {232, restaurant, paid, 15, false, nullptr},       {251, vip, paid, 6, false, nullptr},
    {270, restaurant, completed, 2, true, nullptr},    {292, pickup, completed, 0, false, "09:40:00"},
    {1450, restaurant, completed, 5, false, nullptr},  {1490, pickup, paid, 0, true, "10:10:00"},
    {1530, vip, completed, 9, false, nullptr},         {1610, delivery, returned, 0, false, nullptr},
    {1700, restaurant, paid, 12, false, nullptr},      {4400, restaurant, completed, 3, false, nullptr},
    {4460, vip, paid, 7, false, nullptr},              {7300, pickup, completed, 0, true, "12:00:00"},
};
} // namespace

namespace DemoManager {
void install(FakeMainService &service)
{
    QJsonArray &orders = service.collection(s("memberSales"));
    const QDateTime now = Clock::now();
    int no = 2001;
    for (const DaySale &sale : daySales) {
        QJsonObject order = DemoOrders::demoOrder(QStringLiteral("S%1").arg(no), no, sale.status, sale.type, s("B1"));
        order.insert(s("date"), now.addSecs(-sale.minutesAgo * 60).toString(Qt::ISODateWithMs));
        order.insert(s("saleDeviceType"), sale.kiosk ? 1 : 0);
        if (sale.table > 0)
            order.insert(s("tableNo"), QString::number(sale.table));
        else if (sale.kiosk)
            order.insert(s("tableNo"), QString::number(no % 30 + 1)); // the kiosk's pager
        else if (sale.type == delivery)
            order.insert(s("tableNo"), QStringLiteral("%1").arg(no % 90 + 10));
        if (sale.arrival)
            order.insert(s("arrivalTime"), QString::fromLatin1(sale.arrival));
        orders.append(order);
        ++no;
    }

    FakeMainService *svc = &service;
    service.on("GET", s("member/sales/paging"), [svc](const RecordedRequest &r) {
        const int status = intQuery(r, "status", 0);
        const int type = intQuery(r, "type", 0);
        const auto days = daysOf(intQuery(r, "date", 0), Clock::now().date());
        QList<QJsonObject> chosen;
        for (const QJsonValue &v : svc->collection(s("memberSales"))) {
            const QJsonObject order = v.toObject();
            if (status != 0 && order.value(s("orderStatus")).toInt() != status)
                continue;
            if (type != 0 && order.value(s("orderType")).toInt() != type)
                continue;
            const QDate day = QDateTime::fromString(order.value(s("date")).toString(), Qt::ISODateWithMs).date();
            if (days && (day < days->first || day > days->second))
                continue;
            chosen.append(order);
        }
        std::stable_sort(chosen.begin(), chosen.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(s("date")).toString() > b.value(s("date")).toString();
        });
        const int count = std::max(1, intQuery(r, "count", 10));
        const int total = int(chosen.size());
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
