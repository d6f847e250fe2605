#include "textFormat.h"

#include "smallUtils.h"

#include <chrono>

namespace TextFormat {
QString durationHHmm(Duration duration)
{
    using namespace std::chrono;
    const qint64 hours = duration_cast<std::chrono::hours>(duration).count();
    const qint64 minutes = duration_cast<std::chrono::minutes>(duration).count() - hours * 60;
    return QString::number(hours).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
        + QString::number(minutes).rightJustified(2, QLatin1Char('0'));
}

qint64 toInt(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return Utils::readInteger(plain).value_or(0);
}

bool parseBool(const QString &text)
{
    return text.toLower() == QLatin1String("true");
}

QString dateTimeHHmm(const QDateTime &value)
{
    return value.toString(QStringLiteral("HH:mm"));
}

QString dateTimeyyyyMMddHHmmss(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
}
} // namespace TextFormat
