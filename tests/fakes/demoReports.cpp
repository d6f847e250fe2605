/*
 * Makes up sales reports from fixed tables and formulas, without reading any stored orders. A
 * request is first turned into a period and a list of restaurants or branches. The dashboard then
 * multiplies average daily figures by the length of the period, while the revenue and product
 * reports walk the period day by day, vary each day with a fixed wave and add the days up into
 * months and years. There is no randomness, so the same request on the same day gives the same
 * figures. The product groups are installed by a call of their own, and their ids are the ones the
 * product report filters by.
 */
#include "demoReports.h"

#include "clock.h"
#include "fakeMainService.h"

#include <QJsonArray>
#include <QMap>
#include <QPair>
#include <optional>
#include <algorithm>
#include <cmath>

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// One product of the dashboard with its average daily quantity and unit price. Returned products
// have a negative quantity, which makes their amount negative as well.
struct Line
{
    const char *id;
    const char *name;
    double qtyPerDay;
    double price;
};

// Per day, at "Демо ресторан" (both branches together).
const Line restaurantHighs[] = {
    {"P-BUUZ", "Бууз", 64, 9500},          {"P-TSUIVAN", "Цуйван", 41, 14500},
    {"P-KHUUSHUUR", "Хуушуур", 37, 3500},  {"P-LATTE", "Латте", 33, 9000},
    {"P-BANSH", "Банштай шөл", 21, 12000}, {"P-AMERICANO", "Американо", 18, 6500},
    {"P-SALAD", "Ногоотой салат", 12, 11000}, {"P-TEA", "Сүүтэй цай", 9.5, 2500},
};
const Line restaurantLows[] = {
    {"P-PIZZA", "Маргарита пицца", 1.5, 28000}, {"P-SOUP", "Хар шөл", 1, 9000},
    {"P-CAKE", "Шоколадтай бялуу", 0.5, 12500}, {"P-JUICE", "Алимны шүүс", 0.5, 5500},
    {"P-WRAP", "Тахианы ороомог", 0.25, 13500},
};
const Line restaurantReturns[] = {
    {"P-LATTE", "Латте", -0.75, 9000},
    {"P-TSUIVAN", "Цуйван", -0.5, 14500},
    {"P-BUUZ", "Бууз", -0.25, 9500},
};
const Line coffeeHighs[] = {
    {"C-LATTE", "Латте", 52, 9000},      {"C-CAPPUCCINO", "Капучино", 38, 9000},
    {"C-AMERICANO", "Американо", 30, 6500}, {"C-CROISSANT", "Круассан", 22, 5500},
    {"C-MUFFIN", "Маффин", 14, 4800},
};
const Line coffeeLows[] = {
    {"C-MATCHA", "Матча латте", 2, 11000},
    {"C-TEA", "Жимсний цай", 1, 7000},
};
const Line coffeeReturns[] = {
    {"C-CAPPUCCINO", "Капучино", -0.5, 9000},
};

// Scales a table of daily averages to the period; days may be a fraction, because the caller has
// already multiplied it by the branch's share. The table is taken by reference to its array so
// that its length is deduced.
template <std::size_t N>
QJsonArray rows(const Line (&lines)[N], const QString &master, const QString &branch, double days, int year, int month)
{
    QJsonArray out;
    for (const Line &line : lines) {
        // Quantities are rounded to whole pieces before the price is applied, so the amount always
        // fits the quantity shown. One day at branch B1 is 0.62 days: 64 * 0.62 = 39.68 becomes 40
        // pieces and 380000. A slow product can round to 0 over a short period and still keeps its
        // row.
        const double qty = std::round(line.qtyPerDay * days);
        out.append(QJsonObject{{s("masterName"), master},
                               {s("branchName"), branch},
                               {s("id"), QString::fromUtf8(line.id)},
                               {s("name"), QString::fromUtf8(line.name)},
                               {s("year"), year},
                               {s("month"), month},
                               {s("qty"), qty},
                               {s("price"), qty * line.price}});
    }
    return out;
}

