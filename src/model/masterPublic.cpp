#include "masterPublic.h"

#include "clock.h"
#include "jsonReader.h"
#include "lang.h"
#include "recordTime.h"
#include "textFormat.h"

#include <QRegularExpression>
#include <QStringList>
#include <chrono>

namespace {
// The public list's hours come as "HH:mm": a text of two parts is whole hours and whole minutes
// (minutes below 60), so "09:00" is nine o'clock; a text of any other shape reads as a duration
// text (RecordTime::readDuration). Missing or null gives zero; a text that does not read fails
// the read.
Duration readHourOfDay(JsonReader &reader, const QString &key)
{
    const auto text = reader.maybeText(key);
    if (!text)
        return Duration{0};
    const QStringList parts = text->trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return RecordTime::readDuration(reader, key);
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,4}")));
    const QString hours = parts.at(0).trimmed();
    const QString minutes = parts.at(1).trimmed();
    if (!digits.match(hours).hasMatch() || !digits.match(minutes).hasMatch() || minutes.toInt() >= 60) {
        reader.fail(QStringLiteral("\"%1\" is not an hour of the day").arg(key));
        return Duration{0};
    }
    return std::chrono::hours(hours.toInt()) + std::chrono::minutes(minutes.toInt());
}
} // namespace

std::optional<MasterPublic> MasterPublic::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("MasterPublic"));
    MasterPublic m;
    m.id = r.maybeText(QStringLiteral("id"));
    m.name = r.maybeText(QStringLiteral("name"));
    m.hint = r.maybeText(QStringLiteral("hint"));
    m.logoUrl = r.maybeText(QStringLiteral("logoUrl"));
    m.openHour = readHourOfDay(r, QStringLiteral("openHour"));
    m.closeHour = readHourOfDay(r, QStringLiteral("closeHour"));
    if (!r.report(error))
        return std::nullopt;
    return m;
}

bool MasterPublic::isClosedNow() const
{
    return !RecordTime::isOpenBetween(openHour, closeHour, Clock::now().time());
}

QString MasterPublic::times() const
{
    const QString openText = TextFormat::durationHHmm(openHour);
    const QString closeText = TextFormat::durationHHmm(closeHour);
    if (openText == closeText)
        return Lang::get(QStringLiteral("open"));
    const QString state = Lang::get(isClosedNow() ? QStringLiteral("closed") : QStringLiteral("open"));
    return state + QStringLiteral(" | ") + openText + QLatin1Char('-') + closeText;
}
