/*
 * Checks the loyalty rules by calling them directly and comparing their answers with fixed values.
 * Several tests come in pairs: a slot ending in _data fills a table, and Qt Test runs the slot of
 * the same name once for each row. Some rows lean on each other across tests, so a changed rule
 * can touch more than one table: an empty entry text, for instance, is also an amount that reading
 * refuses. State is reset before each run, so no row depends on the one before it.
 */
#include "extensions.h"
#include "giftcard.h"
#include "lang.h"
#include "localZone.h"
#include "loyaltyRules.h"
#include "testSupport.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {
// The literals hold Cyrillic letters, so they are decoded as UTF-8 explicitly.
QString s(const char *text) { return QString::fromUtf8(text); }
} // namespace

// The loyalty screens' rules without a window: amounts in thousands, weekday masks and their
// summary, the end time a picker may set, what the sheets read and show again, and card states.
class TestLoyaltyRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::isolate(); }
    // Qt Test calls this before every data row as well as before every plain test, whereas
    // initTestCase runs once ahead of them all.
    void init() { TestSupport::freshState(); }

    void expand1K_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << 0.0 << s("0к");
        QTest::newRow("one and a half") << 1500.0 << s("1.5к");
        // Thousands are the largest unit: 2500000 / 1000 = 2500, shown with a grouping comma and
        // no step up to millions.
        QTest::newRow("millions") << 2500000.0 << s("2,500к");
    }
    void expand1K()
    {
        // QFETCH finds a column by its name and type, so both must match the addColumn calls.
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QCOMPARE(ExtendedDouble::toExpand1K(amount), shown);
        GiftCardGroup group;
        group.amount = amount;
        group.qty = 100;
        // The batch title has to embed the same short form: 1500 with a quantity of 100 ends in
        // "(1.5к) 100ш".
        QCOMPARE(LoyaltyRules::batchTitle(group), Lang::get(s("coupon")) + s("(") + shown + s(") 100ш"));
    }

    void weekdaySummary_data()
    {
        QTest::addColumn<std::optional<int>>("mask");
        QTest::addColumn<QString>("summary");
        // A missing mask and a mask of 0 both read as every day, the same as the full 127.
        QTest::newRow("never chosen") << std::optional<int>() << s("Бүх өдөр");
        QTest::newRow("zero") << std::optional<int>(0) << s("Бүх өдөр");
        QTest::newRow("every day") << std::optional<int>(127) << s("Бүх өдөр");
        // Sunday is bit 1, Monday 2, and so on up to Saturday 64. Working days are 2+4+8+16+32 =
        // 62 and the weekend is 1+64 = 65.
        QTest::newRow("working days") << std::optional<int>(62) << s("Ажлын өдөрүүд");
        QTest::newRow("weekend") << std::optional<int>(65) << s("Амралтын өдөрүүд");
        // 11 is 8+2+1. Sunday has the lowest bit yet is named last, because the summary follows
        // the week from Monday and not the bit order.
        QTest::newRow("monday wednesday sunday") << std::optional<int>(11) << s("Да, Лха, Ня");
        QTest::newRow("friday") << std::optional<int>(32) << s("Ба");
    }
    void weekdaySummary()
    {
        QFETCH(std::optional<int>, mask);
        QFETCH(QString, summary);
        QCOMPARE(LoyaltyRules::weekdaysText(mask), summary);
    }

    void storedMask_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("stored");
        // Ticking nothing is stored as all seven days, so an empty answer does not leave a 0 mask
        // behind.
        QTest::newRow("nothing ticked") << 0 << 127;
        QTest::newRow("every day") << 127 << 127;
        QTest::newRow("working days") << 62 << 62;
        QTest::newRow("weekend") << 65 << 65;
        QTest::newRow("monday wednesday sunday") << 11 << 11;
    }
    void storedMask()
    {
        QFETCH(int, answered);
        QFETCH(int, stored);
        QCOMPARE(LoyaltyRules::storedMask(answered), stored);
    }

    void weekdayBitsFollowTheRecord()
    {
        int all = 0;
        QStringList order;
        for (const LoyaltyRules::Weekday &day : LoyaltyRules::weekdays()) {
            all |= day.bit;
            order << day.label;
        }
        // The OR reaches 127 only if all seven day bits occur and no bit lies above them.
        QCOMPARE(all, 127);
        QCOMPARE(order.first(), s("Даваа"));
        QCOMPARE(order.last(), s("Ням"));
        // The list's ends are tied to Discount's own bits, so the picker and the record cannot
        // number the days differently unnoticed.
        QCOMPARE(LoyaltyRules::weekdays().first().bit, Discount::weekdayBit(Qt::Monday));
        QCOMPARE(LoyaltyRules::weekdays().last().bit, Discount::weekdayBit(Qt::Sunday));
    }

    void endTime_data()
    {
        QTest::addColumn<QTime>("chosen");
        QTest::addColumn<bool>("taken");
        // The end must be strictly later than the start, which the test fixes at 10:00.
        QTest::newRow("equal to the start") << QTime(10, 0) << false;
        QTest::newRow("a minute before") << QTime(9, 59) << false;
        QTest::newRow("a minute after") << QTime(10, 1) << true;
    }
    void endTime()
    {
        QFETCH(QTime, chosen);
        QFETCH(bool, taken);
        const std::optional<Duration> end = LoyaltyRules::acceptedEnd(10h, chosen);
        // A failed QCOMPARE returns from the test, so the dereference below is reached only when
        // an end exists.
        QCOMPARE(end.has_value(), taken);
        if (taken)
            QCOMPARE(*end, Duration(10h + 1min));
    }

    void entryText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("cents") << 1500.75 << s("1500.75");
        QTest::newRow("half percent") << 12.5 << s("12.5");
        QTest::newRow("whole") << 40.0 << s("40");
        // Zero is shown as an empty field rather than "0".
        QTest::newRow("zero") << 0.0 << QString();
    }
    void entryText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(LoyaltyRules::entryText(value), text);
        // What is shown must read back as the same number. Zero is left out because its empty text
        // is refused as an amount.
        if (!text.isEmpty())
            QCOMPARE(LoyaltyRules::readAmount(text), std::optional<double>(value));
    }

    void amountsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("negative") << s("-500");
        QTest::newRow("letters") << s("abc");
        QTest::newRow("empty") << QString();
        // Qt's number parsing accepts "inf" as a double, so a successful conversion alone does not
        // make an amount valid.
        QTest::newRow("infinite") << s("inf");
    }
    void amountsRefused()
    {
        QFETCH(QString, typed);
        QVERIFY(!LoyaltyRules::readAmount(typed));
    }

    void rangesAndHours()
    {
        const QDateTime day(QDate(2026, 12, 10), QTime(15, 30));
        // The same moment twice is a range of no time.
        QVERIFY(!LoyaltyRules::rangeInOrder(day, day));
        QVERIFY(LoyaltyRules::rangeInOrder(day, day.addSecs(1)));
        // The moments count, not the days: the start of the day is before 15:30, its end after.
        QVERIFY(!LoyaltyRules::rangeInOrder(day, QDateTime(QDate(2026, 12, 10), QTime(0, 0))));
        QVERIFY(LoyaltyRules::rangeInOrder(day, LoyaltyRules::lastMoment(QDate(2026, 12, 10))));
        QCOMPARE(LoyaltyRules::firstMoment(QDate(2026, 12, 10)), QDateTime(QDate(2026, 12, 10), QTime(0, 0)));
        QCOMPARE(LoyaltyRules::lastMoment(QDate(2026, 12, 10)), QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59)));
        // 23:00 is a later clock time than 15:30, but the date before it decides.
        QVERIFY(!LoyaltyRules::rangeInOrder(day, QDateTime(QDate(2026, 12, 9), QTime(23, 0))));
        // Equal hours are refused at 10 and 10, yet the pair 0 and 0 is accepted as a special
        // case.
        QVERIFY(LoyaltyRules::hoursInOrder(0h, 0h));
        QVERIFY(LoyaltyRules::hoursInOrder(10h, 11h));
        QVERIFY(!LoyaltyRules::hoursInOrder(10h, 10h));
        QVERIFY(!LoyaltyRules::hoursInOrder(13h, 12h));
    }

    // A day whose midnight summer time skips (Chile moves its clocks from 00:00 to 01:00) starts
    // at its first moment; the days around it at midnight.
    void firstMomentOfADay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("start");
        QTest::newRow("summer time begins at midnight") << QDate(2027, 9, 5) << QTime(1, 0);
        QTest::newRow("the day before") << QDate(2027, 9, 4) << QTime(0, 0);
        QTest::newRow("the day after") << QDate(2027, 9, 6) << QTime(0, 0);
        QTest::newRow("winter time comes back") << QDate(2027, 4, 4) << QTime(0, 0);
    }
    void firstMomentOfADay()
    {
        QFETCH(QDate, day);
        QFETCH(QTime, start);
        // Set up before any date-time is built, since a QDateTime made from a date and a time is
        // read in the local zone.
        const LocalZone santiago("America/Santiago");
        const QDateTime first = LoyaltyRules::firstMoment(day);
        // On 5 September 00:00 does not exist, so a start built blindly from midnight could be
        // invalid or land on another moment.
        QVERIFY(first.isValid());
        QCOMPARE(first, QDateTime(day, start));
        QCOMPARE(first.date(), day);
        // Nothing of the day comes before it.
        QCOMPARE(first.addMSecs(-1).date(), day.addDays(-1));
        // A range over that one day is in order.
        QVERIFY(LoyaltyRules::rangeInOrder(first, LoyaltyRules::lastMoment(day)));
    }

    void unknownStateIsNone()
    {
        Giftcard card;
        card.status = 7;
        QCOMPARE(card.statusKey(), s("none"));
        QCOMPARE(card.statusText(), Lang::get(s("none")));
        // The colour passed in is black, but an unknown state gives its own opaque colour instead.
        QCOMPARE(card.statusColor(Qt::black), QColor::fromRgba(0xFFF4841A));
        // The filter of a state outside 0..4 keeps every card.
        QCOMPARE(LoyaltyRules::cardsInState({card}, 10).size(), 1);
        // 0 is a real state to filter by, so a card with status 7 drops out.
        QCOMPARE(LoyaltyRules::cardsInState({card}, 0).size(), 0);
    }
};

// The guiless main runs the tests without a window system. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestLoyaltyRules)
#include "tst_loyaltyRules.moc"
