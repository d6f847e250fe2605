#pragma once

#include <QDateTime>

// A source of "now": the application state holds the one in use (AppState::timeSource); tests
// install a fixed one.
class TimeSource
{
public:
    virtual ~TimeSource() = default;
    virtual QDateTime now() const = 0;
};

// The one source of "now" for every rule that reads the time.
namespace Clock {
// The state's time source, or the system clock when none is installed.
QDateTime now();
} // namespace Clock
