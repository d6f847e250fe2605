/*
 * Makes the C++ text conversions callable from QML by forwarding each call to the matching
 * function in the Extended namespaces, TimeConversion or RichText. The object keeps no state of
 * its own, so calls may come in any order. Only a few methods adapt types on the way: minutes
 * become a Duration, a whole number becomes a double, and loose style arguments become an options
 * struct.
 */
#include "format.h"

#include "extensions.h"

#include <chrono>

Format::Format(QObject *parent)
    : QObject(parent)
{
}

QString Format::toMoney(double value) const { return ExtendedDouble::toMoney(value); }
QString Format::toMoneyWithCurrency(double value) const { return ExtendedDouble::toMoneyWithCurrency(value); }
QString Format::toMoneyWithPercent(double value) const { return ExtendedDouble::toMoneyWithPercent(value); }
QString Format::toExpand1K(double value) const { return ExtendedDouble::toExpand1K(value); }
QString Format::to3digitsTopComma(double value) const { return ExtendedDouble::to3digitsTopComma(value); }
QString Format::textToMoney(const QString &text) const { return ExtendedString::toMoney(text); }

QString Format::toTimeFormat(qint64 value) const { return ExtendedInt::toTimeFormat(value); }
QString Format::toHourTime(double hours) const { return TimeConversion::toHourTime(hours); }

QString Format::minutesToHHmm(qint64 minutes) const
{
    return ExtendedDuration::toHHmm(std::chrono::duration_cast<Duration>(std::chrono::minutes(minutes)));
}

QString Format::toHHmm(const QDateTime &value) const { return ExtendedDateTime::toHHmm(value); }
QString Format::toHHmmss(const QDateTime &value) const { return ExtendedDateTime::toHHmmss(value); }
QString Format::toyyyyMMdd(const QDateTime &value) const { return ExtendedDateTime::toyyyyMMdd(value); }
QString Format::toyyyyMMddHHmmss(const QDateTime &value) const { return ExtendedDateTime::toyyyyMMddHHmmss(value); }
QString Format::toMMddHHmm(const QDateTime &value) const { return ExtendedDateTime::toMMddHHmm(value); }
QString Format::toyyyyMMddMidline(const QDateTime &value) const { return ExtendedDateTime::toyyyyMMddMidline(value); }

QString Format::toyyyyMMddHHmmMidline(const QDateTime &value) const
{
    return ExtendedDateTime::toyyyyMMddHHmmMidline(value);
}

// The second argument has no effect on the text, since "MM-dd | HH:mm" contains no words to
// translate.
QString Format::toMMddHHmmSlash(const QDateTime &value, const QString &) const
{
    return ExtendedDateTime::toMMddHHmmSlash(value);
}

QString Format::toyyyyMMddHHmmE(const QDateTime &value, const QString &language) const
{
    return ExtendedDateTime::toyyyyMMddHHmmE(value, language);
}

double Format::toDouble(const QString &text) const { return ExtendedString::toDouble(text); }
double Format::toInt(const QString &text) const { return static_cast<double>(ExtendedString::toInt(text)); }
bool Format::parseBool(const QString &text) const { return ExtendedString::parseBool(text); }
QString Format::toCapitalize(const QString &text) const { return ExtendedString::toCapitalize(text); }

QString Format::inlineRichText(const QString &text, int bold, double fontSize, int fontWeight, double lineHeight) const
{
    // The braces fill InlineSpanOptions by position, so their order must follow its fields.
    // Swapping bold and fontWeight would still compile, as both are int, and would exchange the
    // two weights.
    return RichText::fromRuns(ExtendedString::toInlineSpan(text, {bold, fontSize, fontWeight, lineHeight}));
}
