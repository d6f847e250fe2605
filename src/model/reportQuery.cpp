/*
 * Writes the switches and times of a ReportQuery as request text. defaultText() and isoText()
 * share stamp() and differ only in the separator.
 */
#include "reportQuery.h"

namespace {
// Local times carry no zone mark; others are converted first, so 12:30 at +02:00 becomes 10:30
// with "Z".
QString stamp(const QDateTime &value, const QString &pattern)
{
    if (!value.isValid())
        return QString();
    if (value.timeSpec() == Qt::LocalTime)
        return value.toString(pattern);
    return value.toUTC().toString(pattern) + QLatin1Char('Z');
}
} // namespace

QString ReportQuery::boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString ReportQuery::defaultText(const QDateTime &value)
{
    return stamp(value, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString ReportQuery::isoText(const QDateTime &value)
{
    return stamp(value, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

QString ReportQuery::dayText(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
