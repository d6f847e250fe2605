/*
 * Serves the owner's catalogue from the fake service's collections: menu groups and their
 * categories, products, the branches that sell them, and pictures. install() seeds products and
 * then the branch rows made from them, and registers handlers that read and change those
 * collections at each request. Products and branches are linked by separate membership rows, each
 * with its own price and active flag, so an edit of a product leaves the rows as they are.
 * Uploaded pictures are kept as Base64 text and served back under a link that the product stores.
 */
#include "demoCatalogue.h"

#include "demoMenu.h"
#include "demoMenuLook.h"
#include "fakeMainService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

// Names of collections in the service's store. The "menu." ones are also the source of the seeded
// data here, so an edit through these handlers changes what later lookups of groups, categories
// and icons find.
const QString groupsKey = QStringLiteral("menu.groups");
const QString categoriesKey = QStringLiteral("menu.categories");
const QString productsKey = QStringLiteral("menu.products");
const QString packagesKey = QStringLiteral("menu.packages");
// One row per branch and product pair, with branchId, productId, price and isActive. No row means
// the branch does not sell the product.
const QString membershipKey = QStringLiteral("catalogue.branchProducts");
const QString uploadsKey = QStringLiteral("catalogue.uploads");

// The key is a parameter because groups and products are found by "id" but icons and uploads by
// "name". The first match wins, and -1 means none.
qsizetype indexOf(const QJsonArray &list, const QString &key, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(key).toString() == id)
            return i;
    }
    return -1;
}

// Anything but a JSON object gives an empty object, which the handlers then treat as a body with
// its fields missing.
QJsonObject bodyOf(const RecordedRequest &request)
{
    const QJsonValue json = request.json();
    return json.isObject() ? json.toObject() : QJsonObject();
}

// Groups and categories draw from the same counter, so their numbers interleave: a first new group
// is G-NEW1 and a category added after it K-NEW2.
int counter = 0;
QString nextId(const char *prefix) { return s(prefix) + QString::number(++counter); }

// The group icons the owner chooses from: the menu's own.
QJsonArray icons(FakeMainService &service)
{
    // Built afresh from the groups at each call, one entry per group, so two groups with the same
    // icon give two entries.
    QJsonArray out;
    for (const QJsonValue &v : service.collection(groupsKey)) {
        const QJsonObject g = v.toObject();
        out.append(QJsonObject{{s("name"), g.value(s("svgName"))}, {s("url"), g.value(s("svgUrl"))}});
    }
    return out;
}

// An icon is known only while some group uses it; any other name gives an empty url.
QString iconUrl(FakeMainService &service, const QString &name)
{
    const QJsonArray all = icons(service);
    const qsizetype i = indexOf(all, s("name"), name);
    return i < 0 ? QString() : all.at(i).toObject().value(s("url")).toString();
}

// Checks the types only, so an empty name passes here. The handlers that create an entry test for
// that separately.
bool readsAsGroup(const QJsonObject &body)
{
    return body.value(s("name")).isString() && body.value(s("order")).isDouble();
}

// A category needs all that a group needs, plus the id of its group as text.
bool readsAsCategory(const QJsonObject &body)
{
    return readsAsGroup(body) && body.value(s("groupId")).isString();
}

// The path is appended directly, so base has to end with a slash for the link to be well formed.
QJsonObject libraryIcon(const QString &base, const char *name)
{
    return {{s("name"), s(name)}, {s("url"), base + s("demo/ingreds/") + s(name)}, {s("size"), QJsonValue::Null}};
}

// An empty result stands for an unknown branch; the caller that adds a product to a branch relies
// on this.
QString branchNameOf(FakeMainService &service, const QString &id)
{
    const QJsonArray &branches = service.collection(s("branches"));
    const qsizetype i = indexOf(branches, s("id"), id);
    return i < 0 ? QString() : branches.at(i).toObject().value(s("name")).toString();
}

