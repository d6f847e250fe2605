/*
 * Fills the fake inventory service's collections "balances", "inventories" and "movements" with
 * ready-made JSON, then has the service install its stock paths. Small builders turn plain C++
 * values into JSON objects, so install() reads as tables: lines are nested in the record of a
 * branch, movements stand alone. Counts and movements are dated back from a single reading of the
 * clock, while balances carry no dates.
 */
#include "demoStock.h"

#include "fakeInventoryService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace {
// Decodes as UTF-8 because the names in this source are Cyrillic; a Latin-1 conversion would
// garble them.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Converts to UTC before formatting, so the written day can differ from the local one: 07:00 at
// UTC+8 becomes 23:00 of the day before.
QString iso(const QDateTime &at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// A null pointer becomes JSON null, while an empty text stays a string; materials without a colour
// and movements without a note rely on this.
QJsonValue text(const char *value)
{
    return value ? QJsonValue(s(value)) : QJsonValue(QJsonValue::Null);
}

// Serves balances and counts alike. A balance line leaves `qty` out and gets null; a count line
// gives both numbers, as CL1 does with balance 26 and qty 25.5.
QJsonObject line(const char *oid, const char *materialId, const char *name, int measure, double size, const char *color,
                 double balance, const QJsonValue &qty = QJsonValue::Null)
{
    return {{s("oid"), text(oid)}, {s("materialId"), s(materialId)}, {s("inventoryId"), QJsonValue::Null},
            {s("materialName"), s(name)}, {s("size"), size}, {s("balance"), balance}, {s("qty"), qty},
            {s("color"), text(color)}, {s("measure"), measure}};
}

// One shape for a branch's balances and for a stock count. `created` fills both "createdDate" and
// "startDate", and "endDate" stays null even for a closed count. The nullable values come as
// QJsonValue so that a balance record can pass null for them.
QJsonObject record(const QJsonValue &oid, const char *branchId, const QJsonValue &code, const QJsonValue &note,
                   const QJsonValue &created, const QJsonValue &closed, const QJsonArray &lines)
{
    return {{s("oid"), oid}, {s("masterId"), FakeInventoryService::fixtureMasterId}, {s("branchId"), s(branchId)},
            {s("createdDate"), created}, {s("memberName"), s("Болд")}, {s("code"), code}, {s("isSaled"), QJsonValue::Null},
            {s("isPurchased"), QJsonValue::Null}, {s("isSuccess"), QJsonValue::Null}, {s("note"), note},
            {s("isClosed"), closed}, {s("startDate"), created}, {s("endDate"), QJsonValue::Null}, {s("items"), lines}};
}

// The quantities passed by install() are positive for types 1, 2 and 3 alike, so a reader must
// tell movements apart by "type", not by sign. The time is always present here, hence a QDateTime
// instead of record()'s ready JSON value.
QJsonObject movement(const char *materialId, const char *branchId, const char *color, double size, double qty, int type,
                     const char *member, const char *note, const QDateTime &at)
{
    return {{s("materialId"), s(materialId)}, {s("branchId"), s(branchId)}, {s("name"), QJsonValue::Null},
            {s("note"), text(note)}, {s("color"), text(color)}, {s("code"), QJsonValue::Null},
            {s("memberName"), s(member)}, {s("size"), size}, {s("qty"), qty}, {s("type"), type}, {s("date"), iso(at)}};
}
} // namespace

namespace DemoStock {
// Assigns each collection whole, so whatever it held before is replaced, not added to.
void install(FakeInventoryService &inventory)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Half the seconds since local midnight are added to midnight: a start at 09:00 gives 04:30.
    // Subtracting a fixed two hours instead would land on yesterday for a start at 01:00.
    const QDateTime todayStart = now.date().startOfDay();
    // Made earlier today, whatever the hour the demo starts.
    const QDateTime earlierToday = todayStart.addSecs(todayStart.secsTo(now) / 2);

