#pragma once

#include "dialogs.h"
#include "utils.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The two ends a time sheet saves, as their texts: the opening and the closing time ("HH:mm"),
// or the start and the end of a registered period ("yyyy-MM-dd HH:mm", whose date part may be
// empty: the caller checks it).
struct TextRange
{
    QString start;
    QString end;
    bool operator==(const TextRange &) const = default;
    // A sheet's answer "start---end"; none for a dismissal or another shape.
    static std::optional<TextRange> fromAnswer(const QString &answer);
};

// A range of days, start first.
struct DayRange
{
    QDate start;
    QDate end;
    bool operator==(const DayRange &) const = default;
};

// A period of the sales workbook: from a day's start to a moment.
struct DateTimeRange
{
    QDateTime start;
    QDateTime end;
    bool operator==(const DateTimeRange &) const = default;
};

// The range a range dialog builds from the calendar's taps. When both ends are set, the next
// tap clears them first; role 1 sets the start, role 2 the end; a start after the end is
// swapped with it. The answer is "yyyy-MM-dd---yyyy-MM-dd", or "" for none: with only a start,
// a one-day range when oneDayRange is set, none otherwise.
class RangeChoice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString start READ startDay WRITE setStartDay NOTIFY changed)
    Q_PROPERTY(QString end READ endDay WRITE setEndDay NOTIFY changed)
    Q_PROPERTY(bool oneDayRange MEMBER m_oneDayRange NOTIFY changed)

public:
    using QObject::QObject;

    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    QString startDay() const;
    QString endDay() const;
    void setStartDay(const QString &day);
    void setEndDay(const QString &day);

    // A tap of the calendar: the day ("" for none) and its role.
    Q_INVOKABLE void take(const QString &day, int role);
    Q_INVOKABLE QString answer() const;
    static std::optional<DayRange> parseAnswer(const QString &answer);

signals:
    void changed();

private:
    QDate m_start;
    QDate m_end;
    bool m_oneDayRange = true;
};

// The opening and closing time sheet. save() answers "open---close": each field's text when it
// is a complete time, otherwise that field's initial time; a text that does not read as a time
// at all ("12", "12:") is refused with a message and the sheet stays open.
class TimeRangeForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString openText MEMBER m_openText NOTIFY changed)
    Q_PROPERTY(QString closeText MEMBER m_closeText NOTIFY changed)
    Q_PROPERTY(QString openInitial MEMBER m_openInitial NOTIFY changed)
    Q_PROPERTY(QString closeInitial MEMBER m_closeInitial NOTIFY changed)

public:
    using QObject::QObject;

    // The answer, or none when the texts are refused.
    static std::optional<QString> answerFor(const QString &openText, const QString &closeText,
                                            const QString &openInitial, const QString &closeInitial);
    Q_INVOKABLE void save();

signals:
    void changed();
    void finished(const QString &answer);

private:
    QString m_openText;
    QString m_closeText;
    QString m_openInitial;
    QString m_closeInitial;
};

// The time registration sheet: start and end dates from the range dialog, start and end times.
// Its answer is "startDate startTime---endDate endTime". Both times must be complete; when both
// dates are given, the start must not lie after the end. Otherwise a message, and the sheet
// stays open.
class DateTimeRangeForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString startDate READ startDate NOTIFY changed)
    Q_PROPERTY(QString endDate READ endDate NOTIFY changed)
    Q_PROPERTY(QString startTime READ startTime WRITE setStartTime NOTIFY changed)
    Q_PROPERTY(QString endTime READ endTime WRITE setEndTime NOTIFY changed)

public:
    using QObject::QObject;

    QString startDate() const { return m_startDate; }
    QString endDate() const { return m_endDate; }
    QString startTime() const { return m_startTime; }
    QString endTime() const { return m_endTime; }
    // A typed start time of five characters hands the focus to the end time.
    void setStartTime(const QString &text);
    void setEndTime(const QString &text);

    // A time field lost the focus: its text is completed.
    Q_INVOKABLE void completeStartTime();
    Q_INVOKABLE void completeEndTime();
    // Writes a range from the dialog into the date fields; nothing when it lacks an end.
    Q_INVOKABLE void takeRange(const QString &answer);
    // Opens the range dialog (no range marked); its range, when whole, fills both date fields.
    Q_INVOKABLE void pickDates();

    // The answer, or the translation key of the message that refuses it.
    struct Outcome
    {
        QString answer;
        QString refusal;
    };
    static Outcome answerFor(const QString &startDate, const QString &startTime, const QString &endDate,
                             const QString &endTime);
    Q_INVOKABLE void save();

signals:
    void changed();
    void endTimeFocusWanted();
    void finished(const QString &answer);

private:
    QCoro::Task<> pickDatesTask();

    QString m_startDate;
    QString m_endDate;
    QString m_startTime;
    QString m_endTime;
};

// The sales workbook period sheet: start at the first day of this month, end now. A row opens
// the day dialog on its date; each tapped day shows at once, "yes" keeps it and any other end
// returns the date to what it was before the dialog. "done" answers the period, refusing (with
// a message) a start after the end.
class PeriodForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)

public:
    explicit PeriodForm(QObject *parent = nullptr);

    static constexpr int startField = 0;
    static constexpr int endField = 1;

    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    QString startText() const;
    QString endText() const;

    // The date dialog for a field: it marks the field's day and shows each tapped day at once.
    Q_INVOKABLE void edit(int field);
    // The steps of an edit, for the dialog and for tests.
    void beginEdit(int field);
    void takeDay(QDate day);
    void endEdit(DialogAnswer dialogAnswer);

    static QString encode(const DateTimeRange &range);
    static std::optional<DateTimeRange> parseAnswer(const QString &answer);
    Q_INVOKABLE void done();

signals:
    void changed();
    void finished(const QString &answer);

private:
    QCoro::Task<> editTask(int field);

    QDateTime m_start;
    QDateTime m_end;
    int m_editing = -1;
    QDateTime m_before;
};

// Hands the taps of a day dialog to a function (the dialog's onTap).
class DayTapRelay : public QObject
{
    Q_OBJECT

public:
    explicit DayTapRelay(std::function<void(QDate)> onTap, QObject *parent = nullptr)
        : QObject(parent)
        , m_onTap(std::move(onTap))
    {
    }
    Q_INVOKABLE void take(const QString &day);

private:
    std::function<void(QDate)> m_onTap;
};

// The range dialog: the range marked at opening, and the title of its button (the translation
// of "done" when empty). Answers [start, end] with the start first (only a start: a one-day
// range), or none when nothing is chosen or the dialog is dismissed.
QCoro::Task<std::optional<DayRange>> monthDialogBetween(std::optional<QDate> start, std::optional<QDate> end,
                                                        QString title = QString());
// The opening and closing time sheet: the opening and the closing "HH:mm", none when dismissed.
QCoro::Task<std::optional<TextRange>> startAndEndTimePickerModal(Duration closing, Duration opening, QString title);
// The time registration sheet: the start and the end "yyyy-MM-dd HH:mm", none when dismissed.
QCoro::Task<std::optional<TextRange>> startAndEndDatePickerModal();
// The day dialog on the current month with a day marked; every tapped day goes to onTap at once.
// Answers yes, no, or none when dismissed.
QCoro::Task<DialogAnswer> showDateDialog(QDate selectedDay, std::function<void(QDate)> onTap);
// The sales workbook period: [start, end], none when dismissed.
QCoro::Task<std::optional<DateTimeRange>> chooseStartEndDate();
