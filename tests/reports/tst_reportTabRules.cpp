/*
 * Feeds hand-built sales rows to static model functions and compares the returned ranges, labels,
 * sections and entries with values worked out by hand. Small helpers build the rows, and two more
 * flatten results into string lists, so that one comparison checks content and order together.
 * Most tests are driven by a table: a slot ending in _data fills rows of input and expected
 * output, and the slot of the same base name runs once per row. The pie tests chain calls, since
 * the groups or the sorted list and its total must exist before sections and legend can be built
 * from them.
 */
#include "categoryTabModel.h"
#include "productTabModel.h"
#include "revenueChart.h"
#include "revenueDetailModel.h"
#include "testSupport.h"

#include <QColor>
#include <QtTest>

// The rules of the revenue, category and product tabs and of the revenue detail, without a
// window: the short amounts, the chart's ranges, labels and zoom, the pies' sections and the
// product list's entries.

namespace {
// The Cyrillic literals here are UTF-8 bytes, so they are decoded explicitly; the returned string
// owns its text and does not depend on the pointer afterwards.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Year and month are taken from the same day as the date, so a row cannot contradict itself
// whichever of them a chart reads. The day must be valid here, unlike in sold().
ReportRevenueItem revenue(const char *master, QDate day, double price, const char *payment = "")
{
    ReportRevenueItem out;
    out.masterName = s(master);
    out.branchName = s("Төв салбар");
    out.date = QDateTime(day, QTime(0, 0));
    out.year = day.year();
    out.month = day.month();
    out.price = price;
    out.paymentName = s(payment);
    return out;
}

// An invalid day gives a row with no date and with year and month at 0. The month cases use this
// to set year and month by hand, as for rows that belong to a period and not to a day.
ReportProductItem sold(const char *name, QDate day, double qty = 1, double price = 9500)
{
    ReportProductItem out;
    out.name = s(name);
    out.masterName = s("Демо ресторан");
    out.branchName = s("Зайсан салбар");
    if (day.isValid())
        out.date = QDateTime(day, QTime(0, 0));
    out.year = day.isValid() ? day.year() : 0;
    out.month = day.isValid() ? day.month() : 0;
    out.qty = qty;
    out.price = price;
    return out;
}

// The id fills the first two fields alike, so a test can recognise a group in the legend by the
// same short text it was built with.
CategorySaleSummaryItem group(const char *id, double amount)
{
    return {s(id), s(id), amount, s("Демо ресторан")};
}

// Keeps one string per section, including the empty title of a slice too small for a label, so
// positions still match the sections.
QStringList titles(const QList<PieSection> &sections)
{
    QStringList out;
    for (const PieSection &section : sections)
        out << section.title;
    return out;
}

// Puts header texts and product names in one list in display order. A header with no products, a
// product under the wrong day or a wrong sort all show up as a difference.
QStringList texts(const QList<ProductEntry> &entries)
{
    QStringList out;
    for (const ProductEntry &e : entries)
        out << (e.header ? e.text : e.item.name);
    return out;
}
} // namespace

