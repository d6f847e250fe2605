/*
 * Turns catalogue replies into records and records into request bodies, and builds the requests
 * for groups, categories, materials and variants. Reading is all or nothing: a record whose fields
 * or nested list cannot be read is refused, and the reason travels up through the error text.
 * Writing differs by request, so a record has several body forms with only the fields that request
 * needs. The request methods build parameters and body on the spot and return the task of
 * inventoryCall, leaving the reply to the caller. The function at the end joins both halves by
 * fetching the materials and handing over the parsed list.
 */
#include "materialRecords.h"

#include "inventoryCall.h"
#include "inventoryJson.h"
#include "resultData.h"
#include "lang.h"

#include <QJsonArray>

using namespace InventoryJson;

// ---- ICategory ----

std::optional<ICategory> ICategory::fromJson(const QJsonObject &json, QString *error)
{
    // The reader collects what is wrong while the fields are read; report then decides once for
    // the whole record.
    JsonReader r(json, QStringLiteral("ICategory"));
    ICategory c;
    // The id is read as a required text, unlike the ids of the other records here, which may be
    // missing.
    c.id = r.text(QStringLiteral("oid"));
    c.groupId = r.maybeText(QStringLiteral("groupId"));
    // The code passes through the reader with the other fields but is not kept in the record.
    r.maybeText(QStringLiteral("code"));
    c.masterCategoryId = r.maybeText(QStringLiteral("masterCategoryId"));
    c.name = r.maybeText(QStringLiteral("name"));
    if (!r.report(error))
        return std::nullopt;
    return c;
}

std::optional<QList<ICategory>> ICategory::fromListJson(const QJsonValue &json, QString *error)
{
    return ResultData::listOf<ICategory>(json, &ICategory::fromJson, error);
}

OrderedJson ICategory::toJson() const
{
    // The restaurant's link is left out: it is known only from replies, and the request names the
    // target group in its parameters.
    return OrderedJson::object()
        .add(QStringLiteral("oid"), idOrNull(id))
        .add(QStringLiteral("groupId"), textOrNull(groupId))
        .add(QStringLiteral("name"), textOrNull(name));
}

// The body is a bare list even for a single category; no categories give an empty list.
OrderedJson ICategory::requestAddListParams(const QList<ICategory> &categories)
{
    OrderedJson list = OrderedJson::list();
    for (const ICategory &c : categories)
        list.append(c.toJson());
    return list;
}

QCoro::Task<MyResult> ICategory::addCategoryToMaster(QString masterGroupId, QList<ICategory> categories)
{
    return inventoryCall(QStringLiteral("category"), QStringLiteral("masterGroupId=") + qv(masterGroupId),
                         HttpRequestType::post, requestAddListParams(categories));
}

// Takes the id of the restaurant's link, not the category's own id, so it is the link that the
// request names.
QCoro::Task<MyResult> ICategory::deleteCategoryFromMaster(QString masterCategoryId)
{
    return inventoryCall(QStringLiteral("category"), QStringLiteral("masterCategoryId=") + qv(masterCategoryId),
                         HttpRequestType::delete_);
}

// ---- IGroup ----

std::optional<IGroup> IGroup::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("IGroup"));
    IGroup g;
    g.id = r.maybeText(QStringLiteral("oid"));
    g.masterGroupId = r.maybeText(QStringLiteral("masterGroupId"));
    g.name = r.maybeText(QStringLiteral("name"));
    r.maybeText(QStringLiteral("code"));
    if (!r.report(error))
        return std::nullopt;
    // The nested list gets its own error text, so that its reason can be put behind the name of
    // the record and field.
    QString why;
    auto categories = ICategory::fromListJson(json.value(QStringLiteral("categories")), &why);
    if (!categories) {
        // The caller may pass no error pointer. With one, a category failing with "x" is told as
        // "IGroup: categories: x".
        if (error)
            *error = QStringLiteral("IGroup: categories: ") + why;
        return std::nullopt;
    }
    // Set only after both checks, so no group is returned with its categories silently missing.
    g.categories = std::move(*categories);
    return g;
}

