#include "productTabModel.h"

#include "extensions.h"
#include "lang.h"
#include "reportConverters.h"

#include <algorithm>

namespace ProductEntries {

QList<ProductEntry> of(const ReportProduct &report, int grouping, const QString &search)
{
    const QList<ReportProductItem> &rows = grouping == 0 ? report.days : grouping == 1 ? report.months : report.years;
    const QString format = grouping == 0   ? QStringLiteral("yyyy.MM.dd")
                           : grouping == 1 ? QStringLiteral("yyyy.MM")
                                           : QStringLiteral("yyyy");
    QList<ReportProductItem> kept;
    const QString q = search.toLower();
    for (const ReportProductItem &row : rows) {
        if (q.isEmpty() || row.name.toLower().contains(q) || row.subTitle().toLower().contains(q)
            || row.hint().toLower().contains(q))
            kept.append(row);
    }
    if (grouping == 0) {
        std::stable_sort(kept.begin(), kept.end(), [&](const ReportProductItem &a, const ReportProductItem &b) {
            const QString da = a.dateTime().toString(format);
            const QString db = b.dateTime().toString(format);
            if (da != db)
                return da > db;
            return a.name < b.name;
        });
    } else {
        std::stable_sort(kept.begin(), kept.end(), [](const ReportProductItem &a, const ReportProductItem &b) {
            return a.dateTime().date() > b.dateTime().date();
        });
    }
    QList<ProductEntry> out;
    QString previous;
    bool first = true;
    for (const ReportProductItem &row : std::as_const(kept)) {
        const QString header = row.dateTime().toString(format);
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

ProductTabModel::ProductTabModel(QObject *parent)
    : ViewModel(parent)
{
}

QVariantList ProductTabModel::entries() const
{
    QVariantList out;
    for (qsizetype i = 0; i < m_shown && i < m_entries.size(); ++i) {
        const ProductEntry &e = m_entries.at(i);
        if (e.header) {
            out.append(QVariantMap{{QStringLiteral("header"), true}, {QStringLiteral("text"), e.text}});
            continue;
        }
        out.append(QVariantMap{{QStringLiteral("header"), false},
                               {QStringLiteral("title"), e.item.name},
                               {QStringLiteral("subTitle"), e.item.subTitle()},
                               {QStringLiteral("note"), e.item.hint()},
                               {QStringLiteral("value"), ExtendedDouble::toMoney(e.item.qty) + QStringLiteral("ш")}});
    }
    return out;
}

QString ProductTabModel::emptyText() const
{
    if (!m_entries.isEmpty() || (m_loading && m_running))
        return QString();
    if (!m_report)
        return Lang::get(QStringLiteral("failed_to_load_product_data"));
    if (!m_searchText.isEmpty())
        return Lang::get(QStringLiteral("no_results_for")) + QStringLiteral(" '") + m_searchText + QLatin1Char('\'');
    return Lang::get(QStringLiteral("no_product_data_for_current_filters"));
}

void ProductTabModel::prepare()
{
    m_entries = m_report ? ProductEntries::of(*m_report, m_grouping, m_searchText) : QList<ProductEntry>();
    m_shown = int(std::min<qsizetype>(ProductEntries::step, m_entries.size()));
}

void ProductTabModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    prepare();
    emit changed();
    emit scrollToTopRequested();
}

void ProductTabModel::loadMore()
{
    if (m_shown >= m_entries.size())
        return;
    m_shown = int(std::min<qsizetype>(m_shown + ProductEntries::step, m_entries.size()));
    emit changed();
}

void ProductTabModel::refresh(const ReportQuery &query, int grouping)
{
    if (m_running) {
        m_pending = qMakePair(query, grouping);
        return;
    }
    load(query, grouping);
}

void ProductTabModel::load(const ReportQuery &query, int grouping)
{
    m_running = true;
    m_loading = true;
    // A refresh starts from the whole list: the search goes.
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        prepare();
    }
    emit searchCleared();
    emit changed();
    run(ReportProduct::request(query), [this, grouping](const MyResult &result) {
        m_running = false;
        m_loading = false;
        std::optional<ReportProduct> report;
        if (result.status) {
            QString why;
            report = dataToReportProduct(result, &why);
            if (!report)
                setError(Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + why
                         + QLatin1Char(')'));
        }
        if (report) {
            m_report = std::move(*report);
            m_grouping = grouping;
            prepare();
        }
        emit changed();
        if (report)
            emit scrollToTopRequested();
        if (m_pending) {
            const auto next = *m_pending;
            m_pending.reset();
            load(next.first, next.second);
        }
    });
}
