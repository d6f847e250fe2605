/*
 * Turns report rows into the geometry of a line chart and shortens amounts to text. plot() gives
 * each row a label index and a series and pads the price range; the axis functions work from such
 * ranges. tappedX() maps a tap back to an x, zoomWindow() builds a window around an x, and
 * visibleX() returns the window while zoomed. Nothing here remembers the zoom, so the caller holds
 * it and passes it in.
 */
#include "revenueChart.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace NumberFormatting {

QString toShortKMB(qint64 n)
{
    if (n < 1000)
        return QString::number(n);
    struct Unit
    {
        qint64 size;
        const char *suffix;
    };
    static constexpr Unit units[] = {{1000LL, "K"}, {1000000LL, "M"}, {1000000000LL, "B"}};
    int u = 0;
    while (u < 2 && n >= units[u + 1].size)
        ++u;
    for (;;) {
        // Tenths of the unit, halves away from zero.
        const qint64 tenth = units[u].size / 10;
        const qint64 tenths = n / tenth + ((n % tenth) * 2 >= tenth ? 1 : 0);
        // 999,949 stays "999.9K", but 999,950 rounds up to 10000 tenths and is computed again in
        // millions as "1.0M". B has no next unit, so its number just grows.
        if (tenths >= 10000 && u < 2) {
            ++u;
            continue;
        }
        return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10)
               + QLatin1String(units[u].suffix);
    }
}

} // namespace NumberFormatting

namespace RevenueChart {

const QList<QColor> &lineColors()
{
    static const QList<QColor> list{QColor::fromRgb(0x388E3C), QColor::fromRgb(0x1976D2),
                                    QColor::fromRgb(0xD32F2F), QColor::fromRgb(0xF57C00),
                                    QColor::fromRgb(0x7B1FA2), QColor::fromRgb(0x00796B)};
    return list;
}

QColor gridColor()
{
    return QColor::fromRgb(0xE0E0E0);
}

QStringList shortLabels(const QStringList &labels)
{
    QStringList out;
    out.reserve(labels.size());
    for (const QString &label : labels) {
        const qsizetype space = label.indexOf(QLatin1Char(' '));
        const QString word = space < 0 ? label : label.left(space);
        // With 11 labels "December 2024" reads "Dec..", with 10 it reads "December".
        out.append(word.size() > 6 && labels.size() > 10 ? word.left(3) + QStringLiteral("..") : word);
    }
    return out;
}

Plot plot(const QList<ReportRevenueItem> &rows, const QString &unknownName)
{
    Plot p;
    if (rows.isEmpty())
        return p;
    QHash<QString, int> labelIndex;
    for (const ReportRevenueItem &row : rows) {
        const QString title = row.title();
        if (!labelIndex.contains(title)) {
            labelIndex.insert(title, int(p.labels.size()));
            p.labels.append(title);
        }
    }
    // Has to follow the loop, since shortening depends on the final number of labels.
    p.shortLabels = shortLabels(p.labels);

    QHash<QString, int> seriesIndex;
    bool first = true;
    for (const ReportRevenueItem &row : rows) {
        const QString name = row.masterName.isEmpty() ? unknownName : row.masterName;
        auto found = seriesIndex.constFind(name);
        int index = 0;
        if (found == seriesIndex.constEnd()) {
            index = int(p.series.size());
            seriesIndex.insert(name, index);
            p.series.append({name, lineColors().at(index % lineColors().size()), {}});
        } else {
            index = *found;
        }
        p.series[index].points.append(QPointF(labelIndex.value(row.title()), row.price));
        // The first price seeds both ends; starting from the default 0 would pull the minimum of
        // all-positive prices down to 0.
        if (first) {
            p.minY = p.maxY = row.price;
            first = false;
        } else {
            p.minY = std::min(p.minY, row.price);
            p.maxY = std::max(p.maxY, row.price);
        }
    }
    // Stable, so rows of one series that share a title keep their row order at the same x; they
    // are not summed.
    for (Series &series : p.series)
        std::stable_sort(series.points.begin(), series.points.end(),
                         [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });

    // Equal prices of 200 give 0 to 300, prices from 100 to 200 give 80 to 240, and all zeros give
    // 0 to 100.
    if (p.maxY == p.minY && p.maxY > 0) {
        p.minY = 0;
        p.maxY = 1.5 * p.maxY;
    } else if (p.maxY > 0) {
        p.maxY = 1.2 * p.maxY;
        p.minY = p.minY > 0 ? 0.8 * p.minY : 0;
    } else if (p.maxY == 0 && p.minY == 0) {
        p.maxY = 100;
    }
    p.maxIndex = std::max(0, int(p.labels.size()) - 1);
    return p;
}

Range visibleX(const Plot &plot, bool zoomed, double zoomMin, double zoomMax)
{
    const bool drawable = !plot.series.isEmpty() && plot.maxIndex >= 0;
    if (drawable && zoomed)
        return {zoomMin, zoomMax};
    if (drawable)
        return {0, plot.maxIndex == 0 ? 1.0 : double(plot.maxIndex)};
    return {0, 1};
}

double leftInterval(double minY, double maxY)
{
    // A quarter of the span: 80 to 240 steps by 40. The upper bound is kept at 1 or more because
    // std::clamp needs ordered bounds.
    if (maxY - minY > 0)
        return std::clamp((maxY - minY) / 4, 1.0, maxY >= 1 ? maxY : 1.0);
    if (maxY > 0)
        return maxY / 4;
    return 1;
}

bool leftLabelShown(double value, double minY, double maxY)
{
    const auto same = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); };
    return same(value, minY) || same(value, maxY) || same(value, (minY + maxY) / 2) || same(value, 0);
}

