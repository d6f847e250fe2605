#pragma once

#include "gadgetListModel.h"
#include "reportFreshness.h"
#include "reportProduct.h"
#include "reportQuery.h"
#include "viewModel.h"

#include <optional>
#include <qqmlintegration.h>

// One entry of the product list: a period's header, or a product row under it.
struct ProductEntry
{
    bool header = false;
    QString text;
    ReportProductItem item;
};

// One row of the product list as it shows: a period's header (its text), or a product with its
// name, restaurant and branch, period and quantity.
struct ProductEntryRow
{
    Q_GADGET
    Q_PROPERTY(bool header MEMBER header)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subTitle MEMBER subTitle)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QString value MEMBER value)

public:
    bool header = false;
    QString text;
    QString title;
    QString subTitle;
    QString note;
    QString value;

    bool operator==(const ProductEntryRow &) const = default;
    static ProductEntryRow of(const ProductEntry &entry);
};

namespace ProductEntries {
// The entries of the report's rows of the grouping (0 by day, 1 by month, other by year) kept by
// the search (the lower-cased name, period and price text, or restaurant and branch contain the
// lower-cased text), newest period first under one header per period; by day the products of a
// day go by name.
QList<ProductEntry> of(const ReportProduct &report, int grouping, const QString &search);
// How many entries one step reveals.
static constexpr int step = 50;
} // namespace ProductEntries

// The report screen's product tab: the products sold in the period under period headers, with
// the search the page's field drives and the long list revealed fifty entries at a time. The
// report screen owns it and starts its loads.
class ProductTabModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The report screen owns the product tab.")
    // A load runs, or none has answered yet.
    Q_PROPERTY(bool loading READ showsLoading NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    // The entries built: the first shownCount, as ProductEntryRow rows.
    Q_PROPERTY(GadgetListModel *entries READ entryModel CONSTANT)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
    Q_PROPERTY(int entryCount READ entryCount NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)

public:
    explicit ProductTabModel(QObject *parent = nullptr);

    bool showsLoading() const { return busy() || !m_answered; }
    bool loaded() const { return m_report.has_value(); }
    QString searchText() const { return m_searchText; }
    const QList<ProductEntry> &allEntries() const { return m_entries; }
    GadgetListModel *entryModel() const { return m_rows; }
    // The entries built: the first shownCount.
    QList<ProductEntryRow> entries() const;
    int shownCount() const { return m_shown; }
    int entryCount() const { return int(m_entries.size()); }
    bool hasMore() const { return m_shown < m_entries.size(); }
    // What the page says in place of the list when it has no entries ("" while loading or with
    // entries).
    QString emptyText() const;

    // Loads the report of the query with the grouping; the search is cleared first. A failed load
    // keeps the entries held and tells why. The newest query wins: asked while a load runs, it
    // loads after it, and the older reply is dropped.
    void refresh(const ReportQuery &query, int grouping);
    // Whether the report held, or the one on its way, answers the query (its days: the request
    // carries no time of day) with the grouping.
    bool answers(const ReportQuery &query, int grouping) const
    {
        return m_freshness.answers(ReportAsk::ofDays(query, grouping));
    }

    // The search field's text: filters the loaded report, shows the first fifty entries again.
    Q_INVOKABLE void setSearchText(const QString &text);
    // Reveals the next fifty entries.
    Q_INVOKABLE void loadMore();

signals:
    void changed();
    // The search field shows this text (a refresh clears it).
    void searchCleared();
    // The list goes back to its top.
    void scrollToTopRequested();

private:
    void prepare();
    // The rows shown: the first shownCount entries.
    void showRows();

    std::optional<ReportProduct> m_report;
    QList<ProductEntry> m_entries;
    GadgetListModel *m_rows;
    QString m_searchText;
    ReportFreshness m_freshness;
    int m_grouping = 0;
    int m_shown = 0;
    // A reply (of either kind) has come.
    bool m_answered = false;
};