std::optional<QList<IGroup>> IGroup::fromListJson(const QJsonValue &json, QString *error)
{
    return ResultData::listOf<IGroup>(json, &IGroup::fromJson, error);
}

QCoro::Task<MyResult> IGroup::getAllGroups()
{
    return inventoryCall(QStringLiteral("groups/all"), QString());
}

QCoro::Task<MyResult> IGroup::getGroups(QString masterId)
{
    return inventoryCall(QStringLiteral("groups"), QStringLiteral("&masterId=") + qv(masterId));
}

// Narrows the restaurant's groups to one by the group's catalogue id, not by the id of its link.
QCoro::Task<MyResult> IGroup::getGroup(QString masterId, QString groupId)
{
    return inventoryCall(QStringLiteral("group"),
                         QStringLiteral("&masterId=") + qv(masterId) + QStringLiteral("&groupId=") + qv(groupId));
}

QCoro::Task<MyResult> IGroup::addGroupToMaster(QString masterId, QString groupId)
{
    // The null id stands for a link that does not exist yet; the two other ids say which
    // restaurant and which group it joins.
    return inventoryCall(QStringLiteral("masterGroup"), QString(), HttpRequestType::post,
                         OrderedJson::object()
                             .add(QStringLiteral("oid"), QJsonValue(QJsonValue::Null))
                             .add(QStringLiteral("masterId"), masterId)
                             .add(QStringLiteral("groupId"), groupId));
}

QCoro::Task<MyResult> IGroup::removeGroupFromMaster(QString masterGroupId)
{
    return inventoryCall(QStringLiteral("MasterGroup"), QStringLiteral("masterGroupId=") + qv(masterGroupId),
                         HttpRequestType::delete_);
}

// ---- Imaterialitem ----

std::optional<Imaterialitem> Imaterialitem::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Imaterialitem"));
    Imaterialitem i;
    i.id = r.maybeText(QStringLiteral("oid"));
    i.materialId = r.maybeText(QStringLiteral("materialId"));
    i.masterMaterialItemId = r.maybeText(QStringLiteral("masterMaterialItemId"));
    i.name = r.maybeText(QStringLiteral("name"));
    i.color = r.maybeText(QStringLiteral("color"));
    // The size goes through a helper that also gets the raw object, because a reply may carry it
    // as text: 2.5 and "2.5" both give 2.5.
    i.size = parsedReal(r, json, QStringLiteral("size"));
    if (!r.report(error))
        return std::nullopt;
    return i;
}

std::optional<QList<Imaterialitem>> Imaterialitem::fromListJson(const QJsonValue &json, QString *error)
{
    return ResultData::listOf<Imaterialitem>(json, &Imaterialitem::fromJson, error);
}

// The full form for a new variant. The link id is not written, so code that needs it after a round
// trip must restore it, as the variant dialog does after an edit.
OrderedJson Imaterialitem::toJson() const
{
    return OrderedJson::object()
        .add(QStringLiteral("oid"), textOrNull(id))
        .add(QStringLiteral("materialId"), textOrNull(materialId))
        .add(QStringLiteral("name"), textOrNull(name))
        .add(QStringLiteral("color"), textOrNull(color))
        .add(QStringLiteral("size"), numberOrNull(size));
}

OrderedJson Imaterialitem::toJsonUpdate() const
{
    return OrderedJson::object()
        .add(QStringLiteral("oid"), textOrNull(id))
        .add(QStringLiteral("name"), textOrNull(name))
        .add(QStringLiteral("color"), textOrNull(color))
        .add(QStringLiteral("size"), numberOrNull(size))
        .add(QStringLiteral("propertiesToUpdate"),
             QJsonArray{QStringLiteral("name"), QStringLiteral("color"), QStringLiteral("size")});
}

// Ids alone are enough here, since the variant already exists in the catalogue and is only being
// linked.
OrderedJson Imaterialitem::toAddToMastJson() const
{
    return OrderedJson::object()
        .add(QStringLiteral("oid"), textOrNull(id))
        .add(QStringLiteral("materialId"), textOrNull(materialId));
}

