/*
 * Backs the date and time sheets with form objects for QML and coroutines that open each sheet and
 * await its answer. A sheet is asked for through OverlayBridge by its QML address with a map of
 * properties, and it answers with one string. Answers that carry two values join them with the
 * separator, and a parser on the C++ side splits them into a range or gives none. The forms check
 * their input before they emit finished. Coroutines that touch a form after waiting go through
 * Lifetime, because the form may be destroyed while the dialog is open.
 */
#include "datePickers.h"

#include "calendarModel.h"
#include "clock.h"
#include "dialogs.h"
#include "extensions.h"
#include "lang.h"
#include "lifetime.h"
#include "overlayBridge.h"
#include "timeText.h"

#include <QQmlEngine>
#include <QVariantMap>

namespace {
// Joins the two halves of an answer. Dates hold single dashes only, so "2024-05-01---2024-05-31"
// splits at exactly one place.
const QString separator = QStringLiteral("---");
const QString rangeDialogAddress = QStringLiteral("qrc:/Vurn/Ui/qml/MonthRangeDialog.qml");
const QString timeSheetAddress = QStringLiteral("qrc:/Vurn/Ui/qml/TimeRangeSheet.qml");
const QString dateTimeSheetAddress = QStringLiteral("qrc:/Vurn/Ui/qml/DateTimeRangeSheet.qml");
const QString dateDialogAddress = QStringLiteral("qrc:/Vurn/Ui/qml/DateDialog.qml");
const QString periodSheetAddress = QStringLiteral("qrc:/Vurn/Ui/qml/PeriodSheet.qml");

// Shows a message without waiting for it to close.
void tell(const QString &key)
{
    [[maybe_unused]] auto shown = Dialogs::instance().showInfoDialog(Lang::get(key));
}

// Builds what the range dialog is opened with. An unset end is passed as the key of an invalid
// date, so both keys are present in the map whether or not a range is marked.
QVariantMap rangeDialogProperties(const std::optional<QDate> &start, const std::optional<QDate> &end,
                                  const QString &title, bool oneDayRange)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("startDate"), CalendarModel::dayKey(start.value_or(QDate())));
    properties.insert(QStringLiteral("endDate"), CalendarModel::dayKey(end.value_or(QDate())));
    properties.insert(QStringLiteral("buttonTitle"), title.isEmpty() ? Lang::get(QStringLiteral("done")) : title);
    properties.insert(QStringLiteral("oneDayRange"), oneDayRange);
    return properties;
}
} // namespace

// ---- RangeChoice

QString RangeChoice::startDay() const
{
    return CalendarModel::dayKey(m_start);
}

QString RangeChoice::endDay() const
{
    return CalendarModel::dayKey(m_end);
}

// Stores one end as given, with no swap and no clearing, unlike take(). The order of the two ends
// is the caller's concern here.
void RangeChoice::setStartDay(const QString &day)
{
    m_start = CalendarModel::fromDayKey(day);
    emit changed();
}

void RangeChoice::setEndDay(const QString &day)
{
    m_end = CalendarModel::fromDayKey(day);
    emit changed();
}

void RangeChoice::take(const QString &day, int role)
{
    // A complete range is dropped before the tap is read, so the third tap starts a new range
    // instead of moving an end. A role other than 1 or 2 then leaves both ends empty.
    if (m_start.isValid() && m_end.isValid()) {
        m_start = QDate();
        m_end = QDate();
    }
    const QDate date = CalendarModel::fromDayKey(day);
    if (role == 1)
        m_start = date;
    else if (role == 2)
        m_end = date;
    // With the start on 10 May, a role 2 tap on 3 May gives 3 to 10 May. Invalid dates are kept
    // out of the comparison, as a lone end has nothing to be swapped with.
    if (m_start.isValid() && m_end.isValid() && m_start > m_end)
        std::swap(m_start, m_end);
    emit changed();
}

// A lone start of 2024-05-03 gives "2024-05-03---2024-05-03" when m_oneDayRange is set. A lone end
// gives an empty answer in either mode.
QString RangeChoice::answer() const
{
    if (!m_start.isValid())
        return {};
    QDate end = m_end;
    if (!end.isValid()) {
        if (!m_oneDayRange)
            return {};
        end = m_start;
    }
    return CalendarModel::dayKey(m_start) + separator + CalendarModel::dayKey(end);
}

