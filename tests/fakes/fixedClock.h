#pragma once

#include "clock.h"
#include "utils.h"

#include <QDateTime>

// A clock that stands at one instant until moved. Installs itself as the application state's
// time source while it lives; a fresh state goes back to the system clock, so a clock kept for
// a whole test case installs itself again in each test's init().
class FixedClock final : public TimeSource
{
public:
    explicit FixedClock(const QDateTime &instant = {}) : m_instant(instant) { install(); }
    ~FixedClock() override
    {
        if (Utils::state().timeSource() == this)
            Utils::state().setTimeSource(nullptr);
    }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

    void install() { Utils::state().setTimeSource(this); }
    // Moves the clock to another instant.
    void fix(const QDateTime &instant) { m_instant = instant; }
    QDateTime now() const override { return m_instant; }

private:
    QDateTime m_instant;
};