// The variant is stored under the material named by the restaurant's link id; the item's own
// materialId travels in the body.
QCoro::Task<MyResult> Imaterialitem::addMaterialItem(QString masterMaterialId, Imaterialitem item)
{
    return inventoryCall(QStringLiteral("materialItem"), QStringLiteral("&masterMaterialId=") + qv(masterMaterialId),
                         HttpRequestType::post, item.toJson());
}

QCoro::Task<MyResult> Imaterialitem::editMaterialItem(Imaterialitem item)
{
    return inventoryCall(QStringLiteral("materialItem"), QString(), HttpRequestType::put, item.toJsonUpdate());
}

// Needs both ids, the variant's own and that of its link to the restaurant.
QCoro::Task<MyResult> Imaterialitem::deleteMaterialItem(QString materialItemId, QString masterMaterialItemId)
{
    return inventoryCall(QStringLiteral("materialItem"),
                         QStringLiteral("materialItemId=") + qv(materialItemId) + QStringLiteral("&masterMaterialItemId=")
                             + qv(masterMaterialItemId),
                         HttpRequestType::delete_);
}

// Same path, parameter and method as addMaterialItem; only the body differs, with ids in place of
// the variant's details.
QCoro::Task<MyResult> Imaterialitem::addMaterialItemToMaster(QString masterMaterialId, Imaterialitem item)
{
    return inventoryCall(QStringLiteral("materialItem"), QStringLiteral("&masterMaterialId=") + qv(masterMaterialId),
                         HttpRequestType::post, item.toAddToMastJson());
}

// ---- IMaterial ----

std::optional<IMaterial> IMaterial::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("IMaterial"));
    IMaterial m;
    m.id = r.maybeText(QStringLiteral("oid"));
    m.categoryId = r.maybeText(QStringLiteral("categoryId"));
    m.name = r.maybeText(QStringLiteral("name"));
    // Read and dropped, as for groups and categories.
    r.maybeText(QStringLiteral("code"));
    m.masterMaterialId = r.maybeText(QStringLiteral("masterMaterialId"));
    // A missing unit stays empty, which is different from index 0, itself a valid unit.
    m.measure = maybeIndex<IMeasureType>(r, QStringLiteral("measure"));
    // Kept as three states: true, false and not told. The variant dialog treats not told as false.
    m.isGlobal = maybeBool(r, json, QStringLiteral("isGlobal"));
    if (!r.report(error))
        return std::nullopt;
    QString why;
    // The material's own fields have been accepted by now; one unreadable list of variants still
    // refuses the whole material.
    auto items = Imaterialitem::fromListJson(json.value(QStringLiteral("items")), &why);
    if (!items) {
        if (error)
            *error = QStringLiteral("IMaterial: items: ") + why;
        return std::nullopt;
    }
    // A material read from a reply therefore has a list, possibly empty; the optional stays unset
    // only in records built in code.
    m.items = std::move(*items);
    return m;
}

std::optional<QList<IMaterial>> IMaterial::fromListJson(const QJsonValue &json, QString *error)
{
    return ResultData::listOf<IMaterial>(json, &IMaterial::fromJson, error);
}

// Neither the link id nor isGlobal is written, as both describe the catalogue's view of the
// material and not its content.
OrderedJson IMaterial::toJson(bool includeItems) const
{
    OrderedJson out = OrderedJson::object()
                          .add(QStringLiteral("oid"), textOrNull(id))
                          .add(QStringLiteral("categoryId"), textOrNull(categoryId))
                          .add(QStringLiteral("name"), textOrNull(name))
                          .add(QStringLiteral("measure"), indexOrNull(measure));
    // Three outcomes: variants not wanted give an empty list, wanted but unset give null, and
    // wanted with two variants give a list of two objects in their order.
    if (!includeItems) {
        out.add(QStringLiteral("items"), OrderedJson::list());
    } else if (!items) {
        out.add(QStringLiteral("items"), QJsonValue(QJsonValue::Null));
    } else {
        OrderedJson list = OrderedJson::list();
        for (const Imaterialitem &i : *items)
            list.append(i.toJson());
        out.add(QStringLiteral("items"), list);
    }
    return out;
}

