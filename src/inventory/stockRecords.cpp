/*
 * Converts stock records between JSON and structs and builds the requests that fetch or change
 * them. A record's fields are read through one JsonReader, and a single report call afterwards
 * decides whether the record is accepted; nested lists are read only after that. Writers build
 * ordered objects in which an absent optional value mostly stays as an explicit null. The request
 * functions hand back the raw MyResult, so a caller passes the reply's payload to the fitting
 * reader itself.
 */
#include "stockRecords.h"

#include "inventoryCall.h"
#include "inventoryDates.h"
#include "inventoryJson.h"
#include "resultData.h"
#include "lang.h"
#include "numberText.h"

#include <QJsonArray>

using namespace InventoryJson;

namespace {
// An absent date becomes JSON null, so the key stays in the object instead of disappearing.
QJsonValue dateOrNull(const std::optional<IsoDateTime> &date)
{
    return date ? QJsonValue(InventoryDates::isoText(*date)) : QJsonValue(QJsonValue::Null);
}

// The name of a line from its first key, or its second when the first is missing or null.
std::optional<QString> nameOf(JsonReader &r, const QString &first, const QString &second)
{
    // The callers use opposite orders: product materials try name before materialName, invoice
    // items materialName before name. When the first key gives a name, the second is not read at
    // all.
    auto name = r.maybeText(first);
    if (!name)
        name = r.maybeText(second);
    return name;
}
} // namespace

// ---- IInventoryItem ----

std::optional<IInventoryItem> IInventoryItem::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("IInventoryItem"));
    IInventoryItem i;
    i.oid = r.maybeText(QStringLiteral("oid"));
    i.materialId = r.maybeText(QStringLiteral("materialId"));
    // The value is dropped, but the read still goes through the reader whose report decides below
    // whether the item is accepted.
    r.maybeText(QStringLiteral("inventoryId"));
    // The field is called name while the JSON key is materialName; toJson writes it back under
    // that same key.
    i.name = r.maybeText(QStringLiteral("materialName"));
    i.size = r.maybeReal(QStringLiteral("size"));
    i.balance = r.maybeReal(QStringLiteral("balance"));
    i.qty = r.maybeReal(QStringLiteral("qty"));
    i.color = r.maybeText(QStringLiteral("color"));
    i.measure = maybeIndex<IMeasureType>(r, QStringLiteral("measure"));
    // Asked once, after the last read. A false answer discards the whole item, including the
    // fields that were read well.
    if (!r.report(error))
        return std::nullopt;
    return i;
}

// The flag matters only for a line without a qty: it goes out as null when true and as 0 when
// false. A qty of 5 is written as 5 either way, and so is a counted 0, which means a reader of the
// output can tell "counted as zero" from "not counted" only when the flag is true.
OrderedJson IInventoryItem::toJson(bool uncountedAsNull) const
{
    return OrderedJson::object()
        .add(QStringLiteral("oid"), textOrNull(oid))
        .add(QStringLiteral("materialId"), textOrNull(materialId))
        .add(QStringLiteral("materialName"), textOrNull(name))
        .add(QStringLiteral("size"), numberOrNull(size))
        .add(QStringLiteral("balance"), numberOrNull(balance))
        .add(QStringLiteral("qty"), qty ? QJsonValue(*qty) : uncountedAsNull ? QJsonValue(QJsonValue::Null) : QJsonValue(0))
        .add(QStringLiteral("measure"), indexOrNull(measure))
        .add(QStringLiteral("color"), textOrNull(color));
}

// ---- IInventory ----

