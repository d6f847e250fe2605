/*
 * Installs the fake inventory's routes for stock documents and keeps the stock in step with them.
 * Reading filters the stored "invoices"; posting completes the client's document with server-made
 * fields, stores it and passes it to keepInStock(), which records a movement per line and adjusts
 * the branch's balance. The state lives in JSON arrays reached by reference through collection().
 * Objects taken out of such an array are copies, so a change counts only once it is written back.
 */
#include "fakeInventoryService.h"

#include <QJsonArray>
#include <QJsonObject>

// The stock documents of the fake inventory: the list follows the kind, the branch and the
// period; a new document is stored with its code, date and line ids.
namespace {
// The literals hold Cyrillic text, so they have to be read as UTF-8 and not as Latin-1.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A query's date ("yyyy-MM-dd HH:mm:ss.zzz", local); invalid when it is not one.
QDateTime queryDate(const QString &text)
{
    // The pattern is 23 characters long (10 for the date, a blank, 12 for the time); whatever
    // follows is cut off, since it would make the parsing fail.
    return QDateTime::fromString(text.left(23), s("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The code's prefix per kind: purchase, sale, loss.
QString codePrefix(int type)
{
    switch (type) {
    case 2: return s("ЗА");
    case 3: return s("ХО");
    // Type 1 comes here, and so does any other value, such as the 0 that a missing type reads as.
    default: return s("ОР");
    }
}
} // namespace

void FakeInventoryService::installInvoicePaths()
{
    onGuarded("GET", s("invoices"), [this](const RecordedRequest &r) {
        const QString branch = r.queryValue(s("branchId"));
        const QString type = r.queryValue(s("type"));
        const QDateTime from = queryDate(r.queryValue(s("startDate")));
        const QDateTime to = queryDate(r.queryValue(s("endDate")));
        QJsonArray out;
        for (const QJsonValue &v : collection(s("invoices"))) {
            const QJsonObject invoice = v.toObject();
            // Compared as text, so an empty type in the query matches no document.
            if (QString::number(invoice.value(s("type")).toInt()) != type)
                continue;
            // Both an empty branch and the literal text "null" mean all branches.
            if (branch != QLatin1String("null") && !branch.isEmpty() && invoice.value(s("branchId")).toString() != branch)
                continue;
            const QDateTime at = QDateTime::fromString(invoice.value(s("date")).toString(), Qt::ISODateWithMs);
            // Both ends of the period are inclusive, and an unreadable bound leaves that side
            // open. A document without a readable date is left out in any case. QDateTime compares
            // instants, so stored UTC times and local query times fit together.
            if (!at.isValid() || (from.isValid() && at < from) || (to.isValid() && at > to))
                continue;
            out.append(invoice);
        }
        return FakeReply::envelope(out);
    });
    onGuarded("POST", s("invoice"), [this](const RecordedRequest &r) {
        QJsonObject v = r.json().toObject();
        QJsonArray &invoices = collection(s("invoices"));
        // The number follows the count of stored documents: with 12 stored, a sale (type 2)
        // becomes "IV13" with the code "ЗА-0013".
        const qsizetype n = invoices.size() + 1;
        v.insert(s("oid"), s("IV%1").arg(n));
        v.insert(s("code"), s("%1-%2").arg(codePrefix(v.value(s("type")).toInt())).arg(n, 4, 10, QLatin1Char('0')));
        // The owner and the branch come from the query and replace whatever the body says.
        v.insert(s("masterId"), r.queryValue(s("masterId")));
        v.insert(s("branchId"), r.queryValue(s("branchId")));
        v.insert(s("isSuccess"), true);
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        v.insert(s("created"), now);
        v.insert(s("date"), now);
        QJsonArray lines;
        int lineNumber = 0;
        for (const QJsonValue &l : v.value(s("items")).toArray()) {
            QJsonObject line = l.toObject();
            // Line ids build on the document's number and count from 1, as in "IV13-L1".
            line.insert(s("oid"), s("IV%1-L%2").arg(n).arg(++lineNumber));
            line.insert(s("invoiceId"), v.value(s("oid")));
            lines.append(line);
        }
        v.insert(s("items"), lines);
        QString member;
        const QString phone = callerPhone(r);
        // The member is the employee whose phone is the caller's; without a match the name stays
        // null.
        for (const QJsonValue &e : collection(s("employees"))) {
            if (e.toObject().value(s("phone")).toString() == phone)
                member = e.toObject().value(s("name")).toString();
        }
        v.insert(s("memberName"), member.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(member));
        invoices.append(v);
        // Must come after the fields above are filled in, because the movements copy the code, the
        // date and the member's name from the document.
        keepInStock(v);
        return FakeReply::envelope(v);
    });
}

void FakeInventoryService::keepInStock(const QJsonObject &invoice)
{
    const int type = invoice.value(s("type")).toInt();
    // Only type 1 adds to the stock; other types take from it. With 5 held, a sale of 2 leaves 3.
    const double sign = type == 1 ? 1.0 : -1.0;
    const QString branchId = invoice.value(s("branchId")).toString();
    QJsonArray &movements = collection(s("movements"));
    QJsonArray &balances = collection(s("balances"));
    qsizetype balanceAt = -1;
    for (qsizetype i = 0; i < balances.size(); ++i) {
        if (balances.at(i).toObject().value(s("branchId")).toString() == branchId)
            balanceAt = i;
    }
    // A branch without a balance starts with an empty one, which is appended at the end.
    QJsonObject balance = balanceAt >= 0 ? balances.at(balanceAt).toObject()
                                         : QJsonObject{{s("oid"), QJsonValue::Null}, {s("masterId"), invoice.value(s("masterId"))},
                                                       {s("branchId"), branchId}, {s("items"), QJsonArray{}}};
    QJsonArray balanceLines = balance.value(s("items")).toArray();
    for (const QJsonValue &l : invoice.value(s("items")).toArray()) {
        const QJsonObject line = l.toObject();
        const double qty = line.value(s("qty")).toDouble();
        // The movement keeps the quantity unsigned; its direction follows from the type.
        movements.append(QJsonObject{{s("materialId"), line.value(s("materialId"))}, {s("branchId"), branchId},
                                     {s("name"), line.value(s("materialName"))}, {s("note"), invoice.value(s("note"))},
                                     {s("color"), line.value(s("color"))}, {s("code"), invoice.value(s("code"))},
                                     {s("memberName"), invoice.value(s("memberName"))}, {s("size"), line.value(s("size"))},
                                     {s("qty"), qty}, {s("type"), type}, {s("date"), invoice.value(s("date"))}});
        // The branch's balance of the variant moves by the line's quantity.
        bool found = false;
        for (qsizetype i = 0; i < balanceLines.size() && !found; ++i) {
            QJsonObject held = balanceLines.at(i).toObject();
            // A variant is identified by material, size and colour together. The conversions make
            // a missing size equal to 0 and a null colour equal to an empty one.
            if (held.value(s("materialId")) != line.value(s("materialId"))
                || held.value(s("size")).toDouble() != line.value(s("size")).toDouble()
                || held.value(s("color")).toString() != line.value(s("color")).toString())
                continue;
            held.insert(s("balance"), held.value(s("balance")).toDouble() + sign * qty);
            balanceLines.replace(i, held);
            found = true;
        }
        if (!found) {
            // A variant not held yet starts at the signed quantity, so a sale of 2 gives -2. A
            // later line of the same document with the same variant finds this entry and adds to
            // it.
            balanceLines.append(QJsonObject{{s("oid"), QJsonValue::Null}, {s("materialId"), line.value(s("materialId"))},
                                            {s("inventoryId"), QJsonValue::Null}, {s("materialName"), line.value(s("materialName"))},
                                            {s("size"), line.value(s("size"))}, {s("balance"), sign * qty},
                                            {s("qty"), QJsonValue::Null}, {s("color"), line.value(s("color"))},
                                            {s("measure"), line.value(s("measure"))}});
        }
    }
    balance.insert(s("items"), balanceLines);
    if (balanceAt >= 0)
        balances.replace(balanceAt, balance);
    else
        balances.append(balance);
}
