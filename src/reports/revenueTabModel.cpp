/*
 * Turns a revenue report into what the tab shows: rows, total, chart lines, axis labels and
 * tooltips. refresh() keeps a reply it can read and calls rebuild(), which makes the rows and the
 * plot from the list of the current grouping. The chart getters work from m_plot and the zoom
 * fields at each call, so a change of state has to end in changed() for QML to read them again.
 * The rows, the total, the plot and openRow() share the order of rowItems().
 */
#include "revenueTabModel.h"

#include "extensions.h"
#include "lang.h"
#include "navigator.h"
#include "reportConverters.h"
#include "reportScreens.h"

#include <cmath>

RevenueRowsModel::RevenueRowsModel(QObject *parent)
    : FieldRows({{"title", [](const RevenueRow &r) { return QVariant(r.title); }},
                 {"subTitle", [](const RevenueRow &r) { return QVariant(r.subTitle); }},
                 {"note", [](const RevenueRow &r) { return QVariant(r.note); }},
                 {"value", [](const RevenueRow &r) { return QVariant(r.value); }}},
                parent)
{
}

// The row model is a child of this object and lives as long as it does, so the rows property can
// be constant while its contents change.
RevenueTabModel::RevenueTabModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(new RevenueRowsModel(this))
{
    // "loading" follows busy.
    connect(this, &ViewModel::busyChanged, this, &RevenueTabModel::changed);
}

QList<ReportRevenueItem> RevenueTabModel::rowItems() const
{
    if (!m_report)
        return {};
    // 0 reads the days and 1 the months; every other value reads the years.
    const QList<ReportRevenueItem> &list = m_grouping == 0   ? m_report->days
                                           : m_grouping == 1 ? m_report->months
                                                             : m_report->years;
    return QList<ReportRevenueItem>(list.crbegin(), list.crend());
}

double RevenueTabModel::total() const
{
    double sum = 0;
    for (const ReportRevenueItem &row : rowItems())
        sum += row.price;
    return sum;
}

QString RevenueTabModel::totalText() const
{
    return ExtendedDouble::toMoneyWithCurrency(total());
}

bool RevenueTabModel::chartShown() const
{
    return m_showChart && m_report && !m_plot.series.isEmpty();
}

RevenueChart::Range RevenueTabModel::visibleX() const
{
    return RevenueChart::visibleX(m_plot, m_zoomed, m_zoomMin, m_zoomMax);
}

QVariantList RevenueTabModel::series() const
{
    QVariantList out;
    for (const RevenueChart::Series &line : m_plot.series) {
        QVariantList points;
        for (const QPointF &p : line.points)
            points.append(QVariant::fromValue(p));
        out.append(QVariantMap{{QStringLiteral("name"), line.name},
                               {QStringLiteral("color"), line.color},
                               {QStringLiteral("points"), points}});
    }
    return out;
}

double RevenueTabModel::leftInterval() const
{
    return RevenueChart::leftInterval(m_plot.minY, m_plot.maxY);
}

double RevenueTabModel::bottomInterval() const
{
    const RevenueChart::Range x = visibleX();
    return RevenueChart::bottomInterval(x.min, x.max, m_plot.maxIndex);
}

QVariantList RevenueTabModel::leftLabels() const
{
    QVariantList out;
    for (double v : RevenueChart::leftValues(m_plot.minY, m_plot.maxY)) {
        // The value is cut toward zero before it is shortened, so 1999.9 is written from 1999. A
        // value without a label keeps its entry with an empty text.
        const QString text = RevenueChart::leftLabelShown(v, m_plot.minY, m_plot.maxY)
                                 ? NumberFormatting::toShortKMB(qint64(std::trunc(v)))
                                 : QString();
        out.append(QVariantMap{{QStringLiteral("value"), v}, {QStringLiteral("text"), text}});
    }
    return out;
}

QVariantList RevenueTabModel::bottomLabels() const
{
    QVariantList out;
    const RevenueChart::Range x = visibleX();
    const double step = bottomInterval();
    // Starts at the first multiple of step inside the range: with min 2.5 and step 2, ceil(1.25) *
    // 2 gives 4. The 1e-9 keeps the last label when repeated adding lands a hair above max. The
    // step must be above 0 for the loop to end.
    for (double v = std::ceil(x.min / step) * step; v <= x.max + 1e-9; v += step) {
        const int i = int(std::lround(v));
        const QString text = i >= 0 && i < m_plot.shortLabels.size() ? m_plot.shortLabels.at(i) : QString();
        out.append(QVariantMap{{QStringLiteral("value"), v}, {QStringLiteral("text"), text}});
    }
    return out;
}