// Anything that does not split into exactly two valid days gives none, so an empty answer, which
// splits into one part, needs no case of its own. The order of the days is not checked.
std::optional<DayRange> RangeChoice::parseAnswer(const QString &answer)
{
    const QStringList parts = answer.split(separator);
    if (parts.size() != 2)
        return std::nullopt;
    const DayRange range{CalendarModel::fromDayKey(parts.at(0)), CalendarModel::fromDayKey(parts.at(1))};
    if (!range.start.isValid() || !range.end.isValid())
        return std::nullopt;
    return range;
}

// ---- TimeRangeForm

std::optional<QString> TimeRangeForm::answerFor(const QString &openText, const QString &closeText,
                                                const QString &openInitial, const QString &closeInitial)
{
    // A text that is there but does not read as a time at all is refused.
    for (const QString &text : {openText, closeText})
        if (!text.isEmpty() && !TimeText::isReadable(text))
            return std::nullopt;
    // Each field falls back by itself. With initial times 09:00 and 18:00, an empty opening text
    // and "21:30" as the closing text, the answer is "09:00---21:30".
    const QString open = TimeText::isComplete(openText) ? openText : openInitial;
    const QString close = TimeText::isComplete(closeText) ? closeText : closeInitial;
    return open + separator + close;
}

// Emits finished only for an accepted answer. A refusal changes none of the texts, so the user can
// correct them.
void TimeRangeForm::save()
{
    const auto answer = answerFor(m_openText, m_closeText, m_openInitial, m_closeInitial);
    if (!answer) {
        tell(QStringLiteral("field_incorrect_value"));
        return;
    }
    emit finished(*answer);
}

// ---- DateTimeRangeForm

void DateTimeRangeForm::setStartTime(const QString &text)
{
    // An unchanged text stops here, so writing the same value back neither notifies again nor asks
    // for the focus a second time.
    if (text == m_startTime)
        return;
    m_startTime = text;
    emit changed();
    if (m_startTime.size() == TimeText::maxLength)
        emit endTimeFocusWanted();
}

void DateTimeRangeForm::setEndTime(const QString &text)
{
    if (text == m_endTime)
        return;
    m_endTime = text;
    emit changed();
}

// Writes the member directly instead of calling setStartTime(): a completed text can reach the
// full length, and the setter would then ask to move the focus to the end time although the user
// has just left the field. The end time has no such signal, so completeEndTime() can use its
// setter.
void DateTimeRangeForm::completeStartTime()
{
    const QString completed = TimeText::complete(m_startTime);
    if (completed == m_startTime)
        return;
    m_startTime = completed;
    emit changed();
}

void DateTimeRangeForm::completeEndTime()
{
    setEndTime(TimeText::complete(m_endTime));
}

// Both dates are stored before the single changed signal, so a listener never sees a new start
// beside an old end.
void DateTimeRangeForm::takeRange(const QString &answer)
{
    const auto range = RangeChoice::parseAnswer(answer);
    if (!range)
        return;
    m_startDate = CalendarModel::dayKey(range->start);
    m_endDate = CalendarModel::dayKey(range->end);
    emit changed();
}

void DateTimeRangeForm::pickDates()
{
    // A QCoro task starts running at the call and goes on after its Task object is dropped, so
    // this returns while the dialog is still open.
    [[maybe_unused]] auto picking = pickDatesTask();
}

QCoro::Task<> DateTimeRangeForm::pickDatesTask()
{
    // With oneDayRange off, a RangeChoice holding only a start answers with an empty text, which
    // takeRange() ignores, and the date fields stay as they were.
    const QVariantMap properties = rangeDialogProperties(std::nullopt, std::nullopt, QString(), false);
    const std::optional<QString> answer =
        co_await Lifetime::whileAlive(this, OverlayBridge::instance()->ask(rangeDialogAddress, properties, true));
    // Members are touched only when whileAlive() handed back a value, since this coroutine may
    // resume after the form is gone.
    if (answer)
        takeRange(*answer);
}

