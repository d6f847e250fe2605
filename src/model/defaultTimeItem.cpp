/*
 * Reads one position's hours from JSON and writes them back, either as a new item under a weekday
 * or as a change to an existing one. Both calls take the hours from timeText, so the address and
 * the body carry the same text.
 */
#include "defaultTimeItem.h"

#include "jsonReader.h"
#include "numberText.h"
#include "request.h"

std::optional<DefaultTimeItem> DefaultTimeItem::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("DefaultTimeItem"));
    DefaultTimeItem t;
    t.id = r.text(QStringLiteral("id"));
    t.positionId = r.text(QStringLiteral("positionId"));
    t.positionName = r.text(QStringLiteral("positionName"));
    t.time = r.real(QStringLiteral("time"));
    // The value is dropped because the record has no field for it; requestPost therefore takes the
    // timeId from its caller.
    r.text(QStringLiteral("timeId"));
    if (!r.report(error))
        return std::nullopt;
    return t;
}

QString DefaultTimeItem::timeText() const
{
    return NumberText::decimal(time);
}

QJsonObject DefaultTimeItem::toMap() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("positionId"), positionId},
        {QStringLiteral("time"), timeText()},
    };
}

// The item's own id is not sent here, unlike in requestPut, whose body carries it through toMap.
QCoro::Task<MyResult> DefaultTimeItem::requestPost(QString timeId) const
{
    const QJsonObject body{
        {QStringLiteral("timeId"), timeId},
        {QStringLiteral("positionId"), positionId},
        {QStringLiteral("time"), timeText()},
    };
    return Utils::request(myUrl(QStringLiteral("default/time/balance/item"),
                                queryOf({{QStringLiteral("positionId"), positionId},
                                         {QStringLiteral("time"), timeText()}})),
                          {.data = body, .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> DefaultTimeItem::requestPut() const
{
    return Utils::request(myUrl(QStringLiteral("default/time/balance/item"),
                                queryOf({{QStringLiteral("time"), timeText()}})),
                          {.data = toMap(), .requestType = HttpRequestType::put});
}
