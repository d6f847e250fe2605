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
    using namespace std::chrono;
    const QTime now = Clock::now().time();
    const qint64 nowSeconds = now.hour() * 3600LL + now.minute() * 60LL;
    const qint64 open = duration_cast<seconds>(openHour).count();
    const qint64 close = duration_cast<seconds>(closeHour).count();
    return nowSeconds < open || nowSeconds > close;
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
