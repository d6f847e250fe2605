/*
 * Turns group records from JSON into ProductGroup values and back, and builds the calls that list,
 * create, change and delete them. Reading and writing are not symmetric: fromJson takes in more
 * keys than toMap sends. Create, update and delete pass on the record's current values and leave
 * the reply to the caller.
 */
#include "productGroup.h"

#include "jsonReader.h"
#include "productCategory.h"
#include "request.h"

std::optional<ProductGroup> ProductGroup::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("group"));
    ProductGroup g;
    g.id = r.text(QStringLiteral("id"));
    g.name = r.text(QStringLiteral("name"));
    g.masterName = r.optText(QStringLiteral("masterName"));
    g.svgUrl = r.text(QStringLiteral("svgUrl"));
    // A missing name replaces the default empty text with no value, which toMap later writes as
    // null.
    g.svgName = r.maybeText(QStringLiteral("svgName"));
    g.order = r.integer(QStringLiteral("order"));
    g.hasPin = r.optBool(QStringLiteral("hasPin"));
    // A group holds no categories: the lists come from their own replies.
    r.list<ProductCategory>(QStringLiteral("categories"), &ProductCategory::fromJson);
    // This check has to follow the list read above, or a malformed category would go unnoticed.
    if (!r.report(error))
        return std::nullopt;
    return g;
}

QJsonObject ProductGroup::toMap() const
{
    // masterName, svgUrl and hasPin are not sent, so changing them here has no effect on an
    // update.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("svgName"), svgName ? QJsonValue(*svgName) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("order"), order}};
}

QCoro::Task<MyResult> ProductGroup::requestItems(const QString &masterId)
{
    return Utils::request(myUrl(QStringLiteral("product/groups"), queryOf({{QStringLiteral("masterId"), masterId}})));
}

QCoro::Task<MyResult> ProductGroup::requestCreate(const QString &masterId) const
{
    // The master id travels in the query; toMap has no key for it.
    return Utils::request(myUrl(QStringLiteral("product/group"), queryOf({{QStringLiteral("masterId"), masterId}})),
                          {.data = toMap(), .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> ProductGroup::requestUpdate() const
{
    return Utils::request(myUrl(QStringLiteral("product/group"), queryOf({{QStringLiteral("field"), QString()}})),
                          {.data = toMap(), .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> ProductGroup::requestDelete() const
{
    // Only the id matters here; the other fields may be unset.
    return Utils::request(myUrl(QStringLiteral("product/group"), queryOf({{QStringLiteral("id"), id}})),
                          {.requestType = HttpRequestType::delete_});
}
