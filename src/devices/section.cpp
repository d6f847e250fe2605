/*
 * Reads kitchen sections and their products from JSON and builds the service requests that change
 * them. The requests go through send(), which puts path, query, method and body together. Reading
 * and writing are not symmetric: fromJson() takes in the whole record, while toMap() gives only
 * what the service needs for a change.
 */
#include "section.h"

#include "jsonReader.h"
#include "request.h"
#include "resultData.h"

namespace {
QCoro::Task<MyResult> send(const QString &path, const QString &query, HttpRequestType type,
                           const QJsonValue &body = QJsonValue(QJsonValue::Undefined))
{
    // Without a body argument the data stays Undefined, which differs from a JSON null.
    RequestOptions options;
    options.data = body;
    options.requestType = type;
    return Utils::request(myUrl(path, query), options);
}
} // namespace

std::optional<SectionProduct> SectionProduct::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("SectionProduct"));
    SectionProduct out;
    // These texts are read with optText() and may be absent, unlike price and isMatched below.
    out.sectionId = r.optText(QStringLiteral("sectionId"));
    out.productId = r.optText(QStringLiteral("productId"));
    out.name = r.optText(QStringLiteral("name"));
    out.imageUrl = r.optText(QStringLiteral("imageUrl"));
    out.categoryName = r.optText(QStringLiteral("categoryName"));
    out.groupName = r.optText(QStringLiteral("groupName"));
    out.price = r.real(QStringLiteral("price"));
    out.isMatched = r.boolean(QStringLiteral("isMatched"));
    // The fields are all read first and report() then decides; if it fails, no partly filled
    // product is returned.
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<Section> Section::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Section"));
    Section out;
    out.id = r.text(QStringLiteral("id"));
    out.branchId = r.text(QStringLiteral("branchId"));
    out.branchMemberId = r.text(QStringLiteral("branchMemberId"));
    out.floorNo = int(r.integer(QStringLiteral("floorNo")));
    out.name = r.text(QStringLiteral("name"));
    out.hint = r.text(QStringLiteral("hint"));
    out.isPrint = r.boolean(QStringLiteral("isPrint"));
    out.printerName = r.text(QStringLiteral("printerName"));
    // Each entry is read by SectionProduct::fromJson.
    out.products = r.list<SectionProduct>(QStringLiteral("products"), &SectionProduct::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<Section> dataToSection(const MyResult &result, QString *error)
{
    // The empty Section{} is the stand-by for a reply without data, so a caller must look at the
    // id to tell it from a real section.
    return ResultData::one(result, Section{}, &Section::fromJson, error);
}

QJsonObject SectionProduct::toMap() const
{
    // The two ids name the link between section and product; name, price and the matched state are
    // not sent.
    return {{QStringLiteral("sectionId"), sectionId}, {QStringLiteral("productId"), productId}};
}

QCoro::Task<MyResult> SectionProduct::requestAdd() const
{
    return send(QStringLiteral("section/product"), QString(), HttpRequestType::post, toMap());
}

QCoro::Task<MyResult> SectionProduct::requestRemove() const
{
    // Same path and body as requestAdd(); only the method tells the two apart.
    return send(QStringLiteral("section/product"), QString(), HttpRequestType::delete_, toMap());
}

QCoro::Task<MyResult> SectionProduct::requestAllProductsAddOrDelete(const QString &sectionId, const QString &branchId, bool isAdd)
{
    // The change is carried wholly by the query, with isAdd written out as the text "true" or
    // "false", and there is no body.
    return send(QStringLiteral("section/product"),
                queryOf({{QStringLiteral("sectionId"), sectionId},
                         {QStringLiteral("branchId"), branchId},
                         {QStringLiteral("isAdd"), isAdd ? QStringLiteral("true") : QStringLiteral("false")}}),
                HttpRequestType::get);
}

QJsonObject Section::toMap() const
{
    // The products are left out, because they are changed through the section/product requests.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("branchId"), branchId},
        {QStringLiteral("branchMemberId"), branchMemberId},
        {QStringLiteral("floorNo"), floorNo},
        {QStringLiteral("name"), name},
        {QStringLiteral("hint"), hint},
        {QStringLiteral("isPrint"), isPrint},
        {QStringLiteral("printerName"), printerName},
    };
}

QCoro::Task<MyResult> Section::requestUpdate(const QString &field) const
{
    // The body holds all the section's settings whichever field is named: for "isPrint" the name
    // and printer go along too. It is built before the task is returned, so it does not depend on
    // the section living on.
    return send(QStringLiteral("section"), queryOf({{QStringLiteral("field"), field}}), HttpRequestType::put, toMap());
}