    // MT3 stands twice with its own size, colour and balance, so a line is told apart by those
    // together with the material and not by the material id alone.
    const QJsonArray centre{line("BL1", "MT1", "Үхрийн мах", 2, 1.0, nullptr, 24.5),
                            line("BL2", "MT2", "Сүү", 3, 1.0, nullptr, 40),
                            line("BL3", "MT3", "Хоолны сав", 4, 750, "Цагаан", 120),
                            line("BL4", "MT3", "Хоолны сав", 4, 500, "Хар", 64)};
    const QJsonArray zaisan{line("BZ1", "MT1", "Үхрийн мах", 2, 1.0, nullptr, 8.25),
                            line("BZ2", "MT2", "Сүү", 3, 1.0, nullptr, 12),
                            line("BZ3", "MT3", "Хоолны сав", 4, 500, "Хар", 35)};
    inventory.collection(s("balances")) =
        QJsonArray{record(QJsonValue::Null, "IB1", QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, centre),
                   record(QJsonValue::Null, "IB2", QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, zaisan)};

    // The open count INV3 repeats the balances of BL1 to BL3 above (24.5, 40 and 120); change them
    // together to keep the two tables in agreement. The closed counts carry older balances of
    // their own.
    inventory.collection(s("inventories")) = QJsonArray{
        record(s("INV1"), "IB1", s("TX-0001"), s("Долоо хоногийн тооллого"), iso(now.addDays(-7)), true,
               QJsonArray{line("CL1", "MT1", "Үхрийн мах", 2, 1.0, nullptr, 26, 25.5),
                          line("CL2", "MT2", "Сүү", 3, 1.0, nullptr, 44, 44),
                          line("CL3", "MT3", "Хоолны сав", 4, 750, "Цагаан", 130, 128)}),
        record(s("INV2"), "IB2", s("TX-0002"), QJsonValue::Null, iso(now.addDays(-3)), true,
               QJsonArray{line("CZ1", "MT1", "Үхрийн мах", 2, 1.0, nullptr, 9, 9.5)}),
        record(s("INV3"), "IB1", s("TX-0003"), s("Өглөөний тооллого"), iso(earlierToday), false,
               QJsonArray{line("CT1", "MT1", "Үхрийн мах", 2, 1.0, nullptr, 24.5, 24),
                          line("CT2", "MT2", "Сүү", 3, 1.0, nullptr, 40, 41),
                          line("CT3", "MT3", "Хоолны сав", 4, 750, "Цагаан", 120, 120)})};

    // Grouped by material and branch, not sorted by date: the entry of one day ago stands before
    // one of five days ago.
    inventory.collection(s("movements")) = QJsonArray{
        movement("MT1", "IB1", nullptr, 1.0, 12, 1, "Болд", "Долоо хоногийн татан авалт", now.addDays(-12)),
        movement("MT1", "IB1", nullptr, 1.0, 3.5, 2, "Сараа", "Бууз", now.addDays(-9)),
        movement("MT1", "IB1", nullptr, 1.0, 0.5, 3, "Сараа", "Хугацаа дууссан", now.addDays(-6)),
        movement("MT1", "IB1", nullptr, 1.0, 10, 1, "Болд", "Нийлүүлэгч: Мах Маркет", now.addDays(-4)),
        movement("MT1", "IB1", nullptr, 1.0, 4.5, 2, "Тэмүүлэн", "Хуушуур", now.addDays(-1)),
        movement("MT1", "IB2", nullptr, 1.0, 5, 1, "Сараа", nullptr, now.addDays(-5)),
        movement("MT2", "IB1", nullptr, 1.0, 20, 1, "Болд", "Сүүний ферм", now.addDays(-8)),
        movement("MT2", "IB1", nullptr, 1.0, 6, 2, "Сараа", "Сүүтэй цай", now.addDays(-2)),
        movement("MT3", "IB1", "Цагаан", 750, 50, 1, "Болд", "Сав баглаа боодол", now.addDays(-10)),
        movement("MT3", "IB1", "Цагаан", 750, 18, 2, "Тэмүүлэн", nullptr, now.addDays(-3)),
        movement("MT3", "IB1", "Цагаан", 750, 2, 3, "Сараа", "Хагарсан", now.addDays(-2))};

    inventory.installStockPaths();
}
} // namespace DemoStock
