#pragma once

#include "reportQuery.h"

#include <optional>

// What a tab's report is asked for: the choice and period its request carries, and the grouping
// its rows are laid out by (-1 where the tab has none of its own).
struct ReportAsk
{
    ReportQuery query;
    int grouping = -1;

    // The ask of a request that carries the days of the period without their time of day.
    static ReportAsk ofDays(const ReportQuery &query, int grouping = -1);
    bool operator==(const ReportAsk &other) const = default;
};

// Which ask a tab's report answers: that of the load under way, whose reply replaces what the tab
// shows, else that of the report the tab holds. A tab whose report answers another ask than the
// one the screen's choice makes now is stale: a change of period, filter or grouping leaves every
// tab stale until it loads again, and a reply to an older ask never makes it fresh.
class ReportFreshness
{
public:
    // A load of the ask starts; it replaces any load under way.
    void asked(const ReportAsk &ask) { m_asked = ask; }
    // The reply to the ask came; held: a report was read from it (a failure keeps the report held,
    // with its ask).
    void answered(const ReportAsk &ask, bool held);
    bool answers(const ReportAsk &ask) const;

private:
    std::optional<ReportAsk> m_asked;
    std::optional<ReportAsk> m_held;
};
