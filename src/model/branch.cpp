/*
 * Moves branches between the service's JSON and Branch, answers questions about floors and hours,
 * and builds the branch calls. Reading goes through one JsonReader that remembers failures while
 * the fields are read, so a branch is handed out only once report() passes at the end. Writing
 * pairs the names of mapKeys() with a value array by position, and create and update both send
 * that whole body. requestBranch() joins the two directions: request() checks the id and sends,
 * then dataToBranch brings the reply back through fromJson().
 */
#include "branch.h"

#include "clock.h"
#include "converters.h"
#include "idShape.h"
#include "jsonReader.h"
#include "recordCall.h"
#include "recordTime.h"
#include "request.h"
#include "smallUtils.h"

#include <cmath>


namespace {
// An hour of day: optional text, zero when missing; text that is no duration fails the read.
Duration readHour(JsonReader &r, const QString &key)
{
    const auto text = r.maybeText(key);
    if (!text)
        return Duration(0);
    const auto hour = Utils::parseDuration(text->trimmed());
    if (!hour) {
        // The zero returned next is only a filler: the failure noted here makes report() refuse
        // the whole branch.
        r.fail(QStringLiteral("\"%1\" is not a time of day").arg(key));
        return Duration(0);
    }
    return *hour;
}

// A coordinate sent as decimal text; missing, null or empty text gives the fallback text.
double readCoordinate(JsonReader &r, const QString &key, const QString &fallback)
{
    QString text = r.optText(key);
    // Emptiness is tested before trimming, so text of blanks alone does not get the fallback; it
    // fails the parse below. The fallback takes the same parse, so it must be decimal text too.
    if (text.isEmpty())
        text = fallback;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        r.fail(QStringLiteral("\"%1\" is not a decimal number").arg(key));
        return 0;
    }
    return value;
}

} // namespace

Branch::Branch(const QString &masterId, std::optional<QList<BranchFloor>> floors)
    : masterId(masterId)
    , floors(std::move(floors))
{
}

Branch Branch::newBranch()
{
    // The branch id and the floor's branchId both start empty.
    return Branch(QString(), QList<BranchFloor>{BranchFloor::defaultFloor()});
}

std::optional<Branch> Branch::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("branch"));
    // Every member is assigned below, so the member defaults, such as the pager range 1 to 99, do
    // not survive by themselves.
    Branch b;
    b.id = r.text(QStringLiteral("id"));
    b.code = r.maybeText(QStringLiteral("code"));
    b.name = r.text(QStringLiteral("name"));
    b.masterId = r.text(QStringLiteral("masterId"));
    b.masterName = r.maybeText(QStringLiteral("masterName"));
    b.masterLogoUrl = r.maybeText(QStringLiteral("masterLogoUrl"));
    b.openHour = readHour(r, QStringLiteral("openHour"));
    b.closedHour = readHour(r, QStringLiteral("closedHour"));
    b.pickupOpenHour = readHour(r, QStringLiteral("pickupOpenHour"));
    b.pickupClosedHour = readHour(r, QStringLiteral("pickupClosedHour"));
    b.deliveryOpenHour = readHour(r, QStringLiteral("deliveryOpenHour"));
    b.deliveryClosedHour = readHour(r, QStringLiteral("deliveryClosedHour"));
    b.basePrice = r.optReal(QStringLiteral("basePrice"));
    b.unitPrice = r.optReal(QStringLiteral("unitPrice"));
    b.latitude = readCoordinate(r, QStringLiteral("latitude"), defaultLatitude);
    b.longitude = readCoordinate(r, QStringLiteral("longitude"), defaultLongitude);
    b.isCalcBalance = r.optBool(QStringLiteral("isCalcBalance"));
    b.isPackageAutoSelected = r.optBool(QStringLiteral("isPackageAutoSelected"));
    // The one flag here that is true when the key is missing, matching the member's own default.
    b.isPickup = r.optBool(QStringLiteral("isPickup"), true);
    b.isDelivery = r.optBool(QStringLiteral("isDelivery"));
    b.isFoodPlan = r.optBool(QStringLiteral("isFoodPlan"));
    b.conusStartNo = r.maybeInt(QStringLiteral("conusStartNo"));
    b.conusEndNo = r.maybeInt(QStringLiteral("conusEndNo"));
    b.saleNoType = r.optIndex<SaleNoType>(QStringLiteral("saleNoType"), SaleNoType::custom);
    b.floors = r.list<BranchFloor>(QStringLiteral("floors"), &BranchFloor::fromJson);
    r.optBool(QStringLiteral("isActive"));
    r.maybeText(QStringLiteral("countryId"));
    // Must stay after the last read: a failure noted later would not reach the caller.
    if (!r.report(error))
        return std::nullopt;
    return b;
}

