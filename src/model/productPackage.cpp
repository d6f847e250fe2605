/*
 * Reads a take-away container from JSON, returning nothing unless every required key passes; count
 * keeps its zero.
 */
#include "productPackage.h"

#include "jsonReader.h"

std::optional<ProductPackage> ProductPackage::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("package"));
    ProductPackage p;
    p.id = r.text(QStringLiteral("id"));
    // Called only so that report can see a bad code.
    r.text(QStringLiteral("code"));
    p.name = r.text(QStringLiteral("name"));
    p.price = r.money(QStringLiteral("price"));
    if (!r.report(error))
        return std::nullopt;
    return p;
}
