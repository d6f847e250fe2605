/*
 * Computes what the dashboard's product pie, legend and list show, with no state beyond a fixed
 * list of colours. The caller gets the total for its trend first and passes it to drawable and
 * sections, so that both rest on the same sum. Colours and the touched mark go by an item's
 * position, so sections and legend must be given the items in the same order.
 */
#include "dashboardChart.h"

#include "extensions.h"

#include <cmath>

namespace DashboardChart {

QString trendKey(int trend)
{
    switch (trend) {
    case lowSales:
        return QStringLiteral("low_sales");
    case highReturns:
        return QStringLiteral("high_returns");
    // A number outside the enum is treated like demandIsHigh.
    default:
        return QStringLiteral("demand_is_high");
    }
}

const QList<QColor> &colors()
{
    static const QList<QColor> list{QColor::fromRgba(0xFF42A5F5), QColor::fromRgba(0xFFEF5350),
                                    QColor::fromRgba(0xFF66BB6A), QColor::fromRgba(0xFFFFA726),
                                    QColor::fromRgba(0xFFAB47BC), QColor::fromRgba(0xFF26A69A),
                                    QColor::fromRgba(0xFFF06292), QColor::fromRgba(0xFFFFCA28),
                                    QColor::fromRgba(0xFF26C6DA), QColor::fromRgba(0xFF7986CB)};
    return list;
}

QColor colorAt(int position)
{
    const qsizetype n = colors().size();
    // The second modulo brings negative positions into range: 12 gives 2, and -1 gives -1 + 10 =
    // 9. It works because qsizetype is signed.
    return colors().at(((position % n) + n) % n);
}

double total(const QList<ReportProductItem> &items, int trend)
{
    double sum = 0;
    for (const ReportProductItem &item : items)
        sum += trend == highReturns ? std::abs(item.qty) : item.qty;
    return sum;
}

QString shareText(double share)
{
    // Each share is rounded by itself, so three equal parts read "33%" each and do not add up to
    // 100.
    return QString::number(static_cast<qint64>(std::floor(share + 0.5))) + QLatin1Char('%');
}

bool drawable(const QList<ReportProductItem> &items, double total)
{
    return !items.isEmpty() && std::isfinite(total) && total > 0;
}

QList<PieSection> sections(const QList<ReportProductItem> &items, double total, int touchedIndex)
{
    QList<PieSection> out;
    // Dividing by a total of 0 would give an infinite or NaN share, which shareText cannot turn
    // into a whole number. A negative total passes here, though drawable refuses it.
    if (total == 0 || !std::isfinite(total))
        return out;
    for (int i = 0; i < items.size(); ++i) {
        PieSection section;
        const double v = std::abs(items.at(i).qty);
        section.touched = i == touchedIndex;
        section.radius = section.touched ? 65 : 55;
        if (v > 0) {
            section.value = v;
            section.color = colorAt(i);
            section.title = shareText(v / total * 100);
        } else {
            // An item of quantity 0 still gets a section, so the positions after it keep matching
            // touchedIndex and the legend.
            section.color = Qt::transparent;
        }
        out.append(section);
    }
    return out;
}

QList<LegendRow> legend(const QList<ReportProductItem> &items, int touchedIndex)
{
    QList<LegendRow> out;
    for (int i = 0; i < std::min<qsizetype>(items.size(), legendRows); ++i) {
        const ReportProductItem &item = items.at(i);
        // The fraction is cut off, not rounded: 2.9 reads 2, and -0.4 reads 0.
        const double whole = std::trunc(item.qty);
        LegendRow row;
        row.color = colorAt(i);
        row.text = item.name + QStringLiteral(" (") + QString::number(static_cast<qint64>(whole == 0 ? 0 : whole))
                   + QStringLiteral("ш)");
        row.touched = i == touchedIndex;
        out.append(row);
    }
    return out;
}

QList<ReportListRow> listRows(const QList<ReportProductItem> &items)
{
    QList<ReportListRow> out;
    for (int i = 0; i < items.size(); ++i) {
        const ReportProductItem &item = items.at(i);
        ReportListRow row;
        row.title = item.name;
        row.subTitle = item.masterName + QStringLiteral(" | ") + item.branchName;
        row.value = ExtendedDouble::toMoney(item.qty) + QStringLiteral("ш");
        // In a list of one, the row is both first and last.
        row.first = i == 0;
        row.last = i == items.size() - 1;
        out.append(row);
    }
    return out;
}

} // namespace DashboardChart
