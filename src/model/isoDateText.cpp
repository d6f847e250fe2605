/*
 * Takes ISO-8601 date-time texts apart with a regular expression and writes them back in one
 * standard form. parse() adds the fields up by date and millisecond arithmetic and takes off any
 * offset, so standardText() can print the stored value as it is.
 */
#include "isoDateText.h"

#include <QRegularExpression>

std::optional<IsoDateTime> IsoDateTime::parse(const QString &text)
{
    // For "20240305" the year group first takes six digits, then backs off to four so that month
    // and day can match.
    static const QRegularExpression format(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
        R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = format.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // A group that took no part gives an empty text and so 0: "2024-03-05" is read as midnight.
    auto number = [&m](int group) { return m.captured(group).toInt(); };

    const int year = number(1);
    const int month = number(2);
    const int day = number(3);
    const int hour = number(4);
    const int minute = number(5);
    const int second = number(6);
    // Up to six digits of the fraction count; more are cut off.
    const QString fraction = (m.captured(7) + QStringLiteral("000000")).left(6);
    // ".5" is padded to 500000; ".1234567" is cut to 123456, which splits into 123 milliseconds
    // and 456 microseconds.
    const int micros = fraction.toInt();

    // QDate has no year 0, so a text with year "0000" is refused here.
    QDate date = QDate(year, 1, 1);
    if (!date.isValid())
        return std::nullopt;
    // Counting on from 1 January lets fields roll over: 2024-02-30 is 1 February plus 29 days,
    // which is 1 March.
    date = date.addMonths(month - 1).addDays(day - 1);
    QDateTime value(date, QTime(0, 0), Qt::UTC);
    qint64 ms = ((hour * 60LL + minute) * 60 + second) * 1000 + micros / 1000;

    IsoDateTime out;
    out.microsecond = micros % 1000;
    if (m.hasCaptured(8)) {
        out.isUtc = true;
        if (m.hasCaptured(9)) {
            // An offset ahead of UTC is subtracted: 14:30 with +08:00 loses 480 minutes and
            // becomes 06:30. With "-" the minutes are added.
            const int sign = m.captured(9) == QLatin1String("-") ? -1 : 1;
            ms -= sign * (number(10) * 60LL + number(11)) * 60000;
        }
    }
    out.value = value.addMSecs(ms);
    if (!out.value.isValid())
        return std::nullopt;
    return out;
}

QString IsoDateTime::standardText() const
{
    const QDate d = value.date();
    const int year = d.year();
    // The sign goes on after the padding, so year -44 becomes "-0044".
    QString y = QString::number(qAbs(year)).rightJustified(4, QLatin1Char('0'));
    if (year < 0)
        y.prepend(QLatin1Char('-'));
    QString text = y + value.toString(QStringLiteral("-MM-dd HH:mm:ss.zzz"));
    if (microsecond != 0)
        text += QString::number(microsecond).rightJustified(3, QLatin1Char('0'));
    if (isUtc)
        text += QLatin1Char('Z');
    return text;
}
