/*
 * Seeds the store with balances and movements, then registers guarded handlers that read it afresh
 * on each request, so a change made by one call shows in the next. A POST to "Inventory" appends a
 * count to "inventories", "Inventory/end" marks it closed there, and "Inventories" lists the
 * counts by branch and period. Neither saving nor closing a count touches "balances" or
 * "movements". The free functions above the method build the records and decide whether one
 * matches a query.
 */
#include "fakeInventoryService.h"

#include <QJsonArray>
#include <QJsonObject>

// The stock paths of the fake inventory that follow the branch and the period: balances per
// branch, counts saved into and closed in the store, and the movements of a material.
namespace {
// Decodes as UTF-8 because the literals hold Cyrillic text as well as plain keys.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

FakeReply ok(const QJsonValue &data = QJsonValue(QJsonValue::Null))
{
    return FakeReply::envelope(data);
}

// The oid is a JSON value so that a line can carry null instead of an id, and a null color pointer
// likewise becomes JSON null, not an empty string.
QJsonObject line(const QJsonValue &oid, const char *materialId, const char *name, int measure, double size,
                 const char *color, double balance)
{
    return {{s("oid"), oid}, {s("materialId"), s(materialId)}, {s("inventoryId"), QJsonValue::Null},
            {s("materialName"), s(name)}, {s("size"), size}, {s("balance"), balance}, {s("qty"), QJsonValue::Null},
            {s("color"), color ? QJsonValue(s(color)) : QJsonValue::Null}, {s("measure"), measure}};
}

// Only the master, the branch and the items are filled; the other keys are present but null, so a
// reader meets the full set of keys with no values.
QJsonObject balanceOf(const char *branchId, const QJsonArray &lines)
{
    return {{s("oid"), QJsonValue::Null}, {s("masterId"), FakeInventoryService::fixtureMasterId}, {s("branchId"), s(branchId)},
            {s("createdDate"), QJsonValue::Null}, {s("memberName"), QJsonValue::Null}, {s("code"), QJsonValue::Null},
            {s("isSaled"), QJsonValue::Null}, {s("isPurchased"), QJsonValue::Null}, {s("isSuccess"), QJsonValue::Null},
            {s("note"), QJsonValue::Null}, {s("isClosed"), QJsonValue::Null}, {s("startDate"), QJsonValue::Null},
            {s("endDate"), QJsonValue::Null}, {s("items"), lines}};
}

// A query's date ("yyyy-MM-dd HH:mm:ss.zzz", local); invalid when it is not one.
QDateTime queryDate(const QString &text)
{
    // The pattern is exactly 23 characters long and fromString must match the whole text, so
    // anything after the milliseconds is cut off first.
    return QDateTime::fromString(text.left(23), s("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Whether a record's ISO date lies in the query's period (a record without a date always does).
bool inPeriod(const QJsonValue &date, const RecordedRequest &r)
{
    if (!date.isString())
        return true;
    // A trailing Z makes this a UTC time while the bounds are local; QDateTime compares instants,
    // so at UTC+8 a record of 10:15Z matches a period starting at 18:15 local.
    const QDateTime at = QDateTime::fromString(date.toString(), Qt::ISODateWithMs);
    const QDateTime from = queryDate(r.queryValue(s("startDate")));
    const QDateTime to = queryDate(r.queryValue(s("endDate")));
    // Both ends are inclusive and a bound that does not parse leaves its side open, but a record
    // whose own date text does not parse is left out.
    return at.isValid() && (!from.isValid() || at >= from) && (!to.isValid() || at <= to);
}

// An empty branch or the literal text "null" in the query matches records of every branch.
bool sameBranch(const QJsonObject &record, const RecordedRequest &r)
{
    const QString branch = r.queryValue(s("branchId"));
    return branch == QLatin1String("null") || branch.isEmpty() || record.value(s("branchId")).toString() == branch;
}
} // namespace

void FakeInventoryService::installStockPaths()
{
    // Seeds only an empty collection, so records put there earlier survive and a second call adds
    // no duplicates.
    if (collection(s("balances")).isEmpty()) {
        collection(s("balances")) = QJsonArray{
            balanceOf("IB1", QJsonArray{line(s("BL1"), "MT1", "Үхрийн мах", 2, 1.0, nullptr, 24.5),
                                        line(s("BL2"), "MT2", "Сүү", 3, 1.0, nullptr, 40),
                                        line(s("BL3"), "MT3", "Хоолны сав", 4, 750, "Цагаан", 120)}),
            // The second branch's lines carry no ids.
            balanceOf("IB2", QJsonArray{line(QJsonValue::Null, "MT1", "Үхрийн мах", 2, 1.0, nullptr, 8),
                                        line(QJsonValue::Null, "MT3", "Хоолны сав", 4, 500, "Хар", 35)})};
    }
    // The two movements differ in form: the first has size and qty as numbers, the second as
    // strings ("1.0", "2.5"), so a reader of the history meets both.
    if (collection(s("movements")).isEmpty()) {
        collection(s("movements")) = QJsonArray{
            QJsonObject{{s("materialId"), s("MT1")}, {s("branchId"), s("IB1")}, {s("name"), s("Үхрийн мах")},
                        {s("note"), s("Долоо хоногийн татан авалт")}, {s("color"), QJsonValue::Null}, {s("code"), s("ОР-0001")},
                        {s("memberName"), s("Болд")}, {s("size"), 1.0}, {s("qty"), 10}, {s("type"), 1},
                        {s("date"), s("2024-05-02T10:15:00.000Z")}},
            QJsonObject{{s("materialId"), s("MT1")}, {s("branchId"), s("IB1")}, {s("name"), s("Үхрийн мах")},
                        {s("note"), QJsonValue::Null}, {s("color"), QJsonValue::Null}, {s("code"), s("ЗА-0003")},
                        {s("memberName"), s("Сараа")}, {s("size"), s("1.0")}, {s("qty"), s("2.5")}, {s("type"), 2},
                        {s("date"), s("2024-05-03T13:40:00.000Z")}}};
    }

    // Unlike the lists, a balance needs one definite branch: empty or "null" is answered with a
    // failure envelope.
    onGuarded("GET", s("balance"), [this](const RecordedRequest &r) {
        const QString branch = r.queryValue(s("branchId"));
        if (branch == QLatin1String("null") || branch.isEmpty())
            return FakeReply::failure(s("Салбар сонгоно уу"));
        for (const QJsonValue &b : collection(s("balances"))) {
            if (b.toObject().value(s("branchId")).toString() == branch)
                return ok(b);
        }
        // An unknown branch gets a balance with no lines, not a failure. The temporary byte array
        // lives until balanceOf returns, and the text is copied into a QString there.
        return ok(balanceOf(branch.toUtf8().constData(), QJsonArray{}));
    });
    onGuarded("GET", s("Inventories"), [this](const RecordedRequest &r) {
        QJsonArray out;
        for (const QJsonValue &c : collection(s("inventories"))) {
            const QJsonObject count = c.toObject();
            if (sameBranch(count, r) && inPeriod(count.value(s("createdDate")), r))
                out.append(count);
        }
        return ok(out);
    });
    onGuarded("POST", s("Inventory"), [this](const RecordedRequest &r) {
        QJsonObject c = r.json().toObject();
        // Numbers follow the collection's size: with two counts stored, the third becomes INV3 and
        // TX-0003. They stay unique only while no count is removed.
        const qsizetype n = collection(s("inventories")).size() + 1;
        c.insert(s("oid"), s("INV%1").arg(n));
        c.insert(s("code"), s("TX-%1").arg(n, 4, 10, QLatin1Char('0')));
        // These inserts overwrite whatever the body sent under the same keys; its other fields are
        // stored as they came.
        c.insert(s("masterId"), r.queryValue(s("masterId")));
        c.insert(s("branchId"), r.queryValue(s("branchId")));
        c.insert(s("isClosed"), false);
        // Written in the ISO form that inPeriod parses, so the new count can be found by period at
        // once.
        c.insert(s("createdDate"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        collection(s("inventories")).append(c);
        return ok(c);
    });
    onGuarded("GET", s("Inventory/end"), [this](const RecordedRequest &r) {
        // Must be a reference: the object taken from it below is a copy, and replace() has to
        // write it back into the store.
        QJsonArray &counts = collection(s("inventories"));
        for (qsizetype i = 0; i < counts.size(); ++i) {
            QJsonObject count = counts.at(i).toObject();
            if (count.value(s("oid")).toString() != r.queryValue(s("inventoryId")))
                continue;
            count.insert(s("isClosed"), true);
            counts.replace(i, count);
            return ok();
        }
        return FakeReply::failure(s("Тооллого олдсонгүй"));
    });
    onGuarded("GET", s("Invoice/item/detail"), [this](const RecordedRequest &r) {
        QJsonArray out;
        // A movement with a null colour reads as an empty string here, so it matches a query whose
        // colour is empty and no other.
        const QString colour = r.queryValue(s("color"));
        for (const QJsonValue &m : collection(s("movements"))) {
            const QJsonObject movement = m.toObject();
            if (movement.value(s("materialId")).toString() != r.queryValue(s("materialId")) || !sameBranch(movement, r)
                || movement.value(s("color")).toString() != colour || !inPeriod(movement.value(s("date")), r))
                continue;
            QJsonObject shown = movement;
            // The material and branch serve only the filter above and are dropped from the copy
            // that is sent; the stored movement keeps them.
            shown.remove(s("materialId"));
            shown.remove(s("branchId"));
            out.append(shown);
        }
        return ok(out);
    });
}
