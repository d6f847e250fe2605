/*
 * Turns a revenue row's JSON into an item and derives its label and its day, month and year for
 * filtering. fromJson fills the item through one JsonReader and hands it out only when the reader
 * reports no failure. title picks the most exact label the fields allow and passes the current
 * language to monthYearText and yearText, which work from their arguments alone. The month names
 * behind monthYearText sit in one table, built on first use.
 */
#include "reportRevenueItem.h"

#include "jsonReader.h"
#include "recordTime.h"
#include "textFormat.h"
#include "utils.h"

#include <QHash>
#include <QStringList>

namespace {
struct MonthYearForm
{
    // "%1" the year, "%2" the month's short name.
    QString pattern;
    // January is at index 0. monthYearText reads any index from 0 to 11, so a language needs all
    // 12 entries.
    QStringList months;
};

// Month names made of a number and a suffix: "月" gives "1月" up to "12月".
QStringList numbered(const QString &suffix)
{
    QStringList out;
    for (int m = 1; m <= 12; ++m)
        out << QString::number(m) + suffix;
    return out;
}

const QHash<QString, MonthYearForm> &monthYearForms()
{
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid between calls.
    static const QHash<QString, MonthYearForm> forms{
        {QStringLiteral("en"),
         {QStringLiteral("%2 %1"),
          {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
           QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
           QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")}}},
        {QStringLiteral("mn"), {QStringLiteral("%1 оны %2"), numbered(QStringLiteral("-р сар"))}},
        {QStringLiteral("zh"), {QStringLiteral("%1年%2"), numbered(QStringLiteral("月"))}},
        {QStringLiteral("ja"), {QStringLiteral("%1年%2"), numbered(QStringLiteral("月"))}},
        {QStringLiteral("ko"), {QStringLiteral("%1년 %2"), numbered(QStringLiteral("월"))}},
        {QStringLiteral("es"),
         {QStringLiteral("%2 %1"),
          {QStringLiteral("ene"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("abr"),
           QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
           QStringLiteral("sept"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")}}},
        {QStringLiteral("fr"),
         {QStringLiteral("%2 %1"),
          {QStringLiteral("janv."), QStringLiteral("févr."), QStringLiteral("mars"), QStringLiteral("avr."),
           QStringLiteral("mai"), QStringLiteral("juin"), QStringLiteral("juil."), QStringLiteral("août"),
           QStringLiteral("sept."), QStringLiteral("oct."), QStringLiteral("nov."), QStringLiteral("déc.")}}},
        {QStringLiteral("it"),
         {QStringLiteral("%2 %1"),
          {QStringLiteral("gen"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
           QStringLiteral("mag"), QStringLiteral("giu"), QStringLiteral("lug"), QStringLiteral("ago"),
           QStringLiteral("set"), QStringLiteral("ott"), QStringLiteral("nov"), QStringLiteral("dic")}}},
        {QStringLiteral("kk"),
         {QStringLiteral("%1 ж. %2"),
          {QStringLiteral("қаң."), QStringLiteral("ақп."), QStringLiteral("нау."), QStringLiteral("сәу."),
           QStringLiteral("мам."), QStringLiteral("мау."), QStringLiteral("шіл."), QStringLiteral("там."),
           QStringLiteral("қыр."), QStringLiteral("қаз."), QStringLiteral("қар."), QStringLiteral("жел.")}}},
        {QStringLiteral("ru"),
         {QStringLiteral("%2 %1 г."),
          {QStringLiteral("янв."), QStringLiteral("февр."), QStringLiteral("март"), QStringLiteral("апр."),
           QStringLiteral("май"), QStringLiteral("июнь"), QStringLiteral("июль"), QStringLiteral("авг."),
           QStringLiteral("сент."), QStringLiteral("окт."), QStringLiteral("нояб."), QStringLiteral("дек.")}}},
    };
    return forms;
}

QString twoDigits(qint64 value)
{
    // Pads but never cuts: 3 becomes "03", 12 stays "12".
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}
} // namespace

std::optional<ReportRevenueItem> ReportRevenueItem::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("ReportRevenueItem"));
    ReportRevenueItem item;
    item.masterName = r.text(QStringLiteral("masterName"));
    item.branchName = r.text(QStringLiteral("branchName"));
    item.date = RecordTime::maybeDateTime(r, QStringLiteral("date"));
    item.year = r.integer(QStringLiteral("year"));
    item.month = r.integer(QStringLiteral("month"));
    item.price = r.real(QStringLiteral("price"));
    item.paymentName = r.optText(QStringLiteral("paymentName"));
    // One check after the last field covers all the reads above, so a partly filled item never
    // leaves the function.
    if (!r.report(error))
        return std::nullopt;
    return item;
}

QString ReportRevenueItem::title() const
{
    // The checks run from the most exact label to the least, so their order matters: a row with a
    // date ignores its own year and month.
    if (date)
        return date->toString(QStringLiteral("yyyy.MM.dd"));
    if (month > 0 && year > 0)
        return monthYearText(int(year), int(month), Utils::state().langCode());
    if (month > 0)
        return QString::number(year) + QLatin1Char('.') + twoDigits(month);
    if (year > 0)
        return QString::number(year);
    return yearText(int(year), Utils::state().langCode()) + QStringLiteral(" | ") + TextFormat::moneyWithCurrency(price);
}

int ReportRevenueItem::filterDay() const
{
    return date ? date->date().day() : 0;
}

int ReportRevenueItem::filterMonth() const
{
    // The date outranks the field, as in title, so a daily row filters by the month its label
    // shows.
    return date ? date->date().month() : int(month);
}

int ReportRevenueItem::filterYear() const
{
    return date ? date->date().year() : int(year);
}

QString ReportRevenueItem::monthYearText(int year, int month, const QString &language)
{
    const auto &forms = monthYearForms();
    const auto found = forms.constFind(language);
    // The const operator[] of QHash returns by value, so this reference holds a copy that lives to
    // the end of the function. The "en" entry must stay in the table, since unknown languages fall
    // back to it.
    const MonthYearForm &form = found != forms.cend() ? *found : forms[QStringLiteral("en")];
    // Months outside 1 to 12 roll over into the years around.
    const int index = month - 1;
    // In C++ the remainder of a negative number is not positive, hence the added 12: month 0 gives
    // index -1 and m = 11, December.
    const int m = ((index % 12) + 12) % 12;
    // index - m is an exact multiple of 12, so the division is exact below zero too. Month 14 of
    // 2024 has index 13 and m = 1, which is February 2025; month 0 of 2024 is December 2023.
    const int y = year + (index - m) / 12;
    return form.pattern.arg(QString::number(y), form.months.at(m));
}

QString ReportRevenueItem::yearText(int year, const QString &language)
{
    const QString digits = QString::number(qAbs(year));
    if (language == QLatin1String("zh") || language == QLatin1String("ja"))
        return digits + QStringLiteral("年");
    if (language == QLatin1String("ko"))
        return digits + QStringLiteral("년");
    return digits;
}