// Reads only this exact form, milliseconds included. Other text gives an invalid date, which the
// dashboard treats as not given.
QDateTime dateOf(const QString &text)
{
    return QDateTime::fromString(text, s("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The period of a report request: ISO-8601 or "yyyy-MM-dd" dates; without them, the last 30 days.
QPair<QDate, QDate> periodOf(const RecordedRequest &request)
{
    // Tries the forms from the most to the least specific and finally just the first ten
    // characters. The date is taken as written in the text, without converting it to local time.
    const auto day = [](const QString &text) {
        QDate d = QDateTime::fromString(text, Qt::ISODateWithMs).date();
        if (!d.isValid())
            d = QDateTime::fromString(text, Qt::ISODate).date();
        if (!d.isValid())
            d = QDate::fromString(text.left(10), s("yyyy-MM-dd"));
        return d;
    };
    QDate first = day(request.queryValue(s("startDate")));
    QDate last = day(request.queryValue(s("endDate")));
    const QDate today = Clock::now().toLocalTime().date();
    // One missing or unreadable end, or an end before the start, discards both dates. The default
    // counts today as one of its 30 days, hence 29 days back.
    if (!first.isValid() || !last.isValid() || last < first) {
        last = today;
        first = last.addDays(-29);
    }
    // Nothing is sold after today (a period in the future has no days).
    if (last > today)
        last = today;
    // At most about two months of days.
    if (first.daysTo(last) > 61)
        first = last.addDays(-61);
    return {first, last};
}

// A steady wobble of a day's sales around 1: busier at the weekend, never the same two days.
double dayFactor(const QDate &day, int salt)
{
    // Days count from Monday as 1, so Friday, Saturday and Sunday are the busy ones. With the wave
    // of at most 0.18 either way, the factor stays between 0.82 and 1.18 on other days and between
    // 1.07 and 1.43 on busy ones, so it never reaches zero. The salt shifts the wave so that
    // different places or products don't rise and fall together.
    const double weekend = day.dayOfWeek() >= 5 ? 1.25 : 1.0;
    const double wobble = std::sin(day.toJulianDay() * 0.9 + salt * 1.7) * 0.18;
    return weekend + wobble;
}

// A restaurant, or one branch of it, with its average revenue per day. The branch is held only as
// the text shown in the rows.
struct Place
{
    const char *masterId;
    const char *master;
    const char *branch;
    double perDay;
};

// The restaurants and branches of a request's choice.
QList<Place> placesOf(const RecordedRequest &request)
{
    // The two branches of M1 take 0.62 and 0.38 of its daily revenue, 1144086 and 701214, which
    // add up to the whole 1845300. M2 has one branch, so its branch id is ignored. An empty or
    // unknown restaurant id selects both restaurants.
    const QString masterId = request.queryValue(s("masterId"));
    const QString branchId = request.queryValue(s("branchId"));
    if (masterId == s("M2"))
        return {{"M2", "Кофе шоп", "Төв салбар", 1184500}};
    if (masterId == s("M1") && branchId == s("B1"))
        return {{"M1", "Демо ресторан", "Төв салбар", 1845300 * 0.62}};
    if (masterId == s("M1") && branchId == s("B2"))
        return {{"M1", "Демо ресторан", "Зайсан салбар", 1845300 * 0.38}};
    if (masterId == s("M1"))
        return {{"M1", "Демо ресторан", "Бүх салбар", 1845300}};
    return {{"M1", "Демо ресторан", "Бүх салбар", 1845300}, {"M2", "Кофе шоп", "Төв салбар", 1184500}};
}

// Builds a row for a day, a month or a year. Without a day the "date" key is left out altogether,
// and so is "paymentName" when no payment is given.
QJsonObject revenueRow(const Place &place, int year, int month, const std::optional<QDate> &day, double price,
                       const QString &payment = QString())
{
    // The price is rounded to the nearest 100 only here, in the finished row: 1144086 is sent as
    // 1144100.
    QJsonObject row{{s("masterName"), s(place.master)},
                    {s("branchName"), s(place.branch)},
                    {s("year"), year},
                    {s("month"), month},
                    {s("price"), std::round(price / 100) * 100}};
    if (day)
        row.insert(s("date"), QDateTime(*day, QTime(0, 0)).toString(Qt::ISODate));
    if (!payment.isEmpty())
        row.insert(s("paymentName"), payment);
    return row;
}

// The revenue report: every day, month and year of the period, oldest first.
QJsonObject revenues(const RecordedRequest &request)
{
    const auto [first, last] = periodOf(request);
    QJsonArray days;
    QJsonArray months;
    QJsonArray years;
    const QList<Place> places = placesOf(request);
    // The maps are sorted by key, and with the year first in the pair December of one year comes
    // before January of the next. That gives the oldest-first order without a separate sort.
    QMap<QPair<int, int>, QList<double>> monthSums;
    QMap<int, QList<double>> yearSums;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        for (qsizetype p = 0; p < places.size(); ++p) {
            const double price = places.at(p).perDay * dayFactor(d, int(p));
            days.append(revenueRow(places.at(p), d.year(), d.month(), d, price));
            QList<double> &m = monthSums[{d.year(), d.month()}];
            QList<double> &y = yearSums[d.year()];
            // Each list has one sum per place, at the same index as in places. The first day of a
            // month or year fills it with zeros; on later days the size already fits and nothing
            // changes.
            m.resize(places.size());
            y.resize(places.size());
            // The unrounded prices are summed, so a month can differ slightly from the total of
            // its rounded day rows.
            m[p] += price;
            y[p] += price;
        }
    }
    for (auto it = monthSums.cbegin(); it != monthSums.cend(); ++it)
        for (qsizetype p = 0; p < places.size(); ++p)
            months.append(revenueRow(places.at(p), it.key().first, it.key().second, std::nullopt, it.value().at(p)));
    // Month 0 marks a row that stands for the whole year.
    for (auto it = yearSums.cbegin(); it != yearSums.cend(); ++it)
        for (qsizetype p = 0; p < places.size(); ++p)
            years.append(revenueRow(places.at(p), it.key(), 0, std::nullopt, it.value().at(p)));
    return QJsonObject{{s("days"), days}, {s("months"), months}, {s("years"), years}};
}

// The detail of one day (or month, or year) by payment type.
QJsonArray revenueDetail(const RecordedRequest &request)
{
    // A missing number reads as 0, and that selects the kind of detail: a day above 0 means one
    // day, otherwise a month from 1 to 12 means that month, otherwise the whole year.
    const int year = request.queryValue(s("year")).toInt();
    const int month = request.queryValue(s("month")).toInt();
    const int dayOfMonth = request.queryValue(s("day")).toInt();
    // Month and day are raised to at least 1 so that a month or year request still gives a usable
    // date, which is needed for the length of the month.
    const QDate day(year, std::clamp(month, 1, 12), std::max(dayOfMonth, 1));
    const double days = dayOfMonth > 0 ? 1 : month > 0 && month <= 12 ? day.daysInMonth() : 365;
    struct Share
    {
        const char *payment;
        double share;
    };
    // The shares add up to 1, so the payment rows split the total completely. February 2024 at M2
    // is 29 * 1184500 = 34350500, and the card's 0.46 of it, 15801230, is sent as 15801200.
    static const Share shares[] = {{"Карт", 0.46}, {"QPay", 0.27}, {"Бэлэн мөнгө", 0.14},
                                   {"SocialPay", 0.08}, {"Хөнгөлөлтийн карт", 0.05}};
    QJsonArray rows;
    for (const Place &place : placesOf(request)) {
        // Only a single day gets the wave; months and years use the plain average. Salt 0 is what
        // the revenue report uses for its first place, so with one place chosen the day's total
        // agrees with that report before rounding.
        const double total = place.perDay * days * (dayOfMonth > 0 ? dayFactor(day, 0) : 1);
        for (const Share &share : shares)
            rows.append(revenueRow(place, year, month, dayOfMonth > 0 ? std::optional<QDate>(day) : std::nullopt,
                                   total * share.share, s(share.payment)));
    }
    return rows;
}

// A product of the product report, with the group it is filtered by and the restaurant that sells
// it. Its position in the table below serves as its key while quantities are summed.
struct Sold
{
    const char *id;
    const char *name;
    const char *groupId;
    const char *masterId;
    double qtyPerDay;
    double price;
};

// What the demo's restaurants sell, by the demo menu's groups.
const Sold soldLines[] = {
    {"P-BUUZ", "Бууз", "G-FOOD", "M1", 64, 9500},
    {"P-TSUIVAN", "Цуйван", "G-FOOD", "M1", 41, 12500},
    {"P-KHUUSHUUR", "Хуушуур", "G-FOOD", "M1", 37, 8000},
    {"P-CHICKEN", "Тахианы шарсан мах", "G-FOOD", "M1", 14, 16900},
    {"P-STEAK", "Үхрийн стейк", "G-FOOD", "M1", 4, 28000},
    {"P-BANSH", "Банштай шөл", "G-SOUP", "M1", 21, 9000},
    {"P-GURIL", "Гурилтай шөл", "G-SOUP", "M1", 12, 10500},
    {"P-MILKTEA", "Сүүтэй цай", "G-DRINK", "M1", 30, 2500},
    {"P-CAPPUCCINO", "Капучино", "G-DRINK", "M1", 18, 7500},
    {"P-STAFFMEAL", "Ажилчдын хоол", "G-STAFF", "M1", 0, 0},
    {"C-LATTE", "Латте", "G-DRINK", "M2", 52, 9000},
    {"C-CAPPUCCINO", "Капучино", "G-DRINK", "M2", 38, 9000},
    {"C-CROISSANT", "Круассан", "G-FOOD", "M2", 22, 5500},
};

// The amount is the quantity times the unit price, with no rounding to hundreds as in the revenue
// rows. The date is left out for months and years.
QJsonObject productRow(const Sold &line, const Place &place, int year, int month, const std::optional<QDate> &day,
                       double qty)
{
    QJsonObject row{{s("masterName"), s(place.master)},
                    {s("branchName"), s(place.branch)},
                    {s("id"), s(line.id)},
                    {s("name"), s(line.name)},
                    {s("year"), year},
                    {s("month"), month},
                    {s("qty"), qty},
                    {s("price"), qty * line.price}};
    if (day)
        row.insert(s("date"), QDateTime(*day, QTime(0, 0)).toString(Qt::ISODate));
    return row;
}

// The product report of the period, of one product group when "categoryId" is given.
QJsonObject products(const RecordedRequest &request)
{
    const auto [first, last] = periodOf(request);
    const QString group = request.queryValue(s("categoryId"));
    QJsonArray days;
    QJsonArray months;
    QJsonArray years;
    // The inner maps go from a product's index in soldLines to its quantity, so within a month or
    // year the rows follow the order of that table.
    QMap<QPair<int, int>, QMap<int, double>> monthQty;
    QMap<int, QMap<int, double>> yearQty;
    const QList<Place> places = placesOf(request);
    // Finds the chosen place that sells a product, or null when its restaurant isn't part of the
    // request. The first match is enough because placesOf lists a restaurant at most once.
    const auto placeOf = [&](const Sold &line) -> const Place * {
        for (const Place &p : places)
            if (QLatin1String(p.masterId) == QLatin1String(line.masterId))
                return &p;
        return nullptr;
    };
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        for (int i = 0; i < int(std::size(soldLines)); ++i) {
            const Sold &line = soldLines[i];
            const Place *place = placeOf(line);
            if (!place || (!group.isEmpty() && group != s(line.groupId)))
                continue;
            // Turns the place's revenue back into its part of the restaurant: 1 for the whole,
            // 0.62 or 0.38 for a branch of M1. The two divisors must stay equal to the full daily
            // revenues in placesOf, or the quantities would be scaled wrongly.
            const double share = place->perDay / (QLatin1String(place->masterId) == QLatin1String("M1") ? 1845300 : 1184500);
            // Each day is rounded before it is added up, so months and years are exact sums of the
            // day rows. On a day with factor 1, branch B2 sells 64 * 0.38 = 24.32, so 24 pieces
            // for 228000.
            const double qty = std::round(line.qtyPerDay * share * dayFactor(d, i));
            // Days without a sale get no row. The staff meal, at 0 per day, therefore never
            // appears in the report although its group exists.
            if (qty <= 0)
                continue;
            days.append(productRow(line, *place, d.year(), d.month(), d, qty));
            monthQty[{d.year(), d.month()}][i] += qty;
            yearQty[d.year()][i] += qty;
        }
    }
    // The place can be dereferenced without a check here: a product is in these maps only if the
    // day loop found a place for it.
    for (auto it = monthQty.cbegin(); it != monthQty.cend(); ++it)
        for (auto q = it.value().cbegin(); q != it.value().cend(); ++q)
            months.append(productRow(soldLines[q.key()], *placeOf(soldLines[q.key()]), it.key().first,
                                     it.key().second, std::nullopt, q.value()));
    for (auto it = yearQty.cbegin(); it != yearQty.cend(); ++it)
        for (auto q = it.value().cbegin(); q != it.value().cend(); ++q)
            years.append(productRow(soldLines[q.key()], *placeOf(soldLines[q.key()]), it.key(), 0, std::nullopt,
                                    q.value()));
    return QJsonObject{{s("days"), days}, {s("months"), months}, {s("years"), years}};
}
} // namespace

