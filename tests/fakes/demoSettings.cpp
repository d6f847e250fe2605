/*
 * Answers the sold-products report with made-up sales worked out from the date and the product's
 * place in the table, so the same period gives the same rows again. install registers the handler,
 * which reads both dates from the query, refuses a period it cannot read and passes a readable one
 * to soldProducts. That walks the days and the products together and keeps nothing between
 * requests.
 */
#include "demoSettings.h"

#include "fakeMainService.h"

#include <QJsonObject>

namespace DemoSettings {

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

struct Product
{
    const char *category;
    const char *name;
    double price;
    int base;   // sold on a quiet day
};

const Product products[] = {
    {"Үндэсний хоол", "Хуушуур", 3500, 18},
    {"Үндэсний хоол", "Цуйван", 12000, 9},
    {"Үндэсний хоол", "Бууз (10 ш)", 15000, 7},
    {"Кофе", "Американо", 6500, 14},
    {"Кофе", "Латте", 8500, 11},
    {"Ундаа", "Жүүс", 4000, 8},
};

QDateTime readDate(const QString &text)
{
    return QDateTime::fromString(text, s("yyyy-MM-dd HH:mm:ss.zzz"));
}
} // namespace

QJsonArray soldProducts(const QDateTime &start, const QDateTime &end)
{
    QJsonArray rows;
    if (!start.isValid() || !end.isValid() || end < start)
        return rows;
    QDate first = start.date();
    const QDate last = end.date();
    // Keeps the latest 62 days, both ends counted.
    if (first.daysTo(last) > 61)
        first = last.addDays(-61);
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        int i = 0;
        for (const Product &product : products) {
            // Busier at the weekend; a product now and then not sold that day.
            const int wave = (day.day() * 7 + i * 5) % 9;
            // Counted before the skip, so that the next product keeps its own wave.
            ++i;
            if (wave == 0)
                continue;
            // On a weekday that is the 1st, the first product has wave 7, so 18 + 7 = 25 are sold;
            // at a weekend 9 more make 34.
            const int qty = product.base + wave + (day.dayOfWeek() >= 6 ? product.base / 2 : 0);
            rows.append(QJsonObject{{s("categoryName"), s(product.category)},
                                    {s("productName"), s(product.name)},
                                    {s("date"), QDateTime(day, QTime(12, 0)).toString(Qt::ISODate)},
                                    {s("qty"), qty},
                                    {s("totalPrice"), qty * product.price}});
        }
    }
    return rows;
}

void install(FakeMainService &service)
{
    service.on("GET", s("report/membersale/products"), [](const RecordedRequest &request) {
        const QDateTime start = readDate(request.queryValue(s("startDate")));
        const QDateTime end = readDate(request.queryValue(s("endDate")));
        if (!start.isValid() || !end.isValid())
            return FakeReply::envelope(QJsonValue(QJsonValue::Null), false, QJsonValue(s("Хугацаа буруу байна")));
        return FakeReply::envelope(soldProducts(start, end));
    });
}

} // namespace DemoSettings
