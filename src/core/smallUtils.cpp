/*
 * Gathers small helpers for input masks, screen sizes, durations, numbers, input checks and
 * colours. One walk over a pattern serves both the masked and the bare form of typed text. The
 * size functions without a metrics argument read the application state's current ScreenMetrics
 * when called and use the same arithmetic as the others. readInteger(), readReal() and fromHex()
 * first match the whole text against a pattern, then convert it, and return nothing when either
 * step fails.
 */
#include "smallUtils.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Tests the whole text only because its callers build their patterns with anchoredPattern(); with
// a bare [0-9]+ the text 12a would pass.
bool matchesWhole(const QRegularExpression &re, const QString &text)
{
    return re.match(text).hasMatch();
}

InputMask digitsMask(const QString &pattern)
{
    return InputMask{pattern, {{QLatin1Char('#'), QRegularExpression(QStringLiteral("[0-9]"))}}};
}
} // namespace

const ScreenMetrics &ScreenMetrics::current()
{
    return Utils::state().screenMetrics();
}

// ---- Input masks ----

namespace {
bool fitsClass(const QRegularExpression &re, QChar c)
{
    const auto match = re.match(QString(c), 0, QRegularExpression::NormalMatch,
                                QRegularExpression::AnchorAtOffsetMatchOption);
    return match.hasMatch() && match.capturedLength() == 1;
}

// Walks the pattern over the typed text; `keepFixed` puts the fixed characters in.
QString walkMask(const InputMask &mask, const QString &typed, bool keepFixed)
{
    QString out;
    // Fixed characters wait here until the next place is filled, so ##-## leaves 12 as 12, not
    // 12-, and turns 123 into 12-3. Fixed characters after the last place never appear.
    QString pendingFixed;
    qsizetype i = 0;
    for (const QChar place : mask.pattern) {
        if (i >= typed.size())
            break;
        const auto cls = mask.filter.constFind(place);
        if (cls == mask.filter.cend()) {
            // A typed character equal to the fixed one is used up below. With the pattern 9## the
            // text 912 stays 912; otherwise the typed 9 would fill the first place and give 991.
            pendingFixed += place;
            // The user may type the fixed character himself.
            if (typed.at(i) == place)
                ++i;
            continue;
        }
        while (i < typed.size() && !fitsClass(*cls, typed.at(i)))
            ++i;
        if (i >= typed.size())
            break;
        if (keepFixed)
            out += pendingFixed;
        pendingFixed.clear();
        out += typed.at(i++);
    }
    return out;
}
} // namespace

QString InputMask::apply(const QString &typed) const
{
    return walkMask(*this, typed, true);
}

QString InputMask::unmasked(const QString &typed) const
{
    return walkMask(*this, typed, false);
}

bool InputMask::isComplete(const QString &typed) const
{
    qsizetype places = 0;
    for (const QChar c : pattern)
        places += filter.contains(c) ? 1 : 0;
    // Only filled places count: 12a4 in #### fills three of four and is incomplete. Surplus
    // characters do not matter, as 12345 is cut to 1234.
    return unmasked(typed).size() == places;
}

