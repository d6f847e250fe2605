/*
 * Checks the filter sheets: which choice stands for which order status or type, what each sheet
 * looks like, what its rows hold and how an answer is read. A choice is an index into the key list
 * of a sheet's frame, and the same index goes through the rows, the answer text and the conversion
 * to an enum value. The tables use -1 where there is no value. The sizes are checked as plain
 * arithmetic, so no window is needed, and the last test relies on there being none.
 */
#include "filterSheets.h"
#include "lang.h"
#include "sheetMetrics.h"
#include "testSupport.h"

#include <QtTest>

// A column of the current row as a value.
#define FETCHED(Type, name) (*static_cast<Type *>(QTest::qData(#name, ::qMetaTypeId<Type>())))

using TestSupport::await;
using Kind = FilterSheets::Kind;

namespace {
// Decodes the literal as UTF-8, which the Cyrillic title needs. It also gives table cells and map
// lookups a QString instead of a character pointer.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

class TestFilterSheets : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // Qt Test runs this once, before the first init(), although it is declared after it.
    void initTestCase()
    {
        TestSupport::isolate();
    }

    // Index 0 means no restriction and has a key but no status; indexes outside 0 to 7 have
    // neither. The status cell holds the enum's own number, which need not equal the index.
    void statusIndexes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("status"); // -1: every status or nothing
        QTest::addColumn<QString>("key");

