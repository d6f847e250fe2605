/*
 * Loads the revenue rows of one period and derives the total, the row list, the pie and its legend
 * from them. refresh() replaces the held rows when a reply can be read; the getters compute their
 * values from those rows on each call, so nothing derived can go stale. One signal, changed(),
 * announces the rows and the touched index alike. Setting a parameter does not load by itself: set
 * them first, then call refresh().
 */
#include "revenueDetailModel.h"

#include "extensions.h"
#include "gadgetListModel.h"
#include "lang.h"
#include "reportConverters.h"
#include "reportRevenue.h"

#include <algorithm>
#include <cmath>

namespace RevenueDetailChart {

const QList<QColor> &colors()
{
    static const QList<QColor> list{QColor::fromRgb(0x00ACC1), QColor::fromRgb(0xFFA000),
                                    QColor::fromRgb(0xEC407A), QColor::fromRgb(0x7CB342),
                                    QColor::fromRgb(0x7E57C2), QColor::fromRgb(0xFB8C00),
                                    QColor::fromRgb(0x607D8B), QColor::fromRgb(0xEF5350)};
    return list;
}

QList<Group> groups(const QList<ReportRevenueItem> &items, const QString &unknownName)
{
    QList<Group> out;
    for (const ReportRevenueItem &item : items) {
        const QString name = item.paymentName.isEmpty() ? unknownName : item.paymentName;
        // A linear search over the list keeps the order of first appearance, on which the colors
        // and the touched index depend.
        auto found = std::find_if(out.begin(), out.end(), [&](const Group &g) { return g.name == name; });
        if (found == out.end())
            out.append({name, item.price});
        else
            found->sum += item.price;
    }
    return out;
}

namespace {
// Both the pie and the legend number their entries after this filter, so one index means the same
// group, color and touch in each. With sums 50, 0 and 30, the third group has index 1.
QList<Group> positive(const QList<Group> &groups)
{
    QList<Group> out;
    for (const Group &g : groups)
        if (g.sum > 0)
            out.append(g);
    return out;
}
} // namespace

QList<PieSection> sections(const QList<Group> &all, double total, int touchedIndex)
{
    QList<PieSection> out;
    // Also guards the division by total below.
    if (total <= 0)
        return out;
    const QList<Group> shown = positive(all);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        PieSection section;
        section.value = shown.at(i).sum;
        section.color = colors().at(i % colors().size());
        section.touched = i == touchedIndex;
        section.radius = section.touched ? 70 : 60;
        // Each share is rounded on its own, so the titles need not add up to 100: three equal
        // groups read 33% each.
        section.title = QString::number(std::round(shown.at(i).sum / total * 100), 'f', 0) + QLatin1Char('%');
        out.append(section);
    }
    return out;
}

QList<LegendRow> legend(const QList<Group> &all, int touchedIndex)
{
    QList<LegendRow> out;
    const QList<Group> shown = positive(all);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        LegendRow row;
        row.color = colors().at(i % colors().size());
        row.text = shown.at(i).name;
        row.touched = i == touchedIndex;
        out.append(row);
    }
    return out;
}

} // namespace RevenueDetailChart

RevenueDetailModel::RevenueDetailModel(QObject *parent)
    : ViewModel(parent)
{
}

QList<RevenueDetailChart::Group> RevenueDetailModel::groups() const
{
    return RevenueDetailChart::groups(m_items, Lang::get(QStringLiteral("unknown_category")));
}

double RevenueDetailModel::total() const
{
    double sum = 0;
    for (const ReportRevenueItem &item : m_items)
        sum += item.price;
    return sum;
}

QString RevenueDetailModel::totalText() const
{
    return ExtendedDouble::toMoneyWithCurrency(total());
}

QVariantList RevenueDetailModel::rows() const
{
    // Rows are listed one by one, not grouped, and one without a payment name shows its own title,
    // where the pie uses the unknown name.
    QVariantList out;
    for (const ReportRevenueItem &item : m_items)
        out.append(QVariantMap{{QStringLiteral("title"), item.paymentName.isEmpty() ? item.title() : item.paymentName},
                               {QStringLiteral("value"), ExtendedDouble::toMoneyWithCurrency(item.price)}});
    return out;
}

bool RevenueDetailModel::chartShown() const
{
    // sections() and legend() both return empty lists when this is false, so the two appear and
    // vanish together.
    return !m_items.isEmpty() && total() > 0;
}

QVariantList RevenueDetailModel::sections() const
{
    return chartShown() ? toVariantList(RevenueDetailChart::sections(groups(), total(), m_touchedIndex)) : QVariantList();
}

QVariantList RevenueDetailModel::legend() const
{
    return chartShown() ? toVariantList(RevenueDetailChart::legend(groups(), m_touchedIndex)) : QVariantList();
}

void RevenueDetailModel::setTouchedIndex(int index)
{
    // Without this check, setting the same index again would make every bound property be read
    // again.
    if (index == m_touchedIndex)
        return;
    m_touchedIndex = index;
    emit changed();
}

void RevenueDetailModel::refresh()
{
    // Copied so that the request uses the parameters as they stood at this call, even if a
    // property changes afterwards.
    const QString masterId = m_masterId;
    const QString branchId = m_branchId;
    const int year = m_year;
    const int month = m_month;
    const int day = m_day;
    load(
        [masterId, branchId, year, month, day] {
            return ReportRevenue::requestDetail(masterId, branchId, year, month, day);
        },
        [this](const MyResult &result) {
            // Stays empty both when the request failed and when its reply could not be read;
            // either way the old rows remain and the message at the end is sent. Only the
            // unreadable reply sets an error text here, with the parser's reason in brackets.
            std::optional<QList<ReportRevenueItem>> items;
            if (result.status) {
                QString why;
                items = dataToReportRevenueItems(result, &why);
                if (!items)
                    setError(Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + why
                             + QLatin1Char(')'));
            }
            if (items) {
                m_items = std::move(*items);
                m_loaded = true;
                // The index pointed into the groups of the old rows and could mark a different one
                // in the new.
                m_touchedIndex = -1;
            }
            emit changed();
            // Moving the list out leaves the optional engaged, so this test still tells a failure
            // from a success.
            if (!items)
                emit snackRequested(Lang::get(QStringLiteral("failed_to_load_details")));
        });
}
