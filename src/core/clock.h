#pragma once

#include <QDateTime>
#include <functional>

// The one source of "now" for every rule that reads the time. Tests fix it.
namespace Clock {
QDateTime now();
// Replaces the clock; an empty function goes back to the system clock.
void set(std::function<QDateTime()> source);
// Fixes the clock at one instant.
void fix(const QDateTime &instant);
void reset();
} // namespace Clock
