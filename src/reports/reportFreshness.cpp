#include "reportFreshness.h"

namespace {
// A bound without its time of day (the day's first moment); an unset bound stays unset.
QDateTime dayOf(const QDateTime &value)
{
    return value.isValid() ? value.date().startOfDay() : value;
}
} // namespace

ReportAsk ReportAsk::ofDays(const ReportQuery &query, int grouping)
{
    ReportAsk ask{query, grouping};
    ask.query.startDate = dayOf(query.startDate);
    ask.query.endDate = dayOf(query.endDate);
    return ask;
}

void ReportFreshness::answered(const ReportAsk &ask, bool held)
{
    if (held)
        m_held = ask;
    if (m_asked && *m_asked == ask)
        m_asked.reset();
}

bool ReportFreshness::answers(const ReportAsk &ask) const
{
    const std::optional<ReportAsk> &current = m_asked ? m_asked : m_held;
    return current && *current == ask;
}
