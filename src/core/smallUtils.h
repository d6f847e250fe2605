#pragma once

#include "screenMetrics.h"
#include "utils.h"

#include <QChar>
#include <QColor>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

// The corner radii of one row of a grouped list.
struct CornerRadii
{
    double topLeft = 0;
    double topRight = 0;
    double bottomLeft = 0;
    double bottomRight = 0;

    bool operator==(const CornerRadii &) const = default;
};

// An input mask: every character of the pattern that has a class in `filter` stands for one
// typed character matching that class; every other character is fixed.
struct InputMask
{
    QString pattern;
    QHash<QChar, QRegularExpression> filter;

    // The typed text as the mask lets it through: characters that do not fit the class of the
    // next free place are dropped, fixed characters are put in as soon as a later place gets a
    // character, and nothing goes beyond the end of the pattern.
    QString apply(const QString &typed) const;
    // Only the characters typed into the places of the mask (the fixed ones left out).
    QString unmasked(const QString &typed) const;
    // True when the masked text fills every place of the pattern.
    bool isComplete(const QString &typed) const;
};

namespace Utils {
const InputMask &inputPhoneMask();
const InputMask &inputPinMask();
const InputMask &inputMongolianPersonRegister();
const InputMask &inputMongolianCompanyRegister();

// Date and time formats of QDate/QTime::toString (the same in every language).
inline const QString dateFormatter = QStringLiteral("yyyy-MM-dd");
inline const QString timeFormatter = QStringLiteral("HH:mm");

// Weekday names, Monday first.
const QStringList &weekdays();
const QStringList &weekdaysMon();
const QStringList &weekdaysFullMon();

// Screen metrics of a given window.
double getScreenWidth(const ScreenMetrics &m);
double getScreenHeight(const ScreenMetrics &m);
double getSafeWidth(const ScreenMetrics &m);
double getSafeHeight(const ScreenMetrics &m);
double getSafeTopHeight(const ScreenMetrics &m);
double getSafeBottomHeight(const ScreenMetrics &m);
// The width of the widest content column: the width, but at most 600.
double getScreenMaxWidth(double width);
double getScreenMaxWidth(const ScreenMetrics &m);
bool isPortrait(const ScreenMetrics &m);

// The corner shape of the row at `index` of a grouped list of `length` rows (radius 8).
CornerRadii listBorderRadius(int length, int index);

// The same metrics of the current window (ScreenMetrics::current()).
double screenWidth();
double screenHeight();
double screenMaxWidth();
double safeAreaWidth();
double safeAreaHeight();
// The smaller of the safe height and the safe width.
double screenMinSize();

// Scales a size designed for a 390-wide column to the content column.
double dynamicSize(double x, double screenMaxWidth);
double dynamicSize(double x);
// Scales a size with the window's area; small windows (shorter side at most 1000) get 1.5 times.
double dynamicSize1(double x, double width, double height);
double dynamicSize1(double x);

// "HH:mm:ss" with whole hours that do not wrap at 24 (26 h 5 min 7 s gives "26:05:07"); a
// negative duration gives the same text of its length behind "-".
QString durationToString(Duration duration);
// Reads "[[hours:]minutes:]seconds" (seconds may have a fraction; parts before the hours are
// ignored). A null text gives zero; a part that is not a number, or a duration too long to
// hold, gives nothing.
std::optional<Duration> parseDuration(const QString &text);

// A whole number: optional sign and ASCII digits, white space around allowed; nothing for any
// other text or a number beyond 64 bits.
std::optional<qint64> readInteger(const QString &text);
// A decimal real: optional sign, digits, optional fraction and exponent, white space around
// allowed; nothing for any other text or a number beyond the range of a double.
std::optional<double> readReal(const QString &text);

// At least eight characters with an upper-case letter, a lower-case letter and a digit.
bool validatePassword(const QString &text);
// Eight digits, optionally behind "+9" or "09".
bool validatePhone(const QString &text);
} // namespace Utils

// Colours to and from hex text.
namespace HexColor {
// "#rrggbb" or "rrggbb" give an opaque colour; "#aarrggbb" keeps its alpha. Empty or
// non-hex text gives nothing.
std::optional<QColor> fromHex(const QString &text);
// "#rrggbb" in lower case; alpha is dropped.
QString toHex(const QColor &color);
} // namespace HexColor
