/*
 * Holds the fake inventory's material catalogue and the routes that read and change it. What the
 * restaurant uses is told by links: groups and categories are linked in the separate
 * "masterGroups" collection, while materials and variants carry their link id themselves, null
 * when they are not taken up. Handlers look entries up with indexOf(), change a copy and write it
 * back into the shared collection, so later requests see the change. Removing something of the
 * catalogue clears its link, whereas the restaurant's own entries are deleted.
 */
#include "fakeInventoryService.h"

#include <QJsonArray>
#include <QJsonObject>
#include <functional>

// The material catalogue of the fake inventory: the catalogue's groups with their categories,
// the restaurant's links to them (collection "masterGroups": {"groupId", "masterGroupId",
// "categories": [{"categoryId", "masterCategoryId"}]}), and the materials (collection
// "materials": the restaurant's own and the catalogue's, "isGlobal" true, linked by
// "masterMaterialId"; variants linked by "masterMaterialItemId").

namespace {
// The fixtures and messages hold Cyrillic text, so the literals are read as UTF-8.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Without data the reply carries null, which suits routes that only confirm a change.
FakeReply ok(const QJsonValue &data = QJsonValue(QJsonValue::Null))
{
    return FakeReply::envelope(data);
}

// The link stays null in the catalogue itself; only the restaurant's view, built by masterGroup
// below, fills it in.
QJsonObject category(const char *oid, const char *groupId, const char *name)
{
    return {{s("oid"), s(oid)}, {s("groupId"), s(groupId)}, {s("masterCategoryId"), QJsonValue::Null},
            {s("name"), s(name)}, {s("code"), QJsonValue::Null}};
}

QJsonObject group(const char *oid, const char *name, const QJsonArray &categories)
{
    return {{s("oid"), s(oid)}, {s("masterGroupId"), QJsonValue::Null}, {s("name"), s(name)},
            {s("code"), QJsonValue::Null}, {s("categories"), categories}};
}

// A null name or colour becomes JSON null and not an empty string. A linked variant's link id is
// its own id with a suffix: "MI1" gives "MI1-link".
QJsonObject variant(const char *oid, const char *materialId, const char *name, const char *color, double size, bool linked)
{
    return {{s("oid"), s(oid)}, {s("materialId"), s(materialId)},
            {s("masterMaterialItemId"), linked ? QJsonValue(QString(s(oid) + s("-link"))) : QJsonValue(QJsonValue::Null)},
            {s("name"), name ? QJsonValue(s(name)) : QJsonValue(QJsonValue::Null)},
            {s("color"), color ? QJsonValue(s(color)) : QJsonValue(QJsonValue::Null)}, {s("size"), size}};
}

// The two flags are independent: "global" says that the material belongs to the catalogue,
// "linked" that the restaurant uses it. The link id is formed as for variants, so "MT1" gives
// "MT1-link".
QJsonObject material(const char *oid, const char *categoryId, const char *name, int measure, bool global, bool linked,
                     const QJsonArray &items)
{
    return {{s("oid"), s(oid)}, {s("categoryId"), s(categoryId)}, {s("name"), s(name)}, {s("code"), QJsonValue::Null},
            {s("masterMaterialId"), linked ? QJsonValue(QString(s(oid) + s("-link"))) : QJsonValue(QJsonValue::Null)},
            {s("measure"), measure}, {s("isGlobal"), global}, {s("items"), items}};
}

// Gives the first match or -1. A missing or null key reads as an empty string, so an empty value
// matches such an entry.
int indexOf(const QJsonArray &list, const QString &key, const QString &value)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(key).toString() == value)
            return i;
    }
    return -1;
}
} // namespace

