/*
 * Checks the report model from wire format to display text. JSON builders give one complete sample
 * per record, and the tests change one key at a time to see which inputs the fromJson readers
 * accept. Further tests cover the titles and dates worked out from a row, the filter's choices,
 * the exact requests sent to a fake server, and the converters that turn a MyResult into typed
 * reports or row lists. Most tests are table-driven, with a _data slot filling rows that the slot
 * of the same name fetches. The language setting is shared state, so it is put back before each
 * test.
 */
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "wireCheck.h"
#include "lang.h"
#include "localZone.h"
#include "reportBranchSalePayment.h"
#include "reportBranchSaleProduct.h"
#include "reportConverters.h"
#include "reportFilter.h"
#include "reportHome.h"
#include "reportMemberSaleProduct.h"
#include "reportProduct.h"
#include "reportRevenue.h"
#include "testSupport.h"
#include "wireCheck.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <functional>

using TestSupport::await;

using Call = std::function<QCoro::Task<MyResult>()>;
using Query = QList<QPair<QString, QString>>;
// A converter run on an envelope: a short description of what it gave, or "failed: <reason>".
using Convert = std::function<QString(const MyResult &)>;
// QTest::addColumn and QFETCH pass values through Qt's meta-type system, so a custom column type
// has to be declared here. Query needs no line of its own, because Qt handles QList and QPair of
// known types by itself.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Convert)
Q_DECLARE_METATYPE(ReportRevenueItem)
Q_DECLARE_METATYPE(ReportProductItem)

