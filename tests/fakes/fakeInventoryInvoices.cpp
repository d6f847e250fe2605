#include "fakeInventoryService.h"

#include <QJsonArray>
#include <QJsonObject>

// The stock documents of the fake inventory: the list follows the kind, the branch and the
// period; a new document is stored with its code, date and line ids.
namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A query's date ("yyyy-MM-dd HH:mm:ss.zzz", local); invalid when it is not one.
QDateTime queryDate(const QString &text)
{
    return QDateTime::fromString(text.left(23), s("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The code's prefix per kind: purchase, sale, loss.
QString codePrefix(int type)
{
    switch (type) {
    case 2: return s("ЗА");
    case 3: return s("ХО");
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
            if (QString::number(invoice.value(s("type")).toInt()) != type)
                continue;
            if (branch != QLatin1String("null") && !branch.isEmpty() && invoice.value(s("branchId")).toString() != branch)
                continue;
            const QDateTime at = QDateTime::fromString(invoice.value(s("date")).toString(), Qt::ISODateWithMs);
            if (!at.isValid() || (from.isValid() && at < from) || (to.isValid() && at > to))
                continue;
            out.append(invoice);
        }
        return FakeReply::envelope(out);
    });
    onGuarded("POST", s("invoice"), [this](const RecordedRequest &r) {
        QJsonObject v = r.json().toObject();
        QJsonArray &invoices = collection(s("invoices"));
        const qsizetype n = invoices.size() + 1;
        v.insert(s("oid"), s("IV%1").arg(n));
        v.insert(s("code"), s("%1-%2").arg(codePrefix(v.value(s("type")).toInt())).arg(n, 4, 10, QLatin1Char('0')));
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
            line.insert(s("oid"), s("IV%1-L%2").arg(n).arg(++lineNumber));
            line.insert(s("invoiceId"), v.value(s("oid")));
            lines.append(line);
        }
        v.insert(s("items"), lines);
        invoices.append(v);
        return FakeReply::envelope(v);
    });
}