namespace DemoReports {

// Builds the totals and the three product lists for the home page. A restaurant id other than M2,
// an empty one included, is answered as M1, unlike the other reports, which then show both
// restaurants.
QJsonObject dashboard(const QString &masterId, const QString &branchId, const QDateTime &start, const QDateTime &end)
{
    // Whole days of the period, at least one and at most two years.
    double days = 1;
    // A started day counts as a whole one: from 00:00:00 to 23:59:59 is 86399 seconds, which
    // rounds up to 1 day. Missing or reversed dates leave the period at one day.
    if (start.isValid() && end.isValid() && start < end)
        days = std::clamp(std::ceil(start.secsTo(end) / 86400.0), 1.0, 730.0);
    const bool coffee = masterId == s("M2");
    const QString master = coffee ? s("Кофе шоп") : s("Демо ресторан");
    QString branch = coffee ? s("Төв салбар") : s("Бүх салбар");
    double share = 1;
    if (!coffee && branchId == s("B1")) {
        branch = s("Төв салбар");
        share = 0.62;
    } else if (!coffee && branchId == s("B2")) {
        branch = s("Зайсан салбар");
        share = 0.38;
    }
    // The rows carry the year and month of the start, even when the period runs on into another
    // month. Without a start the current date is used.
    const int year = (start.isValid() ? start : QDateTime::currentDateTime()).date().year();
    const int month = (start.isValid() ? start : QDateTime::currentDateTime()).date().month();
    // Period and branch share are merged into one factor, so the total and the product rows scale
    // alike. Seven days at B1 give 4.34, and 1845300 * 4.34 is a total of 8008602.
    const double d = days * share;
    const double perDay = coffee ? 1184500 : 1845300;
    // An invalid date is sent as null instead of an empty text. The total comes from the average
    // daily revenue and not from the product rows, so the two needn't add up.
    const QJsonObject total{{s("startDate"), start.isValid() ? start.toString(Qt::ISODate) : QJsonValue()},
                            {s("endDate"), end.isValid() ? end.toString(Qt::ISODate) : QJsonValue()},
                            {s("price"), std::round(perDay * d)}};
    return QJsonObject{
        {s("totalPrice"), total},
        {s("highs"), coffee ? rows(coffeeHighs, master, branch, d, year, month)
                            : rows(restaurantHighs, master, branch, d, year, month)},
        {s("lows"), coffee ? rows(coffeeLows, master, branch, d, year, month)
                           : rows(restaurantLows, master, branch, d, year, month)},
        {s("returns"), coffee ? rows(coffeeReturns, master, branch, d, year, month)
                              : rows(restaurantReturns, master, branch, d, year, month)},
    };
}

void install(FakeMainService &service)
{
    // This call reads its dates with dateOf, which accepts a single form, while the three reports
    // below accept several or take plain year, month and day numbers.
    service.on("GET", s("report/home"), [](const RecordedRequest &request) {
        const QDateTime start = dateOf(request.queryValue(s("startDate")));
        const QDateTime end = dateOf(request.queryValue(s("endDate")));
        return FakeReply::envelope(
            dashboard(request.queryValue(s("masterId")), request.queryValue(s("branchId")), start, end));
    });
    service.on("GET", s("report/revenues"),
               [](const RecordedRequest &request) { return FakeReply::envelope(revenues(request)); });
    service.on("GET", s("report/revenue/detail"),
               [](const RecordedRequest &request) { return FakeReply::envelope(revenueDetail(request)); });
    service.on("GET", s("report/products"),
               [](const RecordedRequest &request) { return FakeReply::envelope(products(request)); });
}

void installProductGroups(FakeMainService &service)
{
    service.on("GET", s("product/groups"), [](const RecordedRequest &request) {
        // As on the dashboard, a restaurant other than M2 gets the groups of M1.
        const bool coffee = request.queryValue(s("masterId")) == s("M2");
        int order = 0;
        // Each call takes the next order number. The calls inside a braced list run from left to
        // right, so the numbers follow the written order, starting at 1.
        const auto group = [&order](const char *id, const char *name, const char *master) {
            return QJsonObject{{s("id"), s(id)},         {s("name"), s(name)},  {s("masterName"), s(master)},
                               {s("svgUrl"), QString()}, {s("order"), ++order}, {s("hasPin"), false}};
        };
        QJsonArray groups;
        if (coffee) {
            // M2 has just the two groups its products in soldLines belong to; the ids are the same
            // as in M1, so the restaurant id is needed to tell the products apart.
            groups = {group("G-DRINK", "Ундаа", "Кофе шоп"), group("G-FOOD", "Үндсэн хоол", "Кофе шоп")};
        } else {
            groups = {group("G-FOOD", "Үндсэн хоол", "Демо ресторан"), group("G-SOUP", "Шөл", "Демо ресторан"),
                      group("G-DRINK", "Ундаа", "Демо ресторан"), group("G-STAFF", "Ажилчдын хоол", "Демо ресторан")};
        }
        return FakeReply::envelope(groups);
    });
}

} // namespace DemoReports