std::optional<IInventory> IInventory::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("IInventory"));
    IInventory inv;
    inv.oid = r.maybeText(QStringLiteral("oid"));
    inv.masterId = r.maybeText(QStringLiteral("masterId"));
    inv.branchId = r.maybeText(QStringLiteral("branchId"));
    inv.createdDate = maybeDate(r, QStringLiteral("createdDate"));
    r.maybeText(QStringLiteral("memberName"));
    inv.code = r.maybeText(QStringLiteral("code"));
    // These three flags are read and dropped; of the booleans only isClosed is kept.
    maybeBool(r, json, QStringLiteral("isSaled"));
    maybeBool(r, json, QStringLiteral("isPurchased"));
    maybeBool(r, json, QStringLiteral("isSuccess"));
    inv.note = r.maybeText(QStringLiteral("note"));
    inv.isClosed = maybeBool(r, json, QStringLiteral("isClosed"));
    inv.startDate = maybeDate(r, QStringLiteral("startDate"));
    inv.endDate = maybeDate(r, QStringLiteral("endDate"));
    if (!r.report(error))
        return std::nullopt;
    // A missing or null list is accepted and leaves items unset, which toJson later writes as
    // null. This differs from IInvoice and IProduct, which hand their list value to listOf without
    // such a check.
    const QJsonValue items = json.value(QStringLiteral("items"));
    if (!items.isNull() && !items.isUndefined()) {
        // The inner error is caught in its own string so that the path can be put in front: a line
        // failing with "x" is reported as "IInventory: items: x".
        QString why;
        auto lines = ResultData::listOf<IInventoryItem>(items, &IInventoryItem::fromJson, &why);
        if (!lines) {
            // The caller may pass no error string, so the pointer is tested before it is written.
            if (error)
                *error = QStringLiteral("IInventory: items: ") + why;
            return std::nullopt;
        }
        inv.items = std::move(*lines);
    }
    return inv;
}

std::optional<QList<IInventory>> IInventory::fromJsonList(const QJsonValue &json, QString *error)
{
    return ResultData::listOf<IInventory>(json, &IInventory::fromJson, error);
}

// Writes only part of the record: code, createdDate and isClosed are read by fromJson but left out
// here, so they do not survive a round trip through JSON. The flag is handed down unchanged to the
// lines, where it decides how an uncounted qty looks.
OrderedJson IInventory::toJson(bool uncountedAsNull) const
{
    OrderedJson out = OrderedJson::object()
                          .add(QStringLiteral("oid"), textOrNull(oid))
                          .add(QStringLiteral("startDate"), dateOrNull(startDate))
                          .add(QStringLiteral("endDate"), dateOrNull(endDate))
                          .add(QStringLiteral("masterId"), textOrNull(masterId))
                          .add(QStringLiteral("branchId"), textOrNull(branchId))
                          .add(QStringLiteral("note"), textOrNull(note));
    // No list and an empty list stay distinct: the first is written as null, the second as a list
    // without entries.
    if (!items) {
        out.add(QStringLiteral("items"), QJsonValue(QJsonValue::Null));
    } else {
        OrderedJson list = OrderedJson::list();
        for (const IInventoryItem &i : *items)
            list.append(i.toJson(uncountedAsNull));
        out.add(QStringLiteral("items"), list);
    }
    return out;
}

// Not a coroutine itself: the query text is built during the call and only inventoryCall's task is
// returned. The branch is optional and goes through inventoryQueryId, which turns its absence into
// query text, while the required masterId goes through qv.
QCoro::Task<MyResult> IInventory::getInventory(QString masterId, std::optional<QString> branchId)
{
    return inventoryCall(QStringLiteral("balance"),
                         QStringLiteral("masterId=") + qv(masterId) + QStringLiteral("&branchId=") + inventoryQueryId(branchId));
}

// Both ends of the period are turned to text when the call is made, so a clock-following end must
// be brought up to date before calling.
QCoro::Task<MyResult> IInventory::getInventories(QString masterId, std::optional<QString> branchId, QDateTime startDate,
                                                 QDateTime endDate)
{
    return inventoryCall(QStringLiteral("Inventories"),
                         QStringLiteral("masterId=") + qv(masterId) + QStringLiteral("&branchId=") + inventoryQueryId(branchId)
                             + QStringLiteral("&startDate=") + qv(InventoryDates::defaultText(startDate))
                             + QStringLiteral("&endDate=") + qv(InventoryDates::defaultText(endDate)));
}

// Posts with uncounted lines as null, so a new count holding one line counted as 0 and one skipped
// line sends 0 and null rather than two zeros. The ids in the query come from the arguments and
// those in the body from the record, so the two are filled independently.
QCoro::Task<MyResult> IInventory::createInventory(IInventory inventory, QString masterId, std::optional<QString> branchId)
{
    return inventoryCall(QStringLiteral("Inventory"),
                         QStringLiteral("masterId=") + qv(masterId) + QStringLiteral("&branchId=") + inventoryQueryId(branchId),
                         HttpRequestType::post, inventory.toJson(true));
}

