/*
 * Holds what the report screen has chosen (tab, period, grouping, filter, trend) and loads the
 * selected tab to match. The task methods wait for a sheet and pass its answer to an apply method,
 * which changes the state and, where new data is needed, starts m_trigger. When that timer fires,
 * refresh asks the selected tab for a report of the query dashboardQuery builds from the current
 * state. The dashboard is loaded here into m_home, the other three tabs by their own models. Tabs
 * off screen are left alone until changeTab selects them and decides whether they must load.
 */
#include "reportWidgetModel.h"

#include "clock.h"
#include "dataProvider.h"
#include "datePickers.h"
#include "dialogs.h"
#include "extensions.h"
#include "filterSheets.h"
#include "gadgetListModel.h"
#include "lang.h"
#include "reportConverters.h"
#include "reportSheets.h"

#include <QTimer>
#include <chrono>

namespace {
QString groupingKeyOf(int value)
{
    switch (value) {
    case ReportFilter::byDay:
        return QStringLiteral("by_day");
    case ReportFilter::byMonth:
        return QStringLiteral("by_month");
    default:
        return QStringLiteral("by_year");
    }
}

Duration timeOf(const QDateTime &value)
{
    // Seconds are dropped: a preset's end of 23:59:59 becomes 23 hours 59 minutes.
    const QTime t = value.time();
    return std::chrono::hours(t.hour()) + std::chrono::minutes(t.minute());
}
} // namespace

ReportWidgetModel::ReportWidgetModel(QObject *parent)
    : ViewModel(parent)
    , m_revenue(new RevenueTabModel(this))
    , m_category(new CategoryTabModel(this))
    , m_product(new ProductTabModel(this))
    , m_listRows(GadgetListModel::of<ReportListRow>(this))
{
    // The product list follows the report and the trend chosen, row by row.
    connect(this, &ReportWidgetModel::dashboardChanged, this, [this] { m_listRows->setRecords(listRowList()); });
    // Starting this zero-delay timer again replaces the pending shot, so several choices made in
    // one pass of the event loop cause one load, and refresh uses the tab and query as they stand
    // when it fires.
    m_trigger = new QTimer(this);
    m_trigger->setSingleShot(true);
    m_trigger->setInterval(0);
    connect(m_trigger, &QTimer::timeout, this, [this] { refresh(m_selectedTab); });
    m_revenue->setGrouping(m_filter.revenueGrouping);
    connect(m_revenue, &RevenueTabModel::snackRequested, this, &ReportWidgetModel::snackRequested);
    // The period is set before start can trigger a load, so the first query already carries the
    // preset's dates if it has any.
    if (const auto period = ReportPresets::periodOf(m_datePreset, Clock::now()))
        setPeriod(*period);
}

bool ReportWidgetModel::presetSelected() const
{
    // Each grouping flag counts only on its own tab, so the preset can read as unselected on the
    // revenue tab and as selected on the dashboard with the same state.
    if (m_selectedTab == revenueTab && m_revenueGroupChosen)
        return false;
    if (m_selectedTab == productTab && m_productGroupChosen)
        return false;
    return true;
}

QString ReportWidgetModel::startText() const
{
    return m_startDate.isValid() ? ExtendedDateTime::toMMddHHmm(m_startDate) : QString();
}

QString ReportWidgetModel::endText() const
{
    return m_endDate.isValid() ? ExtendedDateTime::toMMddHHmm(m_endDate) : QString();
}

QString ReportWidgetModel::groupingKey() const
{
    if (m_selectedTab == revenueTab)
        return groupingKeyOf(m_filter.revenueGrouping);
    if (m_selectedTab == productTab)
        return groupingKeyOf(m_filter.productGrouping);
    return QString();
}

bool ReportWidgetModel::groupingSelected() const
{
    return (m_selectedTab == revenueTab && m_revenueGroupChosen) || (m_selectedTab == productTab && m_productGroupChosen);
}

