/*
 * Keeps gift-card batches, their cards and timed discounts in three arrays of the service's store
 * and answers the loyalty calls by reading and rewriting them. install seeds the arrays and then
 * registers the handlers, which look the arrays up at each call, so state carries over from one
 * request to the next. A batch and its cards are tied by groupId: creating a batch makes its
 * cards, deleting it filters them out. Branch and product names are copied in when an entry is
 * stored, so branches and a product list must be in the store before seeding for the names to be
 * filled.
 */
#include "demoLoyalty.h"

#include "fakeMainService.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace DemoLoyalty {
namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

const QString groupsKey = QStringLiteral("giftcard.groups");
const QString cardsKey = QStringLiteral("giftcard.cards");
const QString discountsKey = QStringLiteral("product.discounts");

// Shared by all prefixes and never reset, so ids stay unique even when seed runs again. In a fresh
// process the 26 seeded cards take GC1 to GC26 and the first batch posted after that becomes
// GG-N27.
int counter = 0;
QString nextId(const char *prefix)
{
    return s(prefix) + QString::number(++counter);
}

qsizetype indexOfId(const QJsonArray &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(s("id")).toString() == id)
            return i;
    }
    return -1;
}

QString branchName(FakeMainService &service, const QString &id)
{
    const QJsonArray &branches = service.collection(s("branches"));
    const qsizetype i = indexOfId(branches, id);
    // An unknown branch gives an empty name, so its entry stays in the list instead of failing the
    // request.
    return i < 0 ? QString() : branches.at(i).toObject().value(s("name")).toString();
}

// A promotion code: four letters of the batch and a running number.
QString promoCode(const QString &prefix, int number)
{
    // Padded with zeros to four digits: NY26 and 7 give NY26-0007.
    return prefix + QStringLiteral("-%1").arg(number, 4, 10, QLatin1Char('0'));
}

// Rebuilds the list from the branch ids alone: other fields sent with a branch are dropped, and
// the name is a snapshot that does not follow a later renaming. key is the field that points back
// to the owner, groupId for a batch and discountId for a discount.
QJsonArray namedBranches(FakeMainService &service, const QJsonArray &in, const QString &key, const QString &ownerId)
{
    QJsonArray out;
    for (const QJsonValue &v : in) {
        const QString id = v.toObject().value(s("branchId")).toString();
        out.append(QJsonObject{{key, ownerId}, {s("branchId"), id}, {s("branchName"), branchName(service, id)}});
    }
    return out;
}

void addCards(FakeMainService &service, const QJsonObject &group, const QString &prefix, const QList<int> &states)
{
    QJsonArray &cards = service.collection(cardsKey);
    const int qty = group.value(s("qty")).toInt();
    // The cap limits the cards, not the batch: a batch with qty 800 keeps 800 in its own record
    // and gets 500 cards.
    for (int n = 0; n < qty && n < 500; ++n) {
        // States are dealt in turn and start over when they run out: {0} makes every card 0, while
        // eight entries for eight cards use each entry once.
        const int status = states.isEmpty() ? 0 : states.at(n % states.size());
        cards.append(QJsonObject{{s("id"), nextId("GC")},
                                 {s("groupId"), group.value(s("id")).toString()},
                                 {s("masterId"), group.value(s("masterId")).toString()},
                                 {s("promoCode"), promoCode(prefix, n + 1)},
                                 {s("amount"), group.value(s("amount")).toDouble()},
                                 {s("status"), status},
                                 {s("date"), group.value(s("date")).toString()},
                                 {s("endDate"), group.value(s("endDate")).toString()},
                                 {s("qr"), QString()}});
    }
}

QJsonObject bodyOf(const RecordedRequest &r)
{
    // A body that is not a JSON object yields an empty one, so its fields then read as 0 or empty.
    return QJsonDocument::fromJson(r.body).object();
}

QJsonObject groupJson(FakeMainService &service, const char *id, const char *date, const char *endDate, double amount,
                      int qty, const QStringList &branchIds)
{
    QJsonArray branches;
    for (const QString &b : branchIds)
        branches.append(QJsonObject{{s("branchId"), b}});
    return {{s("id"), s(id)},
            {s("masterId"), s("M1")},
            {s("date"), s(date)},
            {s("endDate"), s(endDate)},
            {s("amount"), amount},
            {s("qty"), qty},
            {s("imageUrl"), QString()},
            {s("branches"), namedBranches(service, branches, s("groupId"), s(id))}};
}

QJsonObject productOf(FakeMainService &service, int index)
{
    // Products are picked by position, so the order of the catalogue decides which one a demo
    // discount names. An index past the end gives an empty product, which becomes an empty name
    // and price 0.
    const QJsonArray &products = service.collection(s("products"));
    return index < products.size() ? products.at(index).toObject() : QJsonObject();
}