// The count to end is named by inventoryId. There is no branch argument; the query carries the
// fixed text null for it. No request type is given, so inventoryCall's default applies, as it does
// for the list requests.
QCoro::Task<MyResult> IInventory::endInventory(QString inventoryId, QString masterId)
{
    return inventoryCall(QStringLiteral("Inventory/end"), QStringLiteral("inventoryId=") + qv(inventoryId)
                                                              + QStringLiteral("&masterId=") + qv(masterId)
                                                              + QStringLiteral("&branchId=null"));
}

// ---- IProductMaterial ----

std::optional<IProductMaterial> IProductMaterial::fromJson(const QJsonObject &json, QString *error)
{
    // The numbers are read with parsedReal, which also gets the raw object, whereas inventory
    // items use the reader's maybeReal. measure is not taken from the JSON, so toJson writes
    // whatever the record holds for it by then.
    JsonReader r(json, QStringLiteral("IProductMaterial"));
    IProductMaterial l;
    l.oid = r.maybeText(QStringLiteral("oid"));
    l.productId = r.maybeText(QStringLiteral("productId"));
    l.materialId = r.maybeText(QStringLiteral("materialId"));
    l.name = nameOf(r, QStringLiteral("name"), QStringLiteral("materialName"));
    l.price = parsedReal(r, json, QStringLiteral("price"));
    l.size = parsedReal(r, json, QStringLiteral("size"));
    l.qty = parsedReal(r, json, QStringLiteral("qty"));
    l.color = r.maybeText(QStringLiteral("color"));
    if (!r.report(error))
        return std::nullopt;
    return l;
}

std::optional<QList<IProductMaterial>> IProductMaterial::fromListJson(const QJsonValue &json, QString *error)
{
    return ResultData::listOf<IProductMaterial>(json, &IProductMaterial::fromJson, error);
}

// A given forProductId wins over the line's own id. For a line with productId "a", passing "b"
// writes "b", passing nothing writes "a", and null is written only when neither is set. price is
// not written.
OrderedJson IProductMaterial::toJson(const std::optional<QString> &forProductId) const
{
    return OrderedJson::object()
        .add(QStringLiteral("oid"), textOrNull(oid))
        .add(QStringLiteral("productId"), textOrNull(forProductId ? forProductId : productId))
        .add(QStringLiteral("materialId"), textOrNull(materialId))
        .add(QStringLiteral("measure"), indexOrNull(measure))
        .add(QStringLiteral("name"), textOrNull(name))
        .add(QStringLiteral("size"), numberOrNull(size))
        .add(QStringLiteral("qty"), numberOrNull(qty))
        .add(QStringLiteral("color"), textOrNull(color));
}

OrderedJson IProductMaterial::toJsonList(const QList<IProductMaterial> &lines, const QString &productId)
{
    OrderedJson list = OrderedJson::list();
    // Each line is stamped with the same productId, whatever id it carried. Even an empty string
    // counts as given here, because the conversion to an optional makes it a set value.
    for (const IProductMaterial &l : lines)
        list.append(l.toJson(productId));
    return list;
}

// Builds a partial update: PropertiesToUpdate names the fields the update is about. A field added
// to the body has to be added to that array too, or it would travel without being named. size and
// color are both named even when they are null, so leaving one out in the call does not mean "keep
// as it is" in the body; pass the current value to repeat it.
OrderedJson IProductMaterial::toUpdateItemJsonStatic(const QString &oid, std::optional<double> size,
                                                     const std::optional<QString> &color)
{
    return OrderedJson::object()
        .add(QStringLiteral("oid"), oid)
        .add(QStringLiteral("size"), numberOrNull(size))
        .add(QStringLiteral("color"), textOrNull(color))
        .add(QStringLiteral("PropertiesToUpdate"), QJsonArray{QStringLiteral("size"), QStringLiteral("color")});
}

QCoro::Task<MyResult> IProductMaterial::getProductMaterial(QString productId)
{
    return inventoryCall(QStringLiteral("productMaterial"), QStringLiteral("&productId=") + qv(productId));
}