ReportQuery ReportWidgetModel::dashboardQuery() const
{
    // Loading and tabFresh both build their query here, and a report is fresh only when the two
    // compare equal. A choice that affects a reply therefore has to be in the query, or in the
    // grouping passed beside it.
    ReportQuery query;
    query.masterId = m_filter.masterId();
    query.branchId = m_filter.branchId();
    query.allMaster = m_filter.allMaster;
    query.allBranch = m_filter.allBranch;
    query.startDate = m_startDate;
    query.endDate = m_endDate;
    return query;
}

QString ReportWidgetModel::totalText() const
{
    if (m_home && m_home->totalPrice)
        return ExtendedDouble::toMoneyWithCurrency(m_home->totalPrice->price);
    return QStringLiteral("0 ") + Lang::get(QStringLiteral("currency_symbol"));
}

QList<ReportProductItem> ReportWidgetModel::trendItems() const
{
    if (!m_home)
        return {};
    // The chart, the legend and the product list all read the rows picked here from the one report
    // held, so a new trend needs no request.
    switch (m_trend) {
    case DashboardChart::lowSales:
        return m_home->lows;
    case DashboardChart::highReturns:
        return m_home->returns;
    default:
        return m_home->highs;
    }
}

bool ReportWidgetModel::pieDrawable() const
{
    const QList<ReportProductItem> items = trendItems();
    return DashboardChart::drawable(items, DashboardChart::total(items, m_trend));
}

QVariantList ReportWidgetModel::pieSections() const
{
    const QList<ReportProductItem> items = trendItems();
    return toVariantList(DashboardChart::sections(items, DashboardChart::total(items, m_trend), m_touchedIndex));
}

QVariantList ReportWidgetModel::legendRows() const
{
    return toVariantList(DashboardChart::legend(trendItems(), m_touchedIndex));
}

QList<ReportListRow> ReportWidgetModel::listRowList() const
{
    return DashboardChart::listRows(trendItems());
}

void ReportWidgetModel::start()
{
    triggerActiveTabRefresh();
}

void ReportWidgetModel::changeTab(int index, bool jump)
{
    if (index < 0 || index >= tabCount)
        return;
    if (index == m_selectedTab && !jump)
        return;
    m_selectedTab = index;
    emit tabChanged();
    // The grouping key and the preset and grouping marks depend on the tab, so whatever shows them
    // is told too.
    emit periodChanged();
    if (jump)
        emit pageJumpRequested(index);
    // The category tab loads whenever it is selected; another tab loads only if its report answers
    // a different query. A load under way for the same query counts as fresh, so going away and
    // back starts no second one.
    if (index == categoryTab || !tabFresh(index))
        triggerActiveTabRefresh();
}

bool ReportWidgetModel::tabFresh(int tab) const
{
    const ReportQuery query = dashboardQuery();
    switch (tab) {
    case dashboardTab:
        // The dashboard has no grouping, so its ask keeps the default -1 here and in
        // refreshDashboard; the two must agree to compare equal.
        return m_homeFreshness.answers({query});
    case revenueTab:
        return m_revenue->answers(query);
    case categoryTab:
        return m_category->answers(query);
    case productTab:
        return m_product->answers(query, m_filter.productGrouping);
    default:
        return false;
    }
}

void ReportWidgetModel::triggerActiveTabRefresh()
{
    m_trigger->start();
}

void ReportWidgetModel::refresh(int tab)
{
    emit refreshStarted(tab);
    switch (tab) {
    case dashboardTab:
        refreshDashboard();
        break;
    case revenueTab:
        // A grouping keeps the period: the revenue is always asked for the period shown.
        m_revenue->refresh(dashboardQuery());
        break;
    case categoryTab:
        m_category->refresh(dashboardQuery());
        break;
    case productTab:
        m_product->refresh(dashboardQuery(), m_filter.productGrouping);
        break;
    default:
        break;
    }
}