// The catalogue's products: the menu's and its containers.
void seedProducts(FakeMainService &service)
{
    // Products already in the store are kept, and a second install adds no duplicates.
    QJsonArray &products = service.collection(s("products"));
    if (!products.isEmpty())
        return;
    for (const QJsonValue &v : DemoMenu::products(service))
        products.append(v);
    // Containers come from a collection of their own and lack a product's fields, which are filled
    // in here. They are marked by isPackage and productType 2, and have neither group nor
    // category, so they stand outside the menu's tree.
    for (const QJsonValue &v : service.collection(packagesKey)) {
        QJsonObject p = v.toObject();
        p.insert(s("masterId"), DemoMenu::masterId);
        p.insert(s("subTitle"), QString());
        p.insert(s("groupId"), QJsonValue::Null);
        p.insert(s("categoryId"), QJsonValue::Null);
        p.insert(s("isActive"), true);
        p.insert(s("isService"), false);
        p.insert(s("productType"), 2);
        p.insert(s("isPackage"), true);
        p.insert(s("packageId"), QJsonValue::Null);
        p.insert(s("packageQty"), 0);
        p.insert(s("packageInQty"), 0);
        p.insert(s("model"), 4);
        p.insert(s("calories"), 0);
        p.insert(s("order"), 0);
        p.insert(s("portion"), QString());
        p.insert(s("note"), QString());
        p.insert(s("ingreds"), QJsonArray());
        products.append(p);
    }
}

// Every product is sold in the first branch; the second sells all but the staff's meals and
// the desserts of the day.
void seedMembership(FakeMainService &service)
{
    // Existing rows are kept, so branch changes made earlier survive another install.
    QJsonArray &members = service.collection(membershipKey);
    if (!members.isEmpty())
        return;
    const QJsonArray branches = service.collection(s("branches"));
    for (const QJsonValue &v : service.collection(s("products"))) {
        const QJsonObject p = v.toObject();
        const QString id = p.value(s("id")).toString();
        // The position in the collection decides, not the branch id: index 0 gets a row for each
        // product, while later branches skip ids that begin with P-STAFF and the id P-SALMON. With
        // two branches, an ordinary product gets two rows and P-SALMON one.
        for (qsizetype b = 0; b < branches.size(); ++b) {
            const QString branchId = branches.at(b).toObject().value(s("id")).toString();
            if (b > 0 && (id.startsWith(s("P-STAFF")) || id == QLatin1String("P-SALMON")))
                continue;
            // The price is copied into the row, not looked up later. A product without an isActive
            // flag counts as active.
            members.append(QJsonObject{{s("branchId"), branchId},
                                       {s("productId"), id},
                                       {s("price"), p.value(s("price")).toDouble()},
                                       {s("isActive"), p.value(s("isActive")).toBool(true)}});
        }
    }
}

// Keeps the Base64 picture of a product and gives its {"name", "url"}; {} when it is no picture.
QJsonObject storeUpload(FakeMainService &service, const QString &productId, const QString &base64)
{
    // With this option a single bad character gives an empty result instead of a partly decoded
    // picture, and empty bytes match neither signature below.
    const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QByteArray type;
    // The type is read from the leading bytes, not from anything the sender claims. The escape
    // ends at 89 because P is no hexadecimal digit; a letter from A to F there would be drawn into
    // it.
    if (bytes.startsWith("\x89PNG"))
        type = "image/png";
    else if (bytes.startsWith("\xFF\xD8"))
        type = "image/jpeg";
    if (base64.isEmpty() || type.isEmpty())
        return {};
    QJsonArray &uploads = service.collection(uploadsKey);
    // Nothing here removes an upload, so the growing list gives a new number each time: with two
    // pictures stored, the next for P-NEW-5 is "P-NEW-5-3". A changed picture thus also gets a new
    // link.
    const QString name = productId + QLatin1Char('-') + QString::number(uploads.size() + 1);
    // Encoded again because a JSON value cannot hold raw bytes; the download handler decodes it.
    uploads.append(QJsonObject{{s("name"), name}, {s("bytes"), QString::fromLatin1(bytes.toBase64())},
                               {s("type"), QString::fromLatin1(type)}});
    return QJsonObject{{s("name"), name}, {s("url"), service.baseUrl() + s("demo/uploads?id=") + name}};
}

// Both ids must match, as either alone occurs in many rows.
qsizetype membershipOf(const QJsonArray &members, const QString &branchId, const QString &productId)
{
    for (qsizetype i = 0; i < members.size(); ++i) {
        const QJsonObject m = members.at(i).toObject();
        if (m.value(s("branchId")).toString() == branchId && m.value(s("productId")).toString() == productId)
            return i;
    }
    return -1;
}

} // namespace

