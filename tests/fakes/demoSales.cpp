/*
 * Builds orders as JSON objects, keeps them in the service's "memberSales" collection and answers
 * the report requests by adding up that same collection. An order is made by makeOrder, paid by
 * payPart or payInFull, perhaps partly returned, and appended last, because the collection stores
 * a copy. The reports keep no sums of their own: each request reads the orders again, so orders
 * added or changed after install show up at once. All of them rely on counts for which orders are
 * sales, on timeOf for the day, and, where products are concerned, on lineAmounts for the money of
 * a line.
 */
#include "demoSales.h"

#include "clock.h"
#include "demoDevices.h"
#include "demoMenu.h"
#include "demoOrders.h"
#include "fakeMainService.h"

#include <QHash>
#include <QMap>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

namespace DemoSales {
namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// These numbers are written into the orders as "orderStatus" and compared with it when the reports
// read them, so they are data and cannot be renumbered freely.
enum Status { pending = 1, cancelled = 2, returned = 3, underPayment = 4, paid = 5, ready = 6, completed = 7 };
enum Type { restaurant = 1, delivery = 2, pickup = 3, vip = 4 };
// Stored as "paymentType"; the text the reports group by comes from DemoOrders::paymentName for
// the same number.
enum Pay { cardPay = 8, cashPay = 10, qpayPay = 12, socialPay = 13, walletPay = 15 };

const QString demoMaster = QStringLiteral("M1");
const QString demoMasterName = QStringLiteral("Демо ресторан");
const QString everyBranch = QStringLiteral("Бүх салбар");

QString isoText(const QDateTime &value) { return value.toString(Qt::ISODateWithMs); }

// Any id other than "B2", an unknown one included, gets the first branch's name.
QString branchNameOf(const QString &branchId)
{
    return branchId == QLatin1String("B2") ? s("Зайсан салбар") : s("Төв салбар");
}

// The salt, an order number, makes the receipt's codes repeatable and different from order to
// order. For 5001 the letter is 'A' + 9 = 'J' (5001 % 26 = 9) and the digits are 10000000 +
// 39602919, giving "J 49602919". The remainder stays below 89999999, so the number has eight
// digits without padding.
QJsonObject receipt(double amount, const QDateTime &at, int salt)
{
    const QString lottery = QStringLiteral("%1 %2")
                                .arg(QChar(u'A' + salt % 26))
                                .arg(10000000 + (salt * 7919) % 89999999, 8, 10, QLatin1Char('0'));
    return {{s("success"), true},
            {s("amount"), QString::number(amount, 'f', 2)},
            {s("lottery"), lottery},
            {s("qrData"), s("1234567890123456789012345678901234567890") + QString::number(salt)},
            {s("billType"), s("1")},
            {s("customerNo"), QString()},
            {s("customerName"), QString()},
            {s("billId"), QStringLiteral("0000381207150023121600%1").arg(salt, 11, 10, QLatin1Char('0'))},
            {s("merchantId"), s("5317878")},
            {s("vat"), QString::number(amount / 11, 'f', 2)},
            {s("cityTax"), s("0.00")},
            {s("date"), isoText(at)}};
}

// Copies the order's id, number and branch, so these have to be set before a payment is made.
QJsonObject payment(const QJsonObject &order, int type, double price, const QDateTime &at)
{
    return {{s("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {s("memberSaleId"), order.value(s("id")).toString()},
            {s("memberSaleNo"), order.value(s("no")).toInt()},
            {s("branchId"), order.value(s("branchId")).toString()},
            {s("price"), price},
            {s("date"), isoText(at)},
            {s("paymentType"), type},
            {s("paymentTypeName"), DemoOrders::paymentName(type)}};
}

// ---- the history ----

// What customers buy, and how often: a weight per product of the menu.
struct Popular
{
    const char *productId;
    int weight;
};
// Weights are relative and need not add up to 100. They come to 114 now, so "P-BUUZ" is drawn 16
// times in 114. A change here alters the whole seeded history.
const Popular popular[] = {
    {"P-BUUZ", 16},   {"P-TSUIVAN", 12}, {"P-KHUUSHUUR", 11}, {"P-MILKTEA", 14}, {"P-BANSH", 8},  {"P-SET", 7},
    {"P-COLA", 9},    {"P-GURIL", 5},    {"P-CHICKEN", 5},    {"P-CAPPUCCINO", 6}, {"P-WATER", 5}, {"P-PLOV", 4},
    {"P-CAESAR", 3},  {"P-JUICE", 4},    {"P-VEG", 2},        {"P-STEAK", 2},      {"P-SALMON", 1},
};

// Draws a number below the sum of the weights and walks the table, taking off each weight passed.
// A draw of 20 passes "P-BUUZ" (16), leaves 4, and 4 < 12 picks "P-TSUIVAN". It takes exactly one
// random number per call.
const char *pickProduct(std::minstd_rand &random)
{
    int total = 0;
    for (const Popular &p : popular)
        total += p.weight;
    int at = int(random() % unsigned(total));
    for (const Popular &p : popular) {
        if (at < p.weight)
            return p.productId;
        at -= p.weight;
    }
    // Not reached while the weights are positive, since the draw is below their sum; it gives the
    // function a value on every path.
    return popular[0].productId;
}

// One branch's orders of one day before today.
void seedDay(FakeMainService &service, QJsonArray &orders, const QDate &day, const QString &branchId, int branchIndex,
             int &no)
{
    // The seed depends on the day and branch alone, so a given day has the same sales on each run.
    // The generator is shared by everything below: adding, dropping or moving a single draw
    // changes all that follows for that day. Only the line and payment ids, which are UUIDs,
    // differ between runs.
    std::minstd_rand random(unsigned(day.toJulianDay() * 7 + branchIndex + 1));
    // Qt counts Monday as 1, so Friday is already treated as busy.
    const bool weekend = day.dayOfWeek() >= 5;
    const int base = branchIndex == 0 ? 22 : 13;
    // The first branch gets 22 to 29 orders, or 29 to 36 from Friday to Sunday; the other 13 to
    // 20, or 17 to 24.
    const int count = base + int(random() % 8) + (weekend ? base / 3 : 0);
    QList<int> minutes;
    // Minutes of the day from 540 to 1289, that is 09:00 to 21:29.
    for (int i = 0; i < count; ++i)
        minutes.append(9 * 60 + int(random() % (12 * 60 + 30)));
    // Sorted before the orders are made, so that order numbers and "dayNo" rise with the time of
    // day.
    std::sort(minutes.begin(), minutes.end());
    for (int i = 0; i < count; ++i) {
        const QDateTime at(day, QTime(minutes.at(i) / 60, minutes.at(i) % 60, int(random() % 60)));
        const unsigned kind = random() % 10;
        // Of ten orders on average, five are eat-in, two pickup, one delivery and two table
        // service.
        const int type = kind < 5 ? restaurant : kind < 7 ? pickup : kind < 8 ? delivery : vip;
        QList<Item> items;
        const int lines = 1 + int(random() % 4);
        QStringList taken;
        for (int k = 0; k < lines; ++k) {
            const char *product = pickProduct(random);
            // A product drawn twice is dropped, not drawn again: the order gets fewer lines than
            // planned, but at least one, and no product appears on two lines.
            if (taken.contains(s(product)))
                continue;
            taken << s(product);
            // One portion four times in five, otherwise two to four.
            items.append({product, double(1 + (random() % 5 == 0 ? 1 + random() % 3 : 0))});
        }
        // One draw settles the order's end: 0 to 2 cancelled, 3 and 4 returned whole, the rest
        // completed. It is used again below, where 5 to 7 means that one portion of an order with
        // several lines comes back.
        const unsigned fate = random() % 100;
        const int status = fate < 3 ? cancelled : fate < 5 ? returned : completed;
        QJsonObject order = makeOrder(service, QStringLiteral("S%1").arg(no), no, branchId, type, status, at, items);
        // Replaces the number makeOrder derived from the order number with the order's place in
        // this branch's day.
        order.insert(s("dayNo"), i + 1);
        // The draw comes after the && and so happens for eat-in and pickup alone; moving it in
        // front would shift the random sequence of the other types.
        const bool kiosk = (type == restaurant || type == pickup) && random() % 10 < 3;
        order.insert(s("saleDeviceType"), kiosk ? 1 : 0);
        if (type == restaurant || type == vip)
            order.insert(s("tableNo"), QString::number(1 + random() % 20));
        else if (kiosk)
            order.insert(s("tableNo"), QString::number(1 + random() % 30));
        if (type == pickup)
            order.insert(s("arrivalTime"), at.addSecs(20 * 60).time().toString(s("HH:mm:00")));
        if (type == delivery) {
            order.insert(s("tableNo"), QString::number(10 + random() % 90));
            order.insert(s("memberAddressName"), s("СБД, 1-р хороо, Энхтайваны өргөн чөлөө 12"));
        }
        // A cancelled order stays without payments and receipts.
        if (status != cancelled) {
            const unsigned how = random() % 20;
            // Out of twenty: nine cardPay, five qpayPay, three cashPay, one socialPay and one
            // walletPay. The last one, 19, is cardPay too, but with a part in cash.
            const int method = how < 9 ? cardPay : how < 14 ? qpayPay : how < 17 ? cashPay : how < 18 ? socialPay
                                                                                    : how < 19 ? walletPay : cardPay;
            const double due = order.value(s("pricePay")).toDouble();
            // The cash part is about half, rounded down to a thousand: 27500 due gives
            // floor(13.75) * 1000 = 13000 in cash and 14500 by card. Below 2000 it comes to 0 and
            // there is no split.
            payInFull(order, method, at.addSecs(60), how == 19 ? std::floor(due / 2000) * 1000 : 0);
            // Half an hour after the order, thus after its payment; the latest order is at 21:29,
            // so the return stays on the same day.
            const QDateTime later = at.addSecs(30 * 60);
            if (status == returned) {
                // Runs over the lines as they were before the first return, so whatever returnLine
                // writes into the order is not visited. Each line goes back with its full
                // quantity.
                for (const QJsonValue &v : order.value(s("items")).toArray()) {
                    QString why;
                    DemoOrders::returnLine(order, v.toObject().value(s("id")).toString(),
                                           v.toObject().value(s("qty")).toDouble(), s("Үйлчлүүлэгч татгалзсан"), later, &why);
                }
            } else if (fate < 8 && order.value(s("items")).toArray().size() > 1) {
                // Now and then one portion of a larger order comes back.
                const QJsonObject first = order.value(s("items")).toArray().first().toObject();
                QString why;
                DemoOrders::returnLine(order, first.value(s("id")).toString(), 1, s("Хүйтэн байсан"), later, &why);
            }
        }
        orders.append(order);
        // The caller's counter, passed by reference, so numbers and ids go on across branches and
        // days without repeating.
        ++no;
    }
}

// ---- reading the orders ----

// The product of the menu's seed behind a line (for its category).
QString categoryOf(const QString &productId, const QString &fallback)
{
    const std::optional<DemoMenu::MenuItem> item = DemoMenu::seedItem(productId);
    // The fallback stands for a product the seed does not know; the report rows pass an empty
    // text.
    return item ? item->categoryName : fallback;
}

// The settled orders of the restaurant and branch chosen ("" every restaurant or branch of the
// owner); a restaurant other than the demo's has no sales.
QList<QJsonObject> chosenOrders(FakeMainService &service, const QString &masterId, const QString &branchId)
{
    QList<QJsonObject> out;
    // Just the requested id is checked. The orders' own restaurant is not looked at, because the
    // whole collection is taken to be the demo restaurant's.
    if (!masterId.isEmpty() && masterId != demoMaster)
        return out;
    for (const QJsonValue &v : service.collection(s("memberSales"))) {
        const QJsonObject order = v.toObject();
        // Leaves out pending, cancelled and still unpaid orders before any sum is made.
        if (!counts(order))
            continue;
        if (!branchId.isEmpty() && order.value(s("branchId")).toString() != branchId)
            continue;
        out.append(order);
    }
    return out;
}

// A place the rows of a report stand for: the restaurant and a branch or every branch.
struct Place
{
    QString branchId; // empty: every branch
    QString branchName;
};

// A named branch wins over "allBranch". The list is never empty: it holds the named branch, both
// branches as separate places, or one place that stands for them together, and the reports repeat
// their rows for each.
QList<Place> placesOf(const RecordedRequest &request)
{
    const QString branchId = request.queryValue(s("branchId"));
    if (!branchId.isEmpty())
        return {{branchId, branchNameOf(branchId)}};
    if (request.queryValue(s("allBranch")) == QLatin1String("true"))
        return {{s("B1"), branchNameOf(s("B1"))}, {s("B2"), branchNameOf(s("B2"))}};
    return {{QString(), everyBranch}};
}

// Needed when both branches are listed: the orders then hold the sales of the two, and each place
// has to pick its own.
bool inPlace(const Place &place, const QJsonObject &order)
{
    return place.branchId.isEmpty() || order.value(s("branchId")).toString() == place.branchId;
}

// A day of a report query ("yyyy-MM-dd", or the first ten characters of a date-time); none when
// it is empty or does not read.
std::optional<QDate> dayOf(const QString &text)
{
    // Takes the day as written: "2024-03-05T23:30:00" is 5 March, whatever time or zone follows.
    const QDate day = QDate::fromString(text.left(10), s("yyyy-MM-dd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// Reads the spaced form with milliseconds first, then ISO. Text in neither form gives an invalid
// date-time, which the callers have to test for.
QDateTime momentOf(const QString &text)
{
    QDateTime at = QDateTime::fromString(text, s("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODateWithMs);
    return at;
}

// Days from first to last, both optional: without a first the earliest order's day, without a
// last today.
QPair<QDate, QDate> daysOf(const std::optional<QDate> &first, const std::optional<QDate> &last,
                           const QList<QJsonObject> &orders)
{
    QDate from = first.value_or(QDate());
    // The orders are read just for an open start. With none to look at, the period begins and ends
    // today.
    if (!from.isValid()) {
        from = Clock::now().date();
        for (const QJsonObject &o : orders)
            from = std::min(from, timeOf(o).date());
    }
    QDate to = last.value_or(Clock::now().date());
    // No sale is made after today.
    to = std::min(to, Clock::now().date());
    // The start is not moved along with the end: a period that begins after today comes back with
    // from later than to, which the callers' comparisons turn into no rows.
    return {from, to};
}

// A "date" is present just when the row stands for a single day; month, year and dashboard rows go
// without it.
QJsonObject baseRow(const Place &place, int year, int month, const std::optional<QDate> &day)
{
    QJsonObject row{{s("masterName"), demoMasterName}, {s("branchName"), place.branchName}, {s("year"), year},
                    {s("month"), month}};
    if (day)
        row.insert(s("date"), QDateTime(*day, QTime(0, 0)).toString(Qt::ISODate));
    return row;
}

// The period key of a day in a grouping: the day itself, its month or its year.
enum class Span { day, month, year };
// Months and years are keyed by their first day, so one map type serves the three groupings and
// its key order is time order. 17 March 2024 becomes 1 March 2024 by month and 1 January 2024 by
// year.
QDate keyOf(const QDate &day, Span span)
{
    switch (span) {
    case Span::day: return day;
    case Span::month: return QDate(day.year(), day.month(), 1);
    case Span::year: return QDate(day.year(), 1, 1);
    }
    return day;
}

// Turns a key back into row fields: a year row has month 0, and neither month nor year rows carry
// a date.
QJsonObject spanRow(const Place &place, const QDate &key, Span span)
{
    return baseRow(place, key.year(), span == Span::year ? 0 : key.month(),
                   span == Span::day ? std::optional<QDate>(key) : std::nullopt);
}

// "report/revenues": the sums of every day, month and year of the period, oldest first.
QJsonObject revenues(FakeMainService &service, const RecordedRequest &request)
{
    const QList<QJsonObject> orders =
        chosenOrders(service, request.queryValue(s("masterId")), request.queryValue(s("branchId")));
    const auto [first, last] =
        daysOf(dayOf(request.queryValue(s("startDate"))), dayOf(request.queryValue(s("endDate"))), orders);
    QJsonObject out;
    for (const auto &[name, span] : {std::pair{"days", Span::day}, std::pair{"months", Span::month},
                                     std::pair{"years", Span::year}}) {
        QJsonArray rows;
        for (const Place &place : placesOf(request)) {
            QMap<QDate, double> sums;
            // Creates every key of the period with 0 first, so days without sales still get a row.
            // From 30 January to 2 February this makes four day rows, two month rows and one year
            // row.
            for (QDate d = first; d <= last; d = d.addDays(1))
                sums[keyOf(d, span)] += 0;
            for (const QJsonObject &o : orders) {
                const QDate d = timeOf(o).date();
                // An order's pricePay counts on the day of the order, not on the day it was paid
                // or returned. Both ends of the period are included.
                if (d >= first && d <= last && inPlace(place, o))
                    sums[keyOf(d, span)] += o.value(s("pricePay")).toDouble();
            }
            // The map is walked by key, which gives oldest first within a place; the second
            // branch's rows follow after all of the first's.
            for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
                QJsonObject row = spanRow(place, it.key(), span);
                row.insert(s("price"), it.value());
                rows.append(row);
            }
        }
        out.insert(s(name), rows);
    }
    return out;
}

// "report/revenue/detail": a day (or month, or year) by payment name.
QJsonArray revenueDetail(FakeMainService &service, const RecordedRequest &request)
{
    // A missing or unreadable number reads as 0. For the month and the day that means no limit, as
    // the test below shows; a year of 0 matches no order and leaves the answer empty.
    const int year = request.queryValue(s("year")).toInt();
    const int month = request.queryValue(s("month")).toInt();
    const int dayOfMonth = request.queryValue(s("day")).toInt();
    const QList<QJsonObject> orders =
        chosenOrders(service, request.queryValue(s("masterId")), request.queryValue(s("branchId")));
    const auto within = [&](const QDate &d) {
        return d.year() == year && (month <= 0 || d.month() == month) && (dayOfMonth <= 0 || d.day() == dayOfMonth);
    };
    QJsonArray rows;
    for (const Place &place : placesOf(request)) {
        // The hash has no order of its own, so the names are kept beside it in the order they
        // first appear. With the stable sort below, payment names with equal sums stay in that
        // order.
        QList<QString> names;
        QHash<QString, double> sums;
        for (const QJsonObject &o : orders) {
            if (!inPlace(place, o) || !within(timeOf(o).date()))
                continue;
            // Payments fall under their order's day, whatever their own date, and are added with
            // their sign, so a negative one lowers its payment name's sum.
            for (const QJsonValue &p : o.value(s("payments")).toArray()) {
                const QString name = p.toObject().value(s("paymentTypeName")).toString();
                if (!sums.contains(name))
                    names << name;
                sums[name] += p.toObject().value(s("price")).toDouble();
            }
        }
        std::stable_sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return sums[a] > sums[b]; });
        // Rows get a date just when one day was asked for. The clamp turns a missing month, 0,
        // into 1 for building it.
        const std::optional<QDate> day =
            dayOfMonth > 0 ? std::optional<QDate>(QDate(year, std::clamp(month, 1, 12), dayOfMonth)) : std::nullopt;
        for (const QString &name : names) {
            QJsonObject row = baseRow(place, year, month, day);
            row.insert(s("price"), sums[name]);
            row.insert(s("paymentName"), name);
            rows.append(row);
        }
    }
    return rows;
}

// A product's quantity and amount over some lines.
struct Sold
{
    QString id;
    QString name;
    // Both start at 0 because the maps create an entry on first use and the sums are added to it
    // straight away.
    double qty = 0;
    double price = 0;
};

// Adds one order to the running sums, so it can be called for many orders on the same map.
// Negative lines take away from the product's quantity and amount.
void addLines(const QJsonObject &order, const QString &groupId, QMap<QString, Sold> &into)
{
    const QJsonArray lines = order.value(s("items")).toArray();
    // Worked out for the whole order before the group filter: the service charge is shared over
    // all the lines, and the amounts have to keep the same index as the lines.
    const QList<double> amounts = lineAmounts(order);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject line = lines.at(i).toObject();
        if (!groupId.isEmpty() && line.value(s("groupId")).toString() != groupId)
            continue;
        const QString id = line.value(s("productId")).toString();
        Sold &sold = into[id];
        sold.id = id;
        sold.name = line.value(s("itemName")).toString();
        sold.qty += line.value(s("qty")).toDouble();
        sold.price += amounts.at(i);
    }
}

// "report/products": every product of every day, month and year of the period.
QJsonObject products(FakeMainService &service, const RecordedRequest &request)
{
    const QList<QJsonObject> orders =
        chosenOrders(service, request.queryValue(s("masterId")), request.queryValue(s("branchId")));
    // The request's "categoryId" is compared with the lines' "groupId"; empty means every group.
    const QString groupId = request.queryValue(s("categoryId"));
    const auto [first, last] =
        daysOf(dayOf(request.queryValue(s("startDate"))), dayOf(request.queryValue(s("endDate"))), orders);
    QJsonObject out;
    for (const auto &[name, span] : {std::pair{"days", Span::day}, std::pair{"months", Span::month},
                                     std::pair{"years", Span::year}}) {
        QJsonArray rows;
        for (const Place &place : placesOf(request)) {
            // Unlike the revenues, nothing is filled in beforehand, so a day, month or year
            // without sales has no rows. Within a period the products come in the order of their
            // ids.
            QMap<QDate, QMap<QString, Sold>> sold;
            for (const QJsonObject &o : orders) {
                const QDate d = timeOf(o).date();
                if (d >= first && d <= last && inPlace(place, o))
                    addLines(o, groupId, sold[keyOf(d, span)]);
            }
            for (auto it = sold.cbegin(); it != sold.cend(); ++it) {
                for (const Sold &product : it.value()) {
                    // A product sold and returned in equal number nets to 0 and is left out; the
                    // margin allows for rounding in the doubles. A net below 0 stays in.
                    if (std::abs(product.qty) < 0.0001)
                        continue;
                    QJsonObject row = spanRow(place, it.key(), span);
                    row.insert(s("id"), product.id);
                    row.insert(s("name"), product.name);
                    row.insert(s("qty"), product.qty);
                    row.insert(s("price"), product.price);
                    rows.append(row);
                }
            }
        }
        out.insert(s(name), rows);
    }
    return out;
}

// "report/home": the period's total and its best, least and most returned products.
QJsonObject dashboard(FakeMainService &service, const RecordedRequest &request)
{
    const QDateTime start = momentOf(request.queryValue(s("startDate")));
    const QDateTime end = momentOf(request.queryValue(s("endDate")));
    const QList<Place> places = placesOf(request);
    // The dashboard is one set of figures, so a request for both branches apart is answered with a
    // single place standing for all of them.
    const Place place = places.size() == 1 ? places.first() : Place{QString(), everyBranch};
    double total = 0;
    QMap<QString, Sold> sold;
    QMap<QString, Sold> back;
    for (const QJsonObject &o :
         chosenOrders(service, request.queryValue(s("masterId")), request.queryValue(s("branchId")))) {
        const QDateTime at = timeOf(o);
        // A limit that is missing or unreadable leaves that side of the period open; a moment
        // equal to a limit is inside.
        if ((start.isValid() && at < start) || (end.isValid() && at > end))
            continue;
        total += o.value(s("pricePay")).toDouble();
        // Nets the returns, while the loop below gathers the negative lines by themselves as well.
        // Lines of +3 and -1 of a product leave 2 in sold and -1 in back.
        addLines(o, QString(), sold);
        const QJsonArray lines = o.value(s("items")).toArray();
        const QList<double> amounts = lineAmounts(o);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QJsonObject line = lines.at(i).toObject();
            if (line.value(s("qty")).toDouble() >= 0)
                continue;
            Sold &r = back[line.value(s("productId")).toString()];
            r.id = line.value(s("productId")).toString();
            r.name = line.value(s("itemName")).toString();
            r.qty += line.value(s("qty")).toDouble();
            r.price += amounts.at(i);
        }
    }
    // The rows carry a single year and month even for a longer period: those of its start, or the
    // current ones without a start.
    const QDate month = (start.isValid() ? start : Clock::now()).date();
    const auto rowsOf = [&](QList<Sold> list) {
        QJsonArray rows;
        for (const Sold &p : list) {
            QJsonObject row = baseRow(place, month.year(), month.month(), std::nullopt);
            row.insert(s("id"), p.id);
            row.insert(s("name"), p.name);
            row.insert(s("qty"), p.qty);
            row.insert(s("price"), p.price);
            rows.append(row);
        }
        return rows;
    };
    QList<Sold> ranked;
    // A product whose returns cancel its sales, or exceed them, is neither a best nor a worst
    // seller.
    for (const Sold &p : sold)
        if (p.qty > 0)
            ranked.append(p);
    // The list comes in id order from the map, and the stable sort keeps that order between equal
    // quantities. The low sellers are the same list turned round, so there equal quantities come
    // in reverse id order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Sold &a, const Sold &b) { return a.qty > b.qty; });
    QList<Sold> lows = ranked;
    std::reverse(lows.begin(), lows.end());
    QList<Sold> returns = back.values();
    // Ascending, because the quantities are negative: -5 is the most returned and has to come
    // before -1.
    std::stable_sort(returns.begin(), returns.end(), [](const Sold &a, const Sold &b) { return a.qty < b.qty; });
    // A limit that was not given is answered as JSON null rather than an empty text.
    const QJsonObject totalPrice{{s("startDate"), start.isValid() ? QJsonValue(start.toString(Qt::ISODate)) : QJsonValue()},
                                 {s("endDate"), end.isValid() ? QJsonValue(end.toString(Qt::ISODate)) : QJsonValue()},
                                 {s("price"), total}};
    // mid stops at the end of a short list. With fewer than 13 products sold the two lists
    // overlap: of ten, three are in both.
    return {{s("totalPrice"), totalPrice},
            {s("highs"), rowsOf(ranked.mid(0, 8))},
            {s("lows"), rowsOf(lows.mid(0, 5))},
            {s("returns"), rowsOf(returns.mid(0, 5))}};
}

// "report/membersale/products": the workbook's rows, a product a day.
QJsonArray workbookRows(FakeMainService &service, const QString &branchId, const QDateTime &start, const QDateTime &end)
{
    // Sums are kept by day, but the limits are moments, so the first and last day may be counted
    // in part. Both moments have to be valid, which the handler checks before calling.
    QMap<QDate, QMap<QString, Sold>> sold;
    for (const QJsonObject &o : chosenOrders(service, QString(), branchId)) {
        const QDateTime at = timeOf(o);
        if (at >= start && at <= end)
            addLines(o, QString(), sold[at.date()]);
    }
    QJsonArray rows;
    for (auto it = sold.cbegin(); it != sold.cend(); ++it) {
        for (const Sold &p : it.value()) {
            if (std::abs(p.qty) < 0.0001)
                continue;
            rows.append(QJsonObject{{s("categoryName"), categoryOf(p.id, QString())},
                                    {s("productName"), p.name},
                                    {s("date"), QDateTime(it.key(), QTime(12, 0)).toString(Qt::ISODate)},
                                    {s("qty"), p.qty},
                                    {s("totalPrice"), p.price}});
        }
    }
    return rows;
}
} // namespace

// Returns the order without storing it. A product the menu lacks is skipped, so the result may
// have fewer lines than items; a quantity of 0 still makes a line, with a total of 0.
QJsonObject makeOrder(FakeMainService &service, const QString &id, int no, const QString &branchId, int type,
                      int status, const QDateTime &at, const QList<Item> &items)
{
    // A returned order is begun as a completed one and given its real status on the next line. Its
    // lines stay completed here; seedDay then sends them back through returnLine.
    QJsonObject order = DemoOrders::demoOrder(id, no, status == returned ? completed : status, type, branchId);
    order.insert(s("orderStatus"), status);
    order.insert(s("date"), isoText(at));
    order.insert(s("dayNo"), no % 1000);
    // Emptied so that payPart and payInFull append to lists holding nothing but this order's own
    // payments and receipts.
    order.insert(s("payments"), QJsonArray{});
    order.insert(s("posapis"), QJsonArray{});
    const int lineStatus = status == returned ? completed : status;
    // Joined to "demo/images/" with nothing in between, so it is expected to end in a slash.
    const QString base = service.baseUrl();
    QJsonArray lines;
    for (const Item &item : items) {
        const std::optional<DemoMenu::MenuItem> product = DemoMenu::seedItem(s(item.productId));
        if (!product)
            continue;
        lines.append(QJsonObject{{s("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                 {s("memberSaleId"), id},
                                 {s("date"), isoText(at)},
                                 {s("branchId"), branchId},
                                 {s("memberSaleNo"), no},
                                 {s("productId"), product->id},
                                 {s("itemName"), product->name},
                                 {s("imageUrl"), base + s("demo/images/") + product->id + s(".svg")},
                                 {s("groupId"), product->groupId},
                                 {s("groupName"), product->groupName},
                                 {s("price"), product->price},
                                 {s("discountPercent"), product->discountPercent},
                                 {s("discountedPrice"), product->discountedPrice},
                                 {s("qty"), item.qty},
                                 {s("priceTotal"), product->discountedPrice * item.qty},
                                 {s("orderStatus"), lineStatus},
                                 {s("toTake"), type == pickup || type == delivery},
                                 {s("returnedQty"), 0},
                                 {s("isSendNotification"), false},
                                 {s("floorNo"), 1},
                                 {s("itemNote"), QJsonValue::Null}});
    }
    order.insert(s("items"), lines);
    // Has to follow the lines, and be called again after any later change to them or to the
    // charge, as the payments start from the pricePay held in the order.
    DemoOrders::settle(order);
    return order;
}

// The list read from the order is a copy and has to be put back. Settling straight after keeps
// pricePaid up to date, which payInFull depends on between its two payments.
void payPart(QJsonObject &order, int type, double amount, const QDateTime &at)
{
    QJsonArray payments = order.value(s("payments")).toArray();
    // A payment made "later" than an order pressed into the first minutes of the day is made now.
    payments.append(payment(order, type, amount, std::min(at, Clock::now())));
    order.insert(s("payments"), payments);
    DemoOrders::settle(order);
}

void payInFull(QJsonObject &order, int type, const QDateTime &at, double cashPart)
{
    const double due = order.value(s("pricePay")).toDouble() - order.value(s("pricePaid")).toDouble();
    // An order with nothing left to pay gets neither a payment nor a receipt.
    if (due <= 0)
        return;
    // A cash part of 0, or one that reaches the whole sum due, is ignored and the given type pays
    // everything.
    if (cashPart > 0 && cashPart < due)
        payPart(order, cashPay, cashPart, at);
    // The rest is read from the order again, since a cash part has just changed pricePaid: with
    // 27500 due and 13000 in cash, 14500 remains.
    payPart(order, type, order.value(s("pricePay")).toDouble() - order.value(s("pricePaid")).toDouble(), at);
    QJsonArray receipts = order.value(s("posapis")).toArray();
    // One receipt for the full pricePay, even when two payments were made. It is added to those
    // already there, so a caller wanting others has to replace the list afterwards.
    receipts.append(receipt(order.value(s("pricePay")).toDouble(), std::min(at, Clock::now()), order.value(s("no")).toInt()));
    order.insert(s("posapis"), receipts);
}

// Gives one amount per line, in the order of the lines, with the service charge shared among them
// by value. The amounts add up to the lines' sum plus the charge, which lets product reports agree
// with it.
QList<double> lineAmounts(const QJsonObject &order)
{
    const QJsonArray lines = order.value(s("items")).toArray();
    QList<double> amounts;
    double sum = 0;
    for (const QJsonValue &v : lines) {
        const QJsonObject line = v.toObject();
        amounts.append(line.value(s("qty")).toDouble() * line.value(s("discountedPrice")).toDouble());
        sum += amounts.last();
    }
    const double charge = order.value(s("priceService")).toDouble();
    if (charge == 0 || amounts.isEmpty())
        return amounts;
    // When returns cancel the sales, the sum is about 0 and dividing by it below would give no
    // usable share.
    if (std::abs(sum) < 0.005) {
        // Nothing of the lines is left to share it by: the first line takes it.
        amounts.first() += charge;
        return amounts;
    }
    double shared = 0;
    // Shares are rounded to whole units for all but the last line, which takes what is left so
    // that nothing is lost. A charge of 1000 over three lines of 10000 gives 333, 333 and 334.
    for (qsizetype i = 0; i + 1 < amounts.size(); ++i) {
        const double part = std::round(charge * amounts.at(i) / sum);
        amounts[i] += part;
        shared += part;
    }
    amounts.last() += charge - shared;
    return amounts;
}

// Returned orders are included, so their negative lines reach the reports along with the sales
// they undo. A missing status reads as 0 and does not count.
bool counts(const QJsonObject &order)
{
    const int status = order.value(s("orderStatus")).toInt();
    return status == paid || status == ready || status == completed || status == returned;
}

// Yields an invalid date-time when the order's date reads in neither form.
QDateTime timeOf(const QJsonObject &order)
{
    const QString text = order.value(s("date")).toString();
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    return at;
}

// Goes back the given minutes, but never past midnight. When the day is younger than the span, the
// step shrinks in proportion: at 00:30 with a span of 60 minutes, 12 minutes become 720 * 1800 /
// 3600 = 360 seconds, so 00:24. Calls with the same span keep their order in time.
QDateTime earlierToday(const QDateTime &now, int minutes, int dayMinutes)
{
    const qint64 sinceMidnight = now.time().msecsSinceStartOfDay() / 1000;
    const qint64 wanted = qint64(minutes) * 60;
    // The span is at least the minutes asked for, so the scaled step cannot be longer than the
    // time since midnight.
    const qint64 span = qint64(std::max(dayMinutes, minutes)) * 60;
    if (sinceMidnight >= span)
        return now.addSecs(-wanted);
    return now.addSecs(-(wanted * sinceMidnight / span));
}

// Fills the days before today, leaving today to other demo data. Call it once per service: a
// second call would begin at 5001 again and repeat the ids. With days at 0 or less it adds
// nothing.
void seedHistory(FakeMainService &service, int days)
{
    QJsonArray &orders = service.collection(s("memberSales"));
    const QDate today = Clock::now().date();
    int no = 5001;
    // Oldest day first, so that order numbers rise with the date.
    for (int back = days; back >= 1; --back) {
        const QDate day = today.addDays(-back);
        seedDay(service, orders, day, s("B1"), 0, no);
        seedDay(service, orders, day, s("B2"), 1, no);
    }
}

// Takes one exact branch: here an empty branchId does not stand for every branch. The orders are
// passed in, so it works on any list and not just the service's.
QJsonArray dayPayments(const QJsonArray &orders, const QString &branchId, const QDate &day)
{
    QList<QString> names;
    QHash<QString, QPair<int, double>> sums;
    for (const QJsonValue &v : orders) {
        const QJsonObject order = v.toObject();
        if (!counts(order) || order.value(s("branchId")).toString() != branchId || timeOf(order).date() != day)
            continue;
        for (const QJsonValue &p : order.value(s("payments")).toArray()) {
            const QJsonObject paid = p.toObject();
            const QString name = paid.value(s("paymentTypeName")).toString();
            // The first payment seen under a name also fixes the "paymentType" its row will carry.
            if (!sums.contains(name)) {
                names << name;
                sums[name].first = paid.value(s("paymentType")).toInt();
            }
            sums[name].second += paid.value(s("price")).toDouble();
        }
    }
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString &a, const QString &b) { return sums[a].second > sums[b].second; });
    QJsonArray rows;
    for (const QString &name : names)
        rows.append(QJsonObject{{s("paymentType"), sums[name].first}, {s("name"), name}, {s("price"), sums[name].second}});
    return rows;
}

// Quantities are net of returns. A product that nets to 0 is dropped, while one below 0 stays and
// sorts to the end.
QJsonArray dayProducts(const QJsonArray &orders, const QString &branchId, const QDate &day)
{
    QMap<QString, Sold> sold;
    for (const QJsonValue &v : orders) {
        const QJsonObject order = v.toObject();
        if (counts(order) && order.value(s("branchId")).toString() == branchId && timeOf(order).date() == day)
            addLines(order, QString(), sold);
    }
    QList<Sold> ranked;
    for (const Sold &p : sold)
        if (std::abs(p.qty) > 0.0001)
            ranked.append(p);
    std::stable_sort(ranked.begin(), ranked.end(), [](const Sold &a, const Sold &b) { return a.qty > b.qty; });
    QJsonArray rows;
    for (const Sold &p : ranked)
        rows.append(QJsonObject{{s("productId"), p.id},
                                {s("name"), p.name},
                                {s("categoryName"), categoryOf(p.id, QString())},
                                {s("qty"), p.qty}});
    return rows;
}

void install(FakeMainService &service)
{
    // The handlers keep this pointer and use it on later requests, so the service has to outlive
    // them.
    FakeMainService *svc = &service;
    // Answers for the demo branch, whatever branch the request names. The day is required here:
    // without a readable one the reply is a failure.
    service.on("GET", s("branch/member/sale/payments"), [svc](const RecordedRequest &r) {
        const std::optional<QDate> day = dayOf(r.queryValue(s("date")));
        if (!day)
            return FakeReply::failure(s("Огноо буруу байна."));
        return FakeReply::envelope(dayPayments(svc->collection(s("memberSales")), DemoDevices::demoBranchId, *day));
    });
    service.on("GET", s("branch/member/sale/products"), [svc](const RecordedRequest &r) {
        const std::optional<QDate> day = dayOf(r.queryValue(s("date")));
        if (!day)
            return FakeReply::failure(s("Огноо буруу байна."));
        return FakeReply::envelope(dayProducts(svc->collection(s("memberSales")), DemoDevices::demoBranchId, *day));
    });
    service.on("GET", s("report/home"),
               [svc](const RecordedRequest &r) { return FakeReply::envelope(dashboard(*svc, r)); });
    service.on("GET", s("report/revenues"),
               [svc](const RecordedRequest &r) { return FakeReply::envelope(revenues(*svc, r)); });
    service.on("GET", s("report/revenue/detail"),
               [svc](const RecordedRequest &r) { return FakeReply::envelope(revenueDetail(*svc, r)); });
    service.on("GET", s("report/products"),
               [svc](const RecordedRequest &r) { return FakeReply::envelope(products(*svc, r)); });
    // Stricter than the dashboard: both moments are needed, and a missing one is answered with
    // null data, false and a message. The rows are not limited by restaurant, just by branch, and
    // an empty branch takes in both.
    service.on("GET", s("report/membersale/products"), [svc](const RecordedRequest &r) {
        const QDateTime start = momentOf(r.queryValue(s("startDate")));
        const QDateTime end = momentOf(r.queryValue(s("endDate")));
        if (!start.isValid() || !end.isValid())
            return FakeReply::envelope(QJsonValue(QJsonValue::Null), false, QJsonValue(s("Хугацаа буруу байна")));
        return FakeReply::envelope(workbookRows(*svc, r.queryValue(s("branchId")), start, end));
    });
}

} // namespace DemoSales