void ReportWidgetModel::refreshDashboard()
{
    // The query is captured by value, so the reply is recorded under what was asked even if the
    // period or filter has changed since.
    const ReportQuery query = dashboardQuery();
    m_homeFreshness.asked({query});
    load([query] { return ReportHome::request(query); }, [this, query](const MyResult &result) {
        std::optional<ReportHome> home;
        if (result.status) {
            QString why;
            home = dataToReportHome(result, &why);
            if (!home)
                setError(Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + why
                         + QLatin1Char(')'));
        }
        // This must come before the early return: a failed load also has to clear the pending ask,
        // or the tab would go on counting as fresh for a report it never got.
        m_homeFreshness.answered({query}, home.has_value());
        if (!home)
            return;
        m_home = std::move(*home);
        emit dashboardChanged();
    });
}

void ReportWidgetModel::setPeriod(const ReportPeriod &period)
{
    m_startDate = period.start;
    m_endDate = period.end;
}

void ReportWidgetModel::applyPreset(int index)
{
    if (index < 0 || index >= ReportPresets::keys().size())
        return;
    m_datePreset = index;
    m_custom = false;
    m_revenueGroupChosen = false;
    m_productGroupChosen = false;
    // all_day has no period of its own: with 5 to 8 May in effect, 5 to 8 May stays, and today
    // fills in only when a date is missing.
    if (const auto period = ReportPresets::periodOf(index, Clock::now())) {
        setPeriod(*period);
    } else if (!m_startDate.isValid() || !m_endDate.isValid()) {
        const QDate today = Clock::now().toLocalTime().date();
        setPeriod({ReportPresets::dayStart(today), ReportPresets::dayEnd(today)});
    }
    emit periodChanged();
    triggerActiveTabRefresh();
}

void ReportWidgetModel::applyGrouping(int value)
{
    bool changed = false;
    if (m_selectedTab == revenueTab) {
        // Compared before the filter is overwritten: choosing the grouping already in effect marks
        // it as chosen but loads nothing.
        changed = value != m_filter.revenueGrouping;
        m_filter.revenueGrouping = value;
        m_revenue->setGrouping(value);
        m_revenueGroupChosen = true;
        m_productGroupChosen = false;
    } else if (m_selectedTab == productTab) {
        changed = value != m_filter.productGrouping;
        m_filter.productGrouping = value;
        m_productGroupChosen = true;
        m_revenueGroupChosen = false;
    } else {
        return;
    }
    m_datePreset = ReportPresets::allDay;
    m_custom = true;
    emit periodChanged();
    if (changed)
        triggerActiveTabRefresh();
}

void ReportWidgetModel::applyRange(QDate first, QDate last)
{
    if (!first.isValid() || !last.isValid())
        return;
    // The days may come in either order: 9 March then 4 March gives 4 March 00:00:00 to 9 March
    // 23:59:59.
    setPeriod(ReportPresets::pickedDays(first, last));
    m_datePreset = ReportPresets::allDay;
    m_custom = true;
    m_revenueGroupChosen = false;
    emit periodChanged();
    triggerActiveTabRefresh();
}

void ReportWidgetModel::applyTimes(QTime start, QTime end)
{
    // A time that failed to parse is invalid and leaves the period as it was. No load starts here;
    // chooseTimeOfDayTask triggers one after this returns.
    if (!m_startDate.isValid() || !m_endDate.isValid() || !start.isValid() || !end.isValid())
        return;
    bool corrected = false;
    setPeriod(ReportPresets::withTimes({m_startDate, m_endDate}, start, end, &corrected));
    emit periodChanged();
    if (corrected)
        emit snackRequested(Lang::get(QStringLiteral("end_time_must_be_after_start_time")));
}

void ReportWidgetModel::applyTrend(int trend)
{
    if (trend < DashboardChart::demandIsHigh || trend > DashboardChart::highReturns || trend == m_trend)
        return;
    m_trend = trend;
    // The constructor's connection rebuilds the list rows on this signal.
    emit dashboardChanged();
}

void ReportWidgetModel::applyFilter()
{
    triggerActiveTabRefresh();
}

void ReportWidgetModel::toggleChart()
{
    m_showChart = !m_showChart;
    emit dashboardChanged();
}

void ReportWidgetModel::setTouchedIndex(int index)
{
    if (index == m_touchedIndex)
        return;
    m_touchedIndex = index;
    emit dashboardChanged();
}

