/*
 * Puts five products, each with its ingredient lines nested inside, into the fake inventory
 * service's collection "products", then has the service install its product paths. A line repeats
 * the oid of the product that holds it, and nothing checks that the two agree.
 */
#include "demoTechCards.h"

#include "fakeInventoryService.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QJsonValue text(const char *value)
{
    return value ? QJsonValue(s(value)) : QJsonValue(QJsonValue::Null);
}

QJsonObject line(const char *oid, const char *productId, const char *materialId, const char *name, double size,
                 const char *color, double qty, const QJsonValue &price)
{
    return {{s("oid"), s(oid)},   {s("productId"), s(productId)}, {s("materialId"), s(materialId)},
            {s("name"), s(name)}, {s("price"), price},            {s("size"), size},
            {s("qty"), qty},      {s("color"), text(color)}};
}

// A product without ingredients, such as P5, carries an empty array and not null.
QJsonObject product(const char *oid, const char *name, const char *code, const QJsonArray &lines)
{
    return {{s("oid"), s(oid)},
            {s("name"), s(name)},
            {s("code"), s(code)},
            {s("masterId"), FakeInventoryService::fixtureMasterId},
            {s("productMaterials"), lines}};
}
} // namespace

namespace DemoTechCards {
// Replaces the whole collection. The material ids, sizes and colours match those of the demo
// stock, for example MT3 at 750 in "Цагаан", so changes there need repeating here.
void install(FakeInventoryService &inventory)
{
    // Codes of the demo menu (DemoMenu): 1001 Бууз, 1002 Хуушуур, 1003 Цуйван, 2001 Банштай шөл,
    // 3001 Сүүтэй цай. Beef (MT1) in kilograms, milk (MT2) in litres, the food box (MT3) in pieces.
    inventory.collection(s("products")) = QJsonArray{
        product("P1", "Бууз", "1001",
                QJsonArray{line("TL1", "P1", "MT1", "Үхрийн мах", 1.0, nullptr, 0.12, 18000),
                           line("TL2", "P1", "MT3", "Хоолны сав", 750, "Цагаан", 1, 450)}),
        product("P2", "Цуйван", "1003",
                QJsonArray{line("TL3", "P2", "MT1", "Үхрийн мах", 1.0, nullptr, 0.15, 18000),
                           // Not bought yet: no price until the cost is adjusted.
                           line("TL4", "P2", "MT3", "Хоолны сав", 500, "Хар", 1, QJsonValue::Null)}),
        product("P3", "Банштай шөл", "2001",
                QJsonArray{line("TL5", "P3", "MT1", "Үхрийн мах", 1.0, nullptr, 0.08, 18000)}),
        product("P4", "Сүүтэй цай", "3001",
                QJsonArray{line("TL6", "P4", "MT2", "Сүү", 1.0, nullptr, 0.2, 3200)}),
        product("P5", "Хуушуур", "1002", QJsonArray{})};
    inventory.installProductPaths();
}
} // namespace DemoTechCards
