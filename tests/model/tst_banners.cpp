/*
 * Checks how banners, vouchers and pick-up times come out of their inputs. The reader tests start
 * from one complete JSON object, spoil one or two keys per table row and ask whether the reader
 * accepts the result. The slot tests fix the clock, call PickUpTime::setTimes() and then look at
 * two pieces of shared state: the static list PickUpTime::times and the arrival time in
 * Utils::state(). Because that state outlives a call, init() renews the application state before
 * each run, and the slot test plants stale values of its own. The banner request goes to a fake
 * service inside the process, which records what was sent.
 */
#include "appBanner.h"
#include "fixedClock.h"
#include "fakeMainService.h"
#include "localZone.h"
#include "serviceFixture.h"
#include "pickUpTime.h"
#include "request.h"
#include "testSupport.h"
#include "utils.h"
#include "voucher.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using TestSupport::await;
using namespace std::chrono_literals;

namespace {
// Title, price and discounted price are the keys an item can't do without; subTitle and imgUrl may
// be missing. The half in 9999.5 shows that prices are kept as fractions, not rounded.
QJsonObject bannerItem()
{
    return QJsonObject{{QStringLiteral("title"), QStringLiteral("Бууз")},
                       {QStringLiteral("subTitle"), QStringLiteral("6 ширхэг")},
                       {QStringLiteral("price"), 12000},
                       {QStringLiteral("discountedPrice"), 9999.5},
                       {QStringLiteral("imgUrl"), QStringLiteral("https://img/b.png")}};
}

// bannerReader() compares title and imgUrl with these same literals, so a change here needs the
// same change there.
QJsonObject banner()
{
    return QJsonObject{{QStringLiteral("title"), QStringLiteral("Summer")},
                       {QStringLiteral("note"), QStringLiteral("Hot deals")},
                       {QStringLiteral("imgUrl"), QStringLiteral("https://img/s.png")},
                       {QStringLiteral("items"), QJsonArray{bannerItem(), bannerItem()}}};
}

// The two dates are written differently: one with a T and no zone, the other with a space,
// milliseconds and a Z. The reader has to take both. voucherRequiredKeys_data() makes a row from
// each key in this object and expects a refusal without it, so an optional key added here would
// make that test fail.
QJsonObject voucher()
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("v-1")},
                       {QStringLiteral("masterId"), QStringLiteral("m-1")},
                       {QStringLiteral("branchId"), QStringLiteral("b-1")},
                       {QStringLiteral("date"), QStringLiteral("2025-03-01T00:00:00")},
                       {QStringLiteral("endDate"), QStringLiteral("2025-03-31 23:59:59.000Z")},
                       {QStringLiteral("phone"), QStringLiteral("99112233")},
                       {QStringLiteral("promoCode"), QStringLiteral("SPRING")},
                       {QStringLiteral("percent"), 12.5},
                       {QStringLiteral("status"), 0},
                       {QStringLiteral("imageUrl"), QStringLiteral("https://img/v.png")}};
}

// Takes the object by const reference and returns a changed one, so calls can be nested to edit
// several keys while the source stays whole.
QJsonObject with(const QJsonObject &object, const QString &key, const QJsonValue &value)
{
    return TestSupport::withKey(object, key, value);
}

// Undefined is not the same as Null: a QJsonObject can't hold an undefined value, so setting a key
// to it removes the key, while Null keeps the key with a null value. The rows test both cases.
const QJsonValue absent(QJsonValue::Undefined);

// A local time on one fixed day, so that rows differ only in the time of day.
QDateTime at(int h, int m, int s = 0)
{
    return QDateTime(QDate(2025, 6, 14), QTime(h, m, s));
}
} // namespace

