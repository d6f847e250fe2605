// Feeds arbitrary bytes as an inventory reply body to the envelope reader and then to every
// reader of the inventory records (lists and single records), the sign-in's token pair and the
// date texts written back from what was read.
#include "fuzzSupport.h"
#include "inventoryCore.h"
#include "inventoryDates.h"
#include "inventoryRecords.h"
#include "materialRecords.h"
#include "stockRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

template <typename T>
void check(const std::optional<T> &value, const QString &error)
{
    // A failed read always says why.
    if (!value && error.isEmpty())
        __builtin_trap();
}

template <typename T>
void list(std::optional<QList<T>> (*read)(const QJsonValue &, QString *), const QJsonValue &data)
{
    QString error;
    check(read(data, &error), error);
}

template <typename T>
void one(std::optional<T> (*read)(const QJsonObject &, QString *), const QJsonValue &data)
{
    QString error;
    check(read(data.toObject(), &error), error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzInitialise();
    const QJsonDocument doc = QJsonDocument::fromJson(fuzzBytes(data, size));
    if (!doc.isObject())
        return 0;
    const MyResult result = MyResult::fromJson(doc.object());
    (void)result.messageWS();
    (void)Inventory::Login::tokenPairOf(result);
    const QJsonValue d = result.data;

    list(&IMaster::fromJsonList, d);
    list(&IBranch::fromJsonList, d);
    list(&IEmployee::fromJsonList, d);
    list(&IGroup::fromListJson, d);
    list(&ICategory::fromListJson, d);
    list(&IMaterial::fromListJson, d);
    list(&Imaterialitem::fromListJson, d);
    list(&IInventory::fromJsonList, d);
    list(&IProduct::fromListJson, d);
    list(&IProductMaterial::fromListJson, d);
    list(&IInvoice::fromJsonList, d);
    list(&IInvoiceItemDetail::fromJsonList, d);

    one(&IInventory::fromJson, d);
    one(&IProduct::fromJson, d);
    one(&IInvoice::fromJson, d);
    one(&IEmployee::fromJson, d);

    // What was read is written back without fault.
    if (const auto count = IInventory::fromJson(d.toObject())) {
        (void)count->toJson().toJson();
        if (count->startDate)
            (void)InventoryDates::defaultText(*count->startDate);
        (void)InventoryDates::dateToString(count->endDate);
        if (count->items) {
            for (const IInventoryItem &line : *count->items) {
                (void)line.countDifferenceText();
                (void)getColorSizeSubTitle(line.size, line.color, line.measure);
            }
        }
    }
    if (const auto doc2 = IInvoice::fromJson(d.toObject()))
        (void)doc2->toCreateJson().toJson();
    if (const auto materials = IMaterial::fromListJson(d)) {
        for (const IMaterial &m : *materials)
            (void)m.fromItSelf().toJson().toJson();
    }
    return 0;
}
