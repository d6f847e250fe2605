#pragma once

#include "inventoryEnums.h"
#include "isoDateText.h"
#include "myResult.h"
#include "orderedJson.h"
#include "parentItemModel.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The stock records of the inventory: balances and stock counts, technology cards (the
// inventory's mirror of a menu product with its material lines), stock documents and the
// movements of a material. Dates travel as ISO-8601 text (InventoryDates::isoText) and go into
// queries as the default date-time text (InventoryDates::defaultText). A branch id that is not
// held goes into a query as the four letters null; an empty one as an empty value.

// One line of a balance or stock count.
struct IInventoryItem : ParentItemModel
{
    // "oid", "materialId", "inventoryId" (dropped), "materialName", "size", "balance", "qty",
    // "color", "measure" (index 0 to 4 or null).
    static std::optional<IInventoryItem> fromJson(const QJsonObject &json, QString *error = nullptr);
    // "oid", "materialId", "materialName", "size", "balance", "qty" (0 when none, or null with
    // uncountedAsNull: a line not counted), "measure", "color".
    OrderedJson toJson(bool uncountedAsNull = false) const;
};

// A branch's balance or one stock count.
struct IInventory
{
    std::optional<QString> oid;      // none for a live balance or an unsaved count
    std::optional<QString> masterId;
    std::optional<QString> branchId;
    std::optional<QString> note;
    std::optional<QString> code;     // given by the service
    std::optional<bool> isClosed;
    std::optional<IsoDateTime> startDate;
    std::optional<IsoDateTime> endDate;
    std::optional<IsoDateTime> createdDate;
    std::optional<QList<IInventoryItem>> items;

    static std::optional<IInventory> fromJson(const QJsonObject &json, QString *error = nullptr);
    // A missing list reads as empty.
    static std::optional<QList<IInventory>> fromJsonList(const QJsonValue &json, QString *error = nullptr);
    // "oid", "startDate", "endDate", "masterId", "branchId", "note", "items" (null without a list;
    // each line's toJson with uncountedAsNull).
    OrderedJson toJson(bool uncountedAsNull = false) const;

    // GET "balance" ?masterId=..&branchId=..
    static QCoro::Task<MyResult> getInventory(QString masterId, std::optional<QString> branchId);
    // GET "Inventories" ?masterId=..&branchId=..&startDate=..&endDate=..
    static QCoro::Task<MyResult> getInventories(QString masterId, std::optional<QString> branchId, QDateTime startDate,
                                                QDateTime endDate);
    // POST "Inventory" ?masterId=..&branchId=.. with toJson; a line not counted goes with "qty"
    // null, never as a counted zero.
    static QCoro::Task<MyResult> createInventory(IInventory inventory, QString masterId, std::optional<QString> branchId);
    // GET "Inventory/end" ?inventoryId=..&masterId=..&branchId=null
    static QCoro::Task<MyResult> endInventory(QString inventoryId, QString masterId);
};

// An ingredient line of a technology card.
struct IProductMaterial : ParentItemModel
{
    std::optional<QString> productId;

    // "oid", "productId", "materialId", the name from "name" (or "materialName"), "price",
    // "size", "qty" (numbers or numeric texts), "color". The measure is not read.
    static std::optional<IProductMaterial> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<QList<IProductMaterial>> fromListJson(const QJsonValue &json, QString *error = nullptr);
    // "oid", "productId" (the given one, else the line's), "materialId", "measure", "name",
    // "size", "qty", "color". No price.
    OrderedJson toJson(const std::optional<QString> &forProductId = std::nullopt) const;
    static OrderedJson toJsonList(const QList<IProductMaterial> &lines, const QString &productId);
    // The change of a line's variant: "oid", "size", "color", "PropertiesToUpdate" ["size", "color"].
    static OrderedJson toUpdateItemJsonStatic(const QString &oid, std::optional<double> size,
                                              const std::optional<QString> &color);

    // GET "productMaterial" ?&productId=..: the product with its lines.
    static QCoro::Task<MyResult> getProductMaterial(QString productId);
    // POST "productMaterials" with toJsonList.
    static QCoro::Task<MyResult> addProductMaterials(QString productId, QList<IProductMaterial> lines);
    // PUT "productMaterial" with the body (toUpdateQtyJson or toUpdateItemJsonStatic).
    static QCoro::Task<MyResult> editProductMaterialWithCustomData(OrderedJson body);
    // DELETE "productMaterial" ?&productMaterialId=..
    static QCoro::Task<MyResult> deleteProductMaterial(QString productMaterialId);
};