// Only the name and unit can be changed this way; the category and variants are not part of an
// update.
OrderedJson IMaterial::toJsonUpdate() const
{
    return OrderedJson::object()
        .add(QStringLiteral("oid"), textOrNull(id))
        .add(QStringLiteral("name"), textOrNull(name))
        .add(QStringLiteral("measure"), indexOrNull(measure))
        .add(QStringLiteral("propertiesToUpdate"), QJsonArray{QStringLiteral("name"), QStringLiteral("measure")});
}

IMaterial IMaterial::fromItSelf() const
{
    // Ids, category, name, unit and variants are kept. A linked material no longer equals its
    // copy, because the comparison covers the link fields too.
    IMaterial copy = *this;
    copy.masterMaterialId.reset();
    copy.isGlobal.reset();
    // Must come before the loop, which dereferences the list; a material without a list comes back
    // with an empty one.
    if (!copy.items)
        copy.items = QList<Imaterialitem>();
    // Iterates by reference so that the copy's own variants lose their links; the source keeps its
    // own.
    for (Imaterialitem &i : *copy.items)
        i.masterMaterialItemId.reset();
    return copy;
}

QCoro::Task<MyResult> IMaterial::getMaterials(QString masterId)
{
    // Asks for page 0 only; no further page is requested here.
    return inventoryCall(QStringLiteral("materials"), QStringLiteral("&masterId=") + qv(masterId) + QStringLiteral("&page=0"));
}

QCoro::Task<MyResult> IMaterial::searchMaterial(std::optional<QString> categoryId, QString text)
{
    // Without a category the parameter is still sent, with an empty value. At most five matches
    // are asked for.
    return inventoryCall(QStringLiteral("materials/similar"),
                         QStringLiteral("&categoryId=") + qv(categoryId.value_or(QString())) + QStringLiteral("&text=")
                             + qv(text) + QStringLiteral("&count=5"));
}

// By default the variants are left out and the body carries an empty list; a caller creating a
// material together with its variants must pass true.
QCoro::Task<MyResult> IMaterial::addMaterial(QString masterId, IMaterial material, bool includeItems)
{
    return inventoryCall(QStringLiteral("material"), QStringLiteral("&masterId=") + qv(masterId), HttpRequestType::post,
                         material.toJson(includeItems));
}

QCoro::Task<MyResult> IMaterial::editMaterial(IMaterial material)
{
    return inventoryCall(QStringLiteral("material"), QString(), HttpRequestType::put, material.toJsonUpdate());
}

// The parameters come in the opposite order to the arguments; both are texts, so swapped ids would
// compile unnoticed.
QCoro::Task<MyResult> IMaterial::deleteMaterial(QString id, QString masterMaterialId)
{
    return inventoryCall(QStringLiteral("material"),
                         QStringLiteral("&masterMaterialId=") + qv(masterMaterialId) + QStringLiteral("&materialId=") + qv(id),
                         HttpRequestType::delete_);
}

// Parameters are taken by value because the coroutine may outlive the caller's variables.
QCoro::Task<> fetchMaterials(QString masterId, std::function<void(const QList<IMaterial> &)> onList,
                             std::function<void(const QString &)> onError, bool showLoading)
{
    QCoro::Task<> running = noReturnRequest(
        [masterId] { return IMaterial::getMaterials(masterId); },
        [onList, onError](const MyResult &result) {
            QString why;
            const auto materials = IMaterial::fromListJson(result.data, &why);
            if (!materials) {
                // The exact reason goes to the log only; the user gets a general text in the
                // chosen language.
                qWarning().noquote() << "the inventory materials cannot be read:" << why;
                // A reply that arrived but cannot be read ends in the same callback as a failed
                // request, so callers handle one kind of failure. Either callback may be left
                // empty here.
                if (onError)
                    onError(Lang::get(QStringLiteral("server_reply_unreadable")));
                return;
            }
            // Reached only with a fully readable list, which may be empty; onList and the error
            // above exclude each other.
            if (onList)
                onList(*materials);
        },
        onError, showLoading);
    // The task finishes only after the request has, so a caller awaiting it can go on to steps
    // that need the materials.
    co_await std::move(running);
}