        QTest::newRow("all") << 0 << -1 << s("all_status");
        QTest::newRow("pending") << 1 << int(OrderStatus::pending) << s("pending");
        QTest::newRow("cancelled") << 2 << int(OrderStatus::cancelled) << s("cancelled");
        QTest::newRow("returned") << 3 << int(OrderStatus::returned) << s("returned");
        QTest::newRow("under_payment") << 4 << int(OrderStatus::under_payment) << s("under_payment");
        QTest::newRow("paid") << 5 << int(OrderStatus::paid) << s("paid");
        QTest::newRow("ready") << 6 << int(OrderStatus::ready) << s("ready");
        QTest::newRow("completed") << 7 << int(OrderStatus::completed) << s("completed");
        QTest::newRow("outside") << 8 << -1 << s("");
        QTest::newRow("negative") << -1 << -1 << s("");
    }

    void statusIndexes()
    {
        QFETCH(int, index);
        QFETCH(int, status);
        QFETCH(QString, key);
        const std::optional<OrderStatus> value = FilterSheets::orderStatusOf(index);
        QCOMPARE(value.has_value(), status >= 0);
        if (value)
            QCOMPARE(int(*value), status);
        // QList::value gives an empty string for an index outside the list, so the rows for 8 and
        // -1 can be compared like the others.
        QCOMPARE(FilterSheets::frame(Kind::orderStatus).keys.value(index), key);
        // The way back is checked only for real choices. An empty optional means "all" and maps to
        // 0, so an outside index such as 8 could not return to itself.
        if (!key.isEmpty())
            QCOMPARE(FilterSheets::indexOfOrderStatus(value), index);
    }

    // Four types and "all" make five choices, so 5 is the first index outside. Two keys differ
    // from the enum names: restaurant goes with "business" and vip with "vip_service".
    void typeIndexes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("type"); // -1: every type or nothing
        QTest::addColumn<QString>("key");

        QTest::newRow("all") << 0 << -1 << s("all_type");
        QTest::newRow("restaurant") << 1 << int(OrderType::restaurant) << s("business");
        QTest::newRow("delivery") << 2 << int(OrderType::delivery) << s("delivery");
        QTest::newRow("pickup") << 3 << int(OrderType::pickup) << s("pickup");
        QTest::newRow("vip") << 4 << int(OrderType::vip) << s("vip_service");
        QTest::newRow("outside") << 5 << -1 << s("");
    }

    void typeIndexes()
    {
        QFETCH(int, index);
        QFETCH(int, type);
        QFETCH(QString, key);
        const std::optional<OrderType> value = FilterSheets::orderTypeOf(index);
        QCOMPARE(value.has_value(), type >= 0);
        if (value)
            QCOMPARE(int(*value), type);
        QCOMPARE(FilterSheets::frame(Kind::orderType).keys.value(index), key);
        if (!key.isEmpty())
            QCOMPARE(FilterSheets::indexOfOrderType(value), index);
    }

    // Rows are matched to answers by position, so the order of the keys matters as much as their
    // presence. The kind travels as an int, which needs no meta type of its own.
    void sheets_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<double>("top");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("title");

        QTest::newRow("product") << int(Kind::productSort) << QStringList{s("date"), s("alphabet")} << 70.0 << false
                                 << s("Эрэмблэх");
        QTest::newRow("sale") << int(Kind::sale) << QStringList{s("demand_is_high"), s("low_sales"), s("high_returns")}
                              << 20.0 << true << s("");
        QTest::newRow("date") << int(Kind::date)
                              << QStringList{s("all_day"), s("today"), s("yesterday"), s("this_7_days"),
                                             s("prev_7_days"), s("this_month"), s("prev_month"), s("this_year"),
                                             s("prev_year")}
                              << 20.0 << false << s("");
    }

    void sheets()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, keys);
        const FilterSheets::Frame &frame = FilterSheets::frame(static_cast<Kind>(kind));
        QCOMPARE(frame.keys, keys);
        QCOMPARE(frame.top, FETCHED(double, top));
        QCOMPARE(frame.compact, FETCHED(bool, compact));
        QCOMPARE(frame.title, FETCHED(QString, title));
        // The title is shown exactly when there is one, so the two fields must change together.
        QCOMPARE(frame.showTitle, !frame.title.isEmpty());
        // Only the compact sheet has icons, one for each of its three rows; rows() finds them
        // there by index.
        QCOMPARE(frame.icons.size(), frame.compact ? 3 : 0);
    }

    // Rows show the translations, and the radio mark only on the index passed in.
    void rows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("active"); // -1: none

        QTest::newRow("status paid") << int(Kind::orderStatus) << 5 << 8 << 5;
        QTest::newRow("type all") << int(Kind::orderType) << 0 << 5 << 0;
        QTest::newRow("product alphabet") << int(Kind::productSort) << 1 << 2 << 1;
        QTest::newRow("sale high returns") << int(Kind::sale) << 2 << 3 << 2;
        // The nine date rows have indexes 0 to 8, so 9 is just past the end: all rows are listed
        // and none is marked.
        QTest::newRow("date outside") << int(Kind::date) << 9 << 9 << -1;
        QTest::newRow("date negative") << int(Kind::date) << -1 << 9 << -1;
    }

    void rows()
    {
        QFETCH(int, kind);
        QFETCH(int, active);
        const QVariantList rows = FilterSheets::rows(kind, FETCHED(int, current));
        QCOMPARE(rows.size(), FETCHED(int, count));
        const FilterSheets::Frame &frame = FilterSheets::frame(static_cast<Kind>(kind));
        for (int i = 0; i < rows.size(); ++i) {
            const QVariantMap row = rows.at(i).toMap();
            // Row i comes from key i, translated. A row out of order would show one choice and
            // answer with another.
            QCOMPARE(row.value(s("title")).toString(), Lang::get(frame.keys.at(i)));
            QCOMPARE(row.value(s("active")).toBool(), i == active);
            QCOMPARE(row.value(s("icon")).toString().isEmpty(), !frame.compact);
        }
    }

    // Up to a window of 600 the side margin is 16 and the row is 94 narrower than the window: 500
    // gives 406. Above 600 the row stays at 600 and the margin is half of the rest: (1200 − 600) /
    // 2 = 300. The sale sheet has a row width of 0.
    void rowWidths_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("margin");

        QTest::newRow("status 1200") << int(Kind::orderStatus) << 1200.0 << 600.0 << 300.0;
        QTest::newRow("status 500") << int(Kind::orderStatus) << 500.0 << 406.0 << 16.0;
        QTest::newRow("date 600") << int(Kind::date) << 600.0 << 506.0 << 16.0;
        // One unit past the limit the other rule applies, and the margin falls from 16 to (601 −
        // 600) / 2 = 0.5.
        QTest::newRow("date 601") << int(Kind::date) << 601.0 << 600.0 << 0.5;
        QTest::newRow("sale") << int(Kind::sale) << 1200.0 << 0.0 << 300.0;
    }

    void rowWidths()
    {
        QFETCH(double, window);
        QCOMPARE(FilterSheets::rowWidth(FETCHED(int, kind), window), FETCHED(double, width));
        QCOMPARE(SheetMetrics::listSideMargin(window), FETCHED(double, margin));
    }

    void dateSheetShare()
    {
        const FilterSheets::Frame &date = FilterSheets::frame(Kind::date);
        // (60 × 9 + 20 + 0 + 16) / h, at most 0.9.
        QCOMPARE(SheetMetrics::modalSize(date.rowHeight, 9, date.top, date.bottom, date.cap, 1000), 0.576);
        // 576 / 600 would be 0.96, so the cap decides.
        QCOMPARE(SheetMetrics::modalSize(date.rowHeight, 9, date.top, date.bottom, date.cap, 600), 0.9);
    }

    // With eight choices the valid answers are "0" to "7". Empty text from a dismissed sheet, a
    // number out of range and a word all count as no choice.
    void answers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("index"); // -1: none
        QTest::newRow("first") << s("0") << 0;
        QTest::newRow("last") << s("7") << 7;
        QTest::newRow("dismissed") << s("") << -1;
        QTest::newRow("outside") << s("8") << -1;
        QTest::newRow("negative") << s("-1") << -1;
        QTest::newRow("text") << s("close") << -1;
    }

    void answers()
    {
        QFETCH(int, index);
        const std::optional<int> value = FilterSheets::answerIndex(FETCHED(QString, answer), 8);
        QCOMPARE(value.value_or(-1), index);
    }

    // Without a window to show it, a sheet closes at once as if dismissed.
    void noHostAnswersNone()
    {
        const auto answer = await(orderStatusFilterModal(3), 2000);
        // There are two layers: the outer optional tells that the sheet finished, the inner one
        // whether a choice was made. Only the inner one may be empty.
        QVERIFY(answer.has_value());
        QVERIFY(!answer->has_value());
    }
};

// Starts a QCoreApplication without any GUI, so no window exists that could show a sheet, which is
// the condition noHostAnswersNone needs.
QTEST_GUILESS_MAIN(TestFilterSheets)
#include "tst_filterSheets.moc"
