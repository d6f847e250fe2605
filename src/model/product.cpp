/*
 * Reads a product from JSON, turns it into the body the service receives, and makes the calls that
 * create, change or delete it and its picture. Reading also depends on the shared state: the order
 * type sets toTake and the app mode can fix the layout, so the same JSON may give different
 * products. toMap() joins a key list and a value list by position, and the create and update calls
 * send its whole result. The picture calls build small bodies of their own.
 */
#include "product.h"

#include "jsonReader.h"
#include "request.h"
#include "utils.h"

#include <QJsonArray>

namespace {
// The modes whose menus lay every product out the same way.
bool layoutIsFixed(AppMode mode)
{
    return mode == AppMode::kiosk || mode == AppMode::waiter || mode == AppMode::manager;
}
} // namespace

std::optional<Product> Product::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("product"));
    Product p;
    p.id = r.text(QStringLiteral("id"));
    p.masterId = r.maybeText(QStringLiteral("masterId"));
    p.code = r.text(QStringLiteral("code"));
    p.name = r.text(QStringLiteral("name"));
    p.subTitle = r.text(QStringLiteral("subTitle"));
    p.categoryId = r.optText(QStringLiteral("categoryId"));
    p.categoryName = r.optText(QStringLiteral("categoryName"));
    p.groupId = r.maybeText(QStringLiteral("groupId"));
    p.groupName = r.maybeText(QStringLiteral("groupName"));
    // Must be read before "discountedPrice", which falls back on it: with a price of 12000 and no
    // discounted price, both end up as 12000.
    p.price = r.money(QStringLiteral("price"));
    p.imageId = r.optText(QStringLiteral("imageId"));
    p.imageUrl = r.maybeText(QStringLiteral("imageUrl"));
    p.note = r.text(QStringLiteral("note"));
    p.isActive = r.boolean(QStringLiteral("isActive"));
    p.isService = r.optBool(QStringLiteral("isService"));
    // Comes from the order type at the moment of reading, not from the JSON.
    p.toTake = Utils::state().orderType() == OrderType::pickup;
    p.productType = r.optIndex<ProductType>(QStringLiteral("productType"), ProductType::food);
    p.isPackage = r.optBool(QStringLiteral("isPackage"));
    p.packageId = r.maybeText(QStringLiteral("packageId"));
    p.packageQty = r.wholeCount(QStringLiteral("packageQty"));
    p.packageInQty = r.wholeCount(QStringLiteral("packageInQty"));
    // In the fixed-layout modes the key is not read at all, so a missing or wrong "model" cannot
    // fail the product there.
    p.model = layoutIsFixed(Utils::state().appMode()) ? MenuModel::staggered : r.index<MenuModel>(QStringLiteral("model"));
    p.calories = r.integer(QStringLiteral("calories"));
    p.order = r.optInt(QStringLiteral("order"));
    p.planItemId = r.maybeText(QStringLiteral("planItemId"));
    p.soldQty = r.optInt(QStringLiteral("soldQty"));
    p.saleQty = r.optInt(QStringLiteral("saleQty"));
    p.portion = r.text(QStringLiteral("portion"));
    // An absent date is accepted and leaves modified at its default, but a text that does not
    // parse fails the whole product.
    if (const auto modified = r.maybeText(QStringLiteral("modified"))) {
        const QDateTime at = QDateTime::fromString(*modified, Qt::ISODateWithMs);
        if (at.isValid())
            p.modified = at;
        else
            r.fail(QStringLiteral("\"modified\" is not an ISO-8601 date-time"));
    }
    p.discountPercent = r.optReal(QStringLiteral("discountPercent"));
    // Without a discounted price the product is charged its own price.
    p.discountedPrice = r.optMoney(QStringLiteral("discountedPrice"), p.price);
    p.refundAmount = r.optReal(QStringLiteral("refundAmount"));
    // This text is read and dropped; the ingredients come from the "ingreds" list, while toMap()
    // writes them back as one text under "ingred".
    r.maybeText(QStringLiteral("ingred"));
    p.ingreds = r.list<ProductIngred>(QStringLiteral("ingreds"), &ProductIngred::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return p;
}