namespace Utils {
const InputMask &inputPhoneMask()
{
    static const InputMask mask = digitsMask(QStringLiteral("########"));
    return mask;
}

const InputMask &inputPinMask()
{
    static const InputMask mask = digitsMask(QStringLiteral("####"));
    return mask;
}

const InputMask &inputMongolianPersonRegister()
{
    // Ё, Ө and Ү lie outside the range А-Я, so they are listed on their own, in both cases.
    static const InputMask mask{QStringLiteral("AA########"),
                                {{QLatin1Char('A'), QRegularExpression(QStringLiteral("[А-ЯЁӨҮа-яёөү]"))},
                                 {QLatin1Char('#'), QRegularExpression(QStringLiteral("[0-9]"))}}};
    return mask;
}

const InputMask &inputMongolianCompanyRegister()
{
    static const InputMask mask = digitsMask(QStringLiteral("#######"));
    return mask;
}

const QStringList &weekdays()
{
    // Monday is at index 0, so QDate::dayOfWeek(), which counts from 1, needs one subtracted. The
    // two Mongolian lists below keep the same order.
    static const QStringList names{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                                   QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                                   QStringLiteral("Sun")};
    return names;
}

const QStringList &weekdaysMon()
{
    static const QStringList names{QStringLiteral("Да"), QStringLiteral("Мя"), QStringLiteral("Лх"),
                                   QStringLiteral("Пү"), QStringLiteral("Ба"), QStringLiteral("Бя"),
                                   QStringLiteral("Ня")};
    return names;
}

const QStringList &weekdaysFullMon()
{
    static const QStringList names{QStringLiteral("Даваа"), QStringLiteral("Мягмар"), QStringLiteral("Лхагва"),
                                   QStringLiteral("Пүрэв"), QStringLiteral("Баасан"), QStringLiteral("Бямба"),
                                   QStringLiteral("Ням")};
    return names;
}

// ---- Screen metrics ----

double getScreenWidth(const ScreenMetrics &m) { return m.width; }
double getScreenHeight(const ScreenMetrics &m) { return m.height; }
double getSafeWidth(const ScreenMetrics &m) { return m.safeWidth(); }
double getSafeHeight(const ScreenMetrics &m) { return m.safeHeight(); }
double getSafeTopHeight(const ScreenMetrics &m) { return m.insetTop; }
double getSafeBottomHeight(const ScreenMetrics &m) { return m.insetBottom; }
double getScreenMaxWidth(double width) { return width > 600 ? 600 : width; }
double getScreenMaxWidth(const ScreenMetrics &m) { return getScreenMaxWidth(m.width); }
bool isPortrait(const ScreenMetrics &m) { return m.isPortrait(); }

double screenWidth() { return ScreenMetrics::current().width; }
double screenHeight() { return ScreenMetrics::current().height; }
double screenMaxWidth() { return getScreenMaxWidth(ScreenMetrics::current()); }
double safeAreaWidth() { return ScreenMetrics::current().safeWidth(); }
double safeAreaHeight() { return ScreenMetrics::current().safeHeight(); }

double screenMinSize()
{
    return std::min(safeAreaHeight(), safeAreaWidth());
}

CornerRadii listBorderRadius(int length, int index)
{
    constexpr double r = 8;
    // A single row is both first and last, so it is tested before them and gets four round
    // corners. Of three rows, the middle one gets none.
    if (length <= 1)
        return {r, r, r, r};
    if (index == 0)
        return {r, r, 0, 0};
    if (index == length - 1)
        return {0, 0, r, r};
    return {};
}

double dynamicSize(double x, double screenMaxWidth)
{
    return screenMaxWidth * x / 390;
}

double dynamicSize(double x)
{
    return dynamicSize(x, screenMaxWidth());
}

double dynamicSize1(double x, double width, double height)
{
    const double s = width * height / 1000000.0 * 0.75 * x;
    const double shorter = width > height ? height : width;
    // The result steps down once the shorter side passes 1000. For x = 10, 1280 by 800 gives 7.68
    // and then 11.52, while 2000 by 1200 gives 18 without the factor.
    return shorter > 1000 ? s : s * 1.5;
}

double dynamicSize1(double x)
{
    const ScreenMetrics &m = ScreenMetrics::current();
    return dynamicSize1(x, m.width, m.height);
}

// ---- Durations ----

QString durationToString(Duration duration)
{
    using namespace std::chrono;
    const bool negative = duration.count() < 0;
    // The magnitude, without overflowing on the most negative count.
    const auto total = negative ? static_cast<quint64>(-(duration.count() + 1)) + 1 : static_cast<quint64>(duration.count());
    // Counts are microseconds, and fractions of a second are cut off: 3725900000 gives 3725
    // seconds, shown as 01:02:05. Hours are not wrapped at 24 and may take more than two digits.
    const quint64 totalSeconds = total / 1000000;
    const quint64 hours = totalSeconds / 3600;
    const quint64 minutes = totalSeconds / 60 % 60;
    const quint64 seconds = totalSeconds % 60;
    const auto two = [](quint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return (negative ? QStringLiteral("-") : QString()) + two(hours) + QLatin1Char(':') + two(minutes)
        + QLatin1Char(':') + two(seconds);
}

std::optional<Duration> parseDuration(const QString &text)
{
    // Null text is a zero duration, but an empty text that is not null fails as unreadable
    // seconds.
    if (text.isNull())
        return Duration{0};
    // Parts are read from the right: 90 is ninety seconds, 1:30 the same, and 01:02:05 is 3725
    // seconds. Minutes may exceed 59, and only the seconds may have a fraction.
    const QStringList parts = text.split(QLatin1Char(':'));
    const auto seconds = Utils::readReal(parts.last());
    if (!seconds || !std::isfinite(*seconds))
        return std::nullopt;
    qint64 minutes = 0;
    qint64 hours = 0;
    if (parts.size() > 1) {
        const auto m = Utils::readInteger(parts.at(parts.size() - 2));
        if (!m)
            return std::nullopt;
        minutes = *m;
    }
    if (parts.size() > 2) {
        const auto h = Utils::readInteger(parts.at(parts.size() - 3));
        if (!h)
            return std::nullopt;
        hours = *h;
    }
    // A duration too long for 64-bit microseconds is refused.
    const double secondMicros = std::round(*seconds * 1e6);
    // The bounds keep the cast and the products within 64 bits: 150000000000 minutes and
    // 2500000000 hours are each 9e18 microseconds. The negated test also refuses NaN. Parts within
    // their bounds can still overflow when summed, hence the checked additions below.
    if (!(std::abs(secondMicros) < 9e18) || minutes > 150000000000LL
        || minutes < -150000000000LL || hours > 2500000000LL || hours < -2500000000LL)
        return std::nullopt;
    qint64 total = static_cast<qint64>(secondMicros);
    if (__builtin_add_overflow(total, minutes * 60000000LL, &total)
        || __builtin_add_overflow(total, hours * 3600000000LL, &total))
        return std::nullopt;
    return Duration{total};
}

// A whole number: optional sign, ASCII digits, white space around allowed.
std::optional<qint64> readInteger(const QString &text)
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("\\s*[+-]?[0-9]+\\s*")));
    if (!matchesWhole(re, text))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// A decimal number with an optional fraction and exponent, white space around allowed.
