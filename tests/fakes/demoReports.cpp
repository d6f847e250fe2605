#include "demoReports.h"

#include "fakeMainService.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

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

template <std::size_t N>
QJsonArray rows(const Line (&lines)[N], const QString &master, const QString &branch, double days, int year, int month)
{
    QJsonArray out;
    for (const Line &line : lines) {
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

QDateTime dateOf(const QString &text)
{
    return QDateTime::fromString(text, s("yyyy-MM-dd HH:mm:ss.zzz"));
}
} // namespace

namespace DemoReports {

QJsonObject dashboard(const QString &masterId, const QString &branchId, const QDateTime &start, const QDateTime &end)
{
    // Whole days of the period, at least one and at most two years.
    double days = 1;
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
    const int year = (start.isValid() ? start : QDateTime::currentDateTime()).date().year();
    const int month = (start.isValid() ? start : QDateTime::currentDateTime()).date().month();
    const double d = days * share;
    const double perDay = coffee ? 1184500 : 1845300;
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
    service.on("GET", s("report/home"), [](const RecordedRequest &request) {
        const QDateTime start = dateOf(request.queryValue(s("startDate")));
        const QDateTime end = dateOf(request.queryValue(s("endDate")));
        return FakeReply::envelope(
            dashboard(request.queryValue(s("masterId")), request.queryValue(s("branchId")), start, end));
    });
}

} // namespace DemoReports