QList<double> leftValues(double minY, double maxY)
{
    QList<double> out{minY};
    const double step = leftInterval(minY, maxY);
    for (int k = 1; k < 64; ++k) {
        const double v = minY + k * step;
        // The tolerance stops a step that rounding left just below the maximum from being listed
        // beside it. 80 to 240 gives 80, 120, 160, 200 and 240.
        if (v >= maxY - 1e-9 * std::max(1.0, std::abs(maxY)))
            break;
        out.append(v);
    }
    if (maxY > minY)
        out.append(maxY);
    return out;
}

double bottomInterval(double minX, double maxX, int maxIndex)
{
    const double upper = maxIndex > 0 ? maxIndex : 1;
    return std::clamp(std::ceil((maxX - minX) / 5), 1.0, upper);
}

int tappedX(double tapX, double screenWidth, Range visible)
{
    double w = screenWidth - 32 - 45 - 10;
    if (w <= 0)
        w = 1;
    // Taps outside the plot count as its nearest edge. At a screen width of 387, w is 300, so a
    // tap at 195 lies halfway and 0 to 10 yields 5.
    const double d = std::clamp(tapX - 45, 0.0, w);
    return int(std::round(visible.min + d / w * (visible.max - visible.min)));
}

Range zoomWindow(int t, int maxIndex, int labelCount)
{
    const double m = maxIndex;
    if (maxIndex <= 0)
        return {0, 1};
    // A fifth of the range but at least 2, or everything with five labels or fewer. For t 6 and
    // maxIndex 20 the width is 4 and the window 4 to 8.
    const double w = labelCount > 5 ? std::clamp(0.2 * m, std::min(2.0, m), m) : m;
    double zoomMin = std::clamp(t - w / 2, 0.0, m);
    double zoomMax = std::clamp(t + w / 2, 0.0, m);
    // Both ends meet when t lies far outside the range; the steps below then reopen the window.
    if (zoomMax <= zoomMin)
        zoomMax = std::min(zoomMin + std::clamp(w, std::min(0.1, m), m), m);
    if (zoomMin > zoomMax - 0.1)
        zoomMin = std::clamp(zoomMax - 0.1, 0.0, m);
    // A window cut off at an edge regains its full width: with maxIndex 20, t 1 gives 0 to 4
    // instead of 0 to 3. The exact comparisons hold because std::clamp returns the bound itself.
    if (zoomMin == 0)
        zoomMax = std::clamp(w, 0.0, m);
    else if (zoomMax == m)
        zoomMin = std::clamp(m - w, 0.0, m);
    if (zoomMin >= zoomMax) {
        zoomMax = zoomMin + 0.1;
        if (zoomMax > m) {
            zoomMax = m;
            zoomMin = std::clamp(m - 0.1, 0.0, m);
        }
    }
    return {zoomMin, zoomMax};
}

} // namespace RevenueChart
