/*
 * Reads one product row and derives its display texts and its point in time. A set date comes
 * first; without one, a month below 1 marks a whole year, and otherwise year and month name the
 * period. dateTime() and subTitle() both follow this order and must stay in step.
 */
#include "reportProductItem.h"

#include "jsonReader.h"
#include "recordTime.h"
#include "textFormat.h"

std::optional<ReportProductItem> ReportProductItem::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("ReportProductItem"));
    ReportProductItem item;
    item.masterName = r.text(QStringLiteral("masterName"));
    item.branchName = r.text(QStringLiteral("branchName"));
    item.id = r.text(QStringLiteral("id"));
    item.name = r.text(QStringLiteral("name"));
    item.date = RecordTime::maybeDateTime(r, QStringLiteral("date"));
    item.year = r.integer(QStringLiteral("year"));
    item.month = r.integer(QStringLiteral("month"));
    item.qty = r.real(QStringLiteral("qty"));
    item.price = r.real(QStringLiteral("price"));
    if (!r.report(error))
        return std::nullopt;
    return item;
}

QDateTime ReportProductItem::dateTime() const
{
    if (date)
        return *date;
    // Months past December roll over into the next years.
    const QDate first = QDate(int(year), 1, 1).addMonths(month < 1 ? 0 : int(month) - 1);
    // For year 2024, month 3 gives 2024-03-01, month 0 gives 2024-01-01 and month 14 gives
    // 2025-02-01. startOfDay() also copes with time zones where a clock change skips midnight.
    return first.startOfDay();
}

QString ReportProductItem::timestampString() const
{
    return dateTime().toString(QStringLiteral("yyyy-MM-dd"));
}

QString ReportProductItem::hint() const
{
    return masterName + QStringLiteral(" | ") + branchName;
}

QString ReportProductItem::subTitle() const
{
    // A date of 5 March 2024 gives "2024.03.05"; without a date, year 2024 gives "2024.03" for
    // month 3 and "2024" for month 0.
    QString when;
    if (date)
        when = date->toString(QStringLiteral("yyyy.MM.dd"));
    else if (month < 1)
        when = QString::number(year);
    else
        when = QString::number(year) + QLatin1Char('.') + QString::number(month).rightJustified(2, QLatin1Char('0'));
    return when + QStringLiteral(" | ") + TextFormat::moneyWithCurrency(price);
}