void ReportWidgetModel::choosePreset()
{
    // The task is not awaited: it runs to its first wait and goes on from there when the sheet
    // answers, long after this call has returned.
    choosePresetTask();
}

void ReportWidgetModel::chooseGrouping()
{
    chooseGroupingTask();
}

void ReportWidgetModel::pickRange()
{
    pickRangeTask();
}

void ReportWidgetModel::chooseTimeOfDay()
{
    if (timeOfDayOffered())
        chooseTimeOfDayTask();
}

void ReportWidgetModel::openFilter()
{
    openFilterTask();
}

void ReportWidgetModel::chooseTrend()
{
    chooseTrendTask();
}

QCoro::Task<> ReportWidgetModel::choosePresetTask()
{
    // A custom period marks no row.
    auto ask = dateFilterModal(m_custom ? -1 : m_datePreset);
    const auto index = co_await Lifetime::whileAlive(this, std::move(ask));
    // The outer optional is empty when this model was destroyed during the wait, the inner one
    // when the sheet was dismissed, so the outer test has to come first.
    if (index && *index)
        applyPreset(**index);
}

QCoro::Task<> ReportWidgetModel::chooseGroupingTask()
{
    // Tabs without a grouping open the sheet on by day; applyGrouping then ignores the answer.
    const int current = m_selectedTab == revenueTab  ? m_filter.revenueGrouping
                        : m_selectedTab == productTab ? m_filter.productGrouping
                                                      : 0;
    auto ask = reportChooseDateRange(current);
    const auto value = co_await Lifetime::whileAlive(this, std::move(ask));
    if (value && *value)
        applyGrouping(**value);
}

QCoro::Task<> ReportWidgetModel::pickRangeTask()
{
    auto ask = monthDialogBetween(m_startDate.isValid() ? std::optional<QDate>(m_startDate.date()) : std::nullopt,
                                  m_endDate.isValid() ? std::optional<QDate>(m_endDate.date()) : std::nullopt);
    const auto range = co_await Lifetime::whileAlive(this, std::move(ask));
    if (range && *range)
        applyRange((*range)->start, (*range)->end);
}

QCoro::Task<> ReportWidgetModel::chooseTimeOfDayTask()
{
    if (!m_startDate.isValid() || !m_endDate.isValid()) {
        InfoDialogOptions options;
        options.title = Lang::get(QStringLiteral("please_set_date_first"));
        auto info = Dialogs::instance().showInfo(options);
        if (!co_await Lifetime::whileAlive(this, std::move(info)))
            co_return;
    } else {
        auto ask = startAndEndTimePickerModal(timeOf(m_endDate), timeOf(m_startDate), QString());
        const auto times = co_await Lifetime::whileAlive(this, std::move(ask));
        if (!times)
            co_return;
        if (*times)
            applyTimes(QTime::fromString((*times)->start, QStringLiteral("HH:mm")),
                       QTime::fromString((*times)->end, QStringLiteral("HH:mm")));
    }
    m_datePreset = ReportPresets::allDay;
    m_custom = true;
    m_revenueGroupChosen = false;
    emit periodChanged();
    triggerActiveTabRefresh();
}

QCoro::Task<> ReportWidgetModel::openFilterTask()
{
    // The report screen never separates by restaurant or branch.
    m_filter.offerMasterSeparation = false;
    m_filter.offerBranchSeparation = false;
    // Filled before the sheet opens, since the restaurant rows come from this list.
    ReportSheets::fillMasters(m_filter, DataProvider::instance()->masters());
    auto ask = reportFilterModal(&m_filter, this);
    const auto done = co_await Lifetime::whileAlive(this, std::move(ask));
    // A dismissed sheet has already written its edits into m_filter. They start no load here, but
    // the next query carries them, so tabFresh finds tabs loaded with the earlier filter out of
    // date at the next tab change.
    if (done && *done)
        applyFilter();
}

QCoro::Task<> ReportWidgetModel::chooseTrendTask()
{
    auto ask = saleFilterModal(m_trend);
    const auto index = co_await Lifetime::whileAlive(this, std::move(ask));
    if (index && *index)
        applyTrend(**index);
}
