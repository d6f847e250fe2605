#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Runs the process in another local time zone (TZ) while it lives, and puts the zone before
// back. Date-times in local time built before the change keep their date and time, not their
// instant: build the ones a test compares while the zone is set.
class LocalZone
{
public:
    explicit LocalZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    bool m_had;
    QByteArray m_before;
};
