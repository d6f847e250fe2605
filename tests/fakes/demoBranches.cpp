/*
 * Answers the branch editor's requests from JSON kept in the fake service's collections, so a
 * change made by one call shows in the next. install() first fills in the demo settings, then
 * registers one handler per verb and path. A handler that edits copies a branch out of "branches",
 * changes the copy and writes it back, because Qt's JSON values are copies and not views into the
 * array. The same branch is also nested in its entry of "masters", so a write has to reach both:
 * storeBranch() does this for edits in place, while adding and deleting call syncMaster()
 * themselves.
 */
#include "demoBranches.h"

#include "fakeMainService.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Linear search; with a repeated id the first entry wins. Callers must test for a negative result
// before they use the index.
qsizetype indexOfId(const QJsonArray &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(s("id")).toString() == id)
            return i;
    }
    return -1;
}

// A body that is no JSON object becomes an empty one, so handlers need no parse check of their
// own: the fields they look up simply read as missing.
QJsonObject bodyOf(const RecordedRequest &request)
{
    const QJsonValue json = request.json();
    return json.isObject() ? json.toObject() : QJsonObject();
}

// The master's copy of its branches follows every change of a branch.
void syncMaster(FakeMainService &service, const QJsonObject &branch, bool removed = false)
{
    // Visits all masters, not just the owner, so that a branch whose masterId changed moves over.
    // Going from master X to Y, X lists it but no longer owns it and drops it; Y owns it but does
    // not list it and appends it.
    QJsonArray &masters = service.collection(s("masters"));
    for (qsizetype m = 0; m < masters.size(); ++m) {
        QJsonObject master = masters.at(m).toObject();
        QJsonArray branches = master.value(s("branches")).toArray();
        const qsizetype at = indexOfId(branches, branch.value(s("id")).toString());
        const bool owns = master.value(s("id")).toString() == branch.value(s("masterId")).toString();
        if (at >= 0 && (removed || !owns))
            branches.removeAt(at);
        else if (at >= 0)
            branches.replace(at, branch);
        else if (owns && !removed)
            branches.append(branch);
        else
            continue;
        // master and its branches are copies, so the list goes back into the master and the master
        // into the collection. Masters with nothing to change have already left by the continue.
        master.insert(s("branches"), branches);
        masters.replace(m, master);
    }
}

// An unknown master and one without a name both give an empty string, so a caller testing for
// emptiness refuses both.
QString masterNameOf(FakeMainService &service, const QString &masterId)
{
    for (const QJsonValue &v : service.collection(s("masters"))) {
        if (v.toObject().value(s("id")).toString() == masterId)
            return v.toObject().value(s("name")).toString();
    }
    return QString();
}

QJsonObject floorJson(const QString &id, const QString &branchId, int no, int start, int end)
{
    return {{s("id"), id}, {s("branchId"), branchId}, {s("floorNo"), no}, {s("startTableNo"), start}, {s("endTableNo"), end}};
}

// Tests the types only. Qt holds JSON numbers as doubles, so 3 passes while the text "3" does not.
bool isFloor(const QJsonObject &floor)
{
    return floor.value(s("floorNo")).isDouble() && floor.value(s("startTableNo")).isDouble()
        && floor.value(s("endTableNo")).isDouble();
}

// The service keeps a place as decimal text, whatever the body held.
void placeAsText(QJsonObject &branch)
{
    // Fifteen significant digits keep a typed coordinate without a binary tail: 106.9176 becomes
    // "106.9176". Text and missing values are left alone, so running this on a branch already
    // converted changes nothing.
    for (const char *key : {"latitude", "longitude"}) {
        const QJsonValue v = branch.value(s(key));
        if (v.isDouble())
            branch.insert(s(key), QString::number(v.toDouble(), 'g', 15));
    }
}

// Shared by branch and floor ids and not reset by install(). If the first request posts a branch
// with two floors, they become NB1, NF2 and NF3.
int counter = 0;
QString nextId(const char *prefix)
{
    return s(prefix) + QString::number(++counter);
}

// Finds the floor with the id: the branch's index and the floor's index; -1 when none.
std::pair<qsizetype, qsizetype> findFloor(const QJsonArray &branches, const QString &id)
{
    // Floors have no collection of their own, so the branches are searched in turn. Both indexes
    // are -1 together, and callers need to test only the first.
    for (qsizetype b = 0; b < branches.size(); ++b) {
        const QJsonArray floors = branches.at(b).toObject().value(s("floors")).toArray();
        const qsizetype f = indexOfId(floors, id);
        if (f >= 0)
            return {b, f};
    }
    return {-1, -1};
}

