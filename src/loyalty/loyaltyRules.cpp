/*
 * Turns loyalty data into the texts and checks of its screens: weekday masks into summaries, typed
 * text into numbers, picked days and times into moments and durations. The functions are free and
 * keep no state apart from the constant weekday table, which also sets the order of the names in a
 * summary. The text readers return an empty optional for input they refuse, so a caller can tell a
 * refusal from a typed 0. Times of day are held as durations since midnight, and the hour checks
 * compare those.
 */
#include "loyaltyRules.h"

#include "extensions.h"
#include "lang.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace LoyaltyRules {

const QList<Weekday> &weekdays()
{
    // The bits count from Sunday (1, then Monday 2, up to Saturday 64) while the list runs from
    // Monday, so the position in the list does not give the bit.
    static const QList<Weekday> days{
        {2, QStringLiteral("Даваа"), QStringLiteral("Да")},   {4, QStringLiteral("Мягмар"), QStringLiteral("Мя")},
        {8, QStringLiteral("Лхагва"), QStringLiteral("Лха")}, {16, QStringLiteral("Пүрэв"), QStringLiteral("Пү")},
        {32, QStringLiteral("Баасан"), QStringLiteral("Ба")}, {64, QStringLiteral("Бямба"), QStringLiteral("Бя")},
        {1, QStringLiteral("Ням"), QStringLiteral("Ня")},
    };
    return days;
}

QString weekdaysText(std::optional<int> mask)
{
    const int value = mask.value_or(0);
    if (value == 0 || value == Discount::everyDayMask)
        return QStringLiteral("Бүх өдөр");
    // 62 is 2+4+8+16+32, Monday to Friday; 65 is 64+1, Saturday and Sunday.
    if (value == 62)
        return QStringLiteral("Ажлын өдөрүүд");
    if (value == 65)
        return QStringLiteral("Амралтын өдөрүүд");
    QStringList names;
    for (const Weekday &day : weekdays()) {
        if (value & day.bit)
            names << day.shortName;
    }
    return names.join(QStringLiteral(", "));
}

int storedMask(int answered)
{
    // Bits above the seven days are dropped first, so an answer with only such bits also becomes
    // every day.
    const int mask = answered & Discount::everyDayMask;
    return mask == 0 ? Discount::everyDayMask : mask;
}

Duration durationOf(QTime time)
{
    return std::chrono::duration_cast<Duration>(std::chrono::hours(time.hour()) + std::chrono::minutes(time.minute()));
}

QTime timeOf(Duration duration)
{
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    // The remainder is taken twice because it keeps the sign in C++: -30 minutes gives -30, then
    // 1410, which is 23:30. 1500 minutes wraps to 60, which is 01:00.
    const int inDay = int(((minutes % (24 * 60)) + 24 * 60) % (24 * 60));
    return QTime(inDay / 60, inDay % 60);
}

std::optional<Duration> acceptedEnd(Duration start, QTime chosen)
{
    // A chosen midnight is a duration of 0, so it does not pass as the end of a day that starts at
    // 00:00 or later.
    const Duration end = durationOf(chosen);
    if (end > start)
        return end;
    return std::nullopt;
}

QString batchTitle(const GiftCardGroup &group)
{
    return Lang::get(QStringLiteral("coupon")) + QStringLiteral("(") + ExtendedDouble::toExpand1K(group.amount)
        + QStringLiteral(") ") + QString::number(group.qty) + QStringLiteral("ш");
}

QString validityText(const QDateTime &start, const QDateTime &end)
{
    return ExtendedDateTime::toyyyyMMdd(start) + QStringLiteral(" - ") + ExtendedDateTime::toyyyyMMdd(end);
}

QString batchBranchesText(const GiftCardGroup &group)
{
    if (group.branches.isEmpty())
        return Lang::get(QStringLiteral("all_branches"));
    QStringList names;
    for (const GiftCardGroupBranch &branch : group.branches)
        names << branch.branchName;
    return names.join(QLatin1Char('\n'));
}

QString entryText(double value)
{
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // gives the empty text.
    if (!(value > 0) || !std::isfinite(value))
        return QString();
    // Fixed notation keeps large amounts out of exponent form. The pattern then strips trailing
    // zeros, and the point with them: "1500.750000" becomes "1500.75" and "40.000000" becomes
    // "40".
    return QString::number(value, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

namespace {
std::optional<double> readNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

std::optional<double> readAmount(const QString &text)
{
    const std::optional<double> value = readNumber(text);
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

std::optional<int> readCount(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

std::optional<double> readPercent(const QString &text)
{
    return readNumber(text);
}

QDateTime firstMoment(QDate day)
{
    return day.startOfDay();
}

QDateTime lastMoment(QDate day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

bool rangeInOrder(const QDateTime &start, const QDateTime &end)
{
    return start.isValid() && end.isValid() && start < end;
}

bool hoursInOrder(Duration start, Duration end)
{
    // Both at 0 is the one pair taken without a later end.
    return end > start || (start == Duration(0) && end == Duration(0));
}

QString unreadable(const QString &why)
{
    return Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + why + QLatin1Char(')');
}

QList<Giftcard> cardsInState(const QList<Giftcard> &cards, int state)
{
    if (state < Giftcard::active || state > Giftcard::cancelled)
        return cards;
    QList<Giftcard> kept;
    for (const Giftcard &card : cards) {
        if (card.status == state)
            kept << card;
    }
    return kept;
}

QList<int> matchingCards(const QList<Giftcard> &cards, const QString &search)
{
    const QString wanted = search.toLower();
    // Holds indexes into the given list, not cards, so the result fits only that list in that
    // order. An empty search is contained in every code and keeps all rows.
    QList<int> rows;
    for (int i = 0; i < cards.size(); ++i) {
        if (cards.at(i).promoCode.toLower().contains(wanted))
            rows << i;
    }
    return rows;
}

} // namespace LoyaltyRules
