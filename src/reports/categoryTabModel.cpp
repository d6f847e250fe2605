/*
 * Turns the sales of each product group into a pie, a legend and a list ordered by amount. refresh
 * starts read, a coroutine that fetches the groups and then each group's report, and its reply
 * handler stores the result in the model. The summaries are kept in reply order and sorted anew by
 * each reader, so the touched index means a place in the sorted order. The changed signal ties it
 * together: it refills the rows and notifies the properties, so a change of state has to end with
 * it.
 */
#include "categoryTabModel.h"

#include "converters.h"
#include "extensions.h"
#include "gadgetListModel.h"
#include "lang.h"
#include "reportConverters.h"
#include "recordCall.h"
#include "reportProduct.h"

#include <algorithm>
#include <cmath>

namespace CategoryChart {

QList<CategorySaleSummaryItem> sorted(const QList<CategorySaleSummaryItem> &summaries)
{
    QList<CategorySaleSummaryItem> out = summaries;
    // The touched index relies on repeated sorts of the same summaries giving the same order, ties
    // included, hence the stable sort. The comparison must stay strict: with >= equal elements
    // would each precede the other, which the algorithm does not allow.
    std::stable_sort(out.begin(), out.end(), [](const CategorySaleSummaryItem &a, const CategorySaleSummaryItem &b) {
        return a.totalAmount > b.totalAmount;
    });
    return out;
}

double total(const QList<CategorySaleSummaryItem> &summaries)
{
    double sum = 0;
    for (const CategorySaleSummaryItem &s : summaries)
        sum += s.totalAmount;
    return sum;
}

QList<PieSection> sections(const QList<CategorySaleSummaryItem> &sorted, double total, int touchedIndex)
{
    QList<PieSection> out;
    const qsizetype n = sorted.size();
    // True for an empty list as well, but then the loop does not run and the division by n is
    // never reached.
    const bool allNonPositive = std::all_of(sorted.begin(), sorted.end(),
                                            [](const CategorySaleSummaryItem &s) { return s.totalAmount <= 0; });
    for (qsizetype i = 0; i < n; ++i) {
        const double amount = sorted.at(i).totalAmount;
        double value = 0;
        double share = 0;
        // Amounts 300, 100 and 0 total 400: the first two get shares 75 and 25, the last a sliver
        // without a title. Four amounts of 0 take the last branch, each with value 1 and "25%".
        // With 10 and -30 the total is -20 though one amount is positive, so both become slivers.
        if (total > 0 && amount > 0) {
            value = amount;
            share = amount / total * 100;
        } else if (total > 0 || !allNonPositive) {
            value = 0.001;
        } else {
            value = 1;
            share = 100.0 / double(n);
        }
        // A tiny positive amount, such as 0.005, shrinks to the common sliver when there are other
        // sections, and so loses its title, which needs a value above 0.001.
        if (value < 0.01 && n > 1 && !allNonPositive)
            value = 0.001;
        PieSection section;
        section.value = value;
        section.color = DashboardChart::colorAt(int(i));
        section.touched = i == touchedIndex;
        section.radius = section.touched ? 70 : 60;
        if (share >= 5 && value > 0.001)
            section.title = QString::number(std::round(share), 'f', 0) + QLatin1Char('%');
        out.append(section);
    }
    return out;
}

QList<LegendRow> legend(const QList<CategorySaleSummaryItem> &sorted, int touchedIndex)
{
    QList<LegendRow> out;
    for (qsizetype i = 0; i < sorted.size() && i < legendRows; ++i) {
        // A single summary keeps its name even at 0, matching drawable, which accepts one summary
        // whatever its total. A blanked row is still appended, so row numbers keep matching the
        // sections.
        const bool empty = sorted.size() >= 2 && sorted.at(i).totalAmount <= 0;
        LegendRow row;
        row.color = DashboardChart::colorAt(int(i));
        row.text = empty ? QString() : sorted.at(i).name;
        row.touched = i == touchedIndex;
        out.append(row);
    }
    return out;
}

bool drawable(const QList<CategorySaleSummaryItem> &sorted, double total)
{
    return !sorted.isEmpty() && (total > 0 || sorted.size() == 1);
}

} // namespace CategoryChart

CategoryTabModel::CategoryTabModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(GadgetListModel::of<CategoryRow>(this))
{
    // "loading" follows busy.
    connect(this, &ViewModel::busyChanged, this, &CategoryTabModel::changed);
    // The rows follow every change, row by row: only a row whose text or mark changed is drawn
    // again.
    connect(this, &CategoryTabModel::changed, this, [this] { m_rows->setRecords(rowList()); });
}

QString CategoryTabModel::totalText() const
{
    return ExtendedDouble::toMoneyWithCurrency(CategoryChart::total(m_summaries));
}

