#include "masterPublic.h"

#include "clock.h"
#include "jsonReader.h"
#include "lang.h"
#include "recordTime.h"
#include "textFormat.h"

#include <chrono>

std::optional<MasterPublic> MasterPublic::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("MasterPublic"));
    MasterPublic m;
    m.id = r.maybeText(QStringLiteral("id"));
    m.name = r.maybeText(QStringLiteral("name"));
    m.hint = r.maybeText(QStringLiteral("hint"));
    m.logoUrl = r.maybeText(QStringLiteral("logoUrl"));
    m.openHour = RecordTime::readDuration(r, QStringLiteral("openHour"));
    m.closeHour = RecordTime::readDuration(r, QStringLiteral("closeHour"));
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
