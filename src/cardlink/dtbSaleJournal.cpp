#include "dtbSaleJournal.h"

#include "cardlinkLogging.h"
#include "preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

QJsonObject DtbSaleJournal::Entry::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("paymentType"), paymentType},
            {QStringLiteral("reference"), reference},
            {QStringLiteral("sale"), sale},
            {QStringLiteral("completed"), completed},
            {QStringLiteral("note"), note}};
}

std::optional<DtbSaleJournal::Entry> DtbSaleJournal::Entry::fromJson(const QJsonObject &json)
{
    Entry e;
    e.id = json.value(QStringLiteral("id")).toString();
    e.paymentType = json.value(QStringLiteral("paymentType")).toInt();
    e.reference = json.value(QStringLiteral("reference")).toString();
    e.sale = json.value(QStringLiteral("sale")).toObject();
    e.completed = json.value(QStringLiteral("completed")).toBool();
    e.note = json.value(QStringLiteral("note")).toString();
    if (e.id.isEmpty())
        return std::nullopt;
    return e;
}

DtbSaleJournal &DtbSaleJournal::instance()
{
    static DtbSaleJournal journal;
    return journal;
}

QList<DtbSaleJournal::Entry> DtbSaleJournal::entries() const
{
    QList<Entry> out;
    const QJsonDocument doc = QJsonDocument::fromJson(Preferences::instance().getString(key).toUtf8());
    const QJsonArray array = doc.array();
    for (const QJsonValue &value : array) {
        if (auto e = Entry::fromJson(value.toObject()))
            out.append(*e);
    }
    return out;
}

std::optional<DtbSaleJournal::Entry> DtbSaleJournal::entry(const QString &id) const
{
    for (const Entry &e : entries()) {
        if (e.id == id)
            return e;
    }
    return std::nullopt;
}

bool DtbSaleJournal::write(const QList<Entry> &entries)
{
    QJsonArray array;
    for (const Entry &e : entries)
        array.append(e.toJson());
    const bool ok = Preferences::instance().setString(key, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    if (!ok)
        qCCritical(lcCardLink) << "the journal of approved card sales could not be written";
    return ok;
}

std::optional<QString> DtbSaleJournal::add(int paymentType, const QString &reference, const QJsonObject &sale,
                                           bool completed, const QString &note)
{
    Entry e;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.paymentType = paymentType;
    e.reference = reference;
    e.sale = sale;
    e.completed = completed;
    e.note = note;
    QList<Entry> all = entries();
    all.append(e);
    if (!write(all))
        return std::nullopt;
    return e.id;
}

bool DtbSaleJournal::update(const QString &id, bool completed, const QString &note)
{
    QList<Entry> all = entries();
    for (Entry &e : all) {
        if (e.id == id) {
            e.completed = completed;
            e.note = note;
            return write(all);
        }
    }
    return false;
}

bool DtbSaleJournal::replaceSale(const QString &id, const QJsonObject &sale, bool completed, const QString &note)
{
    QList<Entry> all = entries();
    for (Entry &e : all) {
        if (e.id == id) {
            e.sale = sale;
            e.completed = completed;
            e.note = note;
            return write(all);
        }
    }
    return false;
}

bool DtbSaleJournal::setReference(const QString &id, const QString &reference)
{
    QList<Entry> all = entries();
    for (Entry &e : all) {
        if (e.id == id) {
            e.reference = reference;
            return write(all);
        }
    }
    return false;
}

bool DtbSaleJournal::remove(const QString &id)
{
    QList<Entry> all = entries();
    const qsizetype before = all.size();
    all.removeIf([&](const Entry &e) { return e.id == id; });
    if (all.size() == before)
        return false;
    return write(all);
}
