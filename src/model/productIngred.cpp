/*
 * Reads ingredient icons and their library groups from JSON, filters the chosen icons and requests
 * the library. Both the group reader and the bare list reader pass each element to
 * ProductIngred::fromJson, so an icon obeys the same rules in either place.
 */
#include "productIngred.h"

#include "jsonReader.h"
#include "request.h"

std::optional<ProductIngred> ProductIngred::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("ingred"));
    ProductIngred out;
    out.name = r.text(QStringLiteral("name"));
    out.url = r.text(QStringLiteral("url"));
    // No size and an empty size stay different values, and the comparison operator tells them
    // apart.
    out.size = r.maybeText(QStringLiteral("size"));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<ProductIngredGroup> ProductIngredGroup::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("ingredGroup"));
    ProductIngredGroup out;
    out.name = r.text(QStringLiteral("name"));
    out.selection = r.integer(QStringLiteral("selection"));
    out.files = r.list<ProductIngred>(QStringLiteral("files"), &ProductIngred::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<QList<ProductIngred>> ProductIngredGroup::filesMapToJson(const QJsonValue &list, QString *error)
{
    // JsonReader reads by key, so the bare list is wrapped under "files". An undefined value
    // leaves no key in the object and therefore counts as missing.
    JsonReader r(QJsonObject{{QStringLiteral("files"), list}});
    QList<ProductIngred> files = r.list<ProductIngred>(QStringLiteral("files"), &ProductIngred::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return files;
}

QList<ProductIngred> ProductIngredGroup::selected() const
{
    QList<ProductIngred> out;
    for (const ProductIngred &file : files) {
        // An icon without a size yields empty text and is skipped. The match is case-sensitive,
        // and the group's selection limit is not applied here.
        const QString size = file.sizeText();
        if (size == QLatin1String("s") || size == QLatin1String("m") || size == QLatin1String("l"))
            out << file;
    }
    return out;
}

QCoro::Task<MyResult> ProductIngredGroup::requestSvgIngreds()
{
    return Utils::request(myUrl(QStringLiteral("svg/ingreds")));
}