class TestReportTabRules : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once, before the first test function.
    void initTestCase() { TestSupport::isolate(); }
    // QtTest calls this before each test function and again before each row of a data table, so
    // rows do not build on one another.
    void init() { TestSupport::freshState(); }

    void shortAmounts_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("text");
        // A streamed value must have exactly the type declared for its column, which is why the
        // plain numbers are wrapped in qint64.
        QTest::newRow("999") << qint64(999) << s("999");
        QTest::newRow("0") << qint64(0) << s("0");
        QTest::newRow("1000") << qint64(1000) << s("1.0K");
        QTest::newRow("1234") << qint64(1234) << s("1.2K");
        QTest::newRow("1250 rounds away from zero") << qint64(1250) << s("1.3K");
        QTest::newRow("999,949") << qint64(999949) << s("999.9K");
        // The unit depends on the rounded figure: 999,999 / 1000 is 999.999, which would print as
        // 1000.0K, so it becomes 1.0M. The row before, 999.949, still rounds down to 999.9 and
        // keeps its K.
        QTest::newRow("999,999 moves up") << qint64(999999) << s("1.0M");
        QTest::newRow("1,500,000") << qint64(1500000) << s("1.5M");
        QTest::newRow("999,960,000 moves up") << qint64(999960000) << s("1.0B");
        QTest::newRow("2,000,000,000") << qint64(2000000000) << s("2.0B");
        QTest::newRow("a trillion stays in B") << qint64(1000000000000) << s("1000.0B");
        // Negative amounts are written out in full, with no unit, whatever their size.
        QTest::newRow("-5000") << qint64(-5000) << s("-5000");
    }

    void shortAmounts()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, text);
        QCOMPARE(NumberFormatting::toShortKMB(amount), text);
    }

    void yRange_data()
    {
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<double>("minY");
        QTest::addColumn<double>("maxY");
        // Equal prices have no spread to scale, so the range starts at 0 and ends at one and a
        // half times the price: 200 gives 300. With all prices at 0 that would be an empty range,
        // hence the fixed 100 in the next row.
        QTest::newRow("all 200") << QList<double>{200, 200, 200} << 0.0 << 300.0;
        QTest::newRow("all 0") << QList<double>{0, 0} << 0.0 << 100.0;
        // With a spread, the ends are 0.8 times the lowest price and 1.2 times the highest: 80 and
        // 360.
        QTest::newRow("100 to 300") << QList<double>{100, 300} << 80.0 << 360.0;
        // A negative lowest price puts the bottom at 0 while the top is still 1.2 times 300.
        QTest::newRow("a loss") << QList<double>{-50, 300} << 0.0 << 360.0;
        // When every price is negative a bottom of 0 would lie above the data, so the prices
        // themselves are the ends.
        QTest::newRow("only losses") << QList<double>{-50, -20} << -50.0 << -20.0;
    }

    void yRange()
    {
        QFETCH(QList<double>, prices);
        QFETCH(double, minY);
        QFETCH(double, maxY);
        QList<ReportRevenueItem> rows;
        // Each price gets its own day, so no two of them fall on the same x.
        for (qsizetype i = 0; i < prices.size(); ++i)
            rows << revenue("Демо ресторан", QDate(2026, 12, 1).addDays(i), prices.at(i));
        const RevenueChart::Plot plot = RevenueChart::plot(rows, s("?"));
        QCOMPARE(plot.minY, minY);
        QCOMPARE(plot.maxY, maxY);
        // The left axis writes its ends and middle, and never a label twice.
        const QList<double> values = RevenueChart::leftValues(plot.minY, plot.maxY);
        QCOMPARE(values.first(), minY);
        QCOMPARE(values.last(), maxY);
        QVERIFY(RevenueChart::leftLabelShown((minY + maxY) / 2, minY, maxY));
    }

    void leftLabels()
    {
        // 0..300: a step of 75; labels at 0, 150 and 300 only.
        QCOMPARE(RevenueChart::leftInterval(0, 300), 75.0);
        const QList<double> values = RevenueChart::leftValues(0, 300);
        QCOMPARE(values, (QList<double>{0, 75, 150, 225, 300}));
        QStringList shown;
        for (double v : values)
            if (RevenueChart::leftLabelShown(v, 0, 300))
                shown << NumberFormatting::toShortKMB(qint64(v));
        QCOMPARE(shown, (QStringList{s("0"), s("150"), s("300")}));
        // A range below 1 keeps its step at 1.
        QCOMPARE(RevenueChart::leftInterval(0.2, 0.6), 1.0);
        QCOMPARE(RevenueChart::leftInterval(0, 0), 1.0);
    }

    void labelThinning_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        // Ten labels is the last count left untouched. From eleven on, a first word longer than
        // six characters becomes its first three characters and two dots; a date without spaces is
        // one word, so 2024.03.01 turns into "202..".
        QTest::newRow("10 days stay whole") << 10 << s("2024.03.01");
        QTest::newRow("11 days are cut") << 11 << s("202..");
    }

    void labelThinning()
    {
        QFETCH(int, count);
        QFETCH(QString, first);
        QStringList labels;
        for (int i = 0; i < count; ++i)
            labels << QDate(2024, 3, 1 + i).toString(s("yyyy.MM.dd"));
        const QStringList shortened = RevenueChart::shortLabels(labels);
        QCOMPARE(shortened.size(), count);
        for (const QString &label : shortened)
            QCOMPARE(label.size(), first.size());
        QCOMPARE(shortened.first(), first);
        // A first word of six characters is never cut; the rest of a label goes.
        QStringList months;
        // "2024оны" has seven characters, one over the limit, so it is cut, while "Mar" is short
        // enough to stay and only loses its year.
        for (int i = 0; i < 12; ++i)
            months << s("2024оны %1-р сар").arg(i + 1);
        months << s("Mar 2024");
        QCOMPARE(RevenueChart::shortLabels(months).at(0), s("202.."));
        QCOMPARE(RevenueChart::shortLabels(months).last(), s("Mar"));
        QCOMPARE(RevenueChart::shortLabels(QStringList(12, s("123456 x"))).first(), s("123456"));
    }

    // Rows of two restaurants for the same day share one x; the lines take green, blue, ... and
    // the seventh restaurant green again.
    void seriesAndColours()
    {
        const char *names[] = {"A", "B", "C", "D", "E", "F", "G"};
        QList<ReportRevenueItem> rows;
        // Every restaurant has the later day first, and the labels are expected in that order too,
        // so x 0 is 2 December and x 1 is 1 December.
        for (const char *name : names)
            rows << revenue(name, QDate(2026, 12, 2), 100) << revenue(name, QDate(2026, 12, 1), 50);
        const RevenueChart::Plot plot = RevenueChart::plot(rows, s("?"));
        QCOMPARE(plot.labels, (QStringList{s("2026.12.02"), s("2026.12.01")}));
        QCOMPARE(plot.series.size(), 7);
        QCOMPARE(plot.series.at(0).color, QColor(0x388E3C));
        QCOMPARE(plot.series.at(1).color, QColor(0x1976D2));
        QCOMPARE(plot.series.at(6).color, QColor(0x388E3C));
        // The y values follow the shared labels: 100 on 2 December at x 0, then 50 on 1 December
        // at x 1.
        QCOMPARE(plot.series.at(1).points, (QList<QPointF>{{0, 100}, {1, 50}}));
        // A restaurant without a name is charted as the unknown one.
        QCOMPARE(RevenueChart::plot({revenue("", QDate(2026, 12, 1), 5)}, s("?")).series.at(0).name, s("?"));
    }

    void visibleRangeAndZoom()
    {
        // One period: the x axis runs to 1; a double tap zooms to 0..1.
        const RevenueChart::Plot one = RevenueChart::plot({revenue("A", QDate(2026, 12, 1), 5)}, s("?"));
        QCOMPARE(one.maxIndex, 0);
        // A single point would give a range of width 0, so the upper end is raised to 1.
        QCOMPARE(RevenueChart::visibleX(one, false, 0, 0).max, 1.0);
        const RevenueChart::Range oneZoom = RevenueChart::zoomWindow(0, 0, 1);
        QCOMPARE(oneZoom.min, 0.0);
        QCOMPARE(oneZoom.max, 1.0);
        // Two labels: the whole range.
        const RevenueChart::Range two = RevenueChart::zoomWindow(1, 1, 2);
        QCOMPARE(two.min, 0.0);
        QCOMPARE(two.max, 1.0);
        // Thirty labels: a window of a fifth of the range around the tap, kept inside the range.
        const RevenueChart::Range middle = RevenueChart::zoomWindow(15, 29, 30);
        QCOMPARE(middle.min, 15 - 2.9);
        QCOMPARE(middle.max, 15 + 2.9);
        // At an edge the window is shifted, not cut: it keeps its width of 5.8. The comparison of
        // doubles is relative, so the lower end has to be exactly 0 to pass.
        const RevenueChart::Range start = RevenueChart::zoomWindow(0, 29, 30);
        QCOMPARE(start.min, 0.0);
        QCOMPARE(start.max, 5.8);
        const RevenueChart::Range end = RevenueChart::zoomWindow(29, 29, 30);
        QCOMPARE(end.min, 29 - 5.8);
        QCOMPARE(end.max, 29.0);
        // The tap: 45 px of labels on the left, the plot the screen's width less 87 px.
        QCOMPARE(RevenueChart::tappedX(45, 387, {0, 29}), 0);
        // The plot is 387 - 87 = 300 px wide, so 150 px into it is half of 29, 14.5, which rounds
        // to index 15. A tap beyond the plot, as in the next check, is held at the last index.
        QCOMPARE(RevenueChart::tappedX(45 + 150, 387, {0, 29}), 15);
        QCOMPARE(RevenueChart::tappedX(2000, 387, {0, 29}), 29);
        // Bottom labels: at most about five.
        QCOMPARE(RevenueChart::bottomInterval(0, 29, 29), 6.0);
        QCOMPARE(RevenueChart::bottomInterval(0, 1, 0), 1.0);
    }

    // A: 1000 + 1000, B: 3000; a payment type without a positive sum gets no section.
    void detailPie_data()
    {
        QTest::addColumn<QList<ReportRevenueItem>>("items");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("legend");
        const QDate d(2024, 3, 15);
        QTest::newRow("the example") << QList<ReportRevenueItem>{revenue("M", d, 1000, "A"), revenue("M", d, 3000, "B"),
                                                                 revenue("M", d, 1000, "A")}
                                     << QStringList{s("40%"), s("60%")} << QStringList{s("A"), s("B")};
        // The refund lowers the total to 2000 + 0 - 500 + 3000 = 4500 although it has no section,
        // so the shares are 2000 / 4500 = 44% and 3000 / 4500 = 67%. They add up to more than
        // 100%.
        QTest::newRow("a refund and a zero are left out")
            << QList<ReportRevenueItem>{revenue("M", d, 2000, "A"), revenue("M", d, 0, "B"), revenue("M", d, -500, "C"),
                                        revenue("M", d, 3000, "D")}
            << QStringList{s("44%"), s("67%")} << QStringList{s("A"), s("D")};
        QTest::newRow("one section") << QList<ReportRevenueItem>{revenue("M", d, 10, "A")} << QStringList{s("100%")}
                                     << QStringList{s("A")};
    }

    void detailPie()
    {
        QFETCH(QList<ReportRevenueItem>, items);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, legend);
        const QList<RevenueDetailChart::Group> groups = RevenueDetailChart::groups(items, s("?"));
        double total = 0;
        for (const ReportRevenueItem &item : items)
            total += item.price;
        // The total is summed over all rows, refunds included, and passed in separately. The index
        // -1 matches no section, so none is highlighted.
        const QList<PieSection> sections = RevenueDetailChart::sections(groups, total, -1);
        // QFETCH declares a local variable named after its column, here titles, which hides the
        // helper function; the leading :: reaches the function again.
        QCOMPARE(::titles(sections), titles);
        QStringList names;
        for (const LegendRow &row : RevenueDetailChart::legend(groups, -1))
            names << row.text;
        QCOMPARE(names, legend);
        // Colours are counted over the sections drawn, not over the payment types: in the refund
        // case D is the fourth type but takes the second colour.
        QCOMPARE(sections.at(0).color, QColor(0x00ACC1));
        if (sections.size() > 1)
            QCOMPARE(sections.at(1).color, QColor(0xFFA000));
    }

    void detailColoursRepeat()
    {
        QList<ReportRevenueItem> items;
        // The temporary byte array lives until the end of the statement, long enough for revenue()
        // to copy its text. Nine names, P0 to P8, give nine groups of 100 each, the total of 900
        // passed below.
        for (int i = 0; i < 9; ++i)
            items << revenue("M", QDate(2024, 3, 15), 100, QByteArray("P").append(char('0' + i)).constData());
        const auto sections = RevenueDetailChart::sections(RevenueDetailChart::groups(items, s("?")), 900, 8);
        QCOMPARE(sections.size(), 9);
        QCOMPARE(sections.at(8).color, sections.at(0).color);
        // The last argument above selects section 8, which is drawn with the larger radius; the
        // others keep 60.
        QCOMPARE(sections.at(8).radius, 70.0);
        QCOMPARE(sections.at(0).radius, 60.0);
        // A row without a payment type is charted under the unknown one.
        QCOMPARE(RevenueDetailChart::groups({revenue("M", QDate(2024, 3, 15), 5)}, s("?")).at(0).name, s("?"));
    }

    void categoryLabels_data()
    {
        QTest::addColumn<QList<CategorySaleSummaryItem>>("summaries");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("legend");
        QTest::addColumn<bool>("drawable");
        // The rows are given out of order on purpose: sections and legend are expected from the
        // largest amount to the smallest.
        QTest::newRow("600, 300, 100") << QList<CategorySaleSummaryItem>{group("b", 300), group("a", 600), group("c", 100)}
                                       << QStringList{s("60%"), s("30%"), s("10%")}
                                       << QStringList{s("a"), s("b"), s("c")} << true;
        // 40 of 1000 is 4%, so the slice has no title, yet the group keeps its legend line.
        QTest::newRow("4 % has no label") << QList<CategorySaleSummaryItem>{group("a", 960), group("b", 40)}
                                          << QStringList{s("96%"), QString()} << QStringList{s("a"), s("b")} << true;
        // Equal parts, but no pie is drawn.
        QTest::newRow("three at 0") << QList<CategorySaleSummaryItem>{group("a", 0), group("b", 0), group("c", 0)}
                                    << QStringList{s("33%"), s("33%"), s("33%")}
                                    << QStringList{QString(), QString(), QString()} << false;
        // A group at 0 that stands alone counts as the whole pie and is drawn and named, unlike
        // several groups at 0.
        QTest::newRow("one at 0") << QList<CategorySaleSummaryItem>{group("a", 0)} << QStringList{s("100%")}
                                  << QStringList{s("a")} << true;
        // The group at 0 still has a section and a legend row, both without text, so the indexes
        // of the two lists stay in step. Its section value must nevertheless be above 0.
        QTest::newRow("500 and 0") << QList<CategorySaleSummaryItem>{group("z", 0), group("a", 500)}
                                   << QStringList{s("100%"), QString()} << QStringList{s("a"), QString()} << true;
    }

    void categoryLabels()
    {
        QFETCH(QList<CategorySaleSummaryItem>, summaries);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, legend);
        QFETCH(bool, drawable);
        // Sections and legend both take this sorted list, so the same index means the same group
        // in each.
        const QList<CategorySaleSummaryItem> sorted = CategoryChart::sorted(summaries);
        const double total = CategoryChart::total(sorted);
        const QList<PieSection> sections = CategoryChart::sections(sorted, total, -1);
        QCOMPARE(::titles(sections), titles);
        QStringList lines;
        for (const LegendRow &row : CategoryChart::legend(sorted, -1))
            lines << row.text;
        QCOMPARE(lines, legend);
        QCOMPARE(CategoryChart::drawable(sorted, total), drawable);
        // A sliver stays a sliver.
        for (const PieSection &section : sections)
            QVERIFY(section.value > 0);
    }

    void categoryLegendHasFive()
    {
        QList<CategorySaleSummaryItem> seven;
        // Amounts run from 100 down to 94, already in descending order, so the list can be used
        // without sorting it first.
        for (int i = 0; i < 7; ++i)
            seven << group(QByteArray(1, char('a' + i)).constData(), 100 - i);
        QCOMPARE(CategoryChart::legend(seven, -1).size(), 5);
        const QList<PieSection> sections = CategoryChart::sections(seven, CategoryChart::total(seven), -1);
        QCOMPARE(sections.size(), 7);
        // Sections beyond the five legend rows must not repeat the colour found five places
        // earlier, or they would look like a group the legend names.
        QVERIFY(sections.at(5).color != sections.at(0).color);
        QVERIFY(sections.at(6).color != sections.at(1).color);
    }

    // 120 rows on 3 days: three headers and 120 products.
    void productEntries()
    {
        ReportProduct report;
        for (int i = 0; i < 120; ++i)
            report.days << sold(QByteArray("P").append(QByteArray::number(100 + i)).constData(), QDate(2024, 3, 14 + i % 3));
        // Grouping 0 reads the list of days, and the empty search lets every product through.
        const QList<ProductEntry> entries = ProductEntries::of(report, 0, QString());
        QCOMPARE(entries.size(), 123);
        QVERIFY(entries.at(0).header);
        QCOMPARE(entries.at(0).text, s("2024.03.16"));
        // Each day has 120 / 3 = 40 products, so a block is 41 entries long and the headers stand
        // at 0, 41 and 82, the latest day first.
        QCOMPARE(entries.at(41).text, s("2024.03.15"));
        QCOMPARE(entries.at(82).text, s("2024.03.14"));
    }

    void productOrder_data()
    {
        QTest::addColumn<QList<ReportProductItem>>("rows");
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QStringList>("entries");
        // Days run from the latest to the earliest, but names within a day run upwards, so Банш
        // comes before Цуйван although it was added later.
        QTest::newRow("by day") << QList<ReportProductItem>{sold("Цуйван", QDate(2024, 3, 15)),
                                                            sold("Бууз", QDate(2024, 3, 16)),
                                                            sold("Банш", QDate(2024, 3, 15))}
                                << 0
                                << QStringList{s("2024.03.16"), s("Бууз"), s("2024.03.15"), s("Банш"), s("Цуйван")};
        ReportProductItem march = sold("Бууз", QDate());
        march.year = 2024;
        march.month = 3;
        // A month of 0 is shown as January, so this row is headed 2024.01 and sorts after March.
        ReportProductItem noMonth = sold("Цай", QDate());
        noMonth.year = 2024;
        noMonth.month = 0;
        QTest::newRow("by month") << QList<ReportProductItem>{noMonth, march} << 1
                                  << QStringList{s("2024.03"), s("Бууз"), s("2024.01"), s("Цай")};
        QTest::newRow("by year") << QList<ReportProductItem>{sold("Бууз", QDate(2023, 5, 1)), sold("Цай", QDate(2024, 1, 1))}
                                 << 2 << QStringList{s("2024"), s("Цай"), s("2023"), s("Бууз")};
    }

    void productOrder()
    {
        QFETCH(QList<ReportProductItem>, rows);
        QFETCH(int, grouping);
        QFETCH(QStringList, entries);
        // The conditional below picks one of the three lists and assigns to it directly; the other
        // two stay empty, so entries can only come from the list that belongs to the grouping.
        ReportProduct report;
        (grouping == 0 ? report.days : grouping == 1 ? report.months : report.years) = rows;
        QCOMPARE(texts(ProductEntries::of(report, grouping, QString())), entries);
    }

    void productSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("entries");
        // The search ignores case, for Cyrillic letters too, and a day whose products are all
        // filtered out loses its header as well.
        QTest::newRow("a name") << s("бууз") << QStringList{s("2024.03.16"), s("Бууз")};
        // sold() gives every row the same branch, so both products match.
        QTest::newRow("part of the branch") << s("зайсан") << QStringList{s("2024.03.16"), s("Бууз"), s("2024.03.15"), s("Цуйван")};
        // The text is matched against the price with its thousands separator: 12500 is shown as
        // 12,500 and contains "12,5", while 9,500 does not.
        QTest::newRow("part of a price as shown") << s("12,5") << QStringList{s("2024.03.15"), s("Цуйван")};
        QTest::newRow("nothing") << s("пицца") << QStringList{};
    }

    void productSearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, entries);
        ReportProduct report;
        report.days << sold("Бууз", QDate(2024, 3, 16), 1, 9500) << sold("Цуйван", QDate(2024, 3, 15), 1, 12500);
        QCOMPARE(texts(ProductEntries::of(report, 0, search)), entries);
    }
};

// Runs the tests under a QCoreApplication, without a GUI platform; value types such as QColor work
// there, but widgets would not. The include after it is needed because a class with Q_OBJECT is
// defined in this source file.
QTEST_GUILESS_MAIN(TestReportTabRules)
#include "tst_reportTabRules.moc"
