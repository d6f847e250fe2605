#pragma once

#include "categoryTabModel.h"
#include "dashboardChart.h"
#include "productTabModel.h"
#include "reportFilter.h"
#include "reportFreshness.h"
#include "reportHome.h"
#include "reportPresets.h"
#include "revenueTabModel.h"
#include "viewModel.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The owner's report screen: four tabs over one period, restaurant and branch filter and the
// groupings, and the dashboard tab's report, trend list and pie. The period starts as today;
// a preset sets it, a hand-picked range or time of day makes it a custom one.
//
// Each tab loads through its page's pull to refresh: triggerActiveTabRefresh() asks, once the
// events queued now have run, for the tab selected at that moment (refreshStarted(tab)); the
// dashboard loads itself, the other tabs' pages answer the signal. Every tab loads through the
// shared load of its view model: the newest choice wins.
//
// Tabs load lazily: a change of the period, filter or grouping reloads the selected tab only and
// leaves every other tab stale, its report answering a choice no longer made. A stale tab loads
// when it is shown (a tap or the pager); a fresh one does not, except the category tab, which
// loads every time it is entered. What a tab's report answers is that of its newest load (see
// ReportFreshness), so a late reply to an older choice leaves it stale.
class ReportWidgetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY tabChanged)
    Q_PROPERTY(QString presetKey READ presetKey NOTIFY periodChanged)
    Q_PROPERTY(bool presetSelected READ presetSelected NOTIFY periodChanged)
    Q_PROPERTY(bool customPeriod READ customPeriod NOTIFY periodChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY periodChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY periodChanged)
    Q_PROPERTY(bool groupingShown READ groupingShown NOTIFY tabChanged)
    Q_PROPERTY(QString groupingKey READ groupingKey NOTIFY periodChanged)
    Q_PROPERTY(bool groupingSelected READ groupingSelected NOTIFY periodChanged)
    Q_PROPERTY(bool timeOfDayOffered READ timeOfDayOffered NOTIFY tabChanged)

    Q_PROPERTY(bool dashboardLoaded READ dashboardLoaded NOTIFY dashboardChanged)
    // The dashboard's report is loading (the tabs' own loads are theirs).
    Q_PROPERTY(bool dashboardRefreshing READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY dashboardChanged)
    Q_PROPERTY(QString trendKey READ trendKey NOTIFY dashboardChanged)
    Q_PROPERTY(bool showChart READ showChart NOTIFY dashboardChanged)
    Q_PROPERTY(int touchedIndex READ touchedIndex NOTIFY dashboardChanged)
    Q_PROPERTY(bool pieDrawable READ pieDrawable NOTIFY dashboardChanged)
    Q_PROPERTY(QVariantList pieSections READ pieSections NOTIFY dashboardChanged)
    Q_PROPERTY(QVariantList legendRows READ legendRows NOTIFY dashboardChanged)
    // The dashboard's product list (ReportListRow's properties as roles); rows change in place.
    Q_PROPERTY(GadgetListModel *listRows READ listRows CONSTANT)

    Q_PROPERTY(RevenueTabModel *revenue READ revenue CONSTANT)
    Q_PROPERTY(CategoryTabModel *category READ category CONSTANT)
    Q_PROPERTY(ProductTabModel *product READ product CONSTANT)