// A slot ending in _data fills a table, and Qt Test runs the slot of the same name once per row.
// init() runs before each of those rows, not just once per slot.
class TestBanners : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // Qt Test calls this once, ahead of the first init(), whatever the order of declaration.
    void initTestCase() { TestSupport::isolate(); }

    // In the rows with ok set to false the last three columns are only fillers: bannerReader()
    // returns before it fetches them.
    void bannerReader_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("firstItemImage");

        QTest::newRow("full") << banner() << true << QStringLiteral("Hot deals") << 2 << QStringLiteral("https://img/b.png");
        QJsonObject bare = with(with(banner(), QStringLiteral("note"), absent), QStringLiteral("items"), absent);
        QTest::newRow("no note, no items") << bare << true << QString() << 0 << QString();
        // Null must read exactly like a missing key: an empty note and no items.
        QTest::newRow("null note and items")
            << with(with(banner(), QStringLiteral("note"), QJsonValue::Null), QStringLiteral("items"), QJsonValue::Null)
            << true << QString() << 0 << QString();
        // The image is optional in an item but required in the banner itself, as the "no image"
        // row below shows.
        QTest::newRow("item without image")
            << with(banner(), QStringLiteral("items"),
                    QJsonArray{with(with(bannerItem(), QStringLiteral("imgUrl"), absent), QStringLiteral("subTitle"), absent)})
            << true << QStringLiteral("Hot deals") << 1 << QString();
        QTest::newRow("no title") << with(banner(), QStringLiteral("title"), absent) << false << QString() << 0 << QString();
        QTest::newRow("no image") << with(banner(), QStringLiteral("imgUrl"), absent) << false << QString() << 0 << QString();
        // A value of the wrong type is not treated as missing, although the note is optional: the
        // whole banner is refused.
        QTest::newRow("note a number") << with(banner(), QStringLiteral("note"), 5) << false << QString() << 0 << QString();
        QTest::newRow("items an object") << with(banner(), QStringLiteral("items"), QJsonObject{}) << false << QString() << 0 << QString();
        // The first item is good and the second is not, so this row fails if the reader checks
        // just the first item or skips bad ones.
        QTest::newRow("item without price")
            << with(banner(), QStringLiteral("items"), QJsonArray{bannerItem(), with(bannerItem(), QStringLiteral("price"), absent)})
            << false << QString() << 0 << QString();
        QTest::newRow("item discounted price as text")
            << with(banner(), QStringLiteral("items"), QJsonArray{with(bannerItem(), QStringLiteral("discountedPrice"), QStringLiteral("1"))})
            << false << QString() << 0 << QString();
        QTest::newRow("item not an object")
            << with(banner(), QStringLiteral("items"), QJsonArray{5}) << false << QString() << 0 << QString();
    }

    void bannerReader()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        QString error;
        const auto b = AppBanner::fromJson(json, &error);
        QCOMPARE(bool(b), ok);
        if (!ok) {
            QVERIFY(!error.isEmpty());
            return;
        }
        // A successful read must leave the error text empty, so callers may test either the result
        // or the text.
        QVERIFY(error.isEmpty());
        QFETCH(QString, note);
        QFETCH(int, items);
        QFETCH(QString, firstItemImage);
        QCOMPARE(b->title, QStringLiteral("Summer"));
        QCOMPARE(b->imgUrl, QStringLiteral("https://img/s.png"));
        QCOMPARE(b->note, note);
        QCOMPARE(b->items.size(), items);
        // first() must not be called on an empty list, hence the guard for the rows without items.
        if (items > 0) {
            QCOMPARE(b->items.first().imgUrl, firstItemImage);
            QCOMPARE(b->items.first().price, 12000.0);
            QCOMPARE(b->items.first().discountedPrice, 9999.5);
        }
    }

    // A discounted price of 0 is a value, not a missing key, and the two optional texts become
    // empty strings.
    void bannerItemDefaults()
    {
        const auto item = AppBannerItem::fromJson(QJsonObject{{QStringLiteral("title"), QStringLiteral("T")},
                                                              {QStringLiteral("price"), 1},
                                                              {QStringLiteral("discountedPrice"), 0}});
        QVERIFY(item);
        QCOMPARE(item->subTitle, QString());
        QCOMPARE(item->imgUrl, QString());
    }

    void bannersAreRequestedByGet()
    {
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        // The reply must be scripted before the request is awaited.
        service.script("GET", QStringLiteral("banners"), FakeReply::envelope(QJsonArray{banner(), banner()}));

        const auto r = await(AppBanner::request());
        QVERIFY(r);
        QVERIFY(r->status);
        // The result carries the raw JSON array. Turning its entries into banners is a separate
        // step for the caller, done on the next line.
        QCOMPARE(r->data.toArray().size(), 2);
        QVERIFY(AppBanner::fromJson(r->data.toArray().first().toObject()));

        QCOMPARE(service.count(), 1);
        const RecordedRequest sent = service.last();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.path, QStringLiteral("banners"));
        // The request is expected to have the query mark even though no parameters follow it, so
        // the empty query below is not enough by itself.
        QVERIFY(sent.hasQueryMark);
        QCOMPARE(sent.rawQuery, QString());
        QVERIFY(sent.body.isEmpty());

        // An HTTP error still gives a result: its status is false and its message contains the
        // code.
        service.script("GET", QStringLiteral("banners"), FakeReply::raw(500, "boom"));
        const auto failed = await(AppBanner::request());
        QVERIFY(failed);
        QVERIFY(!failed->status);
        QVERIFY(failed->messageWS().contains(QLatin1String("500")));
    }

    // Each row fits one rule: drop the seconds, add 15 minutes, round up to a multiple of ten,
    // then go on in steps of ten. 10:12 gives 10:27 and so 10:30; 10:05 gives 10:20, which stays.
    // The list ends before the whole hour of closing, before midnight, or after ten slots,
    // whichever comes first.
    void pickUpSlots_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("closeMinutes");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("10:12, closing 22:00: ten slots")
            << at(10, 12) << 22 * 60
            << QStringList{"10:30", "10:40", "10:50", "11:00", "11:10", "11:20", "11:30", "11:40", "11:50", "12:00"};
        QTest::newRow("at the hour") << at(10, 0) << 11 * 60 << QStringList{"10:20", "10:30", "10:40", "10:50"};
        // With seconds counted, 10:05:59 would pass 10:20 and start at 10:30.
        QTest::newRow("seconds are not counted") << at(10, 5, 59) << 11 * 60 << QStringList{"10:20", "10:30", "10:40", "10:50"};
        QTest::newRow("10:45 rolls to 11:00") << at(10, 45) << 12 * 60 << QStringList{"11:00", "11:10", "11:20", "11:30", "11:40", "11:50"};
        QTest::newRow("10:47 raised to 11:10") << at(10, 47) << 12 * 60 << QStringList{"11:10", "11:20", "11:30", "11:40", "11:50"};
        QTest::newRow("20:05, closing 21:00") << at(20, 5) << 21 * 60 << QStringList{"20:20", "20:30", "20:40", "20:50"};
        // Slots stop before the closing time's whole hour: its minutes are ignored.
        QTest::newRow("closing 21:30 at 20:37: none") << at(20, 37) << 21 * 60 + 30 << QStringList{};
        QTest::newRow("closing 21:30 at 20:05") << at(20, 5) << 21 * 60 + 30 << QStringList{"20:20", "20:30", "20:40", "20:50"};
        QTest::newRow("closing 00:30: none") << at(0, 1) << 30 << QStringList{};
        // The first slot would be 23:10, but closing at 23:59 counts as 23:00.
        QTest::newRow("closing 23:59 near midnight") << at(22, 50) << 23 * 60 + 59 << QStringList{};
        QTest::newRow("last slot before closing") << at(20, 35) << 21 * 60 << QStringList{"20:50"};
        // One minute later than the row above: 20:36 gives 20:51, which rounds up to 21:00, the
        // closing time itself.
        QTest::newRow("first slot at closing: none") << at(20, 36) << 21 * 60 << QStringList{};
        QTest::newRow("already closed") << at(22, 30) << 22 * 60 << QStringList{};
        QTest::newRow("near midnight stops at midnight") << at(23, 20) << 24 * 60 << QStringList{"23:40", "23:50"};
        QTest::newRow("closing after midnight still stops at midnight") << at(23, 20) << 26 * 60 << QStringList{"23:40", "23:50"};
        QTest::newRow("23:50 would be 00:10 tomorrow: none") << at(23, 50) << 24 * 60 << QStringList{};
        QTest::newRow("23:44 gives 00:00 tomorrow: none") << at(23, 44) << 24 * 60 << QStringList{};
        QTest::newRow("just after midnight") << at(0, 1) << 1 * 60 << QStringList{"00:20", "00:30", "00:40", "00:50"};
        QTest::newRow("no closing time: none") << at(9, 0) << 0 << QStringList{};
    }

    void pickUpSlots()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, closeMinutes);
        QFETCH(QStringList, expected);

        // The clock must be fixed before setTimes() runs and stay so until the checks are done.
        FixedClock clock(now);
        // A stale list and a stale arrival time from an earlier opening of the cart.
        PickUpTime::times = {PickUpTime{QTime(8, 0), true}};
        // Without a stale non-zero value here, the check for zero in the empty case would prove
        // nothing.
        Utils::state().setArrivalTime(5h);

        PickUpTime::setTimes(std::chrono::minutes(closeMinutes));

        QStringList got;
        for (const auto &slot : PickUpTime::times)
            got << slot.time.toString(QStringLiteral("HH:mm"));
        QCOMPARE(got, expected);
        QVERIFY(PickUpTime::times.size() <= PickUpTime::maxSlots);
        // The first slot is preselected and no other is.
        for (qsizetype i = 0; i < PickUpTime::times.size(); ++i)
            QCOMPARE(PickUpTime::times.at(i).selected, i == 0);
        if (expected.isEmpty()) {
            QCOMPARE(Utils::state().arrivalTime(), Duration{0});
        } else {
            // The arrival time is the first slot counted from midnight: "10:30" becomes 10 h + 30
            // min.
            const QTime first = QTime::fromString(expected.first(), QStringLiteral("HH:mm"));
            QCOMPARE(Utils::state().arrivalTime(), std::chrono::hours(first.hour()) + std::chrono::minutes(first.minute()));
        }
    }

    // Chile moves its clocks from 00:00 to 01:00 on 2027-09-05: the evening before still has
    // its slots up to the (skipped) midnight.
    void pickUpSlotsBeforeASkippedMidnight_data()
    {
        QTest::addColumn<int>("closeMinutes");
        // On the evening of 4 September this closing time is 00:00 on the 5th, a local time that
        // does not exist in that zone.
        QTest::newRow("closing at midnight") << 24 * 60;
        QTest::newRow("closing after midnight") << 26 * 60;
    }
    void pickUpSlotsBeforeASkippedMidnight()
    {
        QFETCH(int, closeMinutes);
        // The zone comes first because the QDateTime on the next line is built in local time.
        const LocalZone santiago("America/Santiago");
        FixedClock clock(QDateTime(QDate(2027, 9, 4), QTime(23, 20)));
        PickUpTime::setTimes(std::chrono::minutes(closeMinutes));
        QStringList got;
        for (const auto &slot : PickUpTime::times)
            got << slot.time.toString(QStringLiteral("HH:mm"));
        QCOMPARE(got, (QStringList{"23:40", "23:50"}));
        QCOMPARE(Utils::state().arrivalTime(), 23h + 40min);
    }

    void timeOfDayHelpers()
    {
        // toDateTime() takes its date from this clock; the clock's own time of day must not show
        // up in the result.
        FixedClock clock(QDateTime(QDate(2025, 6, 14), QTime(21, 59, 30)));
        // Both helpers cut the seconds off and don't round: 10:30:45 becomes 10:30, and 08:05:40
        // becomes 08:05.
        QCOMPARE(TimeOfDayExtension::toDuration(QTime(10, 30, 45)), 10h + 30min);
        QCOMPARE(TimeOfDayExtension::toDuration(QTime(0, 0)), Duration{0});
        QCOMPARE(TimeOfDayExtension::toDateTime(QTime(8, 5, 40)), QDateTime(QDate(2025, 6, 14), QTime(8, 5)));
    }

    // Just the id is compared, but a successful read also shows that both date forms were
    // accepted.
    void voucherReadsItsId()
    {
        QString error;
        const auto v = Voucher::fromJson(voucher(), &error);
        QVERIFY2(v, qPrintable(error));
        QCOMPARE(v->id, QStringLiteral("v-1"));
    }

    void voucherRequiredKeys_data()
    {
        QTest::addColumn<QJsonObject>("json");
        for (const QString &key : voucher().keys())
            QTest::addRow("no %s", qPrintable(key)) << with(voucher(), key, absent);
        // A null counts as missing for a required key.
        QTest::newRow("null promoCode") << with(voucher(), QStringLiteral("promoCode"), QJsonValue::Null);
        QTest::newRow("percent as text") << with(voucher(), QStringLiteral("percent"), QStringLiteral("12"));
        // The status must be a whole number; 1.5 is refused, not cut to 1.
        QTest::newRow("status with a fraction") << with(voucher(), QStringLiteral("status"), 1.5);
        QTest::newRow("date not a date") << with(voucher(), QStringLiteral("date"), QStringLiteral("yesterday"));
        // The digits look like a date, but dates are accepted only as text.
        QTest::newRow("endDate a number") << with(voucher(), QStringLiteral("endDate"), 20250331);
        QTest::newRow("id a number") << with(voucher(), QStringLiteral("id"), 1);
    }

    void voucherRequiredKeys()
    {
        QFETCH(QJsonObject, json);
        QString error;
        QVERIFY(!Voucher::fromJson(json, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBanners)
#include "tst_banners.moc"
