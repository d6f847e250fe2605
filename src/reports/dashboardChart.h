#pragma once

#include "reportProductItem.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

// One section of the dashboard's pie.
struct PieSection
{
    Q_GADGET
    Q_PROPERTY(double value MEMBER value)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(double radius MEMBER radius)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool touched MEMBER touched)

public:
    double value = 0;
    // Transparent for a section of value 0.
    QColor color;
    double radius = 55;
    // The share in whole percent ("38%"); empty for a section of value 0.
    QString title;
    bool touched = false;
};

// One row of the pie's legend.
struct LegendRow
{
    Q_GADGET
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool touched MEMBER touched)

public:
    QColor color;
    QString text;
    bool touched = false;
};

// One row of the dashboard's product list.
struct ReportListRow
{
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subTitle MEMBER subTitle)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool first MEMBER first)
    Q_PROPERTY(bool last MEMBER last)

public:
    QString title;
    QString subTitle;
    QString value;
    bool first = false;
    bool last = false;

    bool operator==(const ReportListRow &) const = default;
};

// The rules of the dashboard's pie, legend and list, testable without a window.
namespace DashboardChart {

// The trends the dashboard lists, in the order of the trend sheet.
enum Trend { demandIsHigh, lowSales, highReturns };
// "demand_is_high", "low_sales", "high_returns".
QString trendKey(int trend);

// Ten colours, used by position modulo 10 (the category pie uses them too).
const QList<QColor> &colors();
QColor colorAt(int position);

// The total the shares are taken of: the sum of the quantities, of their absolute values for
// returns (whose quantities come negative).
double total(const QList<ReportProductItem> &items, int trend);
// A share in whole percent, halves rounded up: 37.5 reads "38%".
QString shareText(double share);
// One section per item (none when the total is 0); the touched one is larger.
QList<PieSection> sections(const QList<ReportProductItem> &items, double total, int touchedIndex);
// Whether the pie can be drawn: items and a total above 0.
bool drawable(const QList<ReportProductItem> &items, double total);
// The legend: the first five items, "<name> (<whole quantity>ш)".
QList<LegendRow> legend(const QList<ReportProductItem> &items, int touchedIndex);
static constexpr int legendRows = 5;
// The list rows: name, "<restaurant> | <branch>", the quantity as "#,###.##ш".
QList<ReportListRow> listRows(const QList<ReportProductItem> &items);

} // namespace DashboardChart
