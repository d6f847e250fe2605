/*
 * Keeps the open card sales as one JSON array under a single preference key; a change reads the
 * whole list, edits that copy and writes it all back. Beside it, m_held names the pending entries
 * that a running sale still owns, in memory only. A sale normally enters through addPending()
 * before its request goes out, moves on by update(), replaceSale() or markInDoubt(), and leaves by
 * remove(). Calls have to come one at a time, since a change made between another call's read and
 * write would be overwritten.
 */
#include "dtbSaleJournal.h"

#include "cardlinkLogging.h"
#include "preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace {
// These texts are the stored format and must match the ones Entry::fromJson compares with. A text
// it does not know reads as answered, so renaming one here alone would turn stored pending or
// in-doubt sales into answered ones.
QString stageName(DtbSaleJournal::Stage stage)
{
    switch (stage) {
    case DtbSaleJournal::Stage::pending: return QStringLiteral("pending");
    case DtbSaleJournal::Stage::inDoubt: return QStringLiteral("in_doubt");
    case DtbSaleJournal::Stage::answered: break;
    }
    return QStringLiteral("answered");
}
} // namespace

QJsonObject DtbSaleJournal::Entry::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("paymentType"), paymentType},
            {QStringLiteral("reference"), reference},
            {QStringLiteral("sale"), sale},
            {QStringLiteral("completed"), completed},
            {QStringLiteral("note"), note},
            {QStringLiteral("stage"), stageName(stage)}};
}

// Lenient on purpose of keeping sales: a missing or wrongly typed field becomes empty, 0 or false.
// Only an entry without an id is rejected, because the lookups and changes all go by id.
std::optional<DtbSaleJournal::Entry> DtbSaleJournal::Entry::fromJson(const QJsonObject &json)
{
    Entry e;
    e.id = json.value(QStringLiteral("id")).toString();
    e.paymentType = json.value(QStringLiteral("paymentType")).toInt();
    e.reference = json.value(QStringLiteral("reference")).toString();
    e.sale = json.value(QStringLiteral("sale")).toObject();
    e.completed = json.value(QStringLiteral("completed")).toBool();
    e.note = json.value(QStringLiteral("note")).toString();
    // An entry without a stage was kept by a version that kept only answered sales.
    const QString stage = json.value(QStringLiteral("stage")).toString();
    if (stage == QLatin1String("pending"))
        e.stage = Stage::pending;
    else if (stage == QLatin1String("in_doubt"))
        e.stage = Stage::inDoubt;
    if (e.id.isEmpty())
        return std::nullopt;
    return e;
}

DtbSaleJournal &DtbSaleJournal::instance()
{
    static DtbSaleJournal journal;
    return journal;
}

// Parses the store anew on each call and returns the sales in the order they were appended, oldest
// first. Text that is not a JSON array gives an empty list.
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

// The result is a copy; changing it does not change the journal.
std::optional<DtbSaleJournal::Entry> DtbSaleJournal::entry(const QString &id) const
{
    for (const Entry &e : entries()) {
        if (e.id == id)
            return e;
    }
    return std::nullopt;
}

// Replaces the whole stored list, so the caller must pass every entry that is to stay, not just
// the changed one.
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

std::optional<QString> DtbSaleJournal::append(Entry entry)
{
    // Replaces whatever id the entry came with.
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A pending entry is held before it is written, so that no settling in between takes it for
    // abandoned.
    if (entry.stage == Stage::pending)
        m_held.insert(entry.id);
    QList<Entry> all = entries();
    all.append(entry);
    if (!write(all)) {
        // The caller gets no id on failure and could never release the hold, so it is dropped
        // here. For an entry that was not pending this does nothing.
        m_held.remove(entry.id);
        return std::nullopt;
    }
    return entry.id;
}

// The stage stays at its default, answered, so the entry is not held and settleAbandoned() leaves
// it alone.
std::optional<QString> DtbSaleJournal::add(int paymentType, const QString &reference, const QJsonObject &sale,
                                           bool completed, const QString &note)
{
    Entry e;
    e.paymentType = paymentType;
    e.reference = reference;
    e.sale = sale;
    e.completed = completed;
    e.note = note;
    return append(std::move(e));
}

// The completed flag stays false until the outcome is recorded. On success the entry is already
// held, so the running sale need not call hold() itself.
std::optional<QString> DtbSaleJournal::addPending(int paymentType, const QString &reference, const QJsonObject &sale,
                                                  const QString &note)
{
    Entry e;
    e.paymentType = paymentType;
    e.reference = reference;
    e.sale = sale;
    e.note = note;
    e.stage = Stage::pending;
    return append(std::move(e));
}

bool DtbSaleJournal::markInDoubt(const QString &id, const QString &note)
{
    // Dropped before the search, so it goes even when the write below fails. The entry is then
    // still pending in the store, and the next settleAbandoned() can put it in doubt.
    m_held.remove(id);
    QList<Entry> all = entries();
    for (Entry &e : all) {
        if (e.id == id) {
            e.stage = Stage::inDoubt;
            e.completed = false;
            e.note = note;
            return write(all);
        }
    }
    return false;
}

int DtbSaleJournal::settleAbandoned(const QString &note)
{
    QList<Entry> all = entries();
    int settled = 0;
    for (Entry &e : all) {
        // Both conditions matter. With A pending and held, B pending and not held, and C answered,
        // only B changes and the result is 1. Without the check on m_held, a sale still waiting
        // for its reply would be put in doubt.
        if (e.stage == Stage::pending && !m_held.contains(e.id)) {
            e.stage = Stage::inDoubt;
            e.completed = false;
            e.note = note;
            ++settled;
        }
    }
    // With nothing to settle the store is not rewritten.
    if (settled > 0) {
        qCWarning(lcCardLink) << settled << "card sale(s) left waiting for the processor's reply are in doubt";
        write(all);
    }
    return settled;
}

// Holds are a set and not a count: holding an id twice still takes a single release().
void DtbSaleJournal::hold(const QString &id)
{
    m_held.insert(id);
}

void DtbSaleJournal::release(const QString &id)
{
    m_held.remove(id);
}

// Sets the stage to answered whatever it was before, and gives false for an unknown id as well as
// for a failed write. The hold is not touched, so a running sale still has to release it.
bool DtbSaleJournal::update(const QString &id, bool completed, const QString &note)
{
    QList<Entry> all = entries();
    for (Entry &e : all) {
        if (e.id == id) {
            e.completed = completed;
            e.note = note;
            e.stage = Stage::answered;
            return write(all);
        }
    }
    return false;
}

// Writes the new report fields together with the outcome in a single store, so the journal never
// shows one without the other.
bool DtbSaleJournal::replaceSale(const QString &id, const QJsonObject &sale, bool completed, const QString &note)
{
    QList<Entry> all = entries();
    for (Entry &e : all) {
        if (e.id == id) {
            e.sale = sale;
            e.completed = completed;
            e.note = note;
            e.stage = Stage::answered;
            return write(all);
        }
    }
    return false;
}

// Leaves stage, completed and note as they are, so it can also be used on a pending or in-doubt
// sale.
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
    // The hold goes even when no entry has this id, so no stale id stays behind in memory.
    m_held.remove(id);
    // An unchanged size means the id was not found, and the store is left unwritten.
    if (all.size() == before)
        return false;
    return write(all);
}
