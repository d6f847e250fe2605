/*
 * Gives the fake inventory nine stock documents, spread over two branches and dated relative to
 * the moment of the call, then has it install its invoice paths. Small builders turn literals into
 * the JSON of a line and of a document, and install nests them into one array. The type number
 * separates the kinds: 1 for purchases, 2 for sales, 3 for losses.
 */
#include "demoInvoices.h"

#include "fakeInventoryService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A null pointer becomes JSON null, which is not the same as an empty string. Colours and notes go
// through here because both may be absent; the other texts use s() and must not be null.
QJsonValue text(const char *value)
{
    return value ? QJsonValue(s(value)) : QJsonValue(QJsonValue::Null);
}

// A material's variant is given by size and colour together: IV3 lists MT3 twice, as 750 in white
// and 500 in black. Lines of materials without variants pass size 1.0 and no colour. Sales and
// losses pass price 0.
QJsonObject line(const char *oid, const char *materialId, const char *name, int measure, double size, const char *color,
                 double qty, double price)
{
    return {{s("oid"), s(oid)}, {s("invoiceId"), QJsonValue::Null}, {s("code"), QJsonValue::Null},
            {s("color"), text(color)}, {s("materialId"), s(materialId)}, {s("materialName"), s(name)},
            {s("size"), size}, {s("price"), price}, {s("qty"), qty}, {s("measure"), measure}, {s("att"), QJsonValue::Null}};
}

QJsonObject invoice(const char *oid, const char *branchId, const char *code, int type, const char *note,
                    const char *member, const QDateTime &at, const QJsonArray &lines)
{
    // Local time is converted to UTC, so the text can carry another calendar day: at UTC+8, 01:00
    // on the 5th is written as 17:00 on the 4th. Code that picks out today's documents has to
    // convert back first.
    const QString date = at.toUTC().toString(Qt::ISODateWithMs);
    return {{s("oid"), s(oid)}, {s("masterId"), FakeInventoryService::fixtureMasterId}, {s("branchId"), s(branchId)},
            {s("memberName"), s(member)}, {s("code"), s(code)}, {s("type"), type}, {s("note"), text(note)},
            {s("isSuccess"), true}, {s("memberId"), QJsonValue::Null}, {s("created"), date}, {s("date"), date},
            {s("items"), lines}};
}
} // namespace

namespace DemoInvoices {
void install(FakeInventoryService &inventory)
{
    // Read once, so all documents are dated from the same instant even if midnight passes while
    // the list is being built.
    const QDateTime now = QDateTime::currentDateTime();
    // Local midnight is the base for the quarters below. At 14:00 today(1) gives 03:30, today(2)
    // 07:00 and today(3) 10:30; two minutes after midnight they are 30, 60 and 90 seconds into the
    // day. Fixed hours could lie in the future when the demo starts early.
    const QDateTime todayStart = now.date().startOfDay();
    // Earlier today, whatever the hour the demo starts.
    auto today = [&](int share) { return todayStart.addSecs(todayStart.secsTo(now) * share / 4); };

    // The assignment replaces any invoices already stored, so a second install does not double
    // them. Document ids (IV) and line ids (IL) each run on through the whole list; a new entry
    // needs the next free number. Branch IB2 has one purchase and one sale, both dated today, and
    // no loss.
    inventory.collection(s("invoices")) = QJsonArray{
        // Purchases.
        invoice("IV1", "IB1", "ОР-0001", 1, "Нийлүүлэгч: Мах Маркет", "Болд", now.addDays(-4),
                QJsonArray{line("IL1", "MT1", "Үхрийн мах", 2, 1.0, nullptr, 10, 18000),
                           line("IL2", "MT5", "Тахианы мах", 2, 1.0, nullptr, 6, 12500)}),
        invoice("IV2", "IB1", "ОР-0002", 1, "Сүүний ферм", "Болд", today(1),
                QJsonArray{line("IL3", "MT2", "Сүү", 3, 1.0, nullptr, 20, 3200),
                           line("IL4", "MT8", "Бяслаг", 2, 1.0, nullptr, 2, 28000)}),
        invoice("IV3", "IB1", "ОР-0003", 1, nullptr, "Сараа", today(3),
                QJsonArray{line("IL5", "MT3", "Хоолны сав", 4, 750, "Цагаан", 100, 450),
                           line("IL6", "MT3", "Хоолны сав", 4, 500, "Хар", 60, 380),
                           line("IL7", "MT9", "Цаасан аяга", 4, 250, "Цагаан", 200, 150)}),
        invoice("IV4", "IB2", "ОР-0004", 1, "Долоо хоногийн татан авалт", "Сараа", today(2),
                QJsonArray{line("IL8", "MT1", "Үхрийн мах", 2, 1.0, nullptr, 5, 18000)}),
        // Sales.
        invoice("IV5", "IB1", "ЗА-0001", 2, "Бууз, хуушуур", "Тэмүүлэн", today(2),
                QJsonArray{line("IL9", "MT1", "Үхрийн мах", 2, 1.0, nullptr, 4.5, 0),
                           line("IL10", "MT3", "Хоолны сав", 4, 750, "Цагаан", 18, 0)}),
        invoice("IV6", "IB1", "ЗА-0002", 2, nullptr, "Сараа", now.addDays(-2),
                QJsonArray{line("IL11", "MT2", "Сүү", 3, 1.0, nullptr, 6, 0)}),
        invoice("IV7", "IB2", "ЗА-0003", 2, "Сүүтэй цай", "Сараа", today(3),
                QJsonArray{line("IL12", "MT2", "Сүү", 3, 1.0, nullptr, 3, 0)}),
        // Losses.
        invoice("IV8", "IB1", "ХО-0001", 3, "Хугацаа дууссан", "Сараа", today(1),
                QJsonArray{line("IL13", "MT2", "Сүү", 3, 1.0, nullptr, 2, 0)}),
        invoice("IV9", "IB1", "ХО-0002", 3, "Хагарсан", "Тэмүүлэн", now.addDays(-3),
                QJsonArray{line("IL14", "MT3", "Хоолны сав", 4, 750, "Цагаан", 2, 0)})};

    inventory.installInvoicePaths();
}
} // namespace DemoInvoices