// The inventory's mirror of a menu product, tied to it by code.
struct IProduct
{
    QString oid;                         // "" before it is registered
    QString name;
    QString code;                        // the menu product's code
    QString masterId;
    QList<IProductMaterial> productMaterials;
    bool display = true;                 // whether its row shows folded; never sent

    // "oid", "name", "code", "masterId" required texts; "productMaterials" a list or none.
    static std::optional<IProduct> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<QList<IProduct>> fromListJson(const QJsonValue &json, QString *error = nullptr);
    // "oid" (null when empty), "name", "code", "masterId".
    OrderedJson toJson() const;

    // GET "master/products" ?&masterId=..
    static QCoro::Task<MyResult> getProducts(QString masterId);
    // POST "products" with the list of toJson.
    static QCoro::Task<MyResult> addProducts(QList<IProduct> products);
    // DELETE "product" ?&productId=..
    static QCoro::Task<MyResult> deleteProduct(QString productId);
    // PUT "productMaterial/price" ?&masterId=..&branchId=&startDate=..&endDate=..
    static QCoro::Task<MyResult> setProductMaterialsPrice(QString masterId, QDateTime startDate, QDateTime endDate);
};

// One line of a stock document.
struct IInvoiceItem : ParentItemModel
{
    // "oid", "invoiceId", "code", "color", "date", "materialId", the name from "materialName"
    // (or "name"), "size", "price", "qty", "measure", "att".
    static std::optional<IInvoiceItem> fromJson(const QJsonObject &json, QString *error = nullptr);
    // "materialId", "materialName", "measure", "qty", "price" (0 when none), "size", "color".
    OrderedJson toCreateJson() const;
};

// A stock document: a purchase, sale or loss.
struct IInvoice
{
    std::optional<QString> oid;
    std::optional<QString> masterId;
    std::optional<QString> branchId;
    std::optional<QString> code;         // given by the service; the row's title
    std::optional<InvoiceType> type;
    std::optional<QString> note;
    std::optional<QString> memberId;
    std::optional<IsoDateTime> date;
    std::optional<QList<IInvoiceItem>> items; // read documents always have a list

    static std::optional<IInvoice> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<QList<IInvoice>> fromJsonList(const QJsonValue &json, QString *error = nullptr);
    // "masterId", "branchId", "memberId", "type", "note", "items" (null without a list).
    OrderedJson toCreateJson() const;

    // GET "invoices" ?&masterId=..&branchId=..&type=..&startDate=..&endDate=..
    static QCoro::Task<MyResult> getInvoices(QString masterId, std::optional<QString> branchId, InvoiceType type,
                                             QDateTime startDate, QDateTime endDate);
    // POST "invoice" ?&masterId=..&branchId=.. with toCreateJson.
    static QCoro::Task<MyResult> createInvoice(IInvoice invoice, QString masterId, std::optional<QString> branchId);
};

// One movement of a material in the history.
struct IInvoiceItemDetail
{
    std::optional<QString> name;
    std::optional<QString> note;
    std::optional<QString> color;
    std::optional<QString> memberName;
    std::optional<double> size;
    std::optional<double> qty;
    std::optional<InvoiceType> type;     // required on the wire
    std::optional<IsoDateTime> date;

    static std::optional<IInvoiceItemDetail> fromJson(const QJsonObject &json, QString *error = nullptr);
    // The data must be a list.
    static std::optional<QList<IInvoiceItemDetail>> fromJsonList(const QJsonValue &json, QString *error = nullptr);

    // GET "Invoice/item/detail" ?masterId=..&branchId=..&materialId=..&color=..&size=..
    // &startDate=..&endDate=.. (no leading "&"; colour and size empty when none).
    static QCoro::Task<MyResult> getInvoiceItemDetails(QString masterId, std::optional<QString> branchId,
                                                       QString materialId, std::optional<QString> color,
                                                       std::optional<double> size, QDateTime startDate,
                                                       QDateTime endDate);
};
