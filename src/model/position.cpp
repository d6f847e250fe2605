/*
 * Reads a job position from JSON, writes it back, and makes the calls that list, create and update
 * positions. Creating and updating send the same full record to the same address and differ in the
 * request type alone.
 */
#include "position.h"

#include "jsonReader.h"
#include "request.h"

std::optional<Position> Position::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Position"));
    Position p;
    p.id = r.text(QStringLiteral("id"));
    p.positionId = r.optText(QStringLiteral("positionId"));
    p.name = r.text(QStringLiteral("name"));
    p.type = r.optInt(QStringLiteral("type"));
    p.rate = r.real(QStringLiteral("rate"));
    p.isIntern = r.boolean(QStringLiteral("isIntern"));
    p.internSalary = r.real(QStringLiteral("internSalary"));
    // The value is dropped here and toMap() does not write the key, so a record read and sent back
    // goes without its masterId.
    r.maybeText(QStringLiteral("masterId"));
    if (!r.report(error))
        return std::nullopt;
    return p;
}

QJsonObject Position::toMap() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("rate"), rate},
        {QStringLiteral("type"), type},
        {QStringLiteral("isIntern"), isIntern},
        {QStringLiteral("internSalary"), internSalary},
        {QStringLiteral("positionId"), positionId},
    };
}

QCoro::Task<MyResult> Position::request()
{
    // The reply is returned as it came; no Position is built from it here.
    return Utils::request(myUrl(QStringLiteral("positions")));
}

QCoro::Task<MyResult> Position::requestPost() const
{
    return Utils::request(myUrl(QStringLiteral("position")), {.data = toMap(), .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> Position::requestPut() const
{
    return Utils::request(myUrl(QStringLiteral("position")), {.data = toMap(), .requestType = HttpRequestType::put});
}