namespace DemoCatalogue {

void install(FakeMainService &service)
{
    FakeMainService *svc = &service;
    // Called here too, since seedProducts() returns before its own call when products are already
    // stored. The result is not needed.
    DemoMenu::products(service);
    // Must come before seedMembership(), which makes its rows from the stored products; with none
    // stored it would make no rows.
    seedProducts(service);
    seedMembership(service);

    // ---- groups ----
    // Without a restaurant: the groups of every restaurant of the owner (the report of all of
    // them asks so); the demo owner has the one.
    service.on("GET", s("product/groups"), [svc](const RecordedRequest &) {
        return FakeReply::envelope(svc->collection(groupsKey));
    });
    service.on("POST", s("product/group"), [svc](const RecordedRequest &r) {
        QJsonObject group = bodyOf(r);
        // The restaurant comes in the query, not in the body, and is only tested for being
        // present.
        if (r.queryValue(s("masterId")).isEmpty())
            return FakeReply::failure(s("Ресторан сонгоно уу."));
        if (!readsAsGroup(group) || group.value(s("name")).toString().trimmed().isEmpty())
            return FakeReply::failure(s("Цэсний нэр хоосон байна."));
        // The fields set from here on overrule whatever the body held under the same names. The
        // icon's url is looked up from its name, so a sender cannot set it.
        group.insert(s("id"), nextId("G-NEW"));
        group.insert(s("masterName"), s("Демо ресторан"));
        group.insert(s("svgUrl"), iconUrl(*svc, group.value(s("svgName")).toString()));
        group.insert(s("hasPin"), false);
        svc->collection(groupsKey).append(group);
        return FakeReply::envelope(group);
    });
    service.on("PUT", s("product/group"), [svc](const RecordedRequest &r) {
        const QJsonObject body = bodyOf(r);
        QJsonArray &groups = svc->collection(groupsKey);
        const qsizetype i = indexOf(groups, s("id"), body.value(s("id")).toString());
        // Unknown ids and malformed bodies share one refusal.
        if (i < 0 || !readsAsGroup(body))
            return FakeReply::failure(s("Цэс олдсонгүй."));
        // Starts from the stored group and takes over name, order and icon only, so fields such as
        // hasPin and masterName survive the edit.
        QJsonObject group = groups.at(i).toObject();
        group.insert(s("name"), body.value(s("name")));
        group.insert(s("order"), body.value(s("order")));
        group.insert(s("svgName"), body.value(s("svgName")));
        // Looked up before the replace, while the group still lists its present icon. An edit that
        // keeps the icon therefore finds its url even if no other group uses it.
        group.insert(s("svgUrl"), iconUrl(*svc, body.value(s("svgName")).toString()));
        groups.replace(i, group);
        return FakeReply::envelope(group);
    });
    service.on("DELETE", s("product/group"), [svc](const RecordedRequest &r) {
        const QString id = r.queryValue(s("id"));
        QJsonArray &groups = svc->collection(groupsKey);
        const qsizetype i = indexOf(groups, s("id"), id);
        if (i < 0)
            return FakeReply::failure(s("Цэс олдсонгүй."));
        groups.removeAt(i);
        QJsonArray &categories = svc->collection(categoriesKey);
        // Categories go with their group. The loop runs backwards because removeAt() shifts the
        // later entries down: after removing index 2 the old 3 becomes 2, which has already been
        // checked, and a forward loop would skip it.
        for (qsizetype c = categories.size() - 1; c >= 0; --c) {
            if (categories.at(c).toObject().value(s("groupId")).toString() == id)
                categories.removeAt(c);
        }
        return FakeReply::envelope();
    });

    // ---- categories ----
    service.on("GET", s("product/categories"), [svc](const RecordedRequest &r) {
        if (r.queryValue(s("masterId")).isEmpty())
            return FakeReply::failure(s("Ресторан сонгоно уу."));
        const QString groupId = r.queryValue(s("groupId"));
        // A group that has no categories, or does not exist, gets an empty list and not a refusal.
        QJsonArray out;
        for (const QJsonValue &v : svc->collection(categoriesKey)) {
            if (v.toObject().value(s("groupId")).toString() == groupId)
                out.append(v);
        }
        return FakeReply::envelope(out);
    });
    service.on("POST", s("product/category"), [svc](const RecordedRequest &r) {
        QJsonObject category = bodyOf(r);
        if (r.queryValue(s("masterId")).isEmpty())
            return FakeReply::failure(s("Ресторан сонгоно уу."));
        if (!readsAsCategory(category) || category.value(s("name")).toString().trimmed().isEmpty())
            return FakeReply::failure(s("Ангиллын нэр хоосон байна."));
        // A category is accepted only for a group that exists, so none is created without a
        // parent.
        if (indexOf(svc->collection(groupsKey), s("id"), category.value(s("groupId")).toString()) < 0)
            return FakeReply::failure(s("Цэс олдсонгүй."));
        category.insert(s("id"), nextId("K-NEW"));
        svc->collection(categoriesKey).append(category);
        return FakeReply::envelope(category);
    });
    service.on("PUT", s("product/category"), [svc](const RecordedRequest &r) {
        const QJsonObject body = bodyOf(r);
        QJsonArray &categories = svc->collection(categoriesKey);
        const qsizetype i = indexOf(categories, s("id"), body.value(s("id")).toString());
        // The body must carry a groupId to be accepted, though it is not applied below: a category
        // stays in its group.
        if (i < 0 || !readsAsCategory(body))
            return FakeReply::failure(s("Ангилал олдсонгүй."));
        QJsonObject category = categories.at(i).toObject();
        category.insert(s("name"), body.value(s("name")));
        category.insert(s("order"), body.value(s("order")));
        categories.replace(i, category);
        return FakeReply::envelope(category);
    });
    service.on("DELETE", s("product/category"), [svc](const RecordedRequest &r) {
        QJsonArray &categories = svc->collection(categoriesKey);
        const qsizetype i = indexOf(categories, s("id"), r.queryValue(s("id")));
        if (i < 0)
            return FakeReply::failure(s("Ангилал олдсонгүй."));
        categories.removeAt(i);
        return FakeReply::envelope();
    });

    // ---- icons ----
    service.on("GET", s("svgs"), [svc](const RecordedRequest &) { return FakeReply::envelope(icons(*svc)); });
    service.on("GET", s("svg/ingreds"), [svc](const RecordedRequest &) {
        // Read at each request, so the links carry the address the service has at that moment.
        const QString base = svc->baseUrl();
        return FakeReply::envelope(QJsonArray{
            QJsonObject{{s("name"), s("ingred_spicy")},
                        {s("selection"), 1},
                        {s("files"), QJsonArray{libraryIcon(base, "chili.svg"), libraryIcon(base, "chili1.svg"),
                                                libraryIcon(base, "chili2.svg")}}},
            QJsonObject{{s("name"), s("ingred_seasoning")},
                        {s("selection"), 2},
                        {s("files"), QJsonArray{libraryIcon(base, "salt.svg"), libraryIcon(base, "leaf.svg")}}},
            QJsonObject{{s("name"), s("ingred_allergens")}, {s("selection"), 3}, {s("files"), QJsonArray()}},
        });
    });

    // ---- branches of a product ----
    service.on("GET", s("product/branches"), [svc](const RecordedRequest &r) {
        const QString productId = r.queryValue(s("productId"));
        // Tested first, because without it an unknown product would look like one that no branch
        // sells.
        if (indexOf(svc->collection(s("products")), s("id"), productId) < 0)
            return FakeReply::failure(s("Бүтээгдэхүүн олдсонгүй."));
        const QJsonArray &members = svc->collection(membershipKey);
        QJsonArray out;
        // Walks the branches and not the rows, so that branches without the product are listed as
        // well.
        for (const QJsonValue &v : svc->collection(s("branches"))) {
            const QString branchId = v.toObject().value(s("id")).toString();
            const qsizetype m = membershipOf(members, branchId, productId);
            // An empty object stands in for a missing row, and its fields fall back to price 0 and
            // inactive. Such a branch is answered with productId null and matched false.
            const QJsonObject member = m < 0 ? QJsonObject() : members.at(m).toObject();
            out.append(QJsonObject{{s("branchId"), branchId},
                                   {s("branchName"), v.toObject().value(s("name"))},
                                   {s("productId"), m < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(productId)},
                                   {s("matched"), m >= 0},
                                   {s("price"), member.value(s("price")).toDouble()},
                                   {s("isActive"), member.value(s("isActive")).toBool(false)}});
        }
        return FakeReply::envelope(out);
    });
    service.on("POST", s("branch/product"), [svc](const RecordedRequest &r) {
        const QJsonObject body = bodyOf(r);
        const QString branchId = body.value(s("branchId")).toString();
        const QString productId = body.value(s("productId")).toString();
        const QJsonArray &products = svc->collection(s("products"));
        const qsizetype p = indexOf(products, s("id"), productId);
        // Both ends must exist before a row may link them.
        if (branchNameOf(*svc, branchId).isEmpty() || p < 0)
            return FakeReply::failure(s("Салбар эсвэл бүтээгдэхүүн олдсонгүй."));
        QJsonArray &members = svc->collection(membershipKey);
        // A product joins a branch at its catalogue price, shown on the menu.
        const double price = products.at(p).toObject().value(s("price")).toDouble();
        // Keeps the pair unique: asking again for a product the branch already has adds no second
        // row and is still answered as a success.
        if (membershipOf(members, branchId, productId) < 0)
            members.append(QJsonObject{{s("branchId"), branchId}, {s("productId"), productId}, {s("price"), price}, {s("isActive"), true}});
        return FakeReply::envelope(QJsonObject{{s("branchId"), branchId},
                                               {s("branchName"), branchNameOf(*svc, branchId)},
                                               {s("productId"), productId},
                                               {s("matched"), true},
                                               {s("price"), price},
                                               {s("isActive"), true}});
    });
    service.on("DELETE", s("branch/product"), [svc](const RecordedRequest &r) {
        QJsonArray &members = svc->collection(membershipKey);
        // Only the link is removed; the product itself stays in the catalogue and in other
        // branches.
        const qsizetype m = membershipOf(members, r.queryValue(s("branchId")), r.queryValue(s("productId")));
        if (m < 0)
            return FakeReply::failure(s("Салбарт энэ бүтээгдэхүүн алга."));
        members.removeAt(m);
        return FakeReply::envelope();
    });

    // ---- products ----
    service.on("PUT", s("product"), [svc](const RecordedRequest &r) {
        const QJsonObject body = bodyOf(r);
        const QString field = r.queryValue(s("field"));
        // The menu's order is the appearance screens' (the products as the menu shows them).
        if (field == QLatin1String("order"))
            return DemoMenuLook::putOrder(*svc, r);
        QJsonArray &products = svc->collection(s("products"));
        const qsizetype i = indexOf(products, s("id"), body.value(s("id")).toString());
        if (i < 0)
            return FakeReply::failure(s("Бүтээгдэхүүн олдсонгүй."));
        QJsonObject product = products.at(i).toObject();
        if (field == QLatin1String("isActive")) {
            // Requires a real JSON boolean; 1 or "true" is refused and the product stays as it
            // was.
            if (!body.value(s("isActive")).isBool())
                return FakeReply::failure(s("Утга дутуу байна: isActive"));
            product.insert(s("isActive"), body.value(s("isActive")));
        } else if (field.isEmpty()) {
            // With no field named, the body is merged into the stored product: keys it carries
            // replace the old values, keys it omits stay. The two keys skipped are not stored; a
            // picture goes through its own call.
            for (auto it = body.begin(); it != body.end(); ++it) {
                if (it.key() != QLatin1String("imageBase64") && it.key() != QLatin1String("ingred"))
                    product.insert(it.key(), it.value());
            }
        } else {
            return FakeReply::failure(s("Тохиргоо олдсонгүй."));
        }
        products.replace(i, product);
        return FakeReply::envelope(product);
    });
    service.on("DELETE", s("product"), [svc](const RecordedRequest &r) {
        QJsonArray &products = svc->collection(s("products"));
        const qsizetype i = indexOf(products, s("id"), r.queryValue(s("id")));
        if (i < 0)
            return FakeReply::failure(s("Бүтээгдэхүүн олдсонгүй."));
        products.removeAt(i);
        return FakeReply::envelope();
    });
    service.on("POST", s("product"), [svc](const RecordedRequest &r) {
        const QJsonObject body = bodyOf(r);
        if (body.value(s("masterId")).toString().isEmpty())
            return FakeReply::failure(s("Ресторан сонгоогүй байна."));
        if (body.value(s("name")).toString().trimmed().isEmpty())
            return FakeReply::failure(s("Бүтээгдэхүүний нэр оруулна уу."));
        QJsonArray &products = svc->collection(s("products"));
        QJsonObject product;
        // Copies the body without the raw picture, which goes to the uploads instead. The id, the
        // modification time and the ingredient list are set after this loop, so they win over
        // values sent under those names.
        for (auto it = body.begin(); it != body.end(); ++it) {
            if (it.key() != QLatin1String("imageBase64") && it.key() != QLatin1String("ingred"))
                product.insert(it.key(), it.value());
        }
        const QString id = s("P-NEW-") + QString::number(products.size() + 1);
        product.insert(s("id"), id);
        // UTC in ISO form, so the text ends in "Z" and does not depend on the machine's time zone.
        product.insert(s("modified"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        product.insert(s("ingreds"), QJsonArray());
        // Needs the new id, from which the picture's name is made. A missing or unreadable picture
        // does not refuse the product; it is then stored without these two fields being set.
        const QJsonObject image = storeUpload(*svc, id, body.value(s("imageBase64")).toString());
        if (!image.isEmpty()) {
            product.insert(s("imageUrl"), image.value(s("url")));
            product.insert(s("imageId"), image.value(s("name")));
        }
        products.append(product);
        return FakeReply::envelope(product);
    });
    // The pictures sent with a product: PUT "product/image/change?productId" stores them and
    // answers {"name", "url"}; DELETE "product/image?productId" forgets the product's picture;
    // GET "demo/uploads?id" serves a stored picture.
    service.on("PUT", s("product/image/change"), [svc](const RecordedRequest &r) {
        QJsonArray &products = svc->collection(s("products"));
        const QString id = r.queryValue(s("productId"));
        const qsizetype i = indexOf(products, s("id"), id);
        // Comes before the upload is stored, so a request for an unknown product leaves no picture
        // behind.
        if (i < 0)
            return FakeReply::failure(s("Бүтээгдэхүүн олдсонгүй."));
        const QJsonObject image = storeUpload(*svc, id, bodyOf(r).value(s("imageBase64")).toString());
        // Unlike creating a product, this call is about the picture alone, so an unreadable one is
        // refused and the old picture stays.
        if (image.isEmpty())
            return FakeReply::failure(s("Зураг уншигдсангүй."));
        QJsonObject product = products.at(i).toObject();
        product.insert(s("imageUrl"), image.value(s("url")));
        product.insert(s("imageId"), image.value(s("name")));
        products.replace(i, product);
        // Answers the picture's name and url, not the whole product.
        return FakeReply::envelope(image);
    });
    service.on("DELETE", s("product/image"), [svc](const RecordedRequest &r) {
        QJsonArray &products = svc->collection(s("products"));
        const qsizetype i = indexOf(products, s("id"), r.queryValue(s("productId")));
        if (i < 0)
            return FakeReply::failure(s("Бүтээгдэхүүн олдсонгүй."));
        QJsonObject product = products.at(i).toObject();
        // Only the product's reference is cleared. The bytes stay in the uploads, so a link handed
        // out earlier still works.
        product.insert(s("imageUrl"), QJsonValue::Null);
        product.insert(s("imageId"), QString());
        products.replace(i, product);
        return FakeReply::envelope();
    });
    service.on("GET", s("demo/uploads"), [svc](const RecordedRequest &r) {
        const QJsonArray &uploads = svc->collection(uploadsKey);
        // The link's "id" is the upload's name, as storeUpload() wrote it.
        const qsizetype i = indexOf(uploads, s("name"), r.queryValue(s("id")));
        if (i < 0)
            return FakeReply::raw(404, QByteArray("no such picture"));
        const QJsonObject upload = uploads.at(i).toObject();
        // Sent raw, without the JSON envelope of the other calls, because whoever loads the link
        // expects the image bytes and their type.
        return FakeReply::raw(200, QByteArray::fromBase64(upload.value(s("bytes")).toString().toLatin1()),
                              upload.value(s("type")).toString().toLatin1());
    });
}

} // namespace DemoCatalogue
