/*
 * Opens the time dialog through the overlay bridge, suspends until it closes and reads its text
 * answer back into a time.
 */
#include "timeOfDayPicker.h"

#include "overlayBridge.h"

#include <QVariantMap>

namespace TimeOfDayPicker {
std::optional<QTime> answerOf(const QString &answer)
{
    // A dismissal's text does not match the pattern, so it gives an invalid time and ends as none.
    const QTime time = QTime::fromString(answer, QStringLiteral("HH:mm"));
    if (!time.isValid())
        return std::nullopt;
    return time;
}
} // namespace TimeOfDayPicker

QCoro::Task<std::optional<QTime>> timeOfDayPicker(QTime initial)
{
    // An invalid QTime reports -1 for its hour and minute, which the wheels have no place for.
    const QTime shown = initial.isValid() ? initial : QTime(0, 0);
    QVariantMap properties;
    properties.insert(QStringLiteral("hour"), shown.hour());
    properties.insert(QStringLiteral("minute"), shown.minute());
    auto asked = OverlayBridge::instance()->ask(TimeOfDayPicker::address, properties, true);
    const QString answer = co_await std::move(asked);
    co_return TimeOfDayPicker::answerOf(answer);
}
