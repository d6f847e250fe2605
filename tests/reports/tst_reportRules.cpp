/*
 * Feeds fixed values to the functions of ReportPresets, DashboardChart and ReportSheets and
 * compares exact results. The current time is an argument, so no result depends on the day of the
 * run. Small builders at the top make the products, branches and restaurants, and a function
 * ending in _data supplies the rows for the test of the same name, which runs once per row.
 * Expected times are parsed as local time, so the time zone is set before main() starts and the
 * dates around the clock change rely on it.
 */
#include "dashboardChart.h"
#include "reportPresets.h"
#include "reportSheets.h"
#include "localZone.h"
#include "testSupport.h"

#include <QColor>
#include <QtTest>
#include <ctime>

// The report screen's rules without a window: the preset periods, the pie, legend and list of
// the dashboard, the list sheets' share and the restaurant and branch choice.

namespace {
// The periods are local time; a zone with summer time shows that days are calendar days.
const bool zoneSet = [] {
    // Runs while statics are initialized, before the first local time is computed. tzset() makes
    // the C library read the changed variable; a zone taken up earlier could otherwise stay in
    // use.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The text carries no offset, so the result is local time in the zone set above. A text that does
// not match the format gives an invalid QDateTime.
QDateTime at(const char *text)
{
    return QDateTime::fromString(s(text), s("yyyy-MM-dd HH:mm:ss"));
}

// The restaurant and branch names are the same for each item; rowTexts() expects them joined as
// the row's subtitle.
ReportProductItem item(const char *name, double qty)
{
    ReportProductItem out;
    out.name = s(name);
    out.masterName = s("Демо ресторан");
    out.branchName = s("Төв салбар");
    out.qty = qty;
    return out;
}

Branch branch(const char *id, const char *masterId, const char *name)
{
    Branch b;
    b.id = s(id);
    b.masterId = s(masterId);
    b.name = s(name);
    return b;
}

// Takes the branches by value and moves them in, so a caller's temporary list is not copied.
Master master(const char *id, const char *name, QList<Branch> branches = {})
{
    Master m;
    m.id = s(id);
    m.name = s(name);
    m.branches = std::move(branches);
    return m;
}
} // namespace

class TestReportRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(zoneSet);
        TestSupport::isolate();
    }
    // QTest calls this before each data row too, not just once per test function.
    void init() { TestSupport::freshState(); }

    // index is the position in ReportPresets::keys(), and the row names follow those keys. Periods
    // are whole calendar units with an inclusive end at 23:59:59, so the current day, week, month
    // or year runs on past now.
    void presets_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("index");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");

        // Wednesday 16 December 2026.
        const QDateTime wed = at("2026-12-16 10:30:00");
        QTest::newRow("today") << wed << 1 << at("2026-12-16 00:00:00") << at("2026-12-16 23:59:59");
        QTest::newRow("yesterday") << wed << 2 << at("2026-12-15 00:00:00") << at("2026-12-15 23:59:59");
        // The week ends on its Sunday.
        QTest::newRow("this_7_days") << wed << 3 << at("2026-12-14 00:00:00") << at("2026-12-20 23:59:59");
        // The previous calendar week, Monday to Sunday, not the seven days before now: those would
        // begin on 9 December.
        QTest::newRow("prev_7_days") << wed << 4 << at("2026-12-07 00:00:00") << at("2026-12-13 23:59:59");
        QTest::newRow("this_month") << wed << 5 << at("2026-12-01 00:00:00") << at("2026-12-31 23:59:59");
        QTest::newRow("prev_month") << wed << 6 << at("2026-11-01 00:00:00") << at("2026-11-30 23:59:59");
        QTest::newRow("this_year") << wed << 7 << at("2026-01-01 00:00:00") << at("2026-12-31 23:59:59");
        QTest::newRow("prev_year") << wed << 8 << at("2025-01-01 00:00:00") << at("2025-12-31 23:59:59");
        // January's previous month is the December before.
        const QDateTime january = at("2027-01-10 08:00:00");
        QTest::newRow("prev_month in January") << january << 6 << at("2026-12-01 00:00:00") << at("2026-12-31 23:59:59");
        // 2028 is a leap year, so the month has to end on the 29th.
        QTest::newRow("this_month in February") << at("2028-02-10 08:00:00") << 5 << at("2028-02-01 00:00:00")
                                                << at("2028-02-29 23:59:59");
        // A Sunday belongs to the week that began on the Monday before.
        QTest::newRow("this_7_days on a Sunday") << at("2026-12-20 22:00:00") << 3 << at("2026-12-14 00:00:00")
                                                 << at("2026-12-20 23:59:59");
        // Midnight on Monday is the first moment of a week and must not fall back to the week
        // before.
        QTest::newRow("this_7_days on a Monday") << at("2026-12-14 00:00:00") << 3 << at("2026-12-14 00:00:00")
                                                 << at("2026-12-20 23:59:59");
        // Summer time began on Sunday 29 March 2026 at 02:00: a day of 23 hours is still one day.
        QTest::newRow("yesterday over the clock change") << at("2026-03-30 09:00:00") << 2 << at("2026-03-29 00:00:00")
                                                         << at("2026-03-29 23:59:59");
        // The current week begins on Monday 30 March at 00:00. Going back 7 x 24 hours from there
        // would land on 22 March at 23:00, because the week between has one hour less; counting in
        // days gives 23 March at 00:00.
        QTest::newRow("prev_7_days over the clock change") << at("2026-04-01 09:00:00") << 4
                                                           << at("2026-03-23 00:00:00") << at("2026-03-29 23:59:59");
        // The same trap going forward: 7 x 24 hours after 23 March 00:00 is 30 March 01:00, so an
        // end computed in seconds would spill into Monday.
        QTest::newRow("this_7_days over the clock change") << at("2026-03-26 09:00:00") << 3
                                                           << at("2026-03-23 00:00:00") << at("2026-03-29 23:59:59");
    }

    void presets()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, index);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const std::optional<ReportPeriod> period = ReportPresets::periodOf(index, now);
        // Has to come before the reads below, since an empty optional must not be dereferenced; a
        // failed check leaves the test function.
        QVERIFY(period);
        QCOMPARE(period->start, start);
        QCOMPARE(period->end, end);
    }

    // Index 0 is a real entry of the list but sets no bounds, so it gives no period, just like the
    // indexes outside the list. With nine keys, 9 is the first one past the end.
    void presetsWithoutPeriod_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("all_day") << 0;
        QTest::newRow("past the list") << 9;
        QTest::newRow("negative") << -1;
    }

    void presetsWithoutPeriod()
    {
        QFETCH(int, index);
        QVERIFY(!ReportPresets::periodOf(index, at("2026-12-16 10:30:00")));
    }

    void labels()
    {
        QCOMPARE(ReportPresets::keys().size(), 9);
        QCOMPARE(ReportPresets::labelKey(3, false), s("this_7_days"));
        QCOMPARE(ReportPresets::labelKey(0, false), s("all_day"));
        // A period chosen by hand is not "all_day".
        QCOMPARE(ReportPresets::labelKey(0, true), s("custom"));
    }

    void pickedDaysEndAtTheEndOfTheLastDay()
    {
        const ReportPeriod one = ReportPresets::pickedDays(QDate(2026, 12, 3), QDate(2026, 12, 3));
        QCOMPARE(one.start, at("2026-12-03 00:00:00"));
        QCOMPARE(one.end, at("2026-12-03 23:59:59"));
        // The later day is given first; the two are put in order before the start and end of day
        // are applied.
        const ReportPeriod swapped = ReportPresets::pickedDays(QDate(2026, 12, 9), QDate(2026, 12, 3));
        QCOMPARE(swapped.start, at("2026-12-03 00:00:00"));
        QCOMPARE(swapped.end, at("2026-12-09 23:59:59"));
    }

    // Chile moves its clocks from 00:00 to 01:00 on 2027-09-05: that day starts at its first moment.
    void aDayWithoutMidnightStartsAtOne()
    {
        // Stands before the dates below because QDateTime built from a date and a time means local
        // time, and they have to be read in this zone.
        const LocalZone santiago("America/Santiago");
        const QDateTime first(QDate(2027, 9, 5), QTime(1, 0));
        QCOMPARE(ReportPresets::dayStart(QDate(2027, 9, 5)), first);
        const ReportPeriod picked = ReportPresets::pickedDays(QDate(2027, 9, 5), QDate(2027, 9, 5));
        QCOMPARE(picked.start, first);
        QCOMPARE(picked.end, QDateTime(QDate(2027, 9, 5), QTime(23, 59, 59)));
        const std::optional<ReportPeriod> today = ReportPresets::periodOf(ReportPresets::today,
                                                                          QDateTime(QDate(2027, 9, 5), QTime(12, 0)));
        QVERIFY(today);
        QCOMPARE(today->start, first);
        // A time-of-day filter from 00:00 starts at the day's first moment as well.
        const ReportPeriod timed = ReportPresets::withTimes(picked, QTime(0, 0), QTime(12, 0), nullptr);
        QCOMPARE(timed.start, first);
        QCOMPARE(timed.end, QDateTime(QDate(2027, 9, 5), QTime(12, 0)));
    }

    void timesOfDay_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QDateTime>("newStart");
        QTest::addColumn<QDateTime>("newEnd");
        QTest::addColumn<bool>("corrected");
        QTest::newRow("in order") << QTime(9, 15) << QTime(18, 45) << at("2026-12-03 09:15:00")
                                  << at("2026-12-05 18:45:00") << false;
        // One day: an end before the start becomes the start plus an hour, past midnight too.
        QTest::newRow("late start") << QTime(23, 30) << QTime(22, 0) << at("2026-12-03 23:30:00")
                                    << at("2026-12-04 00:30:00") << true;
    }

    void timesOfDay()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QDateTime, newStart);
        QFETCH(QDateTime, newEnd);
        QFETCH(bool, corrected);
        // The corrected row needs a single day. Over 3 to 5 December an end at 22:00 would still
        // lie after a start at 23:30, and nothing would be corrected.
        const bool oneDay = corrected;
        const ReportPeriod period = oneDay ? ReportPresets::pickedDays(QDate(2026, 12, 3), QDate(2026, 12, 3))
                                           : ReportPresets::pickedDays(QDate(2026, 12, 3), QDate(2026, 12, 5));
        bool told = false;
        const ReportPeriod out = ReportPresets::withTimes(period, start, end, &told);
        QCOMPARE(out.start, newStart);
        QCOMPARE(out.end, newEnd);
        QCOMPARE(told, corrected);
    }

    void pieShares_data()
    {
        // quantities go in and titles come out, one per item. trend selects how the total is
        // formed, and an empty title stands for an item that has no visible section.
        QTest::addColumn<QList<double>>("quantities");
        QTest::addColumn<int>("trend");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("titles");
        // Returns come negative; their sizes count.
        QTest::newRow("returns") << QList<double>{-2, -3} << int(DashboardChart::highReturns) << 5.0
                                 << QStringList{s("40%"), s("60%")};
        // 37.5 % and 62.5 %: halves go up.
        QTest::newRow("halves up") << QList<double>{3, 5} << int(DashboardChart::demandIsHigh) << 8.0
                                   << QStringList{s("38%"), s("63%")};
        // The zero keeps its place in the list, so the third item still has index 2 and takes the
        // third colour. Dropping it would shift sections against their items.
        QTest::newRow("a zero") << QList<double>{4, 0, 4} << int(DashboardChart::lowSales) << 8.0
                                << QStringList{s("50%"), QString(), s("50%")};
    }

    void pieShares()
    {
        QFETCH(QList<double>, quantities);
        QFETCH(int, trend);
        QFETCH(double, total);
        QFETCH(QStringList, titles);
        QList<ReportProductItem> items;
        for (double q : quantities)
            items.append(item("Бууз", q));
        QCOMPARE(DashboardChart::total(items, trend), total);
        QVERIFY(DashboardChart::drawable(items, total));
        // The last argument is the index of the touched section; -1 means none, so each radius
        // stays at 55. In twelveItems() the touched one grows to 65.
        const QList<PieSection> sections = DashboardChart::sections(items, total, -1);
        QCOMPARE(sections.size(), titles.size());
        for (int i = 0; i < sections.size(); ++i) {
            QCOMPARE(sections.at(i).title, titles.at(i));
            QCOMPARE(sections.at(i).radius, 55.0);
            if (titles.at(i).isEmpty()) {
                QCOMPARE(sections.at(i).value, 0.0);
                QCOMPARE(sections.at(i).color.alpha(), 0);
            } else {
                // value holds the size of the quantity, not its percentage; the percentage appears
                // in the title alone.
                QCOMPARE(sections.at(i).value, std::abs(quantities.at(i)));
                QCOMPARE(sections.at(i).color, DashboardChart::colorAt(i));
            }
        }
    }

    void noPie()
    {
        QVERIFY(!DashboardChart::drawable({}, 0));
        QVERIFY(!DashboardChart::drawable({item("Бууз", 0)}, 0));
        // Sold quantities that cancel out give no pie.
        const QList<ReportProductItem> cancelling{item("Бууз", 2), item("Цуйван", -2)};
        // With lowSales the signs count, so 2 and -2 add up to 0. No share can be taken of a zero
        // total, which is why sections() must return an empty list for it too.
        QVERIFY(!DashboardChart::drawable(cancelling, DashboardChart::total(cancelling, DashboardChart::lowSales)));
        QVERIFY(DashboardChart::sections(cancelling, 0, -1).isEmpty());
    }

    void twelveItems()
    {
        QList<ReportProductItem> items;
        // Quantities run from 1 to 12, so no item is zero and transparent, and each colour can be
        // compared.
        for (int i = 0; i < 12; ++i)
            items.append(item("Бууз", i + 1));
        const QList<PieSection> sections = DashboardChart::sections(items, DashboardChart::total(items, 0), 3);
        QCOMPARE(sections.size(), 12);
        // The palette has ten colours and starts over: items 10 and 11 repeat the colours of items
        // 0 and 1.
        const QList<QRgb> expected{0xFF42A5F5, 0xFFEF5350, 0xFF66BB6A, 0xFFFFA726, 0xFFAB47BC, 0xFF26A69A,
                                   0xFFF06292, 0xFFFFCA28, 0xFF26C6DA, 0xFF7986CB, 0xFF42A5F5, 0xFFEF5350};
        for (int i = 0; i < 12; ++i)
            QCOMPARE(sections.at(i).color.rgba(), expected.at(i));
        // The touched section is the larger one.
        QCOMPARE(sections.at(3).radius, 65.0);
        QVERIFY(sections.at(3).touched);
        const QList<LegendRow> legend = DashboardChart::legend(items, 3);
        // The legend stops at five rows while the list below shows all twelve. Legend row i still
        // belongs to section i, with the same colour and touched mark.
        QCOMPARE(legend.size(), 5);
        QCOMPARE(legend.at(4).color.rgba(), expected.at(4));
        QVERIFY(legend.at(3).touched);
        QVERIFY(!legend.at(2).touched);
        QCOMPARE(DashboardChart::listRows(items).size(), 12);
    }

    // The legend drops the fraction and has no thousands separator, while the list value keeps
    // both: 1250.5 becomes 1250 in one and 1,250.5 in the other.
    void rowTexts_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("legend");
        QTest::addColumn<QString>("value");
        QTest::newRow("fraction") << 1250.5 << s("Бууз (1250ш)") << s("1,250.5ш");
        QTest::newRow("zero") << 0.0 << s("Бууз (0ш)") << s("0ш");
        QTest::newRow("returned") << -3.0 << s("Бууз (-3ш)") << s("-3ш");
    }

    void rowTexts()
    {
        QFETCH(double, qty);
        QFETCH(QString, legend);
        QFETCH(QString, value);
        const QList<ReportProductItem> items{item("Бууз", qty)};
        // value(0) gives a default row when the list is empty, so a missing row shows up as a
        // failed comparison instead of a read past the end.
        QCOMPARE(DashboardChart::legend(items, -1).value(0).text, legend);
        const ReportListRow row = DashboardChart::listRows(items).value(0);
        QCOMPARE(row.value, value);
        QCOMPARE(row.title, s("Бууз"));
        QCOMPARE(row.subTitle, s("Демо ресторан | Төв салбар"));
        // A lone row is both the first and the last.
        QVERIFY(row.first && row.last);
    }

    // The share is 64 per row plus 92, divided by the height and capped at 0.95. Three rows in 900
    // take 284 / 900, about 0.316; twenty would need 1372 / 900, about 1.52, and are held at the
    // cap.
    void listShare_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("share");
        QTest::newRow("three rows") << 3 << 900.0 << (64.0 * 3 + 92) / 900;
        QTest::newRow("capped") << 20 << 900.0 << 0.95;
        QTest::newRow("only all") << 1 << 600.0 << (64.0 + 92) / 600;
    }

    void listShare()
    {
        QFETCH(int, rows);
        QFETCH(double, height);
        QFETCH(double, share);
        QCOMPARE(ReportSheets::listShare(rows, height), share);
        // Fixed figures, independent of the data row: 31.56 % rounds to 32.
        QCOMPARE(qRound(ReportSheets::listShare(3, 900) * 100), 32);
    }

    void fillMastersOnce()
    {
        ReportFilter filter;
        ReportSheets::fillMasters(filter, {master("M1", "Демо ресторан"), master("M2", "Кофе шоп")});
        // The two restaurants plus an entry with an empty id in front, which stands for all of
        // them. Filling again must leave the list as it is, or the entries would double.
        QCOMPARE(filter.masters.size(), 3);
        QVERIFY(filter.masters.at(0).id.isEmpty());
        ReportSheets::fillMasters(filter, {master("M1", "Демо ресторан"), master("M2", "Кофе шоп")});
        QCOMPARE(filter.masters.size(), 3);
    }

    // Changing the restaurant keeps a branch only when it is one of the new restaurant's.
    void masterChoiceAndBranch_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("branchKept");
        QTest::newRow("another restaurant") << s("M2") << false;
        QTest::newRow("its own restaurant") << s("M1") << true;
        QTest::newRow("all restaurants") << s("") << false;
    }

    void masterChoiceAndBranch()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, branchKept);
        const Master a = master("M1", "Демо ресторан", {branch("B1", "M1", "Төв салбар"), branch("B2", "M1", "Зайсан салбар")});
        const Master b = master("M2", "Кофе шоп", {branch("B3", "M2", "Төв салбар")});
        ReportFilter filter;
        ReportSheets::fillMasters(filter, {a, b});
        ReportSheets::takeMaster(filter, a);
        // Set after takeMaster(), which may clear the branch. B2 belongs to M1, so it should
        // survive just the choice of M1.
        filter.branch = a.branches.at(1);
        // An empty choice takes the "all" entry that fillMasters() put first. next is a copy, so
        // it does not depend on the filter while takeMaster() changes it.
        const Master next = chosen == s("M1") ? a : chosen == s("M2") ? b : filter.masters.at(0);
        ReportSheets::takeMaster(filter, next);
        QCOMPARE(filter.masterId(), chosen);
        QCOMPARE(filter.branch.has_value(), branchKept);
        QCOMPARE(filter.branchId(), branchKept ? s("B2") : QString());
    }

    // Two restaurants, or branches, of one name: only the chosen one is marked.
    void rowsMarkById()
    {
        const QList<Master> masters{master("", "Бүгд"), master("M1", "Төв"), master("M2", "Төв")};
        // Rows 1 and 2 carry the same name, so a comparison by name would mark both.
        const QVariantList rows = ReportSheets::masterRows(masters, s("M2"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).toMap().value(s("chosen")).toBool(), false);
        QCOMPARE(rows.at(1).toMap().value(s("chosen")).toBool(), false);
        QCOMPARE(rows.at(2).toMap().value(s("chosen")).toBool(), true);
        // Nothing chosen marks the "all" entry.
        const QVariantList branchRows = ReportSheets::branchRows(
            {branch("", "", "Бүгд"), branch("B1", "M1", "Төв салбар"), branch("B3", "M2", "Төв салбар")}, QString());
        // The null string passed as the chosen id compares equal to the empty id of the "all"
        // entry, so no special case is needed for "nothing chosen".
        QCOMPARE(branchRows.at(0).toMap().value(s("chosen")).toBool(), true);
        QCOMPARE(branchRows.at(1).toMap().value(s("chosen")).toBool(), false);
        QCOMPARE(branchRows.at(2).toMap().value(s("chosen")).toBool(), false);
    }

    // A sheet answers with text. With three rows the valid answers are "0" to "2"; a dismissed
    // sheet's empty string, a number past the rows and a word all give no index.
    void sheetAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("index"); // -1: none
        QTest::newRow("dismissed") << QString() << -1;
        QTest::newRow("first") << s("0") << 0;
        QTest::newRow("last") << s("2") << 2;
        QTest::newRow("past the rows") << s("3") << -1;
        QTest::newRow("not a number") << s("done") << -1;
    }

    void sheetAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(int, index);
        const std::optional<int> got = ReportSheets::answerIndex(answer, 3);
        // -1 stands in for the empty optional, so one int column can express both outcomes.
        QCOMPARE(got.value_or(-1), index);
    }
};

// Runs on a QCoreApplication, without a display. That is enough because QColor is a plain value
// type and no window or font is used.
QTEST_GUILESS_MAIN(TestReportRules)
#include "tst_reportRules.moc"