DateTimeRangeForm::Outcome DateTimeRangeForm::answerFor(const QString &startDate, const QString &startTime,
                                                        const QString &endDate, const QString &endTime)
{
    // The times are required whether or not dates are given. Missing dates pass, and the answer
    // then keeps the space in front of the time, as in " 09:00--- 18:00".
    if (!TimeText::isComplete(startTime) || !TimeText::isComplete(endTime))
        return {.answer = {}, .refusal = QStringLiteral("field_incorrect_value")};
    if (!startDate.isEmpty() && !endDate.isEmpty()) {
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
        const QDateTime start = QDateTime::fromString(startDate + QLatin1Char(' ') + startTime, format);
        const QDateTime end = QDateTime::fromString(endDate + QLatin1Char(' ') + endTime, format);
        // From 2024-05-02 09:00 to 2024-05-01 18:00 is refused, while an equal start and end pass.
        if (start.isValid() && end.isValid() && start > end)
            return {.answer = {}, .refusal = QStringLiteral("start_after_end")};
    }
    return {.answer = startDate + QLatin1Char(' ') + startTime + separator + endDate + QLatin1Char(' ') + endTime,
            .refusal = {}};
}

void DateTimeRangeForm::save()
{
    const Outcome outcome = answerFor(m_startDate, m_startTime, m_endDate, m_endTime);
    if (!outcome.refusal.isEmpty()) {
        tell(outcome.refusal);
        return;
    }
    emit finished(outcome.answer);
}

// ---- PeriodForm

PeriodForm::PeriodForm(QObject *parent)
    : QObject(parent)
{
    m_end = Clock::now();
    m_start = QDate(m_end.date().year(), m_end.date().month(), 1).startOfDay();
}

QString PeriodForm::startText() const
{
    return ExtendedDateTime::toyyyyMMdd(m_start);
}

QString PeriodForm::endText() const
{
    return ExtendedDateTime::toyyyyMMdd(m_end);
}

void PeriodForm::edit(int field)
{
    [[maybe_unused]] auto editing = editTask(field);
}

// Remembers the field's value so that endEdit() can put it back. Any field other than startField
// counts as the end here, so editTask() filters the numbers first.
void PeriodForm::beginEdit(int field)
{
    m_editing = field;
    m_before = field == startField ? m_start : m_end;
}

void PeriodForm::takeDay(QDate day)
{
    // Outside an edit m_editing is -1, so a tap that arrives before beginEdit() or after endEdit()
    // changes nothing.
    if (!day.isValid() || (m_editing != startField && m_editing != endField))
        return;
    (m_editing == startField ? m_start : m_end) = day.startOfDay();
    emit changed();
}

void PeriodForm::endEdit(DialogAnswer dialogAnswer)
{
    if (m_editing != startField && m_editing != endField)
        return;
    // Taps were already written into the field, so "yes" has nothing left to store. Any other
    // answer, a dismissal included, must undo them and notify again.
    if (dialogAnswer != DialogAnswer::yes) {
        (m_editing == startField ? m_start : m_end) = m_before;
        emit changed();
    }
    m_editing = -1;
}

QCoro::Task<> PeriodForm::editTask(int field)
{
    if (field != startField && field != endField)
        co_return;
    // Must come before the dialog opens: takeDay() drops taps until m_editing is set, and m_before
    // has to be taken before the first tap overwrites the field.
    beginEdit(field);
    const QDate marked = (field == startField ? m_start : m_end).date();
    // The relay holds this function until the dialog has answered, which may be after the form is
    // destroyed, so the captured this goes through Lifetime::bound().
    std::function<void(QDate)> onTap = Lifetime::bound(this, [this](QDate day) { takeDay(day); });
    auto asked = showDateDialog(marked, std::move(onTap));
    const std::optional<DialogAnswer> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (answer)
        endEdit(*answer);
}

// Milliseconds are kept so that the end, taken from the clock, survives the trip through text:
// "2024-05-01T00:00:00.000---2024-05-17T09:30:15.250". parseAnswer() must read the same format.
QString PeriodForm::encode(const DateTimeRange &range)
{
    return range.start.toString(Qt::ISODateWithMs) + separator + range.end.toString(Qt::ISODateWithMs);
}

