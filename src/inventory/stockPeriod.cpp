/*
 * Holds a start and an end moment plus a flag telling whether the end still moves. While the flag
 * is set, followClock advances the end; setDays clears it, so later loads keep the picked range
 * until startToday sets it again.
 */
#include "stockPeriod.h"

#include "clock.h"
#include "datePickers.h"
#include "inventoryDates.h"
#include "lifetime.h"

namespace {
QString dayText(const QDateTime &moment)
{
    return moment.isValid() ? InventoryDates::dateToString(InventoryDates::fromDateTime(moment)) : QString();
}
} // namespace

void StockPeriod::startToday()
{
    const QDateTime now = Clock::now();
    m_start = now.date().startOfDay();
    m_end = now;
    m_endIsNow = true;
}

void StockPeriod::followClock()
{
    if (m_endIsNow)
        m_end = Clock::now();
}

bool StockPeriod::setDays(QDate first, QDate last)
{
    if (!first.isValid() || !last.isValid())
        return false;
    // Picked 9 May then 3 May becomes 3 May 00:00 to the last moment of 9 May.
    if (last < first)
        std::swap(first, last);
    m_start = first.startOfDay();
    m_end = last.endOfDay();
    m_endIsNow = false;
    return true;
}

QString StockPeriod::startText() const
{
    return dayText(m_start);
}

QString StockPeriod::endText() const
{
    return dayText(m_end);
}

QCoro::Task<std::optional<std::pair<QDate, QDate>>> StockPeriod::pick(QObject *asker)
{
    QCoro::Task<std::optional<DayRange>> asking = monthDialogBetween(std::nullopt, std::nullopt);
    const auto picked = co_await Lifetime::whileAlive(asker, std::move(asking));
    // Two layers: the outer is empty if the asker is gone, the inner if nothing was picked.
    if (!picked || !*picked)
        co_return std::nullopt;
    co_return std::make_pair((*picked)->start, (*picked)->end);
}
