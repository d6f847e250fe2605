/*
 * Reads one weekday's working-time norms from JSON and sends them back to the balance address,
 * from which the static request fetches them. The weekday number is converted once on reading and
 * once on posting, so code in between sees only the record's own numbering.
 */
#include "defaultTime.h"

#include "jsonReader.h"
#include "request.h"

std::optional<DefaultTime> DefaultTime::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("DefaultTime"));
    DefaultTime d;
    d.id = r.text(QStringLiteral("id"));
    d.branchId = r.text(QStringLiteral("branchId"));
    d.weeks = fromServiceWeekday(r.integer(QStringLiteral("weeks")));
    d.totalTime = r.real(QStringLiteral("totalTime"));
    d.weekName = r.text(QStringLiteral("weekName"));
    d.items = r.list<DefaultTimeItem>(QStringLiteral("items"), &DefaultTimeItem::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return d;
}

// Only Sunday wraps round: service day 1 becomes 7, while 2 (Monday) becomes 1 and 7 (Saturday)
// becomes 6.
qint64 DefaultTime::fromServiceWeekday(qint64 serviceDay)
{
    return serviceDay == 1 ? 7 : serviceDay - 1;
}

// Must stay the exact inverse of fromServiceWeekday: 7 goes out as 1, 1 as 2.
qint64 DefaultTime::toServiceWeekday(qint64 weekday)
{
    return weekday == 7 ? 1 : weekday + 1;
}

QJsonArray DefaultTime::toMapItems() const
{
    QJsonArray out;
    for (const auto &item : items)
        out.append(item.toMap());
    return out;
}

QCoro::Task<MyResult> DefaultTime::request()
{
    return Utils::request(myUrl(QStringLiteral("default/time/balance")));
}

QCoro::Task<MyResult> DefaultTime::requestPost() const
{
    return Utils::request(myUrl(QStringLiteral("default/time/balance"),
                                queryOf({{QStringLiteral("weeks"), QString::number(toServiceWeekday(weeks))}})),
                          {.data = toMapItems(), .requestType = HttpRequestType::post});
}
