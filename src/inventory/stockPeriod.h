#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The period of a stock list (documents, counts): it opens on today so far, from the start of
// today to now, its end following the clock at every load until a range is picked; a picked
// range runs from the start of its first day to the end of its last.
class StockPeriod
{
public:
    // Today so far.
    void startToday();
    // Before a load: the end of today-so-far moves to now.
    void followClock();
    // A picked range, its ends put in order; false (nothing changed) when a day is not valid.
    bool setDays(QDate first, QDate last);

    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    // Year, month and day joined by "-" without leading zeros; empty before the start.
    QString startText() const;
    QString endText() const;

    // The date band's range calendar, nothing chosen beforehand: the picked first and last
    // days, or none when it was dismissed (or the asker went away meanwhile).
    static QCoro::Task<std::optional<std::pair<QDate, QDate>>> pick(QObject *asker);

private:
    QDateTime m_start;
    QDateTime m_end;
    bool m_endIsNow = true;
};
