#include "customNotification.h"

#include "clock.h"
#include "jsonReader.h"
#include "lang.h"
#include "navigator.h"
#include "recordTime.h"
#include "request.h"
#include "textFormat.h"
#include "themeColors.h"

#include <QJsonDocument>

namespace {
// The text form of a JSON value that is not of the expected type.
QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("null");
}

bool lenientBool(const QJsonValue &value)
{
    return value.isBool() ? value.toBool() : TextFormat::parseBool(textForm(value));
}

qint64 lenientInt(const QJsonValue &value)
{
    return jsonIsInteger(value) ? qint64(value.toDouble()) : TextFormat::toInt(textForm(value));
}
} // namespace

std::optional<CustomNotification> CustomNotification::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("CustomNotification"));
    CustomNotification n;
    n.id = r.optText(QStringLiteral("id"));
    n.name = r.optText(QStringLiteral("name"));
    n.content = r.optText(QStringLiteral("content"));
    n.date = RecordTime::maybeDateTime(r, QStringLiteral("date"));
    n.isRead = lenientBool(json.value(QStringLiteral("isRead")));
    n.route = r.optText(QStringLiteral("route"));
    const qint64 type = lenientInt(json.value(QStringLiteral("type")));
    if (auto t = enumFromIndex<NotificationType>(type))
        n.type = *t;
    else
        r.fail(QStringLiteral("type: index %1 is out of range").arg(type));
    n.imgUrl = r.optText(QStringLiteral("imgUrl"));
    n.typeImgUrl = r.optText(QStringLiteral("typeImgUrl"));
    // "allUser" and "isSend" are read as leniently as "isRead", which never fails, and are not
    // kept.
    if (!r.report(error))
        return std::nullopt;
    return n;
}

// The age counts the time elapsed until now, so that a notification of 10:59:59 read at
// 11:00:00 is one second old. Under a day: seconds ("now" below 2), minutes or hours. From a
// day on, by calendar: another month or year gives the full date; the day before gives
// "yesterday" and the time; earlier days give the number of days. A date after now reads as
// "now".
QString CustomNotification::myDate() const
{
    if (!date || !date->isValid())
        return QString();
    const QDateTime now = Clock::now();
    const QDateTime then = date->toLocalTime();
    const qint64 elapsed = then.secsTo(now);
    const QString nowText = Lang::get(QStringLiteral("now")).toLower();
    if (elapsed < 2)
        return nowText;
    auto with = [](const char *key, qint64 d) {
        return Lang::getDynamic(QString::fromLatin1(key), QString::number(d));
    };
    if (elapsed < 60)
        return with("any_seconds_ago", elapsed);
    if (elapsed < 3600) {
        const qint64 d = elapsed / 60;
        return with(d < 2 ? "any_minute_ago" : "any_minutes_ago", d);
    }
    if (elapsed < 86400) {
        const qint64 d = elapsed / 3600;
        return with(d < 2 ? "any_hour_ago" : "any_hours_ago", d);
    }
    const QDate today = now.toLocalTime().date();
    const QDate day = then.date();
    if (day.year() != today.year() || day.month() != today.month())
        return TextFormat::dateTimeyyyyMMddHHmmss(then);
    const qint64 days = day.daysTo(today);
    // A day longer than 24 hours (the clocks went back) can leave the calendar day unchanged.
    if (days < 1)
        return with("any_hours_ago", elapsed / 3600);
    if (days > 1)
        return with("any_days_ago", days);
    return Lang::get(QStringLiteral("yesterday")) + QLatin1Char(' ') + TextFormat::dateTimeHHmm(then);
}

QColor CustomNotification::iconColor() const
{
    switch (type) {
    case NotificationType::vat: return QColor::fromRgba(0xFF2C7BE5);
    case NotificationType::payment: return QColor::fromRgba(0xFFF4841A);
    case NotificationType::none:
    case NotificationType::order: break;
    }
    return ThemeColors::current().foreground();
}

bool CustomNotification::goRoute() const
{
    if (route.isEmpty() || type == NotificationType::none)
        return false;
    Navigator::instance().open(Routes::managerMemberSaleDetail, {{QStringLiteral("saleId"), route}});
    return true;
}

QCoro::Task<MyResult> CustomNotification::requestRead() const
{
    return Utils::request(myUrl(QStringLiteral("notification/update/read"), queryOf({{QStringLiteral("id"), id}})),
                          {.sentOnce = true});
}