std::optional<double> readReal(const QString &text)
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(
        QStringLiteral("\\s*[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?\\s*")));
    if (!matchesWhole(re, text))
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool validatePassword(const QString &text)
{
    // Each lookahead searches from the start without using up characters, so the three kinds may
    // stand in any order. Abcdefg1 passes with exactly eight characters; abcdefg1 lacks a capital.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("(?=.*?[A-Z])(?=.*?[a-z])(?=.*?[0-9]).{8,}")));
    return matchesWhole(re, text);
}

bool validatePhone(const QString &text)
{
    // Eight digits, alone or after +9 or 09: 12345678 and 0912345678 both pass.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("(?:[+0]9)?[0-9]{8}")));
    return matchesWhole(re, text);
}
} // namespace Utils

// ---- Colours ----

namespace HexColor {
std::optional<QColor> fromHex(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString hex = text;
    // Six digits, or seven characters with the #, carry no alpha and become opaque. #336699 turns
    // into ff#336699, which is why the # is searched for below and not expected in front.
    if (hex.size() == 6 || hex.size() == 7)
        hex.prepend(QStringLiteral("ff"));
    const qsizetype hash = hex.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        hex.remove(hash, 1);
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]+")));
    if (!matchesWhole(re, hex))
        return std::nullopt;
    bool ok = false;
    const quint64 value = hex.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    // The low 32 bits are the alpha-red-green-blue value.
    return QColor::fromRgba(static_cast<QRgb>(value & 0xFFFFFFFFu));
}

QString toHex(const QColor &color)
{
    const auto two = [](int v) { return QString::number(v, 16).rightJustified(2, QLatin1Char('0')); };
    // Alpha is left out, so a translucent colour read back with fromHex() comes out opaque.
    // Padding keeps a red of 5 as 05.
    return QLatin1Char('#') + two(color.red()) + two(color.green()) + two(color.blue());
}
} // namespace HexColor
