#include "section.h"

#include "jsonReader.h"
#include "resultData.h"

std::optional<SectionProduct> SectionProduct::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("SectionProduct"));
    SectionProduct out;
    out.sectionId = r.optText(QStringLiteral("sectionId"));
    out.productId = r.optText(QStringLiteral("productId"));
    out.name = r.optText(QStringLiteral("name"));
    out.imageUrl = r.optText(QStringLiteral("imageUrl"));
    out.categoryName = r.optText(QStringLiteral("categoryName"));
    out.groupName = r.optText(QStringLiteral("groupName"));
    out.price = r.real(QStringLiteral("price"));
    out.isMatched = r.boolean(QStringLiteral("isMatched"));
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
    out.products = r.list<SectionProduct>(QStringLiteral("products"), &SectionProduct::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<Section> dataToSection(const MyResult &result, QString *error)
{
    return ResultData::one(result, Section{}, &Section::fromJson, error);
}