// index must still be the branch's position in "branches": add or remove nothing between the
// lookup and this call.
void storeBranch(FakeMainService &service, qsizetype index, const QJsonObject &branch)
{
    service.collection(s("branches")).replace(index, branch);
    syncMaster(service, branch);
}
} // namespace

namespace DemoBranches {

// Decides what PUT "branch" may take from a body. A group name stands for a pair of keys, a single
// setting for itself; a setting absent from here cannot be changed by that call.
QStringList keysOfField(const QString &field)
{
    if (field == QLatin1String("times"))
        return {s("openHour"), s("closedHour")};
    if (field == QLatin1String("pickupTimes"))
        return {s("pickupOpenHour"), s("pickupClosedHour")};
    if (field == QLatin1String("deliveryTimes"))
        return {s("deliveryOpenHour"), s("deliveryClosedHour")};
    if (field == QLatin1String("location"))
        return {s("latitude"), s("longitude")};
    if (field == QLatin1String("conus"))
        return {s("conusStartNo"), s("conusEndNo")};
    static const QStringList single{s("name"), s("isPickup"), s("isDelivery"), s("basePrice"), s("unitPrice")};
    return single.contains(field) ? QStringList{field} : QStringList{};
}

void install(FakeMainService &service)
{
    // The handlers capture this pointer and look the collections up at each request, so the
    // service must live as long as they can be called.
    FakeMainService *svc = &service;

    // Believable settings for the demo's branches.
    QJsonArray &branches = service.collection(s("branches"));
    for (qsizetype i = 0; i < branches.size(); ++i) {
        QJsonObject b = branches.at(i).toObject();
        const QString id = b.value(s("id")).toString();
        // The demo's staff (DemoStaff) work at the first branch on daily working-time norms, so
        // its manager keeps the norms and registers the time of one day at a time.
        if (id == QLatin1String("B1"))
            b.insert(s("isCalcBalance"), true);
        // B2 gets its floors outright. Other branches, B1 included, get a default floor only if
        // they have none.
        if (id == QLatin1String("B2")) {
            b.insert(s("openHour"), s("10:00:00"));
            b.insert(s("closedHour"), s("23:00:00"));
            b.insert(s("isDelivery"), true);
            b.insert(s("basePrice"), 4000);
            b.insert(s("unitPrice"), 800);
            b.insert(s("conusStartNo"), 1);
            b.insert(s("conusEndNo"), 30);
            b.insert(s("floors"), QJsonArray{floorJson(s("B2-F1"), id, 1, 1, 20), floorJson(s("B2-F2"), id, 2, 21, 40)});
        } else if (!b.value(s("floors")).isArray() || b.value(s("floors")).toArray().isEmpty()) {
            // For B1 without floors this makes "B1-F1" with tables 1 to 12.
            b.insert(s("floors"), QJsonArray{floorJson(id + s("-F1"), id, 1, 1, 12)});
        }
        branches.replace(i, b);
        // Without this the copies nested in "masters" would lack the settings just made.
        syncMaster(service, b);
    }

    service.on("GET", s("branch"), [svc](const RecordedRequest &r) {
        const QString id = r.queryValue(s("id"));
        if (id.isEmpty())
            return FakeReply::failure(s("Салбарын дугаар хоосон байна."));
        const QJsonArray &all = svc->collection(s("branches"));
        const qsizetype i = indexOfId(all, id);
        return i < 0 ? FakeReply::failure(s("Салбар олдсонгүй.")) : FakeReply::envelope(all.at(i));
    });

    service.on("POST", s("branch"), [svc](const RecordedRequest &r) {
        QJsonObject branch = bodyOf(r);
        // Trimmed, so a name of spaces alone counts as empty.
        if (branch.value(s("name")).toString().trimmed().isEmpty())
            return FakeReply::failure(s("Салбарын нэр хоосон байна."));
        if (masterNameOf(*svc, branch.value(s("masterId")).toString()).isEmpty())
            return FakeReply::failure(s("Ресторан олдсонгүй."));
        // Taken before the floors are built, as each of them stores it as its branchId. An id sent
        // in the body is overwritten.
        const QString id = nextId("NB");
        branch.insert(s("id"), id);
        branch.insert(s("code"), id);
        branch.insert(s("masterName"), masterNameOf(*svc, branch.value(s("masterId")).toString()));
        branch.insert(s("masterLogoUrl"), QString());
        QJsonArray floors;
        for (const QJsonValue &v : branch.value(s("floors")).toArray()) {
            QJsonObject floor = v.toObject();
            floor.insert(s("id"), nextId("NF"));
            floor.insert(s("branchId"), id);
            floors.append(floor);
        }
        branch.insert(s("floors"), floors);
        // Comes before the writes, so the stored branch, the master's copy and the answer hold the
        // same text.
        placeAsText(branch);
        svc->collection(s("branches")).append(branch);
        syncMaster(*svc, branch);
        return FakeReply::envelope(branch);
    });

    service.on("PUT", s("branch"), [svc](const RecordedRequest &r) {
        const QStringList keys = keysOfField(r.queryValue(s("field")));
        if (keys.isEmpty())
            return FakeReply::failure(s("Тохиргоо олдсонгүй."));
        const QJsonObject body = bodyOf(r);
        QJsonArray &all = svc->collection(s("branches"));
        const qsizetype i = indexOfId(all, body.value(s("id")).toString());
        if (i < 0)
            return FakeReply::failure(s("Салбар олдсонгүй."));
        // Changes gather in a copy. If the second key of a pair is missing, the return below
        // leaves the stored branch untouched, the first key included.
        QJsonObject branch = all.at(i).toObject();
        for (const QString &key : keys) {
            // Inserting an undefined value into a QJsonObject removes the key, so without this
            // test an incomplete body would erase the setting.
            if (!body.contains(key))
                return FakeReply::failure(s("Утга дутуу байна: ") + key);
            branch.insert(key, body.value(key));
        }
        placeAsText(branch);
        storeBranch(*svc, i, branch);
        return FakeReply::envelope(branch);
    });

    service.on("DELETE", s("branch"), [svc](const RecordedRequest &r) {
        QJsonArray &all = svc->collection(s("branches"));
        const qsizetype i = indexOfId(all, r.queryValue(s("id")));
        if (i < 0)
            return FakeReply::failure(s("Салбар олдсонгүй."));
        // Copied before the removal, because syncMaster() needs the id to find the nested copies.
        const QJsonObject branch = all.at(i).toObject();
        all.removeAt(i);
        syncMaster(*svc, branch, true);
        return FakeReply::envelope();
    });

    service.on("POST", s("branch/floor"), [svc](const RecordedRequest &r) {
        QJsonObject floor = bodyOf(r);
        QJsonArray &all = svc->collection(s("branches"));
        const qsizetype i = indexOfId(all, floor.value(s("branchId")).toString());
        if (i < 0 || !isFloor(floor))
            return FakeReply::failure(s("Давхрын мэдээлэл буруу байна."));
        // Set before the floor is appended, so the stored floor and the answer carry the same id.
        floor.insert(s("id"), nextId("NF"));
        QJsonObject branch = all.at(i).toObject();
        QJsonArray floors = branch.value(s("floors")).toArray();
        floors.append(floor);
        branch.insert(s("floors"), floors);
        storeBranch(*svc, i, branch);
        return FakeReply::envelope(floor);
    });

    service.on("PUT", s("branch/floor"), [svc](const RecordedRequest &r) {
        const QJsonObject floor = bodyOf(r);
        QJsonArray &all = svc->collection(s("branches"));
        // The floor's own id is enough to find it; the body need not name the branch.
        const auto [b, f] = findFloor(all, floor.value(s("id")).toString());
        if (b < 0 || !isFloor(floor))
            return FakeReply::failure(s("Давхар олдсонгүй."));
        QJsonObject branch = all.at(b).toObject();
        QJsonArray floors = branch.value(s("floors")).toArray();
        QJsonObject stored = floors.at(f).toObject();
        // Only the three numbers are taken over. The stored id and branchId stay, so a floor
        // cannot change branch this way.
        for (const char *key : {"floorNo", "startTableNo", "endTableNo"})
            stored.insert(s(key), floor.value(s(key)));
        floors.replace(f, stored);
        branch.insert(s("floors"), floors);
        storeBranch(*svc, b, branch);
        return FakeReply::envelope(stored);
    });

    service.on("DELETE", s("branch/floor"), [svc](const RecordedRequest &r) {
        QJsonArray &all = svc->collection(s("branches"));
        const auto [b, f] = findFloor(all, r.queryValue(s("id")));
        if (b < 0)
            return FakeReply::failure(s("Давхар олдсонгүй."));
        QJsonObject branch = all.at(b).toObject();
        QJsonArray floors = branch.value(s("floors")).toArray();
        // The floors left keep their ids and numbers; removing the last one leaves an empty list.
        floors.removeAt(f);
        branch.insert(s("floors"), floors);
        storeBranch(*svc, b, branch);
        return FakeReply::envelope();
    });
}

} // namespace DemoBranches