namespace {
// Undefined is how Qt's JSON classes mark a key that is not there, while Null is a key that is
// present and holds null. The tables use both, since a reader could treat them differently.
const QJsonValue absent(QJsonValue::Undefined);

// Gives back a changed copy and leaves its argument alone, so calls can be nested to change
// several keys, as in with(with(revenueJson(), "date", absent), "paymentName", QJsonValue::Null).
QJsonObject with(const QJsonObject &object, const QString &key, const QJsonValue &value)
{
    return TestSupport::withKey(object, key, value);
}

// A revenue row with its optional keys, date and paymentName, filled in too. The date carries no
// zone, and readersKeepTheirValues expects it back as local midnight.
QJsonObject revenueJson()
{
    return QJsonObject{{"masterName", "Хоол"}, {"branchName", "Төв"}, {"date", "2024-03-05T00:00:00"},
                       {"year", 2024}, {"month", 3}, {"price", 125000.5}, {"paymentName", "Бэлэн"}};
}

// The date has a blank between day and time where revenueJson has a T, so the two samples together
// cover both spellings. Home and product reports use this same row shape.
QJsonObject productJson()
{
    return QJsonObject{{"masterName", "Хоол"}, {"branchName", "Төв"}, {"id", "p-1"}, {"name", "Бууз"},
                       {"date", "2024-03-05 12:30:00"}, {"year", 2024}, {"month", 3}, {"qty", 12}, {"price", 36000}};
}

// The returns list is left out on purpose, to show that a missing list reads as an empty one. Two
// highs against one low make swapped lists visible in the counts, and the null endDate must not
// stop the total from being read.
QJsonObject homeJson()
{
    return QJsonObject{
        {"totalPrice", QJsonObject{{"price", 99000}, {"startDate", "2024-03-01T00:00:00"}, {"endDate", QJsonValue::Null}}},
        {"highs", QJsonArray{productJson(), with(productJson(), "id", "p-2")}},
        {"lows", QJsonArray{productJson()}},
    };
}

QJsonObject saleProductJson()
{
    return QJsonObject{{"categoryName", "Хоол"}, {"productName", "Бууз"}, {"date", "2024-03-05T09:00:00"},
                       {"qty", 3}, {"totalPrice", 9000}};
}

// paymentType is part of the sample because the reader demands it: the readers table expects a
// failure when it is absent or a text.
QJsonObject paymentJson()
{
    return QJsonObject{{"name", "Карт"}, {"price", 45000.5}, {"paymentType", 2}};
}

QJsonObject branchProductJson()
{
    return QJsonObject{{"categoryName", "Ундаа"}, {"name", "Кола"}, {"qty", 4.5}, {"productId", "p-9"}};
}

// Sets just the fields that title() and the filter getters are tested on. Names and payment stay
// at their defaults, and a row without a date makes the code under test fall back to year and
// month.
ReportRevenueItem revenueRow(qint64 year, qint64 month, double price = 1500, std::optional<QDateTime> date = {})
{
    ReportRevenueItem row;
    row.year = year;
    row.month = month;
    row.price = price;
    row.date = date;
    return row;
}

// The fixed price and names feed the expected texts: 1234567.5 shows up as "1,234,567.5₮" in
// subTitle(), and the two names as "Хоол | Төв" in hint(). Changing them means changing the
// expected values in productItemTexts.
ReportProductItem productRow(qint64 year, qint64 month, std::optional<QDateTime> date = {})
{
    ReportProductItem row;
    row.masterName = "Хоол";
    row.branchName = "Төв";
    row.year = year;
    row.month = month;
    row.price = 1234567.5;
    row.date = date;
    return row;
}

// Both branches carry the id of the master that holds them. Their order matters, because
// filterFollowsTheChoice looks them up by position behind the entry for all branches.
Master masterWithBranches()
{
    Master m;
    m.id = "m-1";
    m.name = "Хоолны газар";
    Branch b1("m-1");
    b1.id = "b-1";
    b1.name = "Төв";
    Branch b2("m-1");
    b2.id = "b-2";
    b2.name = "Зайсан";
    m.branches = {b1, b2};
    return m;
}

// The error must stay a const reference. Callers pass the converter call and its error string in
// the same argument list, where the order of evaluation is not fixed, so the text may be read only
// here, after the conversion has run. T has to be named at the call, since it cannot be deduced
// from a lambda passed as a std::function.
template <typename T>
QString described(const std::optional<T> &value, const QString &error, const std::function<QString(const T &)> &describe)
{
    return value ? describe(*value) : QStringLiteral("failed: ") + error;
}

// Builds both the actual and the expected text of the report converter rows, so the wording can
// change here without touching the table.
QString threeLists(qsizetype days, qsizetype months, qsizetype years)
{
    return QStringLiteral("days %1, months %2, years %3").arg(days).arg(months).arg(years);
}

// Wraps a payload in a successful result, so that a failing conversion in these tests comes from
// the data and not from the status.
MyResult withData(const QJsonValue &data)
{
    MyResult result = MyResult::success();
    result.data = data;
    return result;
}
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself but supplies the rows for its partner, and init() runs again before each
// row.
class TestReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::isolate(); }
    void init() {
        TestSupport::freshState();
        // revenueTitle and filterFollowsTheChoice switch the shared language. Setting it after the
        // reset means the next test starts from "mn" whatever ran before.
        Utils::state().setLangCode("mn");
    }

    // ---- readers

    // One table over every report reader: which inputs read, which fail.
    void readers_data()
    {
        // The record name is a key into the table of reader functions in readers(), so the
        // spelling has to match there exactly.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");

        QTest::newRow("revenue row full") << "ReportRevenueItem" << revenueJson() << true;
        // Date and paymentName are the optional keys of a revenue row: one is null here and the
        // other is missing, and the row must still read.
        QTest::newRow("revenue row without date and payment")
            << "ReportRevenueItem" << with(with(revenueJson(), "date", QJsonValue::Null), "paymentName", absent) << true;
        QTest::newRow("revenue row date not a date") << "ReportRevenueItem" << with(revenueJson(), "date", "March") << false;
        // A number is refused even when its digits look like a date; only text is parsed.
        QTest::newRow("revenue row date a number") << "ReportRevenueItem" << with(revenueJson(), "date", 20240305) << false;
        QTest::newRow("revenue row no masterName") << "ReportRevenueItem" << with(revenueJson(), "masterName", absent) << false;
        QTest::newRow("revenue row month null") << "ReportRevenueItem" << with(revenueJson(), "month", QJsonValue::Null) << false;
        QTest::newRow("revenue row year text") << "ReportRevenueItem" << with(revenueJson(), "year", "2024") << false;
        // Year and month must be whole numbers, so 3.5 fails, while the full sample shows that a
        // price such as 125000.5 may have a fraction.
        QTest::newRow("revenue row month fraction") << "ReportRevenueItem" << with(revenueJson(), "month", 3.5) << false;
        QTest::newRow("revenue row price text") << "ReportRevenueItem" << with(revenueJson(), "price", "100") << false;
        QTest::newRow("revenue row paymentName a number") << "ReportRevenueItem" << with(revenueJson(), "paymentName", 1) << false;

        QTest::newRow("product row full") << "ReportProductItem" << productJson() << true;
        // The date may be missing, but a date that is present and cannot be parsed fails the row,
        // as the "bad date" case below shows.
        QTest::newRow("product row without date") << "ReportProductItem" << with(productJson(), "date", absent) << true;
        QTest::newRow("product row no id") << "ReportProductItem" << with(productJson(), "id", absent) << false;
        QTest::newRow("product row qty text") << "ReportProductItem" << with(productJson(), "qty", "12") << false;
        QTest::newRow("product row bad date") << "ReportProductItem" << with(productJson(), "date", "2024-13-45x") << false;

        // The lists of a report are optional, so an empty object is a valid report with nothing in
        // it. A null list counts as missing too, as the next row shows.
        QTest::newRow("revenue report empty") << "ReportRevenue" << QJsonObject{} << true;
        QTest::newRow("revenue report lists")
            << "ReportRevenue" << QJsonObject{{"days", QJsonArray{revenueJson()}}, {"months", QJsonValue::Null}} << true;
        // One bad row fails the whole report instead of being skipped, so a caller never gets a
        // list that is silently too short.
        QTest::newRow("revenue report bad row")
            << "ReportRevenue" << QJsonObject{{"years", QJsonArray{with(revenueJson(), "year", absent)}}} << false;
        QTest::newRow("revenue report row not an object") << "ReportRevenue" << QJsonObject{{"days", QJsonArray{1}}} << false;
        // A single row object in place of the list is refused and not taken as a list of one.
        QTest::newRow("revenue report days an object") << "ReportRevenue" << QJsonObject{{"days", revenueJson()}} << false;

        QTest::newRow("product report empty") << "ReportProduct" << QJsonObject{} << true;
        // The first row is good and the second is bad, which shows that reading does not stop at
        // the first success.
        QTest::newRow("product report bad row")
            << "ReportProduct" << QJsonObject{{"months", QJsonArray{productJson(), with(productJson(), "name", 5)}}} << false;

        QTest::newRow("home full") << "ReportHome" << homeJson() << true;
        // A price of 0 is a real total, not a missing one.
        QTest::newRow("home without lists") << "ReportHome" << QJsonObject{{"totalPrice", QJsonObject{{"price", 0}}}} << true;
        // The reader insists on the total whenever it is given an object. The home converter is
        // different for a result without data: it gives a home with no total, as converters_data
        // expects.
        QTest::newRow("home no total") << "ReportHome" << with(homeJson(), "totalPrice", absent) << false;
        QTest::newRow("home total null") << "ReportHome" << with(homeJson(), "totalPrice", QJsonValue::Null) << false;
        QTest::newRow("home total without price") << "ReportHome" << with(homeJson(), "totalPrice", QJsonObject{}) << false;
        // Rows marked "(dropped)" spoil a field whose value readersKeepTheirValues does not look
        // at. The reader must still check it and fail, so a malformed answer does not pass
        // unnoticed.
        QTest::newRow("home total with a bad date (dropped)")
            << "ReportHome" << with(homeJson(), "totalPrice", QJsonObject{{"price", 1}, {"endDate", "later"}}) << false;
        // homeJson() has no returns key, so this adds the list in order to cover its rows as well.
        QTest::newRow("home bad returns row")
            << "ReportHome" << with(homeJson(), "returns", QJsonArray{with(productJson(), "price", absent)}) << false;

        QTest::newRow("sold product full") << "ReportMemberSaleProduct" << saleProductJson() << true;
        // The date is the optional key here; categoryName and totalPrice are required, and for
        // totalPrice null is as bad as a wrong type.
        QTest::newRow("sold product without date") << "ReportMemberSaleProduct" << with(saleProductJson(), "date", absent) << true;
        QTest::newRow("sold product no categoryName")
            << "ReportMemberSaleProduct" << with(saleProductJson(), "categoryName", absent) << false;
        QTest::newRow("sold product totalPrice null")
            << "ReportMemberSaleProduct" << with(saleProductJson(), "totalPrice", QJsonValue::Null) << false;

        QTest::newRow("branch payment full") << "ReportBranchSalePayment" << paymentJson() << true;
        QTest::newRow("branch payment no paymentType (dropped)")
            << "ReportBranchSalePayment" << with(paymentJson(), "paymentType", absent) << false;
        QTest::newRow("branch payment paymentType text (dropped)")
            << "ReportBranchSalePayment" << with(paymentJson(), "paymentType", "2") << false;
        QTest::newRow("branch payment no name") << "ReportBranchSalePayment" << with(paymentJson(), "name", absent) << false;

        QTest::newRow("branch product full") << "ReportBranchSaleProduct" << branchProductJson() << true;
        // This row may lack its categoryName, while the same key missing from a sold product above
        // is a failure. The two records do not share one rule.
        QTest::newRow("branch product without categoryName")
            << "ReportBranchSaleProduct" << with(branchProductJson(), "categoryName", absent) << true;
        QTest::newRow("branch product no productId (dropped)")
            << "ReportBranchSaleProduct" << with(branchProductJson(), "productId", absent) << false;
        QTest::newRow("branch product productId a number (dropped)")
            << "ReportBranchSaleProduct" << with(branchProductJson(), "productId", 9) << false;
        QTest::newRow("branch product qty text") << "ReportBranchSaleProduct" << with(branchProductJson(), "qty", "4") << false;
    }

    void readers()
    {
        QFETCH(QString, record);
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        // The readers return different optional types. Each lambda reduces its result to a bool,
        // so that one signature fits them all and a single test body can run the table.
        const QHash<QString, std::function<bool(const QJsonObject &, QString *)>> readers{
            {"ReportRevenueItem", [](const QJsonObject &j, QString *e) { return bool(ReportRevenueItem::fromJson(j, e)); }},
            {"ReportProductItem", [](const QJsonObject &j, QString *e) { return bool(ReportProductItem::fromJson(j, e)); }},
            {"ReportRevenue", [](const QJsonObject &j, QString *e) { return bool(ReportRevenue::fromJson(j, e)); }},
            {"ReportProduct", [](const QJsonObject &j, QString *e) { return bool(ReportProduct::fromJson(j, e)); }},
            {"ReportHome", [](const QJsonObject &j, QString *e) { return bool(ReportHome::fromJson(j, e)); }},
            {"ReportMemberSaleProduct", [](const QJsonObject &j, QString *e) { return bool(ReportMemberSaleProduct::fromJson(j, e)); }},
            {"ReportBranchSalePayment", [](const QJsonObject &j, QString *e) { return bool(ReportBranchSalePayment::fromJson(j, e)); }},
            {"ReportBranchSaleProduct", [](const QJsonObject &j, QString *e) { return bool(ReportBranchSaleProduct::fromJson(j, e)); }},
        };
        // An unknown name would make value() return an empty std::function, and calling that
        // throws. This check turns a misspelt record into a plain test failure.
        QVERIFY(readers.contains(record));
        QString error;
        QCOMPARE(readers.value(record)(json, &error), ok);
        // A failure always says why; a success says nothing.
        QCOMPARE(error.isEmpty(), ok);
    }

    void readersKeepTheirValues()
    {
        // The error argument is left out here, so this also exercises the readers' default for it.
        const auto revenue = ReportRevenueItem::fromJson(revenueJson());
        QVERIFY(revenue);
        QCOMPARE(revenue->masterName, "Хоол");
        QCOMPARE(revenue->branchName, "Төв");
        // The text "2024-03-05T00:00:00" names no zone and is therefore taken as local time, not
        // as UTC.
        QCOMPARE(revenue->date, QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime));
        QCOMPARE(revenue->year, 2024);
        QCOMPARE(revenue->month, 3);
        QCOMPARE(revenue->price, 125000.5);
        QCOMPARE(revenue->paymentName, "Бэлэн");
        // The two optional keys are now tried the other way round from the readers table: the date
        // is missing and paymentName is null.
        const auto bare = ReportRevenueItem::fromJson(with(with(revenueJson(), "date", absent), "paymentName", QJsonValue::Null));
        QVERIFY(bare);
        QVERIFY(!bare->date);
        // A missing date stays an empty optional, but a missing payment name becomes an empty
        // text. QString compares null and empty as equal, so this check accepts either.
        QCOMPARE(bare->paymentName, QString(""));

        const auto product = ReportProductItem::fromJson(productJson());
        QVERIFY(product);
        QCOMPARE(product->id, "p-1");
        QCOMPARE(product->name, "Бууз");
        QCOMPARE(product->date, QDateTime(QDate(2024, 3, 5), QTime(12, 30), Qt::LocalTime));
        QCOMPARE(product->qty, 12.0);
        QCOMPARE(product->price, 36000.0);
        // A zoned date is kept as the instant it names.
        const auto zoned = ReportProductItem::fromJson(with(productJson(), "date", "2024-03-05T12:30:00+08:00"));
        QVERIFY(zoned);
        // 12:30 at +08:00 is 04:30 in UTC. Comparing in UTC keeps the check independent of the
        // zone of the machine that runs it.
        QCOMPARE(zoned->date->toUTC(), QDateTime(QDate(2024, 3, 5), QTime(4, 30), Qt::UTC));

        const auto home = ReportHome::fromJson(homeJson());
        QVERIFY(home);
        QVERIFY(home->totalPrice);
        QCOMPARE(home->totalPrice->price, 99000.0);
        QCOMPARE(home->highs.size(), 2);
        // Besides the count, the second id shows that the rows keep the order of the JSON list.
        QCOMPARE(home->highs.at(1).id, "p-2");
        QCOMPARE(home->lows.size(), 1);
        QVERIFY(home->returns.isEmpty());

        const auto sold = ReportMemberSaleProduct::fromJson(saleProductJson());
        QVERIFY(sold);
        QCOMPARE(sold->categoryName, "Хоол");
        QCOMPARE(sold->productName, "Бууз");
        QCOMPARE(sold->date, QDateTime(QDate(2024, 3, 5), QTime(9, 0), Qt::LocalTime));
        QCOMPARE(sold->qty, 3.0);
        QCOMPARE(sold->totalPrice, 9000.0);

        const auto payment = ReportBranchSalePayment::fromJson(paymentJson());
        QVERIFY(payment);
        QCOMPARE(payment->name, "Карт");
        QCOMPARE(payment->price, 45000.5);

        const auto dayProduct = ReportBranchSaleProduct::fromJson(with(branchProductJson(), "categoryName", absent));
        QVERIFY(dayProduct);
        QCOMPARE(dayProduct->categoryName, QString(""));
        QCOMPARE(dayProduct->name, "Кола");
        QCOMPARE(dayProduct->qty, 4.5);
    }

    // ---- derived values

    void revenueTitle_data()
    {
        QTest::addColumn<ReportRevenueItem>("row");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");

        // The time of 18:45 is there to be ignored: the title shows the day alone.
        const QDateTime day(QDate(2024, 3, 5), QTime(18, 45), Qt::LocalTime);
        QTest::newRow("a date") << revenueRow(2024, 3, 1500, day) << "mn" << "2024.03.05";
        // A date takes precedence even when year and month are both 0, values that would otherwise
        // lead to the title with the price.
        QTest::newRow("a date wins over year 0") << revenueRow(0, 0, 1500, day) << "en" << "2024.03.05";
        // Without a date, year and month are put into the form of the current language. The rows
        // below fix the order of the parts, the month as number or short name, and any suffix for
        // each language.
        QTest::newRow("month and year, mn") << revenueRow(2024, 3) << "mn" << "2024 оны 3-р сар";
        QTest::newRow("month and year, en") << revenueRow(2024, 3) << "en" << "Mar 2024";
        QTest::newRow("month and year, ja") << revenueRow(2024, 12) << "ja" << "2024年12月";
        QTest::newRow("month and year, ko") << revenueRow(2024, 1) << "ko" << "2024년 1월";
        QTest::newRow("month and year, ru") << revenueRow(2024, 3) << "ru" << "март 2024 г.";
        QTest::newRow("month and year, fr") << revenueRow(2024, 2) << "fr" << "févr. 2024";
        QTest::newRow("month and year, kk") << revenueRow(2024, 9) << "kk" << "2024 ж. қыр.";
        // An unknown language code gives the same text as "en" and not an empty title.
        QTest::newRow("month and year, a language without its form") << revenueRow(2024, 3) << "xx" << "Mar 2024";
        QTest::newRow("only the year") << revenueRow(2024, 0) << "mn" << "2024";
        // A month below 1 counts as no month, so -1 gives the same bare year as 0 does.
        QTest::newRow("only the year, negative month") << revenueRow(2024, -1) << "ja" << "2024";
        // With a year of 0 no language form is used: the title is year, dot and two-digit month,
        // so month 3 gives "0.03".
        QTest::newRow("only the month") << revenueRow(0, 3) << "mn" << "0.03";
        // With neither year nor month the price is added to tell such rows apart. It is grouped by
        // thousands and cut to two decimals, so 1234567.891 becomes 1,234,567.89.
        QTest::newRow("neither, with the price") << revenueRow(0, 0, 1234567.891) << "en" << "0 | 1,234,567.89₮";
        // The year part still takes its language form here, so 0 becomes "0年", and a whole price
        // is written without decimals.
        QTest::newRow("neither, ja year form") << revenueRow(0, 0, 1500) << "ja" << "0年 | 1,500₮";
    }

    void revenueTitle()
    {
        QFETCH(ReportRevenueItem, row);
        QFETCH(QString, language);
        QFETCH(QString, title);
        // Overrides the "mn" that init() has just set; title() takes the language from this shared
        // state and not from an argument.
        Utils::state().setLangCode(language);
        QCOMPARE(row.title(), title);
    }

    void revenueFilters()
    {
        // The date says March 2024 while the fields say November 2023. The mismatch is deliberate,
        // because equal values could not show which source the getters use.
        const ReportRevenueItem daily = revenueRow(2023, 11, 0, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QCOMPARE(daily.filterDay(), 5);
        QCOMPARE(daily.filterMonth(), 3);
        QCOMPARE(daily.filterYear(), 2024);
        const ReportRevenueItem monthly = revenueRow(2023, 11);
        // Without a date the day is 0, meaning no day, and month and year come from the row's own
        // fields.
        QCOMPARE(monthly.filterDay(), 0);
        QCOMPARE(monthly.filterMonth(), 11);
        QCOMPARE(monthly.filterYear(), 2023);
    }

    void productItemTexts_data()
    {
        QTest::addColumn<ReportProductItem>("row");
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("subTitle");

        const QDateTime day(QDate(2024, 3, 5), QTime(18, 45), Qt::LocalTime);
        // The row's year and month, 2023 and 1, contradict the date, so the expected 2024-03-05
        // shows that the date wins here as well.
        QTest::newRow("a date") << productRow(2023, 1, day) << day << "2024-03-05" << "2024.03.05 | 1,234,567.5₮";
        QTest::newRow("a month") << productRow(2024, 3) << QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::LocalTime)
                                 << "2024-03-01" << "2024.03 | 1,234,567.5₮";
        QTest::newRow("a year: January") << productRow(2024, 0) << QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime)
                                         << "2024-01-01" << "2024 | 1,234,567.5₮";
        QTest::newRow("a negative month: January")
            << productRow(2024, -4) << QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime) << "2024-01-01"
            << "2024 | 1,234,567.5₮";
        // The date is normalised and the text is not: month 13 of 2024 becomes 2025-01-01, but the
        // subtitle keeps the raw numbers as "2024.13".
        QTest::newRow("month 13 rolls over") << productRow(2024, 13)
                                             << QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::LocalTime) << "2025-01-01"
                                             << "2024.13 | 1,234,567.5₮";
    }

    void productItemTexts()
    {
        QFETCH(ReportProductItem, row);
        QFETCH(QDateTime, dateTime);
        QFETCH(QString, timestamp);
        QFETCH(QString, subTitle);
        QCOMPARE(row.dateTime(), dateTime);
        // Comparing two QDateTime values compares instants, so a UTC value for the same moment
        // would pass the check above. The time spec is therefore tested separately.
        QCOMPARE(row.dateTime().timeSpec(), Qt::LocalTime);
        QCOMPARE(row.timestampString(), timestamp);
        QCOMPARE(row.subTitle(), subTitle);
        QCOMPARE(row.hint(), "Хоол | Төв");
    }

    // Paraguay moved its clocks from 00:00 to 01:00 on 2023-10-01: a row of that month starts
    // at the day's first moment.
    void productMonthWithoutMidnight()
    {
        // The zone must be in place before the row's date is worked out, because dateTime() builds
        // its result in local time. A plain midnight would not exist on this day, hence the
        // expected 01:00.
        const LocalZone asuncion("America/Asuncion");
        const ReportProductItem row = productRow(2023, 10);
        QCOMPARE(row.dateTime(), QDateTime(QDate(2023, 10, 1), QTime(1, 0)));
        QCOMPARE(row.timestampString(), "2023-10-01");
    }

    // ---- filter

    void filterStartsWithAllAndMonths()
    {
        const ReportFilter filter({masterWithBranches()});
        QCOMPARE(filter.masters.size(), 1);
        // No choice is stored as an empty optional. The names then fall back to the translated
        // "all" and the ids to an empty text, as checked below.
        QVERIFY(!filter.master);
        QVERIFY(!filter.branch);
        QVERIFY(!filter.allMaster);
        QVERIFY(!filter.allBranch);
        QCOMPARE(filter.revenueGrouping, ReportFilter::byMonth);
        QCOMPARE(filter.productGrouping, 1);
        QVERIFY(filter.offerMasterSeparation);
        QVERIFY(filter.offerBranchSeparation);
        QCOMPARE(filter.masterName(), Lang::get("all"));
        QCOMPARE(filter.branchName(), Lang::get("all"));
        QCOMPARE(filter.masterId(), QString(""));
        QCOMPARE(filter.branchId(), QString(""));
        // No restaurant chosen: only the entry for all branches.
        const QList<Branch> branches = filter.branches();
        QCOMPARE(branches.size(), 1);
        QCOMPARE(branches.first().id, QString(""));
        QCOMPARE(branches.first().masterId, QString(""));
        QCOMPARE(branches.first().name, Lang::get("all"));
    }

    void filterFollowsTheChoice()
    {
        ReportFilter filter({masterWithBranches()});
        filter.master = filter.masters.first();
        QCOMPARE(filter.masterName(), "Хоолны газар");
        QCOMPARE(filter.masterId(), "m-1");
        QCOMPARE(filter.branchName(), Lang::get("all"));
        const QList<Branch> branches = filter.branches();
        // The entry for all branches comes first and the two branches of the chosen master follow
        // in their own order, which makes three. That is why position 2 is "Зайсан".
        QCOMPARE(branches.size(), 3);
        QCOMPARE(branches.at(0).id, QString(""));
        QCOMPARE(branches.at(0).name, Lang::get("all"));
        QCOMPARE(branches.at(1).id, "b-1");
        QCOMPARE(branches.at(2).name, "Зайсан");

        // The choice is a copy of a list entry, so it does not depend on the list that branches()
        // returned.
        filter.branch = branches.at(2);
        QCOMPARE(filter.branchName(), "Зайсан");
        QCOMPARE(filter.branchId(), "b-2");
        // The language is read at every call.
        filter.branch.reset();
        Utils::state().setLangCode("en");
        QCOMPARE(filter.branchName(), "All");
    }

    // ---- calls

    void calls_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        // The pairs are listed in the order in which the request writes them, because calls()
        // compares the exact encoded query. Reordering parameters in a request breaks its row.
        QTest::addColumn<Query>("query");

        // Holds characters that would damage a query if sent as they are: an unescaped & would
        // start a new parameter, for example. The ö covers text outside ASCII.
        const QString odd = QStringLiteral("a b&c=d/ö");
        // A default query has no ids, no dates and both flags off, which shows how each endpoint
        // spells "not set".
        const ReportQuery whole;
        ReportQuery dated;
        dated.masterId = "m-1";
        dated.branchId = odd;
        dated.allMaster = true;
        // Single-digit parts and 7 milliseconds check the zero padding: the time must come out as
        // 08:05:09.007.
        dated.startDate = QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9, 7), Qt::LocalTime);
        // The end is in UTC while the start is local, so one query covers both forms: the UTC time
        // is written with a trailing Z and the local time without one.
        dated.endDate = QDateTime(QDate(2024, 3, 31), QTime(15, 59), Qt::UTC);
        // Copied from dated and then changed, with the two flags swapped and an invalid QDateTime
        // standing for an open end.
        ReportQuery openEnd = dated;
        openEnd.allMaster = false;
        openEnd.allBranch = true;
        openEnd.endDate = QDateTime();

        // The lambdas hold copies of the queries, since they run in calls() after the local
        // variables of this function are gone. For this endpoint an unset date is sent as the word
        // "null", while an unset id is sent empty.
        QTest::newRow("home, whole period")
            << Call([whole] { return ReportHome::request(whole); }) << "report/home"
            << Query{{"masterId", ""}, {"branchId", ""}, {"productId", "null"}, {"startDate", "null"},
                     {"endDate", "null"}, {"allMaster", "false"}, {"allBranch", "false"}};
        QTest::newRow("home, dated")
            << Call([dated] { return ReportHome::request(dated); }) << "report/home"
            << Query{{"masterId", "m-1"}, {"branchId", odd}, {"productId", "null"},
                     {"startDate", "2024-03-01 08:05:09.007"}, {"endDate", "2024-03-31 15:59:00.000Z"},
                     {"allMaster", "true"}, {"allBranch", "false"}};
        QTest::newRow("home, open end")
            << Call([openEnd] { return ReportHome::request(openEnd); }) << "report/home"
            << Query{{"masterId", "m-1"}, {"branchId", odd}, {"productId", "null"},
                     {"startDate", "2024-03-01 08:05:09.007"}, {"endDate", "null"}, {"allMaster", "false"},
                     {"allBranch", "true"}};
        // Unset dates are empty here and not "null" as for the home report, so the two endpoints
        // cannot share one date format.
        QTest::newRow("revenues, whole period")
            << Call([whole] { return ReportRevenue::request(whole); }) << "report/revenues"
            << Query{{"masterId", ""}, {"branchId", ""}, {"allMaster", "false"}, {"allBranch", "false"},
                     {"startDate", ""}, {"endDate", ""}};
        // The same moments as in the home row, but with a T between day and time where that one
        // has a blank.
        QTest::newRow("revenues, dated")
            << Call([dated] { return ReportRevenue::request(dated); }) << "report/revenues"
            << Query{{"masterId", "m-1"}, {"branchId", odd}, {"allMaster", "true"}, {"allBranch", "false"},
                     {"startDate", "2024-03-01T08:05:09.007"}, {"endDate", "2024-03-31T15:59:00.000Z"}};
        // The period is given by year, month and day, yet startDate and endDate are still sent,
        // both empty.
        QTest::newRow("revenue detail")
            << Call([odd] { return ReportRevenue::requestDetail("m-1", odd, 2024, 3, 5); }) << "report/revenue/detail"
            << Query{{"masterId", "m-1"}, {"branchId", odd}, {"year", "2024"}, {"month", "3"}, {"day", "5"},
                     {"startDate", ""}, {"endDate", ""}};
        QTest::newRow("products, whole period")
            << Call([whole] { return ReportProduct::request(whole); }) << "report/products"
            << Query{{"masterId", ""}, {"branchId", ""}, {"productId", "null"}, {"allMaster", "false"},
                     {"allBranch", "false"}, {"startDate", ""}, {"endDate", ""}};
        // Product requests send the day alone, so the time of 08:05:09.007 is dropped, and the
        // open end becomes an empty text.
        QTest::newRow("products, open end")
            << Call([openEnd] { return ReportProduct::request(openEnd); }) << "report/products"
            << Query{{"masterId", "m-1"}, {"branchId", odd}, {"productId", "null"}, {"allMaster", "false"},
                     {"allBranch", "true"}, {"startDate", "2024-03-01"}, {"endDate", ""}};
        // Uses the same path as the plain product request and differs by the extra categoryId at
        // the end. The odd value is used again to check that this parameter is encoded too.
        QTest::newRow("products of a group")
            << Call([dated, odd] { return ReportProduct::requestProductGroup(dated, odd); }) << "report/products"
            << Query{{"masterId", "m-1"}, {"branchId", odd}, {"productId", "null"}, {"allMaster", "true"},
                     {"allBranch", "false"}, {"startDate", "2024-03-01"}, {"endDate", "2024-03-31"}, {"categoryId", odd}};
        // This request takes its dates as ready-made texts, and they must arrive with the same
        // wording.
        QTest::newRow("sold products")
            << Call([] { return ReportMemberSaleProduct::request("b-1", "2024-03-01 00:00:00.000", "2024-03-31 23:59:59.000"); })
            << "report/membersale/products"
            << Query{{"branchId", "b-1"}, {"startDate", "2024-03-01 00:00:00.000"}, {"endDate", "2024-03-31 23:59:59.000"}};
        QTest::newRow("branch day payments")
            << Call([] { return ReportBranchSalePayment::request(QDate(2024, 3, 5)); }) << "branch/member/sale/payments"
            << Query{{"date", "2024-03-05"}};
        QTest::newRow("branch day products")
            << Call([] { return ReportBranchSaleProduct::request(QDate(2024, 3, 5)); }) << "branch/member/sale/products"
            << Query{{"date", "2024-03-05"}};
    }

    void calls()
    {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(Query, query);

        // A new server for each row keeps the calls of one row from being counted in another.
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        // Dates and every other value are percent-encoded: the shared wire check compares the exact encoded query.
        QVERIFY(TestSupport::verifyCall(service, call, "GET", path, query, QJsonValue(QJsonValue::Undefined),
                                        FakeReply::envelope(QJsonArray{})));
    }

    void dashboardArrivesThroughItsConverter()
    {
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        // Two replies are scripted for one path and are used up in order: the first request gets
        // the dashboard, the second the failure.
        service.script("GET", "report/home", FakeReply::envelope(homeJson()));
        service.script("GET", "report/home", FakeReply::raw(500, "boom"));

        const auto ok = await(ReportHome::request({}));
        // Tests the optional from await() first, so that a call that never delivered a result is
        // not dereferenced.
        QVERIFY(ok && ok->status);
        QString error;
        const auto home = dataToReportHome(*ok, &error);
        QVERIFY2(home, qPrintable(error));
        QCOMPARE(home->totalPrice->price, 99000.0);
        QCOMPARE(home->highs.size(), 2);

        const auto failed = await(ReportHome::request({}));
        QVERIFY(failed);
        // A reply of 500 still yields a result object. The failure shows in its status and
        // message, so callers have to check the status before converting.
        QVERIFY(!failed->status);
        QVERIFY(!failed->messageWS().isEmpty());
    }

    // ---- converters

    void converters_data()
    {
        QTest::addColumn<Convert>("convert");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("expected");

        // Each Convert boils a report down to a short text, so converters with different return
        // types fit in one table column and a mismatch is readable in the test log.
        const Convert home = [](const MyResult &r) {
            QString e;
            return described<ReportHome>(dataToReportHome(r, &e), e, [](const ReportHome &h) {
                return QStringLiteral("total %1, highs %2, lows %3, returns %4")
                    .arg(h.totalPrice ? QString::number(h.totalPrice->price) : QStringLiteral("none"))
                    .arg(h.highs.size()).arg(h.lows.size()).arg(h.returns.size());
            });
        };
        const Convert product = [](const MyResult &r) {
            QString e;
            return described<ReportProduct>(dataToReportProduct(r, &e), e, [](const ReportProduct &p) {
                return threeLists(p.days.size(), p.months.size(), p.years.size());
            });
        };
        const Convert revenue = [](const MyResult &r) {
            QString e;
            return described<ReportRevenue>(dataToReportRevenue(r, &e), e, [](const ReportRevenue &p) {
                return threeLists(p.days.size(), p.months.size(), p.years.size());
            });
        };
        // Builds a Convert for the converters that return lists. The key function picks one text
        // per row, and joining them in order checks count and order together: two payments give
        // "[Карт,Бэлэн]", an empty list gives "[]". Converter and key are captured by copy because
        // the result outlives this call.
        const auto rows = [](auto convert, auto key) {
            return Convert([convert, key](const MyResult &r) {
                QString e;
                const auto list = convert(r, &e);
                if (!list)
                    return QStringLiteral("failed: ") + e;
                QStringList keys;
                for (const auto &row : *list)
                    keys << key(row);
                return QStringLiteral("[%1]").arg(keys.join(QLatin1Char(',')));
            });
        };
        const Convert revenueRows = rows(&dataToReportRevenueItems, [](const ReportRevenueItem &i) { return i.paymentName; });
        const Convert soldRows = rows(&dataToReportSalePRoduct, [](const ReportMemberSaleProduct &i) { return i.productName; });
        const Convert paymentRows = rows(&dataReportBranchSalePayments, [](const ReportBranchSalePayment &i) { return i.name; });
        const Convert dayRows = rows(&dataReportBranchSaleProducts, [](const ReportBranchSaleProduct &i) { return i.name; });

        // A null payload and a missing one both mean "no data", and the rows below expect the same
        // empty result for either.
        const QJsonValue none(QJsonValue::Null);
        const QJsonValue missing(QJsonValue::Undefined);
        // The counts of 1, 0 and 2 differ from one another, so a converter that mixes up two lists
        // cannot pass.
        const QJsonObject report{{"days", QJsonArray{productJson()}}, {"years", QJsonArray{productJson(), productJson()}}};
        const QJsonObject revenueReport{{"months", QJsonArray{revenueJson(), revenueJson()}}};

        QTest::newRow("home") << home << QJsonValue(homeJson()) << "total 99000, highs 2, lows 1, returns 0";
        // No data is not an error: it gives an empty home without a total. Data of the wrong type,
        // as in the list and text rows below, is one.
        QTest::newRow("home, no data") << home << none << "total none, highs 0, lows 0, returns 0";
        QTest::newRow("home, data missing") << home << missing << "total none, highs 0, lows 0, returns 0";
        QTest::newRow("home, a list") << home << QJsonValue(QJsonArray{homeJson()}) << "failed: report home: the data is not an object";
        QTest::newRow("home, a text") << home << QJsonValue("home") << "failed: report home: the data is not an object";

        QTest::newRow("product report") << product << QJsonValue(report) << threeLists(1, 0, 2);
        QTest::newRow("product report, no data") << product << none << threeLists(0, 0, 0);
        // The list is empty but still fails, because the type of the data decides and not whether
        // it has content.
        QTest::newRow("product report, a list") << product << QJsonValue(QJsonArray{}) << "failed: product report: the data is not an object";
        QTest::newRow("revenue report") << revenue << QJsonValue(revenueReport) << threeLists(0, 2, 0);
        QTest::newRow("revenue report, no data") << revenue << missing << threeLists(0, 0, 0);
        QTest::newRow("revenue report, a number") << revenue << QJsonValue(5) << "failed: revenue report: the data is not an object";

        QTest::newRow("revenue rows")
            << revenueRows << QJsonValue(QJsonArray{revenueJson(), with(revenueJson(), "paymentName", "Карт")}) << "[Бэлэн,Карт]";
        QTest::newRow("revenue rows, no data") << revenueRows << none << "[]";
        QTest::newRow("revenue rows, empty list") << revenueRows << QJsonValue(QJsonArray{}) << "[]";
        QTest::newRow("revenue rows, an object") << revenueRows << QJsonValue(revenueJson()) << "failed: revenue rows: the data is not a list";
        // Positions in the reason count from zero, so the bad second element is reported as [1].
        QTest::newRow("revenue rows, an element not an object")
            << revenueRows << QJsonValue(QJsonArray{revenueJson(), "x"}) << "failed: revenue rows: [1] is not an object";
        QTest::newRow("sold products") << soldRows << QJsonValue(QJsonArray{saleProductJson()}) << "[Бууз]";
        QTest::newRow("sold products, no data") << soldRows << missing << "[]";
        QTest::newRow("sold products, an object") << soldRows << QJsonValue(QJsonObject{}) << "failed: sold products: the data is not a list";
        QTest::newRow("branch payments") << paymentRows << QJsonValue(QJsonArray{paymentJson(), with(paymentJson(), "name", "Бэлэн")})
                                         << "[Карт,Бэлэн]";
        QTest::newRow("branch payments, no data") << paymentRows << none << "[]";
        QTest::newRow("branch payments, a text") << paymentRows << QJsonValue("x") << "failed: branch payments: the data is not a list";
        QTest::newRow("branch products") << dayRows << QJsonValue(QJsonArray{branchProductJson()}) << "[Кола]";
        QTest::newRow("branch products, no data") << dayRows << missing << "[]";
        // Null is accepted in place of the whole list but not as an element of it.
        QTest::newRow("branch products, a null element")
            << dayRows << QJsonValue(QJsonArray{QJsonValue::Null}) << "failed: branch products: [0] is not an object";
    }

    void converters()
    {
        QFETCH(Convert, convert);
        QFETCH(QJsonValue, data);
        QFETCH(QString, expected);
        QCOMPARE(convert(withData(data)), expected);
    }

    // A row that does not read fails the whole conversion, with the row's reason.
    void convertersFailOnABadRow_data()
    {
        QTest::addColumn<Convert>("convert");
        QTest::addColumn<QJsonValue>("data");

        // Returns the reason for a failure and an empty text for success. A converter therefore
        // has to both fail and fill in its error to pass the test.
        const auto failedOf = [](auto convert) {
            return Convert([convert](const MyResult &r) {
                QString e;
                return convert(r, &e) ? QString() : e;
            });
        };
        // Each row hides one bad field inside otherwise good data, so the failure has to travel up
        // from the row reader through the converter. The exact wording is left open.
        QTest::newRow("home") << failedOf(&dataToReportHome)
                              << QJsonValue(with(homeJson(), "lows", QJsonArray{with(productJson(), "qty", absent)}));
        QTest::newRow("product report") << failedOf(&dataToReportProduct)
                                        << QJsonValue(QJsonObject{{"days", QJsonArray{with(productJson(), "date", "soon")}}});
        QTest::newRow("revenue report") << failedOf(&dataToReportRevenue)
                                        << QJsonValue(QJsonObject{{"years", QJsonArray{with(revenueJson(), "price", absent)}}});
        // The bad row comes second, so the good row before it must not be returned as a partial
        // result.
        QTest::newRow("revenue rows") << failedOf(&dataToReportRevenueItems)
                                      << QJsonValue(QJsonArray{revenueJson(), with(revenueJson(), "year", "2024")});
        QTest::newRow("sold products") << failedOf(&dataToReportSalePRoduct)
                                       << QJsonValue(QJsonArray{with(saleProductJson(), "qty", "3")});
        QTest::newRow("branch payments") << failedOf(&dataReportBranchSalePayments)
                                         << QJsonValue(QJsonArray{with(paymentJson(), "paymentType", absent)});
        QTest::newRow("branch products") << failedOf(&dataReportBranchSaleProducts)
                                         << QJsonValue(QJsonArray{with(branchProductJson(), "productId", absent)});
    }

    void convertersFailOnABadRow()
    {
        QFETCH(Convert, convert);
        QFETCH(QJsonValue, data);
        const QString error = convert(withData(data));
        QVERIFY2(!error.isEmpty(), "the conversion did not fail");
    }

    // Without an error slot a failure is still just an empty result.
    void convertersNeedNoErrorSlot()
    {
        // Both payloads are empty but of the wrong kind, a list for an object and an object for a
        // list, so they fail while the error argument is left out.
        QVERIFY(!dataToReportHome(withData(QJsonArray{})));
        QVERIFY(!dataToReportRevenueItems(withData(QJsonObject{})));
        // An error result converts to an empty list and not to a failure. The converter alone
        // cannot tell a failed call from one without rows; the status has to be checked for that.
        QVERIFY(dataToReportRevenueItems(MyResult::error("boom")).value().isEmpty());
    }
};

// Starts the tests with a core application and no GUI, so no display is needed. The generated moc
// code is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestReports)
#include "tst_reports.moc"