void RevenueTabModel::rebuild()
{
    QList<RevenueRow> rows;
    // RevenueRow is filled by position with four strings, so a change in the order of its fields
    // would silently swap the columns.
    for (const ReportRevenueItem &row : rowItems())
        rows.append({row.title(), row.masterName, row.branchName, ExtendedDouble::toMoneyWithCurrency(row.price)});
    m_rows->setRows(rows);
    m_plot = RevenueChart::plot(rowItems(), Lang::get(QStringLiteral("unknown_master")));
    // Nothing to draw: no zoom either.
    if (m_plot.series.isEmpty() || m_plot.maxIndex < 0)
        m_zoomed = false;
    emit changed();
}

void RevenueTabModel::setGrouping(int grouping)
{
    if (grouping == m_grouping)
        return;
    m_grouping = grouping;
    rebuild();
}

void RevenueTabModel::refresh(const ReportQuery &query)
{
    m_zoomed = false;
    // Noted before the load starts, so answers() already covers the query on its way.
    m_freshness.asked({query});
    emit changed();
    load([query] { return ReportRevenue::request(query); },
         [this, query](const MyResult &result) {
             m_answered = true;
             // Stays empty both for a refused request and for a reply that cannot be read. Either
             // way the held report and m_query are left alone and the snack bar is asked for; the
             // unreadable reply also sets an error with its reason in brackets.
             std::optional<ReportRevenue> report;
             if (result.status) {
                 QString why;
                 report = dataToReportRevenue(result, &why);
                 if (!report)
                     setError(Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + why
                              + QLatin1Char(')'));
             }
             if (report) {
                 // The rows open the detail of the choice they were read for.
                 m_query = query;
                 m_report = std::move(*report);
             }
             m_freshness.answered({query}, report.has_value());
             // Needed after a failure too: m_answered has changed, and showsLoading() depends on
             // it.
             rebuild();
             if (!report)
                 emit snackRequested(Lang::get(QStringLiteral("failed_to_load_revenue_data")));
         });
}

void RevenueTabModel::toggleChart()
{
    m_showChart = !m_showChart;
    if (!m_showChart)
        m_zoomed = false;
    emit changed();
}

void RevenueTabModel::doubleTap(double x, double screenWidth)
{
    if (m_plot.series.isEmpty() || m_plot.maxIndex < 0)
        return;
    if (m_zoomed) {
        m_zoomed = false;
        emit changed();
        return;
    }
    // Both calls come before m_zoomed is set, so the tap is measured against the range on screen
    // at that moment, not the new window.
    const int t = RevenueChart::tappedX(x, screenWidth, visibleX());
    const RevenueChart::Range window = RevenueChart::zoomWindow(t, m_plot.maxIndex, int(m_plot.labels.size()));
    m_zoomed = true;
    m_zoomMin = window.min;
    m_zoomMax = window.max;
    emit changed();
}

QVariantList RevenueTabModel::tooltipAt(double x) const
{
    QVariantList out;
    // Goes to the nearest period: 2.4 looks up index 2 and 2.6 index 3. An index without a label
    // gives an empty list.
    const int i = int(std::lround(x));
    if (i < 0 || i >= m_plot.labels.size())
        return out;
    for (const RevenueChart::Series &line : m_plot.series) {
        for (const QPointF &p : line.points) {
            if (int(p.x()) != i)
                continue;
            out.append(QVariantMap{{QStringLiteral("color"), line.color},
                                   {QStringLiteral("name"), line.name},
                                   {QStringLiteral("label"), m_plot.labels.at(i)},
                                   {QStringLiteral("amount"), ExtendedDouble::toMoneyWithCurrency(p.y())}});
        }
    }
    return out;
}

void RevenueTabModel::openRow(int index)
{
    const QList<ReportRevenueItem> items = rowItems();
    if (index < 0 || index >= items.size())
        return;
    // The index counts in the newest-first list, as in the row model. The period comes from the
    // item, while the restaurant and branch ids come from m_query, the choice the report was read
    // for.
    const ReportRevenueItem &row = items.at(index);
    Navigator::instance().open(ReportScreens::revenueDetailRoute,
                               {{QStringLiteral("title"), row.title()},
                                {QStringLiteral("subTitle"), row.masterName + QStringLiteral(" | ") + row.branchName},
                                {QStringLiteral("masterId"), m_query.masterId},
                                {QStringLiteral("branchId"), m_query.branchId},
                                {QStringLiteral("year"), row.filterYear()},
                                {QStringLiteral("month"), row.filterMonth()},
                                {QStringLiteral("day"), row.filterDay()}});
}
