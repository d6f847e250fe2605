#pragma once

#include "utils.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTime>

// Operations on a time of day.
namespace TimeOfDayExtension {
// The hours and minutes of the time since midnight (seconds are not counted).
Duration toDuration(const QTime &time);
// Today's local date (by Clock::now()) at the time's hour and minute, seconds 0.
QDateTime toDateTime(const QTime &time);
} // namespace TimeOfDayExtension

// One ten-minute pickup slot offered for a pickup order.
struct PickUpTime
{
    Q_GADGET
    Q_PROPERTY(QTime time MEMBER time)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    QTime time;
    bool selected = false;

    bool operator==(const PickUpTime &) const = default;

    // The current slots of the process (empty at start).
    static inline QList<PickUpTime> times;

    // Rebuilds `times` for today: from now + 15 minutes, raised to the next multiple of ten
    // minutes, every ten minutes, at most ten slots, each before the whole hour of the closing
    // time (a duration since midnight; its minutes are ignored, so closing 21:30 offers 20:50
    // as the last slot), compared as date-times so that none passes midnight. The first slot is selected and becomes the
    // order's arrival time; when no slot fits, the arrival time is cleared.
    static void setTimes(Duration closeTime);

    // The number of slots setTimes offers at most.
    static constexpr int maxSlots = 10;
};
