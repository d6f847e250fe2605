/*
 * Moves one product of the demo menu to a new place and keeps the stored list sorted by its
 * "order" numbers. The request is checked first, the list is rebuilt in memory, and the store is
 * written only at the end, so a refused request changes nothing.
 */
#include "demoMenuLook.h"

#include "fakeMainService.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <vector>

namespace DemoMenuLook {

namespace {
const QString productsKey = QStringLiteral("menu.products");
} // namespace

FakeReply putOrder(FakeMainService &service, const RecordedRequest &r)
{
    FakeMainService *svc = &service;
    {
        const QJsonObject body = r.json().toObject();
        const QJsonValue order = body.value(QStringLiteral("order"));
        // A missing "order", or one sent as text, is not a number and is refused along with
        // negative ones; 0 is accepted.
        if (!order.isDouble() || order.toDouble() < 0)
            return FakeReply::failure(QStringLiteral("Эрэмбэ буруу байна"));
        QJsonArray &products = svc->collection(productsKey);
        std::vector<QJsonObject> all;
        bool found = false;
        for (const QJsonValue &value : products) {
            QJsonObject product = value.toObject();
            if (product.value(QStringLiteral("id")).toString() == body.value(QStringLiteral("id")).toString()) {
                product.insert(QStringLiteral("order"), order.toInteger());
                found = true;
            }
            all.push_back(product);
        }
        if (!found)
            return FakeReply::failure(QStringLiteral("Бүтээгдэхүүн олдсонгүй"));
        // The sort is stable, so equal numbers keep their earlier sequence: A1, B2, C3 with C set
        // to 1 becomes A1, C1, B2. A product without "order" counts as 0 and goes to the front.
        std::stable_sort(all.begin(), all.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(QStringLiteral("order")).toInteger() < b.value(QStringLiteral("order")).toInteger();
        });
        QJsonArray sorted;
        QJsonObject stored;
        for (const QJsonObject &product : all) {
            sorted.append(product);
            if (product.value(QStringLiteral("id")) == body.value(QStringLiteral("id")))
                stored = product;
        }
        products = sorted;
        return FakeReply::envelope(stored);
    }
}

} // namespace DemoMenuLook
