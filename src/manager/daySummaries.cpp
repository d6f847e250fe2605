/*
 * Loads one day's sales figures and shows them as rows with a total. The base class holds the
 * chosen day and its rows and runs the load, while the two subclasses supply the request, the
 * reading of the reply and the texts. Choosing a day clears the rows and refreshes; a good reply
 * replaces the rows and emits changed, which copies them into the row model that QML shows. Code
 * that alters the rows therefore has to emit changed, or the list on screen stays behind.
 */
#include "daySummaries.h"

#include "clock.h"
#include "datePicker.h"
#include "extensions.h"
#include "lang.h"
#include "recordCall.h"
#include "reportConverters.h"


DaySummaryModel::DaySummaryModel(QObject *parent)
    : ViewModel(parent)
    , m_day(Clock::now())
    , m_rowModel(GadgetListModel::of<DaySummaryRow>(this))
{
    // The shown rows follow the held ones, row by row.
    connect(this, &DaySummaryModel::changed, this, [this] { m_rowModel->setRecords(m_rows); });
}

// Summed anew at each read from the raw numbers, not from the formatted trailing texts. No rows
// give 0.
double DaySummaryModel::total() const
{
    double sum = 0;
    for (const DaySummaryRow &row : m_rows)
        sum += row.value;
    return sum;
}

void DaySummaryModel::refresh()
{
    // Copied before the load starts, so the request keeps the day it was made for even if m_day
    // moves on.
    const QDate day = m_day.date();
    load([this, day] { return request(day); },
         [this](const MyResult &result) {
             if (!result.status)
                 return;
             QString why;
             std::optional<QList<DaySummaryRow>> rows = rowsOf(result, &why);
             if (!rows) {
                 // The held rows are left as they are here: empty after chooseDay, the earlier
                 // ones after a plain refresh.
                 setError(Utils::unreadableData(why).message);
                 return;
             }
             m_rows = std::move(*rows);
             emit changed();
         });
}

void DaySummaryModel::chooseDay(const QDateTime &day)
{
    if (!day.isValid())
        return;
    m_day = day;
    // Rows and error go out with changed before the load begins, so figures of the previous day
    // never stand under the new one.
    m_rows.clear();
    setError(QString());
    emit changed();
    refresh();
}

// ---- revenue by payment type ----

QString ManagerSalePaymentsModel::title() const
{
    return Lang::get(QStringLiteral("sales_revenue")).toUpper();
}

QDateTime ManagerSalePaymentsModel::stripStart() const
{
    return DateStripModel::today(3);
}

QString ManagerSalePaymentsModel::totalText() const
{
    return Lang::get(QStringLiteral("total_amount")) + QStringLiteral(": ") + ExtendedDouble::toMoneyWithCurrency(total());
}

QCoro::Task<MyResult> ManagerSalePaymentsModel::request(QDate day) const
{
    return ReportBranchSalePayment::request(day);
}

std::optional<QList<DaySummaryRow>> ManagerSalePaymentsModel::rowsOf(const MyResult &result, QString *error) const
{
    const auto records = dataReportBranchSalePayments(result, error);
    if (!records)
        return std::nullopt;
    QList<DaySummaryRow> rows;
    // The price goes in twice, as the formatted figure and as the raw value that total() adds up.
    for (const ReportBranchSalePayment &r : *records)
        rows.append({r.name, QString(), ExtendedDouble::toMoneyWithCurrency(r.price), r.price});
    return rows;
}

// ---- sold quantities ----

QString ManagerSaleProductsModel::title() const
{
    return Lang::get(QStringLiteral("sales_product")).toUpper();
}

QDateTime ManagerSaleProductsModel::stripStart() const
{
    return DateStripModel::today(0);
}

QString ManagerSaleProductsModel::totalText() const
{
    return Lang::get(QStringLiteral("total_quantity")) + QStringLiteral(": ") + ExtendedDouble::toMoney(total());
}

QString ManagerSaleProductsModel::countText() const
{
    return QString::number(count()) + QLatin1Char(' ') + Lang::get(QStringLiteral("type")).toLower();
}

QCoro::Task<MyResult> ManagerSaleProductsModel::request(QDate day) const
{
    return ReportBranchSaleProduct::request(day);
}

std::optional<QList<DaySummaryRow>> ManagerSaleProductsModel::rowsOf(const MyResult &result, QString *error) const
{
    const auto records = dataReportBranchSaleProducts(result, error);
    if (!records)
        return std::nullopt;
    QList<DaySummaryRow> rows;
    // Here the value is the quantity, so the inherited total() counts pieces and not money. The
    // category name fills the subtitle.
    for (const ReportBranchSaleProduct &r : *records)
        rows.append({r.name, r.categoryName, ExtendedDouble::toMoney(r.qty) + QStringLiteral(" ш"), r.qty});
    return rows;
}