std::optional<DateTimeRange> PeriodForm::parseAnswer(const QString &answer)
{
    const QStringList parts = answer.split(separator);
    if (parts.size() != 2)
        return std::nullopt;
    const DateTimeRange range{QDateTime::fromString(parts.at(0), Qt::ISODateWithMs),
                              QDateTime::fromString(parts.at(1), Qt::ISODateWithMs)};
    if (!range.start.isValid() || !range.end.isValid())
        return std::nullopt;
    return range;
}

void PeriodForm::done()
{
    // Two equal moments pass, as when the same day is tapped for both fields.
    if (m_start > m_end) {
        tell(QStringLiteral("start_after_end"));
        return;
    }
    emit finished(encode({m_start, m_end}));
}

// ---- DayTapRelay

void DayTapRelay::take(const QString &day)
{
    const QDate date = CalendarModel::fromDayKey(day);
    // Calling an empty std::function throws, so a relay without a function ignores its taps.
    if (date.isValid() && m_onTap)
        m_onTap(date);
}

// ---- the pickers

QCoro::Task<std::optional<DayRange>> monthDialogBetween(std::optional<QDate> start, std::optional<QDate> end,
                                                        QString title)
{
    const QVariantMap properties = rangeDialogProperties(start, end, title, true);
    const QString answer = co_await OverlayBridge::instance()->ask(rangeDialogAddress, properties, true);
    const std::optional<DayRange> range = RangeChoice::parseAnswer(answer);
    co_return range;
}

// The halves are taken as they stand, with no check that they are times or dates. An empty answer
// splits into one part and gives none.
std::optional<TextRange> TextRange::fromAnswer(const QString &answer)
{
    const QStringList parts = answer.split(separator);
    if (parts.size() != 2)
        return std::nullopt;
    return TextRange{parts.at(0), parts.at(1)};
}

// The closing time is the first parameter and the opening time the second, while the TextRange
// that comes back has the opening first. Swapped arguments would compile without a warning, as
// both are Durations.
QCoro::Task<std::optional<TextRange>> startAndEndTimePickerModal(Duration closing, Duration opening, QString title)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), title);
    properties.insert(QStringLiteral("openInitial"), TimeText::toHHmm(opening));
    properties.insert(QStringLiteral("closeInitial"), TimeText::toHHmm(closing));
    const QString answer = co_await OverlayBridge::instance()->ask(timeSheetAddress, properties, true);
    co_return TextRange::fromAnswer(answer);
}

QCoro::Task<std::optional<TextRange>> startAndEndDatePickerModal()
{
    const QVariantMap properties;
    const QString answer = co_await OverlayBridge::instance()->ask(dateTimeSheetAddress, properties, true);
    co_return TextRange::fromAnswer(answer);
}

QCoro::Task<DialogAnswer> showDateDialog(QDate selectedDay, std::function<void(QDate)> onTap)
{
    auto *relay = new DayTapRelay(std::move(onTap));
    // The relay has no parent, so it is marked as owned by C++ to keep the QML engine from
    // collecting it while the dialog still uses it. This coroutine deletes it after the answer.
    QQmlEngine::setObjectOwnership(relay, QQmlEngine::CppOwnership);
    QVariantMap properties;
    properties.insert(QStringLiteral("selectedDay"), CalendarModel::dayKey(selectedDay));
    properties.insert(QStringLiteral("receiver"), QVariant::fromValue<QObject *>(relay));
    auto asked = OverlayBridge::instance()->ask(dateDialogAddress, properties, true);
    const QString word = co_await std::move(asked);
    // The dialog may still be drawing its way out.
    relay->deleteLater();
    co_return Dialogs::answerOf(word);
}

QCoro::Task<std::optional<DateTimeRange>> chooseStartEndDate()
{
    const QVariantMap properties;
    const QString answer = co_await OverlayBridge::instance()->ask(periodSheetAddress, properties, true);
    const std::optional<DateTimeRange> range = PeriodForm::parseAnswer(answer);
    co_return range;
}