const QStringList &Branch::mapKeys()
{
    // Built once, on the first call; the returned reference stays valid afterwards.
    static const QStringList keys{
        QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("masterId"),
        QStringLiteral("openHour"), QStringLiteral("closedHour"), QStringLiteral("pickupOpenHour"),
        QStringLiteral("pickupClosedHour"), QStringLiteral("deliveryOpenHour"), QStringLiteral("deliveryClosedHour"),
        QStringLiteral("isPickup"), QStringLiteral("basePrice"), QStringLiteral("unitPrice"),
        QStringLiteral("latitude"), QStringLiteral("longitude"), QStringLiteral("isPackageAutoSelected"),
        QStringLiteral("isDelivery"), QStringLiteral("conusStartNo"), QStringLiteral("conusEndNo"),
        QStringLiteral("saleNoType"), QStringLiteral("floors")};
    return keys;
}

QJsonObject Branch::toMap() const
{
    using Utils::durationToString;
    // Each value stands at the place of its key in mapKeys(): isPickup is at index 9 in both.
    // QJsonObject sorts its keys, so this order serves the pairing, not the layout of the body.
    const QJsonValue values[] = {
        id, name, masterId,
        durationToString(openHour), durationToString(closedHour),
        durationToString(pickupOpenHour), durationToString(pickupClosedHour),
        durationToString(deliveryOpenHour), durationToString(deliveryClosedHour),
        isPickup, basePrice, unitPrice, latitude, longitude, isPackageAutoSelected, isDelivery,
        orNull(conusStartNo), orNull(conusEndNo), enumIndex(saleNoType), toMapFloors()};
    // The loop below is bounded by the key list but indexes this array, so a new key needs its
    // value at the same place, and this number raised.
    static_assert(std::size(values) == 20);
    QJsonObject out;
    const QStringList &keys = mapKeys();
    for (qsizetype i = 0; i < keys.size(); ++i)
        out.insert(keys.at(i), values[i]);
    return out;
}

QJsonArray Branch::toMapFloors() const
{
    QJsonArray out;
    // A branch without a floor list and one with an empty list both send [], so the body does not
    // tell them apart.
    if (floors)
        for (const BranchFloor &f : *floors)
            out.append(f.toMap());
    return out;
}

BranchFloor Branch::floor() const
{
    if (floors && !floors->isEmpty())
        return floors->first();
    // This floor has an empty id, so requestSave() on it creates a floor instead of updating one.
    return BranchFloor::defaultFloor(id);
}

qint64 Branch::newFloorNo() const
{
    if (!floors || floors->isEmpty())
        return 1;
    // Starting from a real floor instead of 0 keeps negative numbers right: floors -3 and -2 give
    // -1. Gaps are not filled: floors 1 and 4 give 5.
    qint64 highest = floors->first().floorNo;
    for (const BranchFloor &f : *floors)
        highest = std::max(highest, f.floorNo);
    return highest + 1;
}

bool Branch::isOpenBetween(Duration openHour, Duration closedHour, QTime at)
{
    return RecordTime::isOpenBetween(openHour, closedHour, at);
}

bool Branch::isOpen() const
{
    // The date is dropped; only the time of day counts, as the hours have no weekday.
    return isOpenAt(Clock::now().time());
}

QCoro::Task<MyResult> Branch::request(const QString &id)
{
    // This is a plain function, not a coroutine, so the check runs at the call itself. A refusal
    // comes back as a finished task, which callers await like any other reply.
    if (auto refused = IdShape::check({{IdShape::Kind::objectId, id}}))
        return IdShape::done(*refused);
    return Utils::request(myUrl(QStringLiteral("branch"), queryOf({{QStringLiteral("id"), id}})));
}

// The id is taken by value because the coroutine can suspend, and a reference could outlive the
// caller's string.
QCoro::Task<Result<Branch>> Branch::requestBranch(QString id)
{
    // Through request(), which refuses a malformed id before anything is sent.
    auto call = request(id);
    const MyResult reply = co_await std::move(call);
    co_return Utils::readRecord<Branch>(reply, &dataToBranch);
}

QCoro::Task<MyResult> Branch::requestBranches(const QString &masterId)
{
    return Utils::request(myUrl(QStringLiteral("branches"), queryOf({{QStringLiteral("masterId"), masterId}})));
}

QCoro::Task<MyResult> Branch::requestCreate() const
{
    return Utils::request(myUrl(QStringLiteral("branch")), {.data = toMap(), .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> Branch::requestUpdate(const QString &field) const
{
    // The field is passed on unchecked by this method; Field::times, for example, gives
    // "branch?field=times".
    return Utils::request(myUrl(QStringLiteral("branch"), queryOf({{QStringLiteral("field"), field}})),
                          {.data = toMap(), .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> Branch::requestDelete() const
{
    return Utils::request(myUrl(QStringLiteral("branch"), queryOf({{QStringLiteral("id"), id}})),
                          {.requestType = HttpRequestType::delete_});
}