const QStringList &Product::mapKeys()
{
    // The order matters, because toMap() takes the value at the same index. The list is built once
    // and lives until the program ends, so the returned reference stays valid.
    static const QStringList keys{
        QStringLiteral("id"), QStringLiteral("masterId"), QStringLiteral("code"), QStringLiteral("name"),
        QStringLiteral("subTitle"), QStringLiteral("categoryId"), QStringLiteral("groupId"),
        QStringLiteral("price"), QStringLiteral("imageId"), QStringLiteral("imageBase64"),
        QStringLiteral("note"), QStringLiteral("isActive"), QStringLiteral("productType"),
        QStringLiteral("isService"), QStringLiteral("isPackage"), QStringLiteral("packageId"),
        QStringLiteral("packageQty"), QStringLiteral("packageInQty"), QStringLiteral("model"),
        QStringLiteral("calories"), QStringLiteral("order"), QStringLiteral("portion"),
        QStringLiteral("discountPercent"), QStringLiteral("discountedPrice"), QStringLiteral("ingred")};
    return keys;
}

QJsonObject Product::toMap() const
{
    // Same order as mapKeys(): index 7, for instance, is "price" there and price here. A new field
    // has to be added at the same place in both.
    const QJsonValue values[] = {
        id, orNull(masterId), code, name, subTitle, categoryId, orNull(groupId), price, imageId,
        orNull(imageBase64), note, isActive, enumIndex(productType), isService, isPackage,
        orNull(packageId), packageQty, packageInQty, enumIndex(model), calories, order, portion,
        discountPercent, discountedPrice, ingredsToString()};
    // Counts the values only. The loop below takes its bound from the keys, so the key list must
    // also stay at 25 entries, or it would run past the array or leave values out.
    static_assert(std::size(values) == 25);
    QJsonObject out;
    const QStringList &keys = mapKeys();
    for (qsizetype i = 0; i < keys.size(); ++i)
        out.insert(keys.at(i), values[i]);
    return out;
}

QString Product::ingredsToString() const
{
    QString out;
    // An ingredient "salt" of size "S" followed by "oil" without a size gives "S---salt,---oil,".
    // The comma follows the last entry too, and an empty list gives an empty text.
    for (const ProductIngred &icon : ingreds)
        out += icon.size.value_or(QString()) + QStringLiteral("---") + icon.name + QLatin1Char(',');
    return out;
}

QCoro::Task<MyResult> Product::requestCreate() const
{
    return Utils::request(myUrl(QStringLiteral("product")),
                          {.data = toMap(), .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> Product::requestUpdate(const QString &field) const
{
    // The field name travels in the query, while the body is still the full product.
    return Utils::request(myUrl(QStringLiteral("product"), queryOf({{QStringLiteral("field"), field}})),
                          {.data = toMap(), .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> Product::requestDelete() const
{
    // The id in the query is all that identifies the product; no body is sent.
    return Utils::request(myUrl(QStringLiteral("product"), queryOf({{QStringLiteral("id"), id}})),
                          {.requestType = HttpRequestType::delete_});
}

QCoro::Task<MyResult> Product::requestImageChange() const
{
    // Two ids are in play: the body's "id" is the picture's, while the query names the product.
    const QJsonObject body{{QStringLiteral("id"), imageId}, {QStringLiteral("imageBase64"), orNull(imageBase64)}};
    return Utils::request(myUrl(QStringLiteral("product/image/change"), queryOf({{QStringLiteral("productId"), id}})),
                          {.data = body, .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> Product::requestImageDelete() const
{
    // The picture is named by its address in the body, unlike in requestImageChange(), which uses
    // its id.
    const QJsonObject body{{QStringLiteral("url"), orNull(imageUrl)}};
    return Utils::request(myUrl(QStringLiteral("product/image"), queryOf({{QStringLiteral("productId"), id}})),
                          {.data = body, .requestType = HttpRequestType::delete_});
}
