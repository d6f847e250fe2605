#pragma once

#include <QString>
#include <QTime>
#include <optional>
#include <qcoro/qcorotask.h>

// The time-of-day dialog: two wheels (hours 0 to 23, minutes 0 to 59) opened at a time, with
// "cancel" and "ok". It answers "HH:mm" with "ok"; anything else (cancel, a tap outside) is none.
namespace TimeOfDayPicker {
inline const QString address = QStringLiteral("qrc:/Vurn/Loyalty/qml/TimeOfDayDialog.qml");
// The dialog's answer read: the chosen time, or none.
std::optional<QTime> answerOf(const QString &answer);
} // namespace TimeOfDayPicker

// Opens the dialog at the time (midnight when it is not valid) and waits for the choice.
QCoro::Task<std::optional<QTime>> timeOfDayPicker(QTime initial);
