/*
 * Asks the application state for its source on each call, keeping none.
 */
#include "clock.h"

#include "appState.h"

namespace Clock {
QDateTime now()
{
    const TimeSource *source = AppState::current().timeSource();
    return source ? source->now() : QDateTime::currentDateTime();
}
} // namespace Clock
