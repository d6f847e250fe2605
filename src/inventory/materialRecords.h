#pragma once

#include "inventoryEnums.h"
#include "myResult.h"
#include "orderedJson.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The material catalogue of the inventory: groups and their categories, materials with their
// unit and variants. A restaurant links the catalogue entries it uses; each link has an id of
// its own (masterGroupId, masterCategoryId, masterMaterialId, masterMaterialItemId).

// A catalogue category.
struct ICategory
{
    QString id;                              // "oid", required
    std::optional<QString> groupId;
    std::optional<QString> masterCategoryId; // the restaurant's link, in the restaurant's groups
    std::optional<QString> name;

    static std::optional<ICategory> fromJson(const QJsonObject &json, QString *error = nullptr);
    // A missing list reads as empty.
    static std::optional<QList<ICategory>> fromListJson(const QJsonValue &json, QString *error = nullptr);
    // "oid" (null when empty), "groupId", "name".
    OrderedJson toJson() const;
    // The list of the categories' toJson.
    static OrderedJson requestAddListParams(const QList<ICategory> &categories);

    // POST "category" ?masterGroupId=.. with requestAddListParams.
    static QCoro::Task<MyResult> addCategoryToMaster(QString masterGroupId, QList<ICategory> categories);
    // DELETE "category" ?masterCategoryId=..
    static QCoro::Task<MyResult> deleteCategoryFromMaster(QString masterCategoryId);
};

// A catalogue group (read only).
struct IGroup
{
    std::optional<QString> id;               // "oid"
    std::optional<QString> masterGroupId;    // the restaurant's link, in the restaurant's groups
    std::optional<QString> name;
    QList<ICategory> categories;

    static std::optional<IGroup> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<QList<IGroup>> fromListJson(const QJsonValue &json, QString *error = nullptr);

    // GET "groups/all": the whole catalogue.
    static QCoro::Task<MyResult> getAllGroups();
    // GET "groups" ?&masterId=..: the restaurant's groups.
    static QCoro::Task<MyResult> getGroups(QString masterId);
    // GET "group" ?&masterId=..&groupId=..: a list whose first entry is the restaurant's group.
    static QCoro::Task<MyResult> getGroup(QString masterId, QString groupId);
    // POST "masterGroup" {"oid": null, "masterId", "groupId"}.
    static QCoro::Task<MyResult> addGroupToMaster(QString masterId, QString groupId);
    // DELETE "MasterGroup" ?masterGroupId=..
    static QCoro::Task<MyResult> removeGroupFromMaster(QString masterGroupId);
};

// One variant of a material.
struct Imaterialitem
{
    std::optional<QString> id;                   // "oid"
    std::optional<QString> materialId;
    std::optional<QString> masterMaterialItemId; // the restaurant's link
    std::optional<QString> name;
    std::optional<QString> color;                // free text
    std::optional<double> size;                  // in the material's unit

    friend bool operator==(const Imaterialitem &, const Imaterialitem &) = default;

    // "size" may be a number or a numeric text.
    static std::optional<Imaterialitem> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<QList<Imaterialitem>> fromListJson(const QJsonValue &json, QString *error = nullptr);
    static QList<Imaterialitem> fromItSelfList(const QList<Imaterialitem> &items) { return items; }
    // "oid", "materialId", "name", "color", "size".
    OrderedJson toJson() const;
    // "oid", "name", "color", "size", "propertiesToUpdate" ["name", "color", "size"].
    OrderedJson toJsonUpdate() const;
    // "oid", "materialId".
    OrderedJson toAddToMastJson() const;

    // POST "materialItem" ?&masterMaterialId=.. with toJson.
    static QCoro::Task<MyResult> addMaterialItem(QString masterMaterialId, Imaterialitem item);
    // PUT "materialItem" with toJsonUpdate.
    static QCoro::Task<MyResult> editMaterialItem(Imaterialitem item);
    // DELETE "materialItem" ?materialItemId=..&masterMaterialItemId=..
    static QCoro::Task<MyResult> deleteMaterialItem(QString materialItemId, QString masterMaterialItemId);
    // POST "materialItem" ?&masterMaterialId=.. with toAddToMastJson.
    static QCoro::Task<MyResult> addMaterialItemToMaster(QString masterMaterialId, Imaterialitem item);
};

// One stock material.
struct IMaterial
{
    std::optional<QString> id;               // "oid"
    std::optional<QString> categoryId;
    std::optional<QString> masterMaterialId; // the restaurant's link
    std::optional<QString> name;
    std::optional<IMeasureType> measure;
    std::optional<bool> isGlobal;            // from the shared catalogue: not renamed here
    std::optional<QList<Imaterialitem>> items;

    friend bool operator==(const IMaterial &, const IMaterial &) = default;

    // "measure" is an index 0 to 4 or null; "items" a list, missing reads as empty.
    static std::optional<IMaterial> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<QList<IMaterial>> fromListJson(const QJsonValue &json, QString *error = nullptr);
    // "oid", "categoryId", "name", "measure", "items" (the variants' toJson, null without a
    // list, an empty list when includeItems is false).
    OrderedJson toJson(bool includeItems = true) const;
    // "oid", "name", "measure", "propertiesToUpdate" ["name", "measure"].
    OrderedJson toJsonUpdate() const;
    // A copy written and read back: no link ids, no isGlobal.
    IMaterial fromItSelf() const;

    // GET "materials" ?&masterId=..&page=0
    static QCoro::Task<MyResult> getMaterials(QString masterId);
    // GET "materials/similar" ?&categoryId=..&text=..&count=5 (the typed text percent-encoded).
    static QCoro::Task<MyResult> searchMaterial(std::optional<QString> categoryId, QString text);
    // POST "material" ?&masterId=.. with toJson(includeItems).
    static QCoro::Task<MyResult> addMaterial(QString masterId, IMaterial material, bool includeItems = false);
    // PUT "material" with toJsonUpdate.
    static QCoro::Task<MyResult> editMaterial(IMaterial material);
    // DELETE "material" ?&masterMaterialId=..&materialId=..
    static QCoro::Task<MyResult> deleteMaterial(QString id, QString masterMaterialId);
};

// GET "materials" through noReturnRequest: the list to onList, a failure text to onError.
QCoro::Task<> fetchMaterials(QString masterId, std::function<void(const QList<IMaterial> &)> onList,
                             std::function<void(const QString &)> onError, bool showLoading = false);
