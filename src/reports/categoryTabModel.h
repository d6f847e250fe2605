#pragma once

#include "dashboardChart.h"
#include "gadgetListModel.h"
#include "peerResult.h"
#include "productGroup.h"
#include "reportFreshness.h"
#include "reportQuery.h"
#include "viewModel.h"

#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// One product group's sales of the period.
struct CategorySaleSummaryItem
{
    QString id;
    QString name;
    double totalAmount = 0;
    QString masterName;
};

// One row of the category tab's list: the group, its restaurant, its amount, and whether its
// section is the touched one (only while the chart shows).
struct CategoryRow
{
    Q_GADGET
    Q_PROPERTY(QString groupId MEMBER groupId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subTitle MEMBER subTitle)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool touched MEMBER touched)

public:
    QString groupId;
    QString title;
    QString subTitle;
    QString value;
    bool touched = false;

    bool operator==(const CategoryRow &) const = default;
};

// The rules of the category tab's pie, legend and list, testable without a window.
namespace CategoryChart {
// Largest amount first; equal amounts keep their order.
QList<CategorySaleSummaryItem> sorted(const QList<CategorySaleSummaryItem> &summaries);
double total(const QList<CategorySaleSummaryItem> &summaries);
// One section per summary (already sorted). A positive amount is its share of a positive total;
// the others are slivers, or equal parts when no amount is positive. A section is titled with its
// share in whole percent only from 5 % up.
QList<PieSection> sections(const QList<CategorySaleSummaryItem> &sorted, double total, int touchedIndex);
// The first five; with two summaries or more, the line of an amount of 0 or less is empty.
QList<LegendRow> legend(const QList<CategorySaleSummaryItem> &sorted, int touchedIndex);
// Whether the pie is drawn: summaries, and a positive total or a single summary.
bool drawable(const QList<CategorySaleSummaryItem> &sorted, double total);
static constexpr int legendRows = 5;
} // namespace CategoryChart

// The report screen's category tab: the product groups of the restaurant and each group's sales
// of the period (one request per group, one after another), with the total, the pie and the list
// ordered by amount. The report screen owns it and starts its loads.
class CategoryTabModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The report screen owns the category tab.")
    // A load runs, or none has answered yet.
    Q_PROPERTY(bool loading READ showsLoading NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(bool showChart READ showChart NOTIFY changed)
    Q_PROPERTY(bool chartDrawable READ chartDrawable NOTIFY changed)
    Q_PROPERTY(bool noPositiveSales READ noPositiveSales NOTIFY changed)
    Q_PROPERTY(int touchedIndex READ touchedIndex WRITE setTouchedIndex NOTIFY changed)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QVariantList legend READ legend NOTIFY changed)
    // One row per group, largest amount first (CategoryRow's properties as roles); rows change
    // in place.
    Q_PROPERTY(GadgetListModel *rows READ rows CONSTANT)

public:
    explicit CategoryTabModel(QObject *parent = nullptr);

    bool showsLoading() const { return busy() || !m_answered; }
    bool loaded() const { return m_loaded; }
    const QList<CategorySaleSummaryItem> &summaries() const { return m_summaries; }
    const QList<ProductGroup> &productGroups() const { return m_groups; }
    QList<CategorySaleSummaryItem> sortedSummaries() const { return CategoryChart::sorted(m_summaries); }
    QString totalText() const;
    bool showChart() const { return m_showChart; }
    bool chartDrawable() const;
    bool noPositiveSales() const;
    int touchedIndex() const { return m_touchedIndex; }
    void setTouchedIndex(int index);
    QVariantList sections() const;
    QVariantList legend() const;
    GadgetListModel *rows() const { return m_rows; }
    QList<CategoryRow> rowList() const;

    // Loads the groups and their sales; the touched section is cleared first. A failed load keeps
    // the summaries held and tells why. The newest query wins: asked while a load runs, it loads
    // after it, and the older reply is dropped.
    void refresh(const ReportQuery &query);
    // Whether the summaries held, or those on their way, answer the query (its days: the requests
    // carry no time of day).
    bool answers(const ReportQuery &query) const { return m_freshness.answers(ReportAsk::ofDays(query)); }

    Q_INVOKABLE void toggleChart();
    // A tap on a list row: selects its section, or clears it when it was selected.
    Q_INVOKABLE void tapRow(int index);

signals:
    void changed();

private:
    // The groups of the query's restaurant and each one's sales, one request after another.
    struct Loaded
    {
        QList<ProductGroup> groups;
        QList<CategorySaleSummaryItem> summaries;
    };
    static QCoro::Task<Result<Loaded>> read(ReportQuery query);

    QList<CategorySaleSummaryItem> m_summaries;
    QList<ProductGroup> m_groups;
    GadgetListModel *m_rows;
    ReportFreshness m_freshness;
    // A reply (of either kind) has come.
    bool m_answered = false;
    bool m_loaded = false;
    bool m_showChart = true;
    int m_touchedIndex = -1;
};
