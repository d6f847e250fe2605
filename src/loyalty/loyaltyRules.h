#pragma once

#include "discount.h"
#include "giftCardGroup.h"
#include "giftcard.h"
#include "utils.h"

#include <QList>
#include <QString>
#include <QTime>
#include <optional>

// The rules of the loyalty screens that do not need a window: titles, summaries, what an entry
// reads as and which times and ranges are taken.
namespace LoyaltyRules {

// A weekday of the discount form: its bit in the mask, its label in the weekday dialog and its
// short name in the summary.
struct Weekday
{
    int bit;
    QString label;
    QString shortName;
};
// Monday first, Sunday last.
const QList<Weekday> &weekdays();

// The weekday summary: every day ("Бүх өдөр") for none, 0 and 127, the working days for 62, the
// weekend for 65, otherwise the short names of the set days, Monday first, joined by ", ".
QString weekdaysText(std::optional<int> mask);
// What the weekday dialog's answer stores: nothing ticked or every day ticked are every day.
int storedMask(int answered);

// The end time a picker's choice gives: the chosen time when it lies strictly after the start,
// otherwise none (the end stays as it was).
std::optional<Duration> acceptedEnd(Duration start, QTime chosen);
// A time of day as a duration since midnight (whole minutes), and back.
Duration durationOf(QTime time);
QTime timeOf(Duration duration);

// The title of a batch row: the coupon's name, then "(" the amount in thousands ") " the number
// of cards and "ш".
QString batchTitle(const GiftCardGroup &group);
// The batch's validity: both days as "yyyy.MM.dd" joined by " - ".
QString validityText(const QDateTime &start, const QDateTime &end);
// The branch names of a batch, one per line, or the translation of "all_branches".
QString batchBranchesText(const GiftCardGroup &group);

// A number as a sheet shows it again: every digit kept ("1500.75", "12.5", "40"), empty for 0
// and below.
QString entryText(double value);
// An amount typed into a sheet: a finite number of at least 0; none otherwise.
std::optional<double> readAmount(const QString &text);
// A count typed into a sheet: a whole number of at least 0; none otherwise.
std::optional<int> readCount(const QString &text);
// A percent typed into a sheet: any finite decimal number (the range is the record's rule).
std::optional<double> readPercent(const QString &text);

// The moments a picked day is sent as: a first day from its start (00:00:00, or its first moment
// when summer time skips its midnight), a last day to its end (23:59:59), so a range that ends
// on the day it starts covers that day.
QDateTime firstMoment(QDate day);
QDateTime lastMoment(QDate day);
// Whether a validity range may be sent: the end, as sent, is after the start as sent (a range
// left as the form opened, start and end the same moment, is valid for no time at all).
bool rangeInOrder(const QDateTime &start, const QDateTime &end);
// Whether daily hours may be sent: the end after the start, or both at midnight (the whole day).
bool hoursInOrder(Duration start, Duration end);

// The message of a reply whose data does not read: the translated text and the reason.
QString unreadable(const QString &why);

// The cards a filter shows: all for a state outside 0..4, otherwise the cards in that state.
QList<Giftcard> cardsInState(const QList<Giftcard> &cards, int state);
// The cards whose promotion code holds the search text (any case); all for an empty text.
QList<int> matchingCards(const QList<Giftcard> &cards, const QString &search);

} // namespace LoyaltyRules