// The product is named in the body alone, through the id stamped on the lines; the query is empty.
QCoro::Task<MyResult> IProductMaterial::addProductMaterials(QString productId, QList<IProductMaterial> lines)
{
    return inventoryCall(QStringLiteral("productMaterials"), QString(), HttpRequestType::post, toJsonList(lines, productId));
}

// The body is passed on as it stands, so the caller decides which record and which fields the put
// carries.
QCoro::Task<MyResult> IProductMaterial::editProductMaterialWithCustomData(OrderedJson body)
{
    return inventoryCall(QStringLiteral("productMaterial"), QString(), HttpRequestType::put, body);
}

// Takes the id of the material line, not of the product or the material. The enumerator ends in an
// underscore because delete is a C++ keyword.
QCoro::Task<MyResult> IProductMaterial::deleteProductMaterial(QString productMaterialId)
{
    return inventoryCall(QStringLiteral("productMaterial"), QStringLiteral("&productMaterialId=") + qv(productMaterialId),
                         HttpRequestType::delete_);
}

// ---- IProduct ----

std::optional<IProduct> IProduct::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("IProduct"));
    IProduct p;
    // These four are read with text, not maybeText, and land in plain strings, so the record
    // cannot show that one was absent.
    p.oid = r.text(QStringLiteral("oid"));
    p.name = r.text(QStringLiteral("name"));
    p.code = r.text(QStringLiteral("code"));
    p.masterId = r.text(QStringLiteral("masterId"));
    if (!r.report(error))
        return std::nullopt;
    QString why;
    // A missing key gives an undefined value, which goes to the list reader unchecked; that
    // reader's verdict decides whether the product is accepted.
    auto lines = IProductMaterial::fromListJson(json.value(QStringLiteral("productMaterials")), &why);
    if (!lines) {
        if (error)
            *error = QStringLiteral("IProduct: productMaterials: ") + why;
        return std::nullopt;
    }
    p.productMaterials = std::move(*lines);
    return p;
}

std::optional<QList<IProduct>> IProduct::fromListJson(const QJsonValue &json, QString *error)
{
    return ResultData::listOf<IProduct>(json, &IProduct::fromJson, error);
}

// oid goes through idOrNull while the other three are written as plain strings. The materials are
// not included: a product and its lines are sent by separate calls.
OrderedJson IProduct::toJson() const
{
    return OrderedJson::object()
        .add(QStringLiteral("oid"), idOrNull(oid))
        .add(QStringLiteral("name"), name)
        .add(QStringLiteral("code"), code)
        .add(QStringLiteral("masterId"), masterId);
}

QCoro::Task<MyResult> IProduct::getProducts(QString masterId)
{
    return inventoryCall(QStringLiteral("master/products"), QStringLiteral("&masterId=") + qv(masterId));
}

// Sends the products in one post, without their productMaterials, since toJson leaves those out.
// An empty list is not stopped here and is posted as a list without entries.
QCoro::Task<MyResult> IProduct::addProducts(QList<IProduct> products)
{
    OrderedJson list = OrderedJson::list();
    for (const IProduct &p : products)
        list.append(p.toJson());
    return inventoryCall(QStringLiteral("products"), QString(), HttpRequestType::post, list);
}

QCoro::Task<MyResult> IProduct::deleteProduct(QString productId)
{
    return inventoryCall(QStringLiteral("product"), QStringLiteral("&productId=") + qv(productId), HttpRequestType::delete_);
}

// The request holds no prices: it names a master and a period, leaves branchId blank and has no
// body.
QCoro::Task<MyResult> IProduct::setProductMaterialsPrice(QString masterId, QDateTime startDate, QDateTime endDate)
{
    return inventoryCall(QStringLiteral("productMaterial/price"),
                         QStringLiteral("&masterId=") + qv(masterId) + QStringLiteral("&branchId=&startDate=")
                             + qv(InventoryDates::defaultText(startDate)) + QStringLiteral("&endDate=")
                             + qv(InventoryDates::defaultText(endDate)),
                         HttpRequestType::put);
}

// ---- IInvoiceItem ----

