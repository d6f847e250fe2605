// Feeds arbitrary JSON to the money and count readers (products, containers, cart lines) and
// arbitrary numbers to the money format, and checks what a till relies on: a record that reads
// holds amounts within 0 .. maxMoney and counts within 0 .. maxCount, the cart's sums and
// container counts are defined (the undefined-behaviour checker sees every conversion), and no
// money text says "∞", "NaN" or "-0".
#include "fuzzSupport.h"
#include "jsonReader.h"
#include "memberSaleItem.h"
#include "menu.h"
#include "product.h"
#include "productPackage.h"
#include "textFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkMoneyText(double value)
{
    const QString text = TextFormat::money(value);
    require(!text.contains(QStringLiteral("∞")));
    require(!text.contains(QLatin1String("NaN")));
    require(!text.contains(QLatin1String("nan")));
    require(!text.contains(QLatin1String("inf")));
    require(text != QLatin1String("-0"));
    require(TextFormat::moneyWithCurrency(value) != QStringLiteral("-0₮"));
}

bool isMoney(double value)
{
    return std::isfinite(value) && value >= 0 && value <= JsonReader::maxMoney;
}

bool isCount(double value)
{
    return std::isfinite(value) && value >= 0 && value <= double(JsonReader::maxCount);
}

void readOne(const QJsonObject &object, Menu &menu, QList<MemberSaleItem> &cart)
{
    if (const auto product = Product::fromJson(object)) {
        require(isMoney(product->price) && isMoney(product->discountedPrice));
        require(isCount(double(product->packageQty)) && isCount(double(product->packageInQty)));
        for (const int quantity : {0, 1, 7, 1000000, 2147483647, -5})
            require(product->containersFor(quantity) >= 0 && product->containersFor(quantity) <= JsonReader::maxCount);
        menu.products.append(*product);
    }
    if (const auto container = ProductPackage::fromJson(object)) {
        require(isMoney(container->price));
        menu.packages.append(*container);
    }
    if (const auto line = MemberSaleItem::fromJson(object)) {
        // A returned line's quantity is below 0, within the same limit.
        require(isMoney(line->price) && isMoney(line->discountedPrice) && isCount(std::abs(line->qty)));
        cart.append(*line);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzInitialise();
    // The first eight bytes as a number, whatever it is, through the money format.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        checkMoneyText(raw);
    }

    const QJsonDocument doc = QJsonDocument::fromJson(fuzzBytes(data, size));
    Menu menu;
    QList<MemberSaleItem> cart;
    if (doc.isObject()) {
        readOne(doc.object(), menu, cart);
    } else if (doc.isArray()) {
        for (const QJsonValue &value : doc.array()) {
            if (value.isObject())
                readOne(value.toObject(), menu, cart);
        }
    }
    // Cart lines made in code may hold anything: the sums stay defined all the same.
    MemberSaleItem wild;
    wild.productId = menu.products.isEmpty() ? QString() : menu.products.first().id;
    wild.qty = size > 0 && (data[0] & 1) ? 1e300 : -1e300;
    QList<MemberSaleItem> wildCart = cart;
    wildCart.append(wild);

    for (const QList<MemberSaleItem> &lines : {cart, wildCart}) {
        menu.setPackages(lines);
        for (const ProductPackage &container : menu.packages)
            require(container.count >= 0 && container.count <= double(JsonReader::maxCount));
        (void)menu.totalQty(lines);
        checkMoneyText(menu.totalPrice(lines));
        for (const Product &product : menu.products) {
            (void)product.qty(lines);
            (void)product.totalPackage(lines);
        }
    }
    return 0;
}
