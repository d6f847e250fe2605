#include "pickUpTime.h"

#include "clock.h"

#include <chrono>

namespace TimeOfDayExtension {
Duration toDuration(const QTime &time)
{
    if (!time.isValid())
        return Duration{0};
    return std::chrono::hours(time.hour()) + std::chrono::minutes(time.minute());
}

QDateTime toDateTime(const QTime &time)
{
    return QDateTime(Clock::now().toLocalTime().date(), QTime(time.hour(), time.minute()));
}
} // namespace TimeOfDayExtension

void PickUpTime::setTimes(Duration closeTime)
{
    times.clear();

    const QDateTime now = Clock::now().toLocalTime();
    const QDate today = now.date();
    const QDateTime midnight = today.addDays(1).startOfDay();

    // The last slot is the one before the closing time's whole hour (its minutes are ignored):
    // slots end at that hour today, and at midnight when the closing hour is 24 or beyond.
    const qint64 closeHour = std::chrono::duration_cast<std::chrono::hours>(closeTime).count();
    QDateTime close;
    if (closeHour <= 0)
        close = today.startOfDay();
    else if (closeHour >= 24)
        close = midnight;
    else
        close = QDateTime(today, QTime(int(closeHour), 0));

    // Now + 15 minutes, raised to the next multiple of ten minutes (seconds are not counted).
    QDateTime slot = QDateTime(today, QTime(now.time().hour(), now.time().minute())).addSecs(15 * 60);
    if (const int rest = slot.time().minute() % 10)
        slot = slot.addSecs((10 - rest) * 60);

    while (slot < close && slot < midnight && times.size() < maxSlots) {
        PickUpTime entry;
        entry.time = slot.time();
        if (times.isEmpty()) {
            entry.selected = true;
            Utils::state().setArrivalTime(TimeOfDayExtension::toDuration(entry.time));
        }
        times.append(entry);
        slot = slot.addSecs(10 * 60);
    }

    if (times.isEmpty())
        Utils::state().setArrivalTime(Duration{0});
}
