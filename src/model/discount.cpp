/*
 * Holds a product discount with its branches, hours, dates and weekdays: reads it from JSON, works
 * out the reduced price and the days it applies on, and sends it back. The weekdays live in an
 * optional bit mask that weekdayBit defines; maskOf builds such a mask, and isEveryDay, appliesOn
 * and weekdays interpret it. Create and update post the same toMap body and differ only in the
 * HTTP method.
 */
#include "discount.h"

#include "jsonReader.h"
#include "lang.h"
#include "recordTime.h"
#include "request.h"

#include <cmath>

std::optional<DiscountBranch> DiscountBranch::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("DiscountBranch"));
    DiscountBranch branch;
    branch.discountId = r.text(QStringLiteral("discountId"));
    branch.branchId = r.text(QStringLiteral("branchId"));
    branch.branchName = r.text(QStringLiteral("branchName"));
    if (!r.report(error))
        return std::nullopt;
    return branch;
}

// The branch name is only read, never sent back.
QJsonObject DiscountBranch::toMap() const
{
    return QJsonObject{{QStringLiteral("discountId"), discountId}, {QStringLiteral("branchId"), branchId}};
}

std::optional<Discount> Discount::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Discount"));
    Discount d;
    // A missing id stays empty rather than becoming an empty text, and toMap then writes it as
    // JSON null.
    d.id = r.maybeText(QStringLiteral("id"));
    d.masterId = r.text(QStringLiteral("masterId"));
    d.productId = r.text(QStringLiteral("productId"));
    d.productPrice = r.real(QStringLiteral("productPrice"));
    d.requirment = r.text(QStringLiteral("requirment"));
    d.percent = r.real(QStringLiteral("percent"));
    d.isActive = r.boolean(QStringLiteral("isActive"));
    d.startHours = RecordTime::readDuration(r, QStringLiteral("startHours"));
    d.endHours = RecordTime::readDuration(r, QStringLiteral("endHours"));
    d.startDate = RecordTime::readDateTime(r, QStringLiteral("startDate"));
    d.endDate = RecordTime::readDateTime(r, QStringLiteral("endDate"));
    d.branches = r.list<DiscountBranch>(QStringLiteral("branches"), &DiscountBranch::fromJson);
    // Without a mask in the reply the field keeps its initial value.
    if (const auto mask = r.maybeInt(QStringLiteral("weekdaysMask")))
        d.weekdaysMask = int(*mask);
    // Read but not kept, as the record has no field for the product's name.
    r.text(QStringLiteral("productName"));
    if (!r.report(error))
        return std::nullopt;
    return d;
}

QJsonArray Discount::toMapbranches() const
{
    QJsonArray out;
    for (const auto &branch : branches)
        out.append(branch.toMap());
    return out;
}

// The product's price is left out: it comes with the reply and serves discountedPrice only.
QJsonObject Discount::toMap() const
{
    return QJsonObject{
        {QStringLiteral("id"), id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("masterId"), masterId},
        {QStringLiteral("productId"), productId},
        {QStringLiteral("requirment"), requirment},
        {QStringLiteral("percent"), percent},
        {QStringLiteral("isActive"), isActive},
        {QStringLiteral("startHours"), RecordTime::durationText(startHours)},
        {QStringLiteral("endHours"), RecordTime::durationText(endHours)},
        {QStringLiteral("startDate"), RecordTime::dateTimeText(startDate)},
        {QStringLiteral("endDate"), RecordTime::dateTimeText(endDate)},
        {QStringLiteral("branches"), toMapbranches()},
        {QStringLiteral("weekdaysMask"), weekdaysMask ? QJsonValue(*weekdaysMask) : QJsonValue(QJsonValue::Null)},
    };
}

// A price of 200 at 15 percent gives 200 - 200 * 15 / 100 = 170. A percent outside 0 to 100 gives
// the full price, which matters because fromJson stores the percent without the check setPercent
// makes.
double Discount::discountedPrice() const
{
    if (productPrice == 0 || percent == 0 || !isValidPercent(percent))
        return productPrice;
    return productPrice - productPrice * percent / 100;
}

bool Discount::isValidPercent(double value)
{
    return std::isfinite(value) && value >= 0 && value <= 100;
}

// An empty text means the percent was taken; otherwise the text is the message to show and the old
// percent stays.
QString Discount::setPercent(double value)
{
    if (!isValidPercent(value))
        return Lang::get(QStringLiteral("discount_percent_range"));
    percent = value;
    return QString();
}

QString Discount::startHoursText() const
{
    return RecordTime::durationText(startHours);
}

QString Discount::endHoursText() const
{
    return RecordTime::durationText(endHours);
}

// Qt counts Monday as 1 and Sunday as 7, so the remainder moves Sunday to bit 0: Sunday is 1,
// Monday 2, Saturday 64.
int Discount::weekdayBit(Qt::DayOfWeek day)
{
    return 1 << (int(day) % 7);
}

// Monday and Wednesday give 2 | 8 = 10. A day listed twice changes nothing, and an empty list
// gives 0, which isEveryDay takes as every day, not as no day.
int Discount::maskOf(const QList<Qt::DayOfWeek> &days)
{
    int mask = 0;
    for (const auto day : days)
        mask |= weekdayBit(day);
    return mask;
}

bool Discount::isEveryDay() const
{
    if (!weekdaysMask)
        return true;
    // Bits outside everyDayMask are ignored, so a mask holding nothing else counts as 0 and thus
    // as every day.
    const int bits = *weekdaysMask & everyDayMask;
    return bits == 0 || bits == everyDayMask;
}

bool Discount::appliesOn(Qt::DayOfWeek day) const
{
    // The order matters: isEveryDay is true when there is no mask, so the mask is dereferenced
    // only when it exists. With a mask of 10, Wednesday's test is 10 & 8 = 8, a match, and
    // Tuesday's is 10 & 4 = 0.
    return isEveryDay() || (*weekdaysMask & weekdayBit(day)) != 0;
}

// The days come in Monday to Sunday order. A discount without a mask lists all seven, so passing
// the result to maskOf gives 127 rather than an empty mask.
QList<Qt::DayOfWeek> Discount::weekdays() const
{
    QList<Qt::DayOfWeek> out;
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d) {
        if (appliesOn(Qt::DayOfWeek(d)))
            out.append(Qt::DayOfWeek(d));
    }
    return out;
}

QCoro::Task<MyResult> Discount::request(QString masterId)
{
    return Utils::request(
        myUrl(QStringLiteral("product/discounts"), queryOf({{QStringLiteral("masterId"), masterId}})));
}

QCoro::Task<MyResult> Discount::requestCreate() const
{
    const QJsonObject body = toMap();
    return Utils::request(myUrl(QStringLiteral("product/discount")),
                                      {.data = body, .requestType = HttpRequestType::post});
}

// The address names no discount; the id inside the body is what identifies it.
QCoro::Task<MyResult> Discount::requestUpdate() const
{
    const QJsonObject body = toMap();
    return Utils::request(myUrl(QStringLiteral("product/discount")),
                                      {.data = body, .requestType = HttpRequestType::put});
}

// Static and without a body: the id in the query is enough, so no loaded record is needed.
QCoro::Task<MyResult> Discount::requestDelete(QString id)
{
    return Utils::request(myUrl(QStringLiteral("product/discount"), queryOf({{QStringLiteral("id"), id}})),
                                      {.requestType = HttpRequestType::delete_});
}