bool CategoryTabModel::chartDrawable() const
{
    // The unsorted summaries will do, since drawable looks only at their number and the total.
    return m_showChart && CategoryChart::drawable(m_summaries, CategoryChart::total(m_summaries));
}

bool CategoryTabModel::noPositiveSales() const
{
    // While the chart shows two summaries or more, this is the opposite of chartDrawable. With no
    // summaries both are false.
    return m_showChart && m_summaries.size() >= 2 && CategoryChart::total(m_summaries) <= 0;
}

void CategoryTabModel::setTouchedIndex(int index)
{
    // The index is not checked against the list: one that matches no section, such as -1, simply
    // marks nothing.
    if (index == m_touchedIndex)
        return;
    m_touchedIndex = index;
    emit changed();
}

QVariantList CategoryTabModel::sections() const
{
    const QList<CategorySaleSummaryItem> list = sortedSummaries();
    return toVariantList(CategoryChart::sections(list, CategoryChart::total(list), m_touchedIndex));
}

QVariantList CategoryTabModel::legend() const
{
    return toVariantList(CategoryChart::legend(sortedSummaries(), m_touchedIndex));
}

QList<CategoryRow> CategoryTabModel::rowList() const
{
    QList<CategoryRow> out;
    const QList<CategorySaleSummaryItem> list = sortedSummaries();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const CategorySaleSummaryItem &s = list.at(i);
        out.append({s.id, s.name, s.masterName, ExtendedDouble::toMoneyWithCurrency(s.totalAmount),
                    m_showChart && i == m_touchedIndex});
    }
    return out;
}

void CategoryTabModel::refresh(const ReportQuery &query)
{
    // New sums can reorder the groups, so an old index could point at a different one.
    m_touchedIndex = -1;
    const ReportAsk ask = ReportAsk::ofDays(query);
    // Recorded before the load starts, so that answers() already covers a query on its way. The
    // handler passes the same ask back, which ties the outcome to its request.
    m_freshness.asked(ask);
    emit changed();
    load([query] { return read(query); },
         [this, ask](const Result<Loaded> &result) {
             // Set on failure too; otherwise showsLoading would stay true after a failed first
             // load.
             m_answered = true;
             m_freshness.answered(ask, bool(result));
             // A failure keeps the summaries held; the page tells it over them.
             if (result) {
                 m_summaries = result->summaries;
                 m_groups = result->groups;
                 m_loaded = true;
             }
             emit changed();
         });
}

void CategoryTabModel::toggleChart()
{
    m_showChart = !m_showChart;
    m_touchedIndex = -1;
    emit changed();
}

void CategoryTabModel::tapRow(int index)
{
    const QList<CategorySaleSummaryItem> list = sortedSummaries();
    // A tap outside the list clears the mark.
    if (index < 0 || index >= list.size()) {
        setTouchedIndex(-1);
        return;
    }
    // The mark goes to the first row with the tapped row's id. With ids A, B, A a tap on row 2
    // marks row 0, and a second tap on row 2 clears it again.
    const QString id = list.at(index).id;
    int found = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).id == id) {
            found = int(i);
            break;
        }
    }
    setTouchedIndex(found == m_touchedIndex ? -1 : found);
}

// The query is taken by value because a coroutine keeps its parameters across each co_await, where
// a reference could be left dangling. Being static, it cannot touch the model, whose state changes
// only in the reply handler.
QCoro::Task<Result<CategoryTabModel::Loaded>> CategoryTabModel::read(ReportQuery query)
{
    // Keeps the reply's own message when it has one; otherwise a general text is put in, with the
    // kind of failure preserved.
    const auto failure = [](const MyResult &reply) {
        return reply.messageWS().isEmpty() ? Failure{reply.kind(), Lang::get(QStringLiteral("error_occurred"))}
                                           : reply.failure();
    };
    auto groupsCall = ProductGroup::requestItems(query.masterId);
    const MyResult groupsReply = co_await std::move(groupsCall);
    if (!groupsReply.status)
        co_return failure(groupsReply);
    QString why;
    const std::optional<QList<ProductGroup>> groups = dataToCategorys(groupsReply, &why);
    if (!groups)
        co_return Utils::unreadableData(why);
    Loaded loaded;
    loaded.groups = *groups;
    // One group after another.
    for (const ProductGroup &group : *groups) {
        auto call = ReportProduct::requestProductGroup(query, group.id);
        const MyResult reply = co_await std::move(call);
        // One failed group ends the whole read, so a total over only some of the groups is never
        // handed on.
        if (!reply.status)
            co_return failure(reply);
        const std::optional<ReportProduct> report = dataToReportProduct(reply, &why);
        if (!report)
            co_return Utils::unreadableData(why);
        // A group without rows stays in the list with a sum of 0.
        double sum = 0;
        for (const ReportProductItem &row : report->days)
            sum += row.price;
        loaded.summaries.append({group.id, group.name, sum, group.masterName});
    }
    co_return loaded;
}
