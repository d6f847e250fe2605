#pragma once

#include "scopedEnvironment.h"

#include <ctime>

// Runs the process in another local time zone (TZ) while it lives, and puts the zone before
// back; an empty zone leaves the zone as it is. Date-times in local time built before the change
// keep their date and time, not their instant: build the ones a test compares while the zone is
// set.
class LocalZone
{
public:
    explicit LocalZone(const QByteArray &zone)
    {
        if (zone.isEmpty())
            return;
        m_environment.set("TZ", QString::fromLatin1(zone));
        tzset();
        m_set = true;
    }
    ~LocalZone()
    {
        if (!m_set)
            return;
        m_environment.restore();
        tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    ScopedEnvironment m_environment;
    bool m_set = false;
};
