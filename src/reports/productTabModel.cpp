/*
 * Turns a product report into a searchable list with date headers, shown one step at a time.
 * refresh loads the report; prepare filters, sorts and groups it into m_entries, and showRows
 * hands the first m_shown of them to the row model. A change of report, grouping or search
 * therefore needs prepare, showRows and changed, in that order. loadMore leaves prepare out, as
 * that would set m_shown back to the first step.
 */
#include "productTabModel.h"

#include "extensions.h"
#include "lang.h"
#include "reportConverters.h"

#include <algorithm>

namespace ProductEntries {

QList<ProductEntry> of(const ReportProduct &report, int grouping, const QString &search)
{
    // Grouping 0 takes the days and 1 the months; any other number takes the years. The format
    // follows the same choice, so that a header names exactly one period.
    const QList<ReportProductItem> &rows = grouping == 0 ? report.days : grouping == 1 ? report.months : report.years;
    const QString format = grouping == 0   ? QStringLiteral("yyyy.MM.dd")
                           : grouping == 1 ? QStringLiteral("yyyy.MM")
                                           : QStringLiteral("yyyy");
    QList<ReportProductItem> kept;
    const QString q = search.toLower();
    for (const ReportProductItem &row : rows) {
        // An empty search keeps each row. The search text is not trimmed, so a space in it has to
        // match too.
        if (q.isEmpty() || row.name.toLower().contains(q) || row.subTitle().toLower().contains(q)
            || row.hint().toLower().contains(q))
            kept.append(row);
    }
    if (grouping == 0) {
        std::stable_sort(kept.begin(), kept.end(), [&](const ReportProductItem &a, const ReportProductItem &b) {
            // The format is zero-padded with the year first, so text order equals date order:
            // "2024.02.10" comes before "2024.02.09" here. Comparing days without the time lets
            // rows of one day fall into name order, whatever their hours.
            const QString da = a.dateTime().toString(format);
            const QString db = b.dateTime().toString(format);
            if (da != db)
                return da > db;
            return a.name < b.name;
        });
    } else {
        // Newest first, which also puts rows of one period next to each other, as the header loop
        // below needs. Rows of the same date keep the report's order.
        std::stable_sort(kept.begin(), kept.end(), [](const ReportProductItem &a, const ReportProductItem &b) {
            return a.dateTime().date() > b.dateTime().date();
        });
    }
    QList<ProductEntry> out;
    QString previous;
    bool first = true;
    for (const ReportProductItem &row : std::as_const(kept)) {
        const QString header = row.dateTime().toString(format);
        // The flag matters when the first row has no valid date: its header is then empty, equal
        // to the initial previous, and would be left out. Rows of 2024.05, 2024.05 and 2024.04
        // give five entries, two of them headers.
        if (first || header != previous) {
            out.append({true, header, {}});
            previous = header;
            first = false;
        }
        out.append({false, QString(), row});
    }
    return out;
}

} // namespace ProductEntries

ProductEntryRow ProductEntryRow::of(const ProductEntry &entry)
{
    ProductEntryRow row;
    row.header = entry.header;
    // Headers and products share one row type so that one list model can hold both; a header fills
    // only its text.
    if (entry.header) {
        row.text = entry.text;
        return row;
    }
    row.title = entry.item.name;
    row.subTitle = entry.item.subTitle();
    row.note = entry.item.hint();
    row.value = ExtendedDouble::toMoney(entry.item.qty) + QStringLiteral("ш");
    return row;
}

ProductTabModel::ProductTabModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(GadgetListModel::of<ProductEntryRow>(this))
{
    // "loading" and the empty text follow busy.
    connect(this, &ViewModel::busyChanged, this, &ProductTabModel::changed);
}

QList<ProductEntryRow> ProductTabModel::entries() const
{
    QList<ProductEntryRow> out;
    // m_shown counts entries, so headers use up part of each step.
    for (qsizetype i = 0; i < m_shown && i < m_entries.size(); ++i)
        out.append(ProductEntryRow::of(m_entries.at(i)));
    return out;
}

void ProductTabModel::showRows()
{
    m_rows->setRecords(entries());
}

QString ProductTabModel::emptyText() const
{
    if (!m_entries.isEmpty() || busy())
        return QString();
    // A failed refresh keeps the report held before, so this text appears only while none has ever
    // been loaded.
    if (!m_report)
        return Lang::get(QStringLiteral("failed_to_load_product_data"));
    if (!m_searchText.isEmpty())
        return Lang::get(QStringLiteral("no_results_for")) + QStringLiteral(" '") + m_searchText + QLatin1Char('\'');
    return Lang::get(QStringLiteral("no_product_data_for_current_filters"));
}

void ProductTabModel::prepare()
{
    m_entries = m_report ? ProductEntries::of(*m_report, m_grouping, m_searchText) : QList<ProductEntry>();
    // Each new list starts at its first step, or whole when it is shorter than that.
    m_shown = int(std::min<qsizetype>(ProductEntries::step, m_entries.size()));
}

void ProductTabModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    prepare();
    showRows();
    emit changed();
    emit scrollToTopRequested();
}

void ProductTabModel::loadMore()
{
    if (m_shown >= m_entries.size())
        return;
    // If the step were 50, a list of 120 entries would show 50, then 100, then 120; a further call
    // returns above without a signal.
    m_shown = int(std::min<qsizetype>(m_shown + ProductEntries::step, m_entries.size()));
    showRows();
    emit changed();
}

void ProductTabModel::refresh(const ReportQuery &query, int grouping)
{
    // A refresh starts from the whole list: the search goes.
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        // Without this the rows would stay filtered by a search that is gone, and for good if the
        // load fails.
        prepare();
        showRows();
    }
    const ReportAsk ask = ReportAsk::ofDays(query, grouping);
    m_freshness.asked(ask);
    emit searchCleared();
    emit changed();
    load([query] { return ReportProduct::request(query); },
         [this, grouping, ask](const MyResult &result) {
             m_answered = true;
             std::optional<ReportProduct> report;
             if (result.status) {
                 QString why;
                 report = dataToReportProduct(result, &why);
                 // The reply's own status is good here, so the unreadable content has to be
                 // reported separately.
                 if (!report)
                     setError(Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + why
                              + QLatin1Char(')'));
             }
             if (report) {
                 // Only the content is moved out; the optional itself still counts as filled,
                 // which the checks below rely on.
                 m_report = std::move(*report);
                 // Taken over only together with its report: set earlier, a search typed during
                 // the load would regroup the old report.
                 m_grouping = grouping;
                 prepare();
                 showRows();
             }
             m_freshness.answered(ask, report.has_value());
             emit changed();
             if (report)
                 emit scrollToTopRequested();
         });
}
