#pragma once

#include "fieldRowsModel.h"
#include "reportFreshness.h"
#include "reportQuery.h"
#include "reportRevenue.h"
#include "revenueChart.h"
#include "viewModel.h"

#include <QUrl>
#include <QVariantList>
#include <optional>
#include <qqmlintegration.h>

// A row of the revenue tab: its period, restaurant, branch and amount as written.
struct RevenueRow
{
    QString title;
    QString subTitle;
    QString note;
    QString value;
    bool operator==(const RevenueRow &) const = default;
};

// The revenue tab's rows as QML reads them, changed row by row.
class RevenueRowsModel : public FieldRows<RevenueRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the revenue tab")

public:
    explicit RevenueRowsModel(QObject *parent = nullptr);
};

// The report screen's revenue tab: the revenue report of the period grouped by day, month or
// year, its total, the line chart (one line per restaurant) with its zoom, and the rows that
// open the detail of their period. The report screen owns it and starts its loads.
class RevenueTabModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The report screen owns the revenue tab.")
    // Nothing to show yet: no report held and none answered, or the first one on its way.
    Q_PROPERTY(bool loading READ showsLoading NOTIFY changed)
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    // A row per period, restaurant and branch, newest first.
    Q_PROPERTY(RevenueRowsModel *rows READ rowsModel CONSTANT)
    Q_PROPERTY(bool showChart READ showChart NOTIFY changed)
    Q_PROPERTY(bool chartShown READ chartShown NOTIFY changed)
    Q_PROPERTY(bool zoomed READ zoomed NOTIFY changed)
    Q_PROPERTY(QVariantList series READ series NOTIFY changed)
    Q_PROPERTY(double minX READ minX NOTIFY changed)
    Q_PROPERTY(double maxX READ maxX NOTIFY changed)
    Q_PROPERTY(double minY READ minY NOTIFY changed)
    Q_PROPERTY(double maxY READ maxY NOTIFY changed)
    Q_PROPERTY(double leftInterval READ leftInterval NOTIFY changed)
    Q_PROPERTY(double bottomInterval READ bottomInterval NOTIFY changed)
    Q_PROPERTY(QVariantList leftLabels READ leftLabels NOTIFY changed)
    Q_PROPERTY(QVariantList bottomLabels READ bottomLabels NOTIFY changed)

public:
    explicit RevenueTabModel(QObject *parent = nullptr);

    bool showsLoading() const { return !m_report && (busy() || !m_answered); }
    bool loaded() const { return m_report.has_value(); }
    const std::optional<ReportRevenue> &report() const { return m_report; }
    int grouping() const { return m_grouping; }
    // The rows of the grouping, newest first (the reverse of the reply's order).
    QList<ReportRevenueItem> rowItems() const;
    const RevenueChart::Plot &plot() const { return m_plot; }
    double total() const;
    QString totalText() const;
    const QList<RevenueRow> &rows() const { return m_rows->rows(); }
    RevenueRowsModel *rowsModel() const { return m_rows; }
    bool showChart() const { return m_showChart; }
    bool chartShown() const;
    bool zoomed() const { return m_zoomed; }
    RevenueChart::Range visibleX() const;
    QVariantList series() const;
    double minX() const { return visibleX().min; }
    double maxX() const { return visibleX().max; }
    double minY() const { return m_plot.minY; }
    double maxY() const { return m_plot.maxY; }
    double leftInterval() const;
    double bottomInterval() const;
    // {value, text}: the left axis's labels (empty text where none is written) and the bottom
    // axis's short labels.
    QVariantList leftLabels() const;
    QVariantList bottomLabels() const;

    // The grouping of the rows (0 by day, 1 by month, 2 by year); takes effect at once.
    void setGrouping(int grouping);
    // Loads the report of the query; the zoom is cleared first. A failed load keeps the report
    // held, sets the error and asks for the snack bar. The newest query wins: asked while a load
    // runs, it loads after it, and the older reply is dropped.
    void refresh(const ReportQuery &query);
    // Whether the report held, or the one on its way, answers the query.
    bool answers(const ReportQuery &query) const { return m_freshness.answers({query}); }

    Q_INVOKABLE void toggleChart();
    // A double tap on the chart, its x from the screen's left edge: zooms around the tapped
    // period, or back out.
    Q_INVOKABLE void doubleTap(double x, double screenWidth);
    // The tooltip of the points at the x value: {color, name, label, amount} per point there.
    Q_INVOKABLE QVariantList tooltipAt(double x) const;
    // Opens the revenue detail of the row.
    Q_INVOKABLE void openRow(int index);

signals:
    void changed();
    void snackRequested(const QString &text);

private:
    // Makes the rows and their plot again and notifies.
    void rebuild();

    std::optional<ReportRevenue> m_report;
    RevenueChart::Plot m_plot;
    ReportQuery m_query;
    ReportFreshness m_freshness;
    int m_grouping = 1;
    // A reply (of either kind) has come.
    bool m_answered = false;
    bool m_showChart = false;
    bool m_zoomed = false;
    double m_zoomMin = 0;
    double m_zoomMax = 0;
    RevenueRowsModel *m_rows;
};
