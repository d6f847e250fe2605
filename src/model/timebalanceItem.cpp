/*
 * Reads one position's norm from JSON and sends it back, by POST to add it to a day or by PUT to
 * change it. Both calls share the body that toMap builds.
 */
#include "timebalanceItem.h"

#include "jsonReader.h"
#include "request.h"

std::optional<TimebalanceItem> TimebalanceItem::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("TimebalanceItem"));
    TimebalanceItem t;
    t.id = r.text(QStringLiteral("id"));
    t.positionId = r.text(QStringLiteral("positionId"));
    t.positionName = r.text(QStringLiteral("positionName"));
    t.time = r.real(QStringLiteral("time"));
    // The value is not kept; the read only lets the reader check the field.
    r.maybeInt(QStringLiteral("type"));
    if (!r.report(error))
        return std::nullopt;
    return t;
}

QJsonObject TimebalanceItem::toMap(const QString &timeId) const
{
    // positionName is left out: the position travels by its id.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("timeId"), timeId},
        {QStringLiteral("positionId"), positionId},
        {QStringLiteral("time"), time},
    };
}

QCoro::Task<MyResult> TimebalanceItem::requestPost(QString timeId) const
{
    // The body is built before the task is returned, so later changes to this item do not reach
    // the request.
    return Utils::request(myUrl(QStringLiteral("time/balance/item")),
                          {.data = toMap(timeId), .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> TimebalanceItem::requestPut() const
{
    return Utils::request(myUrl(QStringLiteral("time/balance")),
                          {.data = toMap(QString()), .requestType = HttpRequestType::put});
}
