/*
 * Reads category records from JSON, writes them back as request bodies and builds the calls that
 * list, create, change and delete them. The request methods hand back the task of Utils::request
 * without awaiting it. A body is built by toMap at the moment of the call, so later changes to the
 * record do not reach a request already made.
 */
#include "productCategory.h"

#include "jsonReader.h"
#include "request.h"

std::optional<ProductCategory> ProductCategory::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("category"));
    ProductCategory c;
    c.id = r.text(QStringLiteral("id"));
    c.groupId = r.text(QStringLiteral("groupId"));
    c.name = r.text(QStringLiteral("name"));
    c.order = r.integer(QStringLiteral("order"));
    // One report covers all four reads above, so a half-filled category is never returned.
    if (!r.report(error))
        return std::nullopt;
    return c;
}

QJsonObject ProductCategory::toMap() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("groupId"), groupId},
            {QStringLiteral("name"), name},
            {QStringLiteral("order"), order}};
}

QCoro::Task<MyResult> ProductCategory::requestItems(const QString &masterId, const QString &groupId)
{
    return Utils::request(myUrl(QStringLiteral("product/categories"),
                                queryOf({{QStringLiteral("masterId"), masterId}, {QStringLiteral("groupId"), groupId}})));
}

QCoro::Task<MyResult> ProductCategory::requestCreate(const QString &masterId) const
{
    // The master id goes into the query because the record has no field for it.
    return Utils::request(myUrl(QStringLiteral("product/category"), queryOf({{QStringLiteral("masterId"), masterId}})),
                          {.data = toMap(), .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> ProductCategory::requestUpdate() const
{
    // The category to change is identified by the "id" inside toMap, not by the query.
    return Utils::request(myUrl(QStringLiteral("product/category"), queryOf({{QStringLiteral("field"), QString()}})),
                          {.data = toMap(), .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> ProductCategory::requestDelete() const
{
    // The id alone is sent, without a body.
    return Utils::request(myUrl(QStringLiteral("product/category"), queryOf({{QStringLiteral("id"), id}})),
                          {.requestType = HttpRequestType::delete_});
}