// Fills the three collections first, replacing what they held, and then installs the routes. The
// materials cover the different states: GM1 is a catalogue material in use with one of its three
// variants linked, and GM2 is one that is not taken up at all.
void FakeInventoryService::installMaterialCatalogue()
{
    collection(s("catalogueGroups")) = QJsonArray{
        group("G1", "Хүнсний бүтээгдэхүүн",
              QJsonArray{category("C1", "G1", "Мах"), category("C2", "G1", "Сүү, цагаан идээ"), category("C3", "G1", "Ногоо")}),
        group("G2", "Сав баглаа боодол", QJsonArray{category("C4", "G2", "Аяга, сав"), category("C6", "G2", "Уут")}),
        group("G3", "Ундаа", QJsonArray{category("C5", "G3", "Ундаа, шүүс")})};
    // Part of the catalogue is left unlinked on purpose of the data: group G3 with its category
    // C5, and the categories C3 and C6 inside linked groups.
    collection(s("masterGroups")) = QJsonArray{
        QJsonObject{{s("groupId"), s("G1")}, {s("masterGroupId"), s("G1-link")},
                    {s("categories"), QJsonArray{QJsonObject{{s("categoryId"), s("C1")}, {s("masterCategoryId"), s("C1-link")}},
                                                 QJsonObject{{s("categoryId"), s("C2")}, {s("masterCategoryId"), s("C2-link")}}}}},
        QJsonObject{{s("groupId"), s("G2")}, {s("masterGroupId"), s("G2-link")},
                    {s("categories"), QJsonArray{QJsonObject{{s("categoryId"), s("C4")}, {s("masterCategoryId"), s("C4-link")}}}}}};

    // The first three are the stock fixtures' materials (their ids stay).
    collection(s("materials")) = QJsonArray{
        material("MT1", "C1", "Үхрийн мах", 2, false, true, QJsonArray{variant("MI1", "MT1", "Цул мах", nullptr, 1.0, true)}),
        material("MT2", "C2", "Сүү", 3, false, true,
                 QJsonArray{variant("MI2", "MT2", "Литр", nullptr, 1.0, true), variant("MI3", "MT2", "Хагас литр", nullptr, 0.5, true)}),
        material("MT3", "C4", "Хоолны сав", 4, false, true,
                 QJsonArray{variant("MI4", "MT3", "Том", "Цагаан", 750, true), variant("MI5", "MT3", "Жижиг", "Хар", 500, true)}),
        material("MT4", "C1", "Хонины мах", 2, false, true, QJsonArray{}),
        material("MT5", "C1", "Тахианы мах", 2, false, true, QJsonArray{variant("MI6", "MT5", "Гуя", nullptr, 1.0, true)}),
        material("MT6", "C1", "Гахайн мах", 2, false, true, QJsonArray{}),
        material("MT7", "C2", "Цөцгий", 0, false, true, QJsonArray{}),
        material("MT8", "C2", "Бяслаг", 2, false, true, QJsonArray{}),
        material("MT9", "C4", "Цаасан аяга", 4, false, true,
                 QJsonArray{variant("MI7", "MT9", "Дунд", "Цагаан", 250, true), variant("MI8", "MT9", "Том", "Бор", 350, true)}),
        material("GM1", "C2", "Цөцгийн тос", 2, true, true,
                 QJsonArray{variant("GI1", "GM1", "82%", nullptr, 1.0, true), variant("GI2", "GM1", "72%", nullptr, 1.0, false),
                            variant("GI3", "GM1", "Давсгүй", nullptr, 0.5, false)}),
        material("GM2", "C1", "Адууны мах", 2, true, false,
                 QJsonArray{variant("GI4", "GM2", "Цул", nullptr, 1.0, false), variant("GI5", "GM2", "Хавирга", nullptr, 1.0, false)})};

    // The restaurant's version of a catalogue group: its link and only its linked categories.
    auto masterGroup = [this](const QJsonObject &link) {
        // Works on a copy, so the link ids filled in below do not reach the catalogue.
        const QJsonArray catalogue = collection(s("catalogueGroups"));
        const int at = indexOf(catalogue, s("oid"), link.value(s("groupId")).toString());
        // A link to a group that the catalogue does not have gives an empty object, which the
        // "groups" route leaves out.
        if (at < 0)
            return QJsonObject();
        QJsonObject out = catalogue.at(at).toObject();
        out.insert(s("masterGroupId"), link.value(s("masterGroupId")));
        QJsonArray categories;
        // The catalogue sets the order, and categories without a link drop out: G1 has C1, C2 and
        // C3, but with links for C1 and C2 only those two remain.
        for (const QJsonValue &c : out.value(s("categories")).toArray()) {
            QJsonObject cat = c.toObject();
            for (const QJsonValue &l : link.value(s("categories")).toArray()) {
                if (l.toObject().value(s("categoryId")).toString() == cat.value(s("oid")).toString()) {
                    cat.insert(s("masterCategoryId"), l.toObject().value(s("masterCategoryId")));
                    categories.append(cat);
                }
            }
        }
        out.insert(s("categories"), categories);
        return out;
    };

    // Gives the whole catalogue as stored, with its link fields null, whatever the restaurant has
    // linked.
    onGuarded("GET", s("groups/all"), [this](const RecordedRequest &) { return ok(collection(s("catalogueGroups"))); });
    // The view is built anew for each request, so linking or unlinking shows in the next reply.
    // The helper is captured by value because the handler outlives this method.
    onGuarded("GET", s("groups"), [this, masterGroup](const RecordedRequest &) {
        QJsonArray out;
        for (const QJsonValue &link : collection(s("masterGroups"))) {
            const QJsonObject g = masterGroup(link.toObject());
            if (!g.isEmpty())
                out.append(g);
        }
        return ok(out);
    });
    onGuarded("GET", s("group"), [this, masterGroup](const RecordedRequest &r) {
        QJsonArray out;
        const QJsonArray links = collection(s("masterGroups"));
        // Searched among the links and not in the catalogue, so a group that is not linked gives
        // an empty list.
        const int at = indexOf(links, s("groupId"), r.queryValue(s("groupId")));
        if (at >= 0)
            out.append(masterGroup(links.at(at).toObject()));
        return ok(out);
    });
    onGuarded("POST", s("masterGroup"), [this](const RecordedRequest &r) {
        const QString groupId = r.json().toObject().value(s("groupId")).toString();
        QJsonArray &links = collection(s("masterGroups"));
        // Linking a group a second time changes nothing and keeps its linked categories. A new
        // link starts without categories; they are added through the "category" route.
        if (indexOf(links, s("groupId"), groupId) < 0)
            links.append(QJsonObject{{s("groupId"), groupId}, {s("masterGroupId"), QString(groupId + s("-link"))},
                                     {s("categories"), QJsonArray{}}});
        return ok();
    });
    onGuarded("DELETE", s("MasterGroup"), [this](const RecordedRequest &r) {
        QJsonArray &links = collection(s("masterGroups"));
        // The query names the link's id ("G1-link") and not the group's. The category links sit
        // inside the entry and go with it; the materials stay as they are.
        const int at = indexOf(links, s("masterGroupId"), r.queryValue(s("masterGroupId")));
        if (at >= 0)
            links.removeAt(at);
        return ok();
    });
    onGuarded("POST", s("category"), [this](const RecordedRequest &r) {
        QJsonArray &links = collection(s("masterGroups"));
        // The group's link id comes in the query, while the body is an array of categories of
        // which only "oid" is read.
        const int at = indexOf(links, s("masterGroupId"), r.queryValue(s("masterGroupId")));
        if (at < 0)
            return FakeReply::failure(s("Бүлэг олдсонгүй"));
        QJsonObject link = links.at(at).toObject();
        QJsonArray categories = link.value(s("categories")).toArray();
        for (const QJsonValue &c : r.json().toArray()) {
            const QString id = c.toObject().value(s("oid")).toString();
            // The list grows as the loop runs, so a category that is already linked, or named
            // twice in the same body, is added once.
            if (indexOf(categories, s("categoryId"), id) < 0)
                categories.append(QJsonObject{{s("categoryId"), id}, {s("masterCategoryId"), QString(id + s("-link"))}});
        }
        // Both steps are needed: the array goes back into its link, and the link back into the
        // collection, since each was a copy.
        link.insert(s("categories"), categories);
        links.replace(at, link);
        return ok();
    });
    onGuarded("DELETE", s("category"), [this](const RecordedRequest &r) {
        QJsonArray &links = collection(s("masterGroups"));
        // The query does not say which group the category belongs to, so all links are searched. A
        // group that loses its last category stays linked.
        for (int i = 0; i < links.size(); ++i) {
            QJsonObject link = links.at(i).toObject();
            QJsonArray categories = link.value(s("categories")).toArray();
            const int at = indexOf(categories, s("masterCategoryId"), r.queryValue(s("masterCategoryId")));
            if (at >= 0) {
                categories.removeAt(at);
                link.insert(s("categories"), categories);
                links.replace(i, link);
            }
        }
        return ok();
    });

    // Gives the restaurant's own materials and the catalogue's together; "isGlobal" and the link
    // id tell them apart.
    onGuarded("GET", s("materials"), [this](const RecordedRequest &) { return ok(collection(s("materials"))); });
    onGuarded("GET", s("materials/similar"), [this](const RecordedRequest &r) {
        QJsonArray out;
        const QString categoryId = r.queryValue(s("categoryId"));
        // A count that is missing, unreadable, zero or negative becomes 5.
        const int count = r.queryValue(s("count")).toInt() > 0 ? r.queryValue(s("count")).toInt() : 5;
        for (const QJsonValue &m : collection(s("materials"))) {
            const QJsonObject o = m.toObject();
            if (out.size() >= count)
                break;
            // An empty category matches all categories, and an empty text is contained in every
            // name. The results keep the collection's order, cut at the count.
            if ((categoryId.isEmpty() || o.value(s("categoryId")).toString() == categoryId)
                && o.value(s("name")).toString().contains(r.queryValue(s("text")), Qt::CaseInsensitive))
                out.append(o);
        }
        return ok(out);
    });
    onGuarded("POST", s("material"), [this](const RecordedRequest &r) {
        QJsonObject body = r.json().toObject();
        QJsonArray &materials = collection(s("materials"));
        // A known "oid" means that an existing material is taken up. With no "oid", or one that is
        // not found, the body is treated as a new material and gets an id of its own.
        const int at = body.value(s("oid")).isString() ? indexOf(materials, s("oid"), body.value(s("oid")).toString()) : -1;
        if (at >= 0) {
            // A catalogue material taken up, with the variants named in "items".
            QJsonObject m = materials.at(at).toObject();
            m.insert(s("masterMaterialId"), QString(m.value(s("oid")).toString() + s("-link")));
            materials.replace(at, m);
            return ok(m);
        }
        // Checked only for new materials, because one that is taken up keeps its stored name. A
        // name of blanks counts as empty.
        if (body.value(s("name")).toString().trimmed().isEmpty())
            return FakeReply::failure(s("Материалын нэр хоосон байна"));
        // The number is one more than the materials held: with the 11 of the starting data the
        // first new one is "MT-new12".
        const QString id = s("MT-new%1").arg(materials.size() + 1);
        body.insert(s("oid"), id);
        body.insert(s("masterMaterialId"), QString(id + s("-link")));
        // A new material is the restaurant's own, whatever the body says, so the DELETE route
        // removes it and does not merely unlink it.
        body.insert(s("isGlobal"), false);
        QJsonArray items;
        int n = 0;
        for (const QJsonValue &i : body.value(s("items")).toArray()) {
            QJsonObject item = i.toObject();
            // Variants count from 1 within their material: "MT-new12-I1", then "MT-new12-I2". Each
            // is linked from the start, like the material itself.
            const QString itemId = s("%1-I%2").arg(id).arg(++n);
            item.insert(s("oid"), itemId);
            item.insert(s("materialId"), id);
            item.insert(s("masterMaterialItemId"), QString(itemId + s("-link")));
            items.append(item);
        }
        body.insert(s("items"), items);
        materials.append(body);
        return ok(body);
    });
    onGuarded("PUT", s("material"), [this](const RecordedRequest &r) {
        const QJsonObject body = r.json().toObject();
        QJsonArray &materials = collection(s("materials"));
        const int at = indexOf(materials, s("oid"), body.value(s("oid")).toString());
        if (at < 0)
            return FakeReply::failure(s("Материал олдсонгүй"));
        QJsonObject m = materials.at(at).toObject();
        // Only the fields named in "propertiesToUpdate" are taken over; others in the body are
        // ignored. A field that is named but absent from the body is undefined, and inserting an
        // undefined value removes the key from the material.
        for (const QJsonValue &field : body.value(s("propertiesToUpdate")).toArray())
            m.insert(field.toString(), body.value(field.toString()));
        materials.replace(at, m);
        return ok(m);
    });
    onGuarded("DELETE", s("material"), [this](const RecordedRequest &r) {
        QJsonArray &materials = collection(s("materials"));
        const int at = indexOf(materials, s("oid"), r.queryValue(s("materialId")));
        if (at >= 0) {
            QJsonObject m = materials.at(at).toObject();
            // A catalogue material stays in the collection and only loses its link, so it can be
            // taken up again. An own material goes for good, together with its variants.
            if (m.value(s("isGlobal")).toBool()) {
                m.insert(s("masterMaterialId"), QJsonValue::Null);
                materials.replace(at, m);
            } else {
                materials.removeAt(at);
            }
        }
        // An unknown id is confirmed as well, so deleting twice succeeds.
        return ok();
    });
    // Changes one variant wherever it is held; gives the variant after the change.
    auto changeVariant = [this](const QString &materialKey, const QString &materialValue, const QString &itemId,
                                const std::function<bool(QJsonArray &, int)> &change) {
        // An empty materialKey searches all materials. An empty itemId looks for no variant and
        // passes -1 to the callback, which then appends; otherwise materials without that variant
        // are skipped.
        QJsonArray &materials = collection(s("materials"));
        for (int m = 0; m < materials.size(); ++m) {
            QJsonObject mat = materials.at(m).toObject();
            if (!materialKey.isEmpty() && mat.value(materialKey).toString() != materialValue)
                continue;
            QJsonArray items = mat.value(s("items")).toArray();
            const int at = itemId.isEmpty() ? -1 : indexOf(items, s("oid"), itemId);
            if (!itemId.isEmpty() && at < 0)
                continue;
            // The callback edits a copy of the variants, which is written back whatever it
            // returns. Its result only decides whether the search ends here (true) or goes on to
            // the next material.
            const bool keep = change(items, at);
            mat.insert(s("items"), items);
            materials.replace(m, mat);
            if (keep)
                return true;
        }
        // Reached when no callback reported success, for instance because no material matched; the
        // callers that report errors turn this into a failure reply.
        return false;
    };
    onGuarded("POST", s("materialItem"), [changeVariant](const RecordedRequest &r) {
        QJsonObject body = r.json().toObject();
        QJsonObject out;
        const QString link = r.queryValue(s("masterMaterialId"));
        // An "oid" in the body means that an existing variant is taken up; without one the body
        // describes a new variant.
        const bool takeUp = body.value(s("oid")).isString();
        // The material is found by its link id, so one that is not taken up cannot be reached by a
        // real link id. A variant that the material does not hold leads to the failure reply.
        const bool done = changeVariant(s("masterMaterialId"), link, takeUp ? body.value(s("oid")).toString() : QString(),
                                        [&](QJsonArray &items, int at) {
                                            if (takeUp) {
                                                QJsonObject item = items.at(at).toObject();
                                                item.insert(s("masterMaterialItemId"), QString(item.value(s("oid")).toString() + s("-link")));
                                                items.replace(at, item);
                                                out = item;
                                            } else {
                                                // The id counts on from the variants held: MT3 has
                                                // two, so the next one is "MT3-I3".
                                                const QString id = s("%1-I%2").arg(body.value(s("materialId")).toString()).arg(items.size() + 1);
                                                body.insert(s("oid"), id);
                                                body.insert(s("masterMaterialItemId"), QString(id + s("-link")));
                                                items.append(body);
                                                // The reply is passed out through the captured
                                                // variable, because the callback's return value only
                                                // steers the search.
                                                out = body;
                                            }
                                            return true;
                                        });
        return done ? ok(out) : FakeReply::failure(s("Материал олдсонгүй"));
    });
    onGuarded("PUT", s("materialItem"), [changeVariant](const RecordedRequest &r) {
        const QJsonObject body = r.json().toObject();
        QJsonObject out;
        // The request names just the variant, so both material arguments are empty and all
        // materials are searched.
        const bool done = changeVariant(QString(), QString(), body.value(s("oid")).toString(), [&](QJsonArray &items, int at) {
            QJsonObject item = items.at(at).toObject();
            // Follows the same rule as the material's PUT route: only the listed fields change,
            // and a listed field without a value is removed.
            for (const QJsonValue &field : body.value(s("propertiesToUpdate")).toArray())
                item.insert(field.toString(), body.value(field.toString()));
            items.replace(at, item);
            out = item;
            return true;
        });
        return done ? ok(out) : FakeReply::failure(s("Дэд материал олдсонгүй"));
    });
    onGuarded("DELETE", s("materialItem"), [this, changeVariant](const RecordedRequest &r) {
        const QString id = r.queryValue(s("materialItemId"));
        changeVariant(QString(), QString(), id, [this](QJsonArray &items, int at) {
            QJsonObject item = items.at(at).toObject();
            const QString materialId = item.value(s("materialId")).toString();
            // The callback sees only the variants, so the owning material is looked up again to
            // learn whether it belongs to the catalogue.
            const QJsonArray materials = collection(s("materials"));
            const int m = indexOf(materials, s("oid"), materialId);
            // A catalogue variant is only unlinked, as with materials. An own variant, or one
            // whose material is not found, is removed.
            if (m >= 0 && materials.at(m).toObject().value(s("isGlobal")).toBool()) {
                item.insert(s("masterMaterialItemId"), QJsonValue::Null);
                items.replace(at, item);
            } else {
                items.removeAt(at);
            }
            return true;
        });
        // The search's result is not used, so an unknown id is confirmed too.
        return ok();
    });
}
