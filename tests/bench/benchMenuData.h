/*
 * Builds in memory the JSON reply to a menu request, so a benchmark can choose the size of the
 * menu. Groups and categories are made in pairs sharing one index, and products then refer to them
 * by ids built from that same index, so every reference resolves. The output depends only on the
 * arguments, so two calls with equal arguments give the same bytes.
 */
#pragma once

// The benchmark menu: a generated branch menu reply of many groups and products.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace BenchMenu {
inline QString s(const char *text) { return QString::fromUtf8(text); }

// A "branch/menu" reply: `groups` groups with one category each and `products` products spread
// over them in turn, every card layout among them; each with the picture when one is given.
inline QByteArray generatedMenu(int groups, int products, const QString &pictureUrl = QString())
{
    QJsonArray groupList, categories, productList;
    // At least one group is needed as soon as products is above 0, because the product loop takes
    // a remainder by this count.
    for (int g = 0; g < groups; ++g) {
        const QString gid = QStringLiteral("G%1").arg(g);
        groupList.append(QJsonObject{{s("id"), gid}, {s("name"), QStringLiteral("Бүлэг %1").arg(g)}, {s("svgUrl"), s("")},
                                     {s("order"), g}, {s("hasPin"), false}});
        categories.append(QJsonObject{{s("id"), QStringLiteral("K%1").arg(g)}, {s("groupId"), gid},
                                      {s("name"), QStringLiteral("Ангилал %1").arg(g)}, {s("order"), 1}});
    }
    for (int p = 0; p < products; ++p) {
        // With 3 groups, product 7 gets g = 1 and so belongs to G1 and K1.
        const int g = p % groups;
        // The model cycles through 0 to 13: product 15 has model 1, price 1015 and discounted
        // price 915.
        productList.append(QJsonObject{
            {s("id"), QStringLiteral("P%1").arg(p)}, {s("code"), QStringLiteral("C%1").arg(p)},
            {s("name"), QStringLiteral("Бүтээгдэхүүн %1").arg(p)}, {s("subTitle"), s("")}, {s("price"), 1000 + p},
            {s("discountedPrice"), 900 + p}, {s("note"), s("")}, {s("isActive"), true}, {s("packageQty"), 1},
            {s("packageInQty"), 2}, {s("packageId"), s("BOX")}, {s("model"), p % 14}, {s("calories"), 0},
            {s("portion"), s("")}, {s("groupId"), QStringLiteral("G%1").arg(g)},
            {s("categoryId"), QStringLiteral("K%1").arg(g)}});
        if (!pictureUrl.isEmpty()) {
            // last() yields a value whose object is a copy, so the extended product has to be
            // written back with replace. Without a picture the imageUrl key is absent, not empty.
            QJsonObject product = productList.last().toObject();
            product.insert(s("imageUrl"), pictureUrl);
            productList.replace(productList.size() - 1, product);
        }
    }
    const QJsonObject style{{s("name"), s("Bench")}, {s("branchName"), s("Төв")}, {s("currency"), 0},
                            {s("logoUrl"), s("")}, {s("defaultColor"), s("")}, {s("backgroundColor"), s("")},
                            {s("textColor"), s("")}, {s("productPadding"), 8}, {s("productRadius"), 8},
                            {s("groupModel"), 2}, {s("kioskGroupModel"), 2}, {s("groupPadding"), 4},
                            {s("groupRadius"), 8}, {s("groupIconColor"), s("")}, {s("menuFillType"), 0}};
    // The single package has the id BOX, which every product names as its packageId.
    const QJsonObject menu{{s("style"), style}, {s("groups"), groupList}, {s("categories"), categories},
                           {s("products"), productList},
                           {s("packages"), QJsonArray{QJsonObject{{s("id"), s("BOX")}, {s("code"), s("B")},
                                                                  {s("name"), s("Сав")}, {s("price"), 500}}}}};
    return QJsonDocument(QJsonObject{{s("status"), true}, {s("data"), menu}}).toJson(QJsonDocument::Compact);
}
} // namespace BenchMenu