// mask is a QJsonValue rather than an int because a discount can also carry null there, as PD-3
// does.
QJsonObject discountJson(FakeMainService &service, const char *id, const char *name, int productIndex, double percent,
                         bool active, const char *startHours, const char *endHours, const char *startDate,
                         const char *endDate, QJsonValue mask, const QStringList &branchIds)
{
    const QJsonObject product = productOf(service, productIndex);
    QJsonArray branches;
    for (const QString &b : branchIds)
        branches.append(QJsonObject{{s("branchId"), b}});
    return {{s("id"), s(id)},
            {s("masterId"), s("M1")},
            {s("productId"), product.value(s("id")).toString()},
            {s("productPrice"), product.value(s("price")).toDouble()},
            {s("requirment"), s(name)},
            {s("productName"), product.value(s("name")).toString()},
            {s("percent"), percent},
            {s("isActive"), active},
            {s("startHours"), s(startHours)},
            {s("endHours"), s(endHours)},
            {s("startDate"), s(startDate)},
            {s("endDate"), s(endDate)},
            {s("weekdaysMask"), mask},
            {s("branches"), namedBranches(service, branches, s("discountId"), s(id))}};
}

} // namespace

void seed(FakeMainService &service)
{
    // The restaurant's catalogue ("products") is the demo menu's products when nothing else
    // filled it, so the discounts have products to name.
    if (service.collection(s("products")).isEmpty())
        service.collection(s("products")) = service.collection(s("menu.products"));
    // Cleared first because addCards appends: without this a second seed would leave the old cards
    // beside the new ones.
    service.collection(groupsKey) = QJsonArray{};
    service.collection(cardsKey) = QJsonArray{};
    const QJsonObject newYear = groupJson(service, "GG-3", "2026-12-20 00:00:00.000", "2027-01-31 00:00:00.000", 100000, 12, {});
    const QJsonObject coffee = groupJson(service, "GG-2", "2026-11-01 00:00:00.000", "2027-02-28 00:00:00.000", 25000, 8, {s("B1"), s("B2")});
    const QJsonObject autumn = groupJson(service, "GG-1", "2026-09-01 00:00:00.000", "2026-11-30 00:00:00.000", 50000, 6, {s("B1")});
    // Newest first by hand: the listing returns the stored order without sorting, and POST keeps
    // to it by prepending.
    service.collection(groupsKey) = QJsonArray{newYear, coffee, autumn};
    addCards(service, newYear, s("NY26"), {0});
    // Cards in every state, and one whose state the program does not know.
    addCards(service, coffee, s("COFE"), {0, 1, 2, 3, 4, 0, 2, 7});
    addCards(service, autumn, s("AUTM"), {2, 2, 3, 3, 4, 2});

    service.collection(discountsKey) = QJsonArray{
        discountJson(service, "PD-1", "Өглөөний цайны хямдрал", 1, 15, true, "8:00:00.000000", "11:00:00.000000",
                     "2026-12-01 00:00:00.000", "2026-12-31 00:00:00.000", 62, {s("B1"), s("B2")}),
        discountJson(service, "PD-2", "Амралтын өдрийн цуйван", 0, 10, true, "11:30:00.000000", "15:00:00.000000",
                     "2026-12-01 00:00:00.000", "2027-01-31 00:00:00.000", 65, {s("B1")}),
        discountJson(service, "PD-3", "Оройн хямдрал", 2, 20, false, "19:00:00.000000", "22:00:00.000000",
                     "2026-11-01 00:00:00.000", "2026-11-30 00:00:00.000", QJsonValue::Null, {}),
    };
}