std::optional<IInvoiceItem> IInvoiceItem::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("IInvoiceItem"));
    IInvoiceItem i;
    i.oid = r.maybeText(QStringLiteral("oid"));
    // invoiceId and code, and further down date and att, are read without being kept; these reads
    // still precede the report that accepts or rejects the item.
    r.maybeText(QStringLiteral("invoiceId"));
    r.maybeText(QStringLiteral("code"));
    i.color = r.maybeText(QStringLiteral("color"));
    maybeDate(r, QStringLiteral("date"));
    i.materialId = r.maybeText(QStringLiteral("materialId"));
    i.name = nameOf(r, QStringLiteral("materialName"), QStringLiteral("name"));
    i.size = parsedReal(r, json, QStringLiteral("size"));
    i.price = parsedReal(r, json, QStringLiteral("price"));
    i.qty = parsedReal(r, json, QStringLiteral("qty"));
    i.measure = maybeIndex<IMeasureType>(r, QStringLiteral("measure"));
    r.maybeInt(QStringLiteral("att"));
    if (!r.report(error))
        return std::nullopt;
    return i;
}

// The absent values differ: a missing price is sent as 0, while a missing qty or size is sent as
// null. An item with qty 2 and no price therefore goes out with qty 2 and price 0. oid is left
// out, as the output describes an item still to be created.
OrderedJson IInvoiceItem::toCreateJson() const
{
    return OrderedJson::object()
        .add(QStringLiteral("materialId"), textOrNull(materialId))
        .add(QStringLiteral("materialName"), textOrNull(name))
        .add(QStringLiteral("measure"), indexOrNull(measure))
        .add(QStringLiteral("qty"), numberOrNull(qty))
        .add(QStringLiteral("price"), price.value_or(0.0))
        .add(QStringLiteral("size"), numberOrNull(size))
        .add(QStringLiteral("color"), textOrNull(color));
}

// ---- IInvoice ----

std::optional<IInvoice> IInvoice::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("IInvoice"));
    IInvoice inv;
    inv.oid = r.maybeText(QStringLiteral("oid"));
    inv.masterId = r.maybeText(QStringLiteral("masterId"));
    inv.branchId = r.maybeText(QStringLiteral("branchId"));
    r.maybeText(QStringLiteral("memberName"));
    inv.code = r.maybeText(QStringLiteral("code"));
    inv.type = maybeIndex<InvoiceType>(r, QStringLiteral("type"));
    inv.note = r.maybeText(QStringLiteral("note"));
    // isSuccess and created are dropped after reading; the invoice keeps only the value under
    // date.
    maybeBool(r, json, QStringLiteral("isSuccess"));
    inv.memberId = r.maybeText(QStringLiteral("memberId"));
    maybeDate(r, QStringLiteral("created"));
    inv.date = maybeDate(r, QStringLiteral("date"));
    // Checked before the items are read, so a bad header field is reported ahead of a bad item,
    // and the items are not parsed for nothing.
    if (!r.report(error))
        return std::nullopt;
    QString why;
    // Unlike in IInventory, the value is passed on even when the key is missing or null, so listOf
    // settles those cases and success always sets items.
    auto items = ResultData::listOf<IInvoiceItem>(json.value(QStringLiteral("items")), &IInvoiceItem::fromJson, &why);
    if (!items) {
        if (error)
            *error = QStringLiteral("IInvoice: items: ") + why;
        return std::nullopt;
    }
    inv.items = std::move(*items);
    return inv;
}

std::optional<QList<IInvoice>> IInvoice::fromJsonList(const QJsonValue &json, QString *error)
{
    return ResultData::listOf<IInvoice>(json, &IInvoice::fromJson, error);
}

// Leaves out oid, code and date, so a date set on the record does not reach the request. Items are
// written through their own toCreateJson, with its zero for a missing price.
OrderedJson IInvoice::toCreateJson() const
{
    OrderedJson out = OrderedJson::object()
                          .add(QStringLiteral("masterId"), textOrNull(masterId))
                          .add(QStringLiteral("branchId"), textOrNull(branchId))
                          .add(QStringLiteral("memberId"), textOrNull(memberId))
                          .add(QStringLiteral("type"), indexOrNull(type))
                          .add(QStringLiteral("note"), textOrNull(note));
    if (!items) {
        out.add(QStringLiteral("items"), QJsonValue(QJsonValue::Null));
    } else {
        OrderedJson list = OrderedJson::list();
        for (const IInvoiceItem &i : *items)
            list.append(i.toCreateJson());
        out.add(QStringLiteral("items"), list);
    }
    return out;
}