public:
    enum Tab { dashboardTab, revenueTab, categoryTab, productTab };
    Q_ENUM(Tab)
    static constexpr int tabCount = 4;

    explicit ReportWidgetModel(QObject *parent = nullptr);

    int selectedTab() const { return m_selectedTab; }
    int datePreset() const { return m_datePreset; }
    bool customPeriod() const { return m_custom; }
    QString presetKey() const { return ReportPresets::labelKey(m_datePreset, m_custom); }
    bool presetSelected() const;
    QDateTime startDate() const { return m_startDate; }
    QDateTime endDate() const { return m_endDate; }
    // "MM.dd HH:mm", or "" while unset.
    QString startText() const;
    QString endText() const;
    bool groupingShown() const { return m_selectedTab == revenueTab || m_selectedTab == productTab; }
    QString groupingKey() const;
    bool groupingSelected() const;
    bool timeOfDayOffered() const { return m_selectedTab == revenueTab; }
    bool revenueGroupChosen() const { return m_revenueGroupChosen; }
    bool productGroupChosen() const { return m_productGroupChosen; }
    ReportFilter &filter() { return m_filter; }
    const ReportFilter &filter() const { return m_filter; }
    // What the dashboard asks for now; the other tabs ask for the same period and choice (the
    // category and product reports by day, without the time of day).
    ReportQuery dashboardQuery() const;

    RevenueTabModel *revenue() const { return m_revenue; }
    CategoryTabModel *category() const { return m_category; }
    ProductTabModel *product() const { return m_product; }

    bool dashboardLoaded() const { return m_home.has_value(); }
    const std::optional<ReportHome> &reportHome() const { return m_home; }
    QString totalText() const;
    int trend() const { return m_trend; }
    QString trendKey() const { return DashboardChart::trendKey(m_trend); }
    bool showChart() const { return m_showChart; }
    int touchedIndex() const { return m_touchedIndex; }
    // The list of the trend shown, and the pie, legend and list built from it.
    QList<ReportProductItem> trendItems() const;
    bool pieDrawable() const;
    QVariantList pieSections() const;
    QVariantList legendRows() const;
    GadgetListModel *listRows() const { return m_listRows; }
    QList<ReportListRow> listRowList() const;

    // The screen's first frame is drawn: the selected tab loads.
    Q_INVOKABLE void start();
    // Selects a tab (by a tap: jump, the pager follows; by the pager: no jump) and loads it when
    // it is stale; the category tab always.
    Q_INVOKABLE void changeTab(int index, bool jump);
    // Whether the tab's report, held or on its way, answers the choice of the screen as it stands
    // (its period, filter and, for the product tab, grouping).
    bool tabFresh(int tab) const;
    Q_INVOKABLE void triggerActiveTabRefresh();
    // The refresh routine of a tab's page (a pull, or the trigger).
    Q_INVOKABLE void refresh(int tab);

    // The header's buttons: the preset sheet, the grouping sheet, the range dialog, the time of
    // day (revenue tab only), the filter sheet; the dashboard's trend sheet and chart toggle.
    Q_INVOKABLE void choosePreset();
    Q_INVOKABLE void chooseGrouping();
    Q_INVOKABLE void pickRange();
    Q_INVOKABLE void chooseTimeOfDay();
    Q_INVOKABLE void openFilter();
    Q_INVOKABLE void chooseTrend();
    Q_INVOKABLE void toggleChart();
    Q_INVOKABLE void setTouchedIndex(int index);

    // What the sheets and dialogs answered.
    void applyPreset(int index);
    void applyGrouping(int value);
    void applyRange(QDate first, QDate last);
    void applyTimes(QTime start, QTime end);
    void applyTrend(int trend);
    void applyFilter();

signals:
    void tabChanged();
    void periodChanged();
    void dashboardChanged();
    // The pager shows this page (a tap on a tab).
    void pageJumpRequested(int index);
    // A tab's load starts (every tab; the dashboard also loads itself).
    void refreshStarted(int tab);
    // A message for the screen's snack bar.
    void snackRequested(const QString &text);

private:
    QCoro::Task<> choosePresetTask();
    QCoro::Task<> chooseGroupingTask();
    QCoro::Task<> pickRangeTask();
    QCoro::Task<> chooseTimeOfDayTask();
    QCoro::Task<> openFilterTask();
    QCoro::Task<> chooseTrendTask();
    void refreshDashboard();
    void setPeriod(const ReportPeriod &period);

    int m_selectedTab = dashboardTab;
    int m_datePreset = ReportPresets::today;
    bool m_custom = false;
    QDateTime m_startDate;
    QDateTime m_endDate;
    ReportFilter m_filter;
    bool m_revenueGroupChosen = false;
    bool m_productGroupChosen = false;

    std::optional<ReportHome> m_home;
    ReportFreshness m_homeFreshness;
    int m_trend = DashboardChart::demandIsHigh;
    bool m_showChart = false;
    int m_touchedIndex = -1;

    // Runs the refresh of the tab selected once the queued events have run; asked again before
    // it fires, it still refreshes once.
    QTimer *m_trigger = nullptr;
    RevenueTabModel *m_revenue = nullptr;
    CategoryTabModel *m_category = nullptr;
    ProductTabModel *m_product = nullptr;
    GadgetListModel *m_listRows = nullptr;
};