void install(FakeMainService &service)
{
    seed(service);
    FakeMainService *svc = &service;

    service.on("GET", s("giftcard/group"), [svc](const RecordedRequest &r) {
        const QString masterId = r.queryValue(s("masterId"));
        QJsonArray mine;
        for (const QJsonValue &v : svc->collection(groupsKey)) {
            if (v.toObject().value(s("masterId")).toString() == masterId)
                mine.append(v);
        }
        return FakeReply::envelope(mine);
    });
    service.on("POST", s("giftcard/group"), [svc](const RecordedRequest &r) {
        QJsonObject group = bodyOf(r);
        // Zero is accepted for both, and a batch with qty 0 is stored without cards.
        if (group.value(s("amount")).toDouble() < 0 || group.value(s("qty")).toInt() < 0)
            return FakeReply::failure(s(Refusals::negativeAmount));
        // An id sent by the client is overwritten. The new one has to be in the group before
        // addCards runs, since the cards copy it as their groupId.
        const QString id = nextId("GG-N");
        group.insert(s("id"), id);
        group.insert(s("imageUrl"), QString());
        group.insert(s("branches"), namedBranches(*svc, group.value(s("branches")).toArray(), s("groupId"), id));
        svc->collection(groupsKey).prepend(group);
        // The code prefix is the last four characters of the new id: GG-N27 gives -N27, and the
        // first card's code is -N27-0001.
        addCards(*svc, group, id.right(4).toUpper(), {0});
        return FakeReply::envelope(group);
    });
    service.on("DELETE", s("giftcard/group"), [svc](const RecordedRequest &r) {
        const QString id = r.queryValue(s("id"));
        QJsonArray &groups = svc->collection(groupsKey);
        const qsizetype i = indexOfId(groups, id);
        if (i < 0)
            return FakeReply::failure(s(Refusals::notFound));
        groups.removeAt(i);
        // The cards that stay are collected in a new array, so no index shifts while the old one
        // is walked. An unknown batch has returned above with the cards untouched.
        QJsonArray kept;
        for (const QJsonValue &v : svc->collection(cardsKey)) {
            if (v.toObject().value(s("groupId")).toString() != id)
                kept.append(v);
        }
        svc->collection(cardsKey) = kept;
        return FakeReply::envelope();
    });
    service.on("GET", s("giftcard/group/item"), [svc](const RecordedRequest &r) {
        const QString id = r.queryValue(s("id"));
        QJsonArray cards;
        for (const QJsonValue &v : svc->collection(cardsKey)) {
            if (v.toObject().value(s("groupId")).toString() == id)
                cards.append(v);
        }
        return FakeReply::envelope(cards);
    });
    service.on("PUT", s("giftcards"), [svc](const RecordedRequest &r) {
        QJsonArray &cards = svc->collection(cardsKey);
        // Changes are applied in turn, and the first unknown id ends the request with a failure
        // while the changes before it stay stored. The new state is not checked against a range,
        // so states the program does not know can be set too.
        for (const QJsonValue &v : QJsonDocument::fromJson(r.body).array()) {
            const QJsonObject change = v.toObject();
            const qsizetype i = indexOfId(cards, change.value(s("id")).toString());
            if (i < 0)
                return FakeReply::failure(s(Refusals::notFound));
            QJsonObject card = cards.at(i).toObject();
            card.insert(s("status"), change.value(s("status")).toInt());
            cards.replace(i, card);
        }
        return FakeReply::envelope();
    });

    service.on("GET", s("product/discounts"), [svc](const RecordedRequest &r) {
        const QString masterId = r.queryValue(s("masterId"));
        QJsonArray mine;
        for (const QJsonValue &v : svc->collection(discountsKey)) {
            if (v.toObject().value(s("masterId")).toString() == masterId)
                mine.append(v);
        }
        return FakeReply::envelope(mine);
    });
    const auto store = [svc](const RecordedRequest &r) {
        // One handler serves POST and PUT, told apart by r.method. The body becomes the whole
        // stored discount, so a PUT has to send every field it wants kept, masterId included, or
        // the listing no longer finds the discount.
        QJsonObject discount = bodyOf(r);
        const double percent = discount.value(s("percent")).toDouble();
        // Exactly 0 and exactly 100 are allowed. The check comes before nextId, so a refused POST
        // uses up no number.
        if (percent < 0 || percent > 100)
            return FakeReply::failure(s(Refusals::badPercent));
        QJsonArray &all = svc->collection(discountsKey);
        QString id = discount.value(s("id")).toString();
        const bool creating = r.method == "POST";
        if (creating)
            id = nextId("PD-N");
        const qsizetype i = indexOfId(all, id);
        if (!creating && i < 0)
            return FakeReply::failure(s(Refusals::notFound));
        discount.insert(s("id"), id);
        discount.insert(s("branches"), namedBranches(*svc, discount.value(s("branches")).toArray(), s("discountId"), id));
        const QJsonArray &products = svc->collection(s("products"));
        const qsizetype p = indexOfId(products, discount.value(s("productId")).toString());
        // Price and name come from the catalogue and replace what the client sent. An unknown
        // product is not refused: the discount is stored with price 0 and an empty name.
        discount.insert(s("productPrice"), p < 0 ? 0.0 : products.at(p).toObject().value(s("price")).toDouble());
        discount.insert(s("productName"), p < 0 ? QString() : products.at(p).toObject().value(s("name")).toString());
        if (creating)
            all.append(discount);
        else
            all.replace(i, discount);
        return FakeReply::envelope(discount);
    };
    service.on("POST", s("product/discount"), store);
    service.on("PUT", s("product/discount"), store);
    service.on("DELETE", s("product/discount"), [svc](const RecordedRequest &r) {
        QJsonArray &all = svc->collection(discountsKey);
        const qsizetype i = indexOfId(all, r.queryValue(s("id")));
        if (i < 0)
            return FakeReply::failure(s(Refusals::notFound));
        all.removeAt(i);
        return FakeReply::envelope();
    });
}

} // namespace DemoLoyalty