// The type travels as the enumerator's integer value, so giving an InvoiceType enumerator another
// value changes which invoices are asked for.
QCoro::Task<MyResult> IInvoice::getInvoices(QString masterId, std::optional<QString> branchId, InvoiceType type,
                                            QDateTime startDate, QDateTime endDate)
{
    return inventoryCall(QStringLiteral("invoices"),
                         QStringLiteral("&masterId=") + qv(masterId) + QStringLiteral("&branchId=") + inventoryQueryId(branchId)
                             + QStringLiteral("&type=") + QString::number(int(type)) + QStringLiteral("&startDate=")
                             + qv(InventoryDates::defaultText(startDate)) + QStringLiteral("&endDate=")
                             + qv(InventoryDates::defaultText(endDate)));
}

// As with a new inventory, the query ids come from the arguments and the body ids from the record;
// passing masterId here does not fill the record's own field.
QCoro::Task<MyResult> IInvoice::createInvoice(IInvoice invoice, QString masterId, std::optional<QString> branchId)
{
    return inventoryCall(QStringLiteral("invoice"),
                         QStringLiteral("&masterId=") + qv(masterId) + QStringLiteral("&branchId=") + inventoryQueryId(branchId),
                         HttpRequestType::post, invoice.toCreateJson());
}

// ---- IInvoiceItemDetail ----

std::optional<IInvoiceItemDetail> IInvoiceItemDetail::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("IInvoiceItemDetail"));
    IInvoiceItemDetail d;
    d.name = r.maybeText(QStringLiteral("name"));
    d.note = r.maybeText(QStringLiteral("note"));
    d.color = r.maybeText(QStringLiteral("color"));
    r.maybeText(QStringLiteral("code"));
    d.memberName = r.maybeText(QStringLiteral("memberName"));
    d.size = parsedReal(r, json, QStringLiteral("size"));
    d.qty = parsedReal(r, json, QStringLiteral("qty"));
    // Read with the reader's own index, whereas IInvoice reads its type with maybeIndex; the other
    // fields of a detail use the optional forms.
    d.type = r.index<InvoiceType>(QStringLiteral("type"));
    d.date = maybeDate(r, QStringLiteral("date"));
    if (!r.report(error))
        return std::nullopt;
    return d;
}

std::optional<QList<IInvoiceItemDetail>> IInvoiceItemDetail::fromJsonList(const QJsonValue &json, QString *error)
{
    // Passes false as a last argument to listOf, which the other lists here leave out; keep it
    // when copying this call or changing listOf.
    return ResultData::listOf<IInvoiceItemDetail>(json, &IInvoiceItemDetail::fromJson, error, false);
}

// Asks for the invoice lines of one material, narrowed by color and size. The keys stay in the
// query when a value is missing: without a size it reads "&size=" with nothing after it. A size of
// 0 is a set value and is sent as a number, since the test asks whether the optional is filled,
// not whether it is non-zero. A missing color and an empty one give the same query.
QCoro::Task<MyResult> IInvoiceItemDetail::getInvoiceItemDetails(QString masterId, std::optional<QString> branchId,
                                                                QString materialId, std::optional<QString> color,
                                                                std::optional<double> size, QDateTime startDate,
                                                                QDateTime endDate)
{
    return inventoryCall(QStringLiteral("Invoice/item/detail"),
                         QStringLiteral("masterId=") + qv(masterId) + QStringLiteral("&branchId=") + inventoryQueryId(branchId)
                             + QStringLiteral("&materialId=") + qv(materialId) + QStringLiteral("&color=")
                             + qv(color.value_or(QString())) + QStringLiteral("&size=")
                             + (size ? qv(NumberText::decimal(*size)) : QString()) + QStringLiteral("&startDate=")
                             + qv(InventoryDates::defaultText(startDate)) + QStringLiteral("&endDate=")
                             + qv(InventoryDates::defaultText(endDate)));
}

