/*
 * Checks the branch record and its floors: reading them from JSON, writing them back, judging
 * opening hours, deriving floor values and sending requests. Most reader tests begin with the
 * smallest valid record and add, replace or remove a single key, so a refusal can be put down to
 * that key. The request tests keep each call as a function in a table row, and one slot runs them
 * all against a fake service. That service is started in init() and stopped in cleanup(), around
 * each row. The tests of hours fix the clock where the code reads the current time.
 */
#include "branch.h"
#include "smallUtils.h"
#include "branchFloor.h"
#include "fixedClock.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "request.h"
#include "testSupport.h"
#include "wireCheck.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <functional>

using TestSupport::await;
using Query = QList<QPair<QString, QString>>;
using Call = std::function<QCoro::Task<MyResult>()>;
// A table column can only hold a type known to Qt's meta-type system, so the function type and
// Duration are declared for it.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Duration)

using namespace std::chrono_literals;

namespace {
// The literals contain Cyrillic text, so they must be decoded as UTF-8.
QString s(const char *text) { return QString::fromUtf8(text); }

// These three keys are the ones a branch can't be read without. Whatever else a test expects from
// this record is a default.
QJsonObject minimalBranch()
{
    return {{s("id"), s("B1")}, {s("name"), s("Төв салбар")}, {s("masterId"), s("M1")}};
}

// All five keys are required by the floor reader, and they are also exactly what
// BranchFloor::toMap() writes, so the same object serves as input and as expected output.
QJsonObject floorJson(const char *id, qint64 no, qint64 start, qint64 end)
{
    return {{s("id"), s(id)}, {s("branchId"), s("B1")}, {s("floorNo"), no}, {s("startTableNo"), start}, {s("endTableNo"), end}};
}

// The id follows from the number: 3 gives "F3". The table range is left at its defaults, 1 to 99.
BranchFloor floorNo(qint64 no)
{
    BranchFloor f;
    f.id = QStringLiteral("F%1").arg(no);
    f.branchId = s("B1");
    f.floorNo = no;
    return f;
}

// Works on its own copy, so the caller's list keeps its order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}
} // namespace

class TestBranch : public QObject
{
    Q_OBJECT

private:
    // One fixture serves all the tests, but init() starts it anew for each run.
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        // If this fails, Qt Test skips the test function, so no test runs without a service.
        QVERIFY(service.start());
    }

    // Runs after a failed test as well, so the service is stopped in that case too.
    void cleanup()
    {
        service.stop();
    }

    // ---- Reader ----

    void minimalRecordReadsDefaultsAndWritesThemBack()
    {
        QString error;
        // Passing the error text to QVERIFY2 below makes a failure name the cause.
        const auto b = Branch::fromJson(minimalBranch(), &error);
        QVERIFY2(b, qPrintable(error));
        QCOMPARE(b->id, s("B1"));
        QCOMPARE(b->name, s("Төв салбар"));
        QCOMPARE(b->masterId, s("M1"));
        // These three stay without a value when their keys are missing; they do not become empty
        // strings.
        QVERIFY(!b->code);
        QVERIFY(!b->masterName);
        QVERIFY(!b->masterLogoUrl);
        // Missing hours read as zero. With opening and closing both zero a branch counts as open
        // all day, see the "no hours" row further down.
        for (Duration hour : {b->openHour, b->closedHour, b->pickupOpenHour, b->pickupClosedHour,
                              b->deliveryOpenHour, b->deliveryClosedHour})
            QCOMPARE(hour.count(), 0);
        QCOMPARE(b->basePrice, 0.0);
        QCOMPARE(b->unitPrice, 0.0);
        // The fallback position for a record that has none. It belongs to the reader: a Branch
        // built in code starts at latitude 0.
        QCOMPARE(b->latitude, 47.9191);
        QCOMPARE(b->longitude, 106.9175);
        QCOMPARE(b->isPickup, true);
        QCOMPARE(b->isDelivery, false);
        QCOMPARE(b->isCalcBalance, false);
        QCOMPARE(b->isPackageAutoSelected, false);
        QCOMPARE(b->isFoodPlan, false);
        QVERIFY(!b->conusStartNo);
        QVERIFY(!b->conusEndNo);
        QCOMPARE(b->saleNoType, SaleNoType::custom);
        // A missing list reads as an empty list, not as no list. A Branch built from a master id
        // differs: it has no list at all.
        QVERIFY(b->floors);
        QVERIFY(b->floors->isEmpty());

        const QJsonObject m = b->toMap();
        for (const char *hour : {"openHour", "closedHour", "pickupOpenHour", "pickupClosedHour", "deliveryOpenHour",
                                 "deliveryClosedHour"})
            QCOMPARE(m.value(s(hour)), QJsonValue(s("00:00:00")));
        // The position is written as a number, while the reader takes it only as text, so the
        // output of toMap() is not valid input for fromJson().
        QCOMPARE(m.value(s("latitude")), QJsonValue(47.9191));
        QCOMPARE(m.value(s("longitude")), QJsonValue(106.9175));
        // A missing value is written as an explicit null; the key is not left out.
        QCOMPARE(m.value(s("conusStartNo")), QJsonValue(QJsonValue::Null));
        QCOMPARE(m.value(s("conusEndNo")), QJsonValue(QJsonValue::Null));
        QCOMPARE(m.value(s("floors")), QJsonValue(QJsonArray{}));
        QCOMPARE(m.value(s("saleNoType")), QJsonValue(0));
        QCOMPARE(m.value(s("isPickup")), QJsonValue(true));
    }

    void fullRecordReads()
    {
        // Values differ from the defaults wherever the checks below look, so a key that was
        // ignored would be noticed.
        QJsonObject json = minimalBranch();
        json.insert(s("code"), s("C7"));
        json.insert(s("masterName"), s("Mini"));
        json.insert(s("masterLogoUrl"), s("https://cdn.example/logo.png"));
        json.insert(s("openHour"), s("09:00:00"));
        json.insert(s("closedHour"), s("22:30:00"));
        json.insert(s("pickupOpenHour"), s("10:00:00"));
        // A fraction of a second is accepted and kept, as the check for 21 h + 500 ms shows.
        json.insert(s("pickupClosedHour"), s("21:00:00.500000"));
        json.insert(s("deliveryOpenHour"), s("11:15:00"));
        json.insert(s("deliveryClosedHour"), s("20:45:00"));
        json.insert(s("basePrice"), 3000);
        json.insert(s("unitPrice"), 500.5);
        json.insert(s("latitude"), s("47.918"));
        json.insert(s("longitude"), s("106.91"));
        json.insert(s("isCalcBalance"), true);
        json.insert(s("isPackageAutoSelected"), true);
        json.insert(s("isPickup"), false);
        json.insert(s("isDelivery"), true);
        json.insert(s("isFoodPlan"), true);
        json.insert(s("conusStartNo"), 10);
        json.insert(s("conusEndNo"), 60);
        json.insert(s("saleNoType"), 1);
        // This key and countryId have no counterpart among the checks below; their presence must
        // not stop the read.
        json.insert(s("isActive"), true);
        json.insert(s("countryId"), s("MN"));
        json.insert(s("floors"), QJsonArray{floorJson("F1", 1, 1, 20), floorJson("F2", 2, 21, 40)});
        QString error;
        const auto b = Branch::fromJson(json, &error);
        QVERIFY2(b, qPrintable(error));
        QCOMPARE(b->code, std::optional(s("C7")));
        QCOMPARE(b->masterName, std::optional(s("Mini")));
        QCOMPARE(b->openHour, Duration(9h));
        QCOMPARE(b->closedHour, Duration(22h + 30min));
        QCOMPARE(b->pickupClosedHour, Duration(21h + 500ms));
        QCOMPARE(b->deliveryOpenHour, Duration(11h + 15min));
        QCOMPARE(b->unitPrice, 500.5);
        QCOMPARE(b->latitude, 47.918);
        QCOMPARE(b->isPickup, false);
        QCOMPARE(b->isFoodPlan, true);
        // The type is spelled out because QCOMPARE wants both sides alike, and a plain 10 would
        // give an optional of int.
        QCOMPARE(b->conusStartNo, std::optional<qint64>(10));
        QCOMPARE(b->conusEndNo, std::optional<qint64>(60));
        QCOMPARE(b->saleNoType, SaleNoType::auto_);
        QCOMPARE(b->floors->size(), 2);
        QCOMPARE(b->floors->at(1).startTableNo, 21);
    }

    void refusedRecords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        // Three keys with three faults each: nine rows.
        for (const char *key : {"id", "name", "masterId"}) {
            QTest::addRow("%s missing", key) << s(key) << missing;
            QTest::addRow("%s null", key) << s(key) << null;
            QTest::addRow("%s number", key) << s(key) << QJsonValue(1);
        }
        // A number is refused even though the value would be a sensible latitude: the position has
        // to arrive as text.
        QTest::newRow("latitude number") << s("latitude") << QJsonValue(47.9);
        QTest::newRow("latitude not decimal") << s("latitude") << QJsonValue(s("north"));
        // A decimal comma is not understood, so the text is refused and not read as 106.
        QTest::newRow("longitude not decimal") << s("longitude") << QJsonValue(s("106,9"));
        QTest::newRow("openHour not a time") << s("openHour") << QJsonValue(s("ab:cd:ef"));
        QTest::newRow("closedHour number") << s("closedHour") << QJsonValue(9);
        // An empty hour is refused, unlike an empty latitude, which falls back to the default
        // position.
        QTest::newRow("pickupOpenHour empty") << s("pickupOpenHour") << QJsonValue(s(""));
        QTest::newRow("isPickup text") << s("isPickup") << QJsonValue(s("true"));
        QTest::newRow("basePrice text") << s("basePrice") << QJsonValue(s("3000"));
        QTest::newRow("conusStartNo fraction") << s("conusStartNo") << QJsonValue(1.5);
        // The known values are 0 and 1.
        QTest::newRow("saleNoType out of range") << s("saleNoType") << QJsonValue(2);
        // A key whose value is not kept is still checked for its type, so a wrong one refuses the
        // whole record.
        QTest::newRow("isActive text (dropped)") << s("isActive") << QJsonValue(s("yes"));
        QTest::newRow("countryId number (dropped)") << s("countryId") << QJsonValue(976);
        QTest::newRow("floors not a list") << s("floors") << QJsonValue(QJsonObject{});
        // The empty id is allowed in a floor, which leaves the absent endTableNo as the one fault.
        // The error is expected to mention "floors", the key of the branch that holds the bad
        // entry.
        QTest::newRow("floor without endTableNo")
            << s("floors") << QJsonValue(QJsonArray{QJsonObject{{s("id"), s("")}, {s("branchId"), s("B1")},
                                                                {s("floorNo"), 1}, {s("startTableNo"), 1}}});
    }

    void refusedRecords()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject json = minimalBranch();
        // The Undefined value means that the key is taken out, which is how the "missing" rows
        // differ from the "null" rows.
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        QString error;
        QVERIFY(!Branch::fromJson(json, &error));
        // The message must contain the key, so that whoever reads it can tell which part of the
        // record was refused.
        QVERIFY2(error.contains(key), qPrintable(error));
    }

    void location_data()
    {
        QTest::addColumn<QJsonValue>("latitude");
        QTest::addColumn<double>("expected");
        // Missing, null and empty text all lead to the default; other text has to be a decimal
        // number.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 47.9191;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 47.9191;
        QTest::newRow("empty") << QJsonValue(s("")) << 47.9191;
        QTest::newRow("text") << QJsonValue(s("48.0012")) << 48.0012;
        QTest::newRow("negative") << QJsonValue(s("-33.86")) << -33.86;
    }

    void location()
    {
        QFETCH(QJsonValue, latitude);
        QFETCH(double, expected);
        QJsonObject json = minimalBranch();
        if (!latitude.isUndefined())
            json.insert(s("latitude"), latitude);
        // The error argument may be left out when just the outcome matters.
        const auto b = Branch::fromJson(json);
        QVERIFY(b);
        QCOMPARE(b->latitude, expected);
        QCOMPARE(b->toMap().value(s("latitude")), QJsonValue(expected));
    }

    void floorReader_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("reads");
        const QJsonValue missing(QJsonValue::Undefined);
        // An unknown key does not disturb the reader.
        QTest::newRow("complete") << s("extra") << QJsonValue(1) << true;
        // An empty id is accepted, while a missing or null one is not. requestSave() relies on an
        // empty id to tell a floor that has not been stored yet.
        QTest::newRow("empty id") << s("id") << QJsonValue(s("")) << true;
        for (const char *key : {"id", "branchId", "floorNo", "startTableNo", "endTableNo"}) {
            QTest::addRow("%s missing", key) << s(key) << missing << false;
            QTest::addRow("%s null", key) << s(key) << QJsonValue(QJsonValue::Null) << false;
        }
        QTest::newRow("floorNo text") << s("floorNo") << QJsonValue(s("1")) << false;
    }

    void floorReader()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, reads);
        QJsonObject json = floorJson("F1", 2, 21, 40);
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        const auto f = BranchFloor::fromJson(json);
        QCOMPARE(bool(f), reads);
        if (f) {
            QCOMPARE(f->floorNo, 2);
            QCOMPARE(f->endTableNo, 40);
            // The unknown key must not be written back, so that row is compared with the plain
            // floor. In the other accepted row the output must equal the input, empty id included.
            QCOMPARE(f->toMap(), json.contains(s("extra")) ? floorJson("F1", 2, 21, 40) : json);
        }
    }

    // ---- Hours ----

    void hourTexts_data()
    {
        // The parts of an hour text are counted from the right: seconds, then minutes, then hours.
        // So "5" is five seconds and "1:30" is 90 seconds, not an hour and a half.
        QTest::addColumn<QString>("text");
        QTest::addColumn<Duration>("duration");
        QTest::addColumn<QString>("written");
        QTest::newRow("opening") << s("09:30:00") << Duration(9h + 30min) << s("09:30:00");
        QTest::newRow("unpadded") << s("9:5:7") << Duration(9h + 5min + 7s) << s("09:05:07");
        // The fraction survives reading but is lost in writing, so a text does not always come
        // back as it was.
        QTest::newRow("fraction") << s("10:00:00.500000") << Duration(10h + 500ms) << s("10:00:00");
        QTest::newRow("seconds only") << s("5") << Duration(5s) << s("00:00:05");
        QTest::newRow("minutes and seconds") << s("1:30") << Duration(90s) << s("00:01:30");
        // Only the last three parts count: the leading 2 is dropped, leaving 3 h 4 min 5 s.
        QTest::newRow("leading part ignored") << s("2:03:04:05") << Duration(3h + 4min + 5s) << s("03:04:05");
        // Hours do not wrap at 24, which lets a closing time lie past midnight.
        QTest::newRow("past a day") << s("26:05:07") << Duration(26h + 5min + 7s) << s("26:05:07");
        QTest::newRow("midnight") << s("00:00:00") << Duration(0) << s("00:00:00");
    }

    void hourTexts()
    {
        QFETCH(QString, text);
        QFETCH(Duration, duration);
        QFETCH(QString, written);
        QCOMPARE(Utils::parseDuration(text), std::optional(duration));
        QCOMPARE(Utils::durationToString(duration), written);

        // The same text goes through a branch field too, to show that the record reads and writes
        // hours by the same rules as the helpers.
        QJsonObject json = minimalBranch();
        json.insert(s("deliveryClosedHour"), text);
        const auto b = Branch::fromJson(json);
        QVERIFY(b);
        QCOMPARE(b->deliveryClosedHour, duration);
        QCOMPARE(b->toMap().value(s("deliveryClosedHour")), QJsonValue(written));
    }

    void isOpenAtTimeOfDay_data()
    {
        // With closing later than opening, a branch is open from one to the other, both ends
        // included. With closing earlier, the hours run over midnight: it is open from opening
        // onwards or up to closing. For 18:00 to 02:00 that makes 23:30 and 01:00 open, and 12:00
        // closed.
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("isOpen");
        const QString nine = s("09:00:00"), ten = s("22:00:00");
        QTest::newRow("day: before opening") << nine << ten << QTime(8, 59, 59) << false;
        QTest::newRow("day: at opening") << nine << ten << QTime(9, 0) << true;
        // The seconds of the current time are ignored, so the branch stays open through the whole
        // closing minute: 22:00:59 is open, 22:01 is not.
        QTest::newRow("day: at closing") << nine << ten << QTime(22, 0, 59) << true;
        QTest::newRow("day: after closing") << nine << ten << QTime(22, 1) << false;
        QTest::newRow("night: evening") << s("18:00:00") << s("02:00:00") << QTime(23, 30) << true;
        QTest::newRow("night: after midnight") << s("18:00:00") << s("02:00:00") << QTime(1, 0) << true;
        QTest::newRow("night: at closing") << s("18:00:00") << s("02:00:00") << QTime(2, 0) << true;
        QTest::newRow("night: after closing") << s("18:00:00") << s("02:00:00") << QTime(2, 1) << false;
        QTest::newRow("night: midday") << s("18:00:00") << s("02:00:00") << QTime(12, 0) << false;
        QTest::newRow("night: before opening") << s("18:00:00") << s("02:00:00") << QTime(17, 59) << false;
        // A closing time of 00:00 is earlier than 09:00, so this counts as a night: 23:59 is after
        // opening and passes, while 00:01 in the next row is after closing and before opening.
        QTest::newRow("to midnight: last minute") << nine << s("00:00:00") << QTime(23, 59) << true;
        QTest::newRow("to midnight: after") << nine << s("00:00:00") << QTime(0, 1) << false;
        // 24:00 is later than 09:00, so the daytime rule applies here and gives the same answer.
        QTest::newRow("to 24:00") << nine << s("24:00:00") << QTime(23, 59) << true;
        // Equal hours mean open all day, whatever hour it is; 03:00 is open though it lies before
        // 08:00.
        QTest::newRow("equal hours") << s("08:00:00") << s("08:00:00") << QTime(3, 0) << true;
        QTest::newRow("no hours") << s("00:00:00") << s("00:00:00") << QTime(14, 0) << true;
    }

    void isOpenAtTimeOfDay()
    {
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(QTime, now);
        QFETCH(bool, isOpen);
        QJsonObject json = minimalBranch();
        json.insert(s("openHour"), open);
        json.insert(s("closedHour"), close);
        const auto b = Branch::fromJson(json);
        QVERIFY(b);
        QCOMPARE(b->isOpenAt(now), isOpen);
        // isOpen() takes the time from the clock, isOpenAt() from its argument. With the clock
        // fixed to the same time, both must agree.
        FixedClock clock(QDateTime(QDate(2026, 3, 10), now));
        QCOMPARE(b->isOpen(), isOpen);
    }

    // ---- Writers ----

    void toMapKeysOrderAndValues()
    {
        const QStringList order{s("id"), s("name"), s("masterId"), s("openHour"), s("closedHour"),
                                s("pickupOpenHour"), s("pickupClosedHour"), s("deliveryOpenHour"),
                                s("deliveryClosedHour"), s("isPickup"), s("basePrice"), s("unitPrice"),
                                s("latitude"), s("longitude"), s("isPackageAutoSelected"), s("isDelivery"),
                                s("conusStartNo"), s("conusEndNo"), s("saleNoType"), s("floors")};
        // The order can only be checked on mapKeys(): a QJsonObject sorts its keys, so the map
        // itself has lost it.
        QCOMPARE(Branch::mapKeys(), order);

        Branch b(s("M1"));
        b.id = s("B1");
        b.name = s("Зайсан");
        // This text and the next two, as well as isCalcBalance and isFoodPlan below, are set on
        // purpose although toMap() leaves them out. The comparison of the key sets would fail if
        // one of them appeared.
        b.code = s("not sent");
        b.masterName = s("not sent");
        b.masterLogoUrl = s("not sent");
        b.isCalcBalance = true;
        b.isFoodPlan = true;
        b.openHour = 8h + 30min;
        // The 999 ms must be cut off. Rounding up would write 24:00:00 where 23:59:59 is expected.
        b.closedHour = 23h + 59min + 59s + 999ms;
        b.pickupOpenHour = 9h;
        b.pickupClosedHour = 21h;
        b.deliveryOpenHour = 10h;
        b.deliveryClosedHour = 20h + 15min;
        b.isPickup = false;
        b.isDelivery = true;
        b.isPackageAutoSelected = true;
        b.basePrice = 3500;
        b.unitPrice = 750.5;
        b.latitude = 47.886;
        b.longitude = 106.905;
        b.conusStartNo = 5;
        b.conusEndNo = std::nullopt;
        b.saleNoType = SaleNoType::auto_;
        // The numbers run backwards to show that the list is written in its own order and not
        // sorted.
        b.floors = QList<BranchFloor>{floorNo(2), floorNo(1)};

        const QJsonObject m = b.toMap();
        // Both sides are sorted, so this compares which keys exist and not their order. A key too
        // many fails as well as a key too few.
        QCOMPARE(sorted(m.keys()), sorted(order));
        QCOMPARE(m.value(s("id")), QJsonValue(s("B1")));
        QCOMPARE(m.value(s("name")), QJsonValue(s("Зайсан")));
        QCOMPARE(m.value(s("masterId")), QJsonValue(s("M1")));
        QCOMPARE(m.value(s("openHour")), QJsonValue(s("08:30:00")));
        QCOMPARE(m.value(s("closedHour")), QJsonValue(s("23:59:59")));
        QCOMPARE(m.value(s("pickupClosedHour")), QJsonValue(s("21:00:00")));
        QCOMPARE(m.value(s("deliveryClosedHour")), QJsonValue(s("20:15:00")));
        QCOMPARE(m.value(s("isPickup")), QJsonValue(false));
        QCOMPARE(m.value(s("isDelivery")), QJsonValue(true));
        QCOMPARE(m.value(s("isPackageAutoSelected")), QJsonValue(true));
        QCOMPARE(m.value(s("basePrice")), QJsonValue(3500.0));
        QCOMPARE(m.value(s("unitPrice")), QJsonValue(750.5));
        QCOMPARE(m.value(s("latitude")), QJsonValue(47.886));
        QCOMPARE(m.value(s("longitude")), QJsonValue(106.905));
        QCOMPARE(m.value(s("conusStartNo")), QJsonValue(5));
        QCOMPARE(m.value(s("conusEndNo")), QJsonValue(QJsonValue::Null));
        QCOMPARE(m.value(s("saleNoType")), QJsonValue(1));
        QCOMPARE(m.value(s("floors")), QJsonValue(QJsonArray{floorNo(2).toMap(), floorNo(1).toMap()}));
        QCOMPARE(b.toMapFloors(), (QJsonArray{floorNo(2).toMap(), floorNo(1).toMap()}));

        const QJsonObject f = floorNo(3).toMap();
        QCOMPARE(f, (QJsonObject{{s("id"), s("F3")}, {s("branchId"), s("B1")}, {s("floorNo"), 3},
                                 {s("startTableNo"), 1}, {s("endTableNo"), 99}}));
    }

    // ---- New records and derived floor values ----

    void newRecords()
    {
        // A record made in code starts differently from one read from minimal JSON: the latitude
        // is 0, the master name is an empty text and not missing, the conus range is 1 to 99 and
        // not empty, and there is no floor list.
        const Branch made(s("M1"));
        QCOMPARE(made.masterId, s("M1"));
        QCOMPARE(made.id, QString());
        QCOMPARE(made.masterName, std::optional(QString()));
        QCOMPARE(made.latitude, 0.0);
        QCOMPARE(made.isPickup, true);
        QCOMPARE(made.conusStartNo, std::optional<qint64>(1));
        QCOMPARE(made.conusEndNo, std::optional<qint64>(99));
        QCOMPARE(made.saleNoType, SaleNoType::custom);
        QVERIFY(!made.floors);
        // No list and an empty list look the same once written: both give an empty array.
        QCOMPARE(made.toMap().value(s("floors")), QJsonValue(QJsonArray{}));
        QCOMPARE(made.toMap().value(s("conusEndNo")), QJsonValue(99));

        // This one starts with a single floor, tables 1 to 99. Its branch id is empty because the
        // new branch has none yet.
        const Branch fresh = Branch::newBranch();
        QCOMPARE(fresh.masterId, QString());
        QVERIFY(fresh.floors);
        QCOMPARE(*fresh.floors, QList<BranchFloor>{BranchFloor::defaultFloor()});
        QCOMPARE(fresh.floors->first().branchId, QString());
        QCOMPARE(fresh.floors->first().floorNo, 1);
        QCOMPARE(fresh.floors->first().startTableNo, 1);
        QCOMPARE(fresh.floors->first().endTableNo, 99);

        // The kiosk's branch before the splash loads it.
        QVERIFY(!Utils::state().branch().isValid());
        // Asking an invalid QVariant for a Branch gives a default-constructed one, so code that
        // reads the branch early sees an empty id and not an error.
        QCOMPARE(Utils::state().branch().value<Branch>().id, QString());
        QCOMPARE(Utils::state().branch().value<Branch>().isPickup, true);
    }

    void floorOfBranch()
    {
        Branch b(s("M1"));
        b.id = s("B9");
        // No list and an empty list must give the same answer: a default floor that carries the id
        // of this branch, here B9, and no id of its own.
        for (const std::optional<QList<BranchFloor>> &floors :
             {std::optional<QList<BranchFloor>>{}, std::optional(QList<BranchFloor>{})}) {
            b.floors = floors;
            const BranchFloor f = b.floor();
            QCOMPARE(f.id, QString());
            QCOMPARE(f.branchId, s("B9"));
            QCOMPARE(f.floorNo, 1);
            QCOMPARE(f.startTableNo, 1);
            QCOMPARE(f.endTableNo, 99);
        }
        b.floors = QList<BranchFloor>{floorNo(3), floorNo(1)};
        // The first floor in the list is taken, not the one with the lowest number: 3 wins over 1
        // because it comes first.
        QCOMPARE(b.floor(), floorNo(3));
    }

    void newFloorNumber_data()
    {
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<qint64>("next");
        QTest::newRow("no list") << QList<qint64>{} << false << qint64(1);
        QTest::newRow("empty list") << QList<qint64>{} << true << qint64(1);
        QTest::newRow("one") << QList<qint64>{1} << true << qint64(2);
        // The next number is the highest plus one, wherever the highest stands: 1, 3, 2 gives 4.
        // Numbers that were skipped are not reused, so a single 5 gives 6 in the row below.
        QTest::newRow("unordered") << QList<qint64>{1, 3, 2} << true << qint64(4);
        QTest::newRow("gap") << QList<qint64>{5} << true << qint64(6);
    }

    void newFloorNumber()
    {
        QFETCH(QList<qint64>, numbers);
        QFETCH(bool, hasList);
        QFETCH(qint64, next);
        Branch b;
        // Separates a branch without a list from one with an empty list; in the first case floors
        // is left unset.
        if (hasList) {
            b.floors = QList<BranchFloor>{};
            for (qint64 n : numbers)
                b.floors->append(floorNo(n));
        }
        QCOMPARE(b.newFloorNo(), next);
    }

    // ---- Calls ----

    void calls_data()
    {
        // Qt Test fills this table before init() runs for the first row, when the service has not
        // been started. So the rows hold functions to be called later, and nothing is sent from
        // here.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Query>("query");
        QTest::addColumn<QJsonValue>("body"); // Undefined: no body
        const QJsonValue none(QJsonValue::Undefined);

        Branch b(s("M1"));
        b.id = s("B1");
        b.name = s("Төв");
        b.openHour = 9h;
        b.closedHour = 2h;
        b.floors = QList<BranchFloor>{floorNo(1)};
        // Create and update are both expected to send the complete record, so one expected body
        // serves all those rows.
        const QJsonValue whole(b.toMap());

        QTest::newRow("one branch") << Call([] { return Branch::request(s("0f8fad5b-d9cb-469f-a165-70867728950e")); }) << QByteArray("GET") << s("branch")
                                    << Query{{s("id"), s("0f8fad5b-d9cb-469f-a165-70867728950e")}} << none;
        QTest::newRow("branches") << Call([] { return Branch::requestBranches(s("M1")); }) << QByteArray("GET")
                                  << s("branches") << Query{{s("masterId"), s("M1")}} << none;
        // The branch is captured by value because this local variable is gone by the time calls()
        // runs the function.
        QTest::newRow("create") << Call([b] { return b.requestCreate(); }) << QByteArray("POST") << s("branch") << Query{}
                                << whole;
        QTest::newRow("delete") << Call([b] { return b.requestDelete(); }) << QByteArray("DELETE") << s("branch")
                                << Query{{s("id"), s("B1")}} << none;

        // Pairs each field constant with the text expected in the query. An update sends the whole
        // record, and this text is the one part of the request that differs between fields.
        const QList<QPair<QString, QString>> fields{
            {Branch::Field::name, s("name")},           {Branch::Field::location, s("location")},
            {Branch::Field::times, s("times")},         {Branch::Field::pickupTimes, s("pickupTimes")},
            {Branch::Field::deliveryTimes, s("deliveryTimes")}, {Branch::Field::isPickup, s("isPickup")},
            {Branch::Field::isDelivery, s("isDelivery")}, {Branch::Field::basePrice, s("basePrice")},
            {Branch::Field::unitPrice, s("unitPrice")}, {Branch::Field::conus, s("conus")}};
        for (const auto &[field, wire] : fields)
            QTest::addRow("update %s", qPrintable(wire))
                << Call([b, field] { return b.requestUpdate(field); }) << QByteArray("PUT") << s("branch")
                << Query{{s("field"), wire}} << whole;

        BranchFloor stored = floorNo(2);
        BranchFloor unstored = floorNo(3);
        // An empty id marks a floor that is not stored yet.
        unstored.id.clear();
        QTest::newRow("floor create") << Call([unstored] { return unstored.requestCreate(); }) << QByteArray("POST")
                                      << s("branch/floor") << Query{} << QJsonValue(unstored.toMap());
        // A floor update has no field in its query, unlike an update of a branch.
        QTest::newRow("floor update") << Call([stored] { return stored.requestUpdate(); }) << QByteArray("PUT")
                                      << s("branch/floor") << Query{} << QJsonValue(stored.toMap());
        QTest::newRow("floor delete") << Call([stored] { return stored.requestDelete(); }) << QByteArray("DELETE")
                                      << s("branch/floor") << Query{{s("id"), s("F2")}} << none;
        // requestSave() chooses by the id: without one it must behave like requestCreate() and
        // send a POST; with one, as in the next row, like requestUpdate() and send a PUT.
        QTest::newRow("floor save without id") << Call([unstored] { return unstored.requestSave(); })
                                               << QByteArray("POST") << s("branch/floor") << Query{}
                                               << QJsonValue(unstored.toMap());
        QTest::newRow("floor save with id") << Call([stored] { return stored.requestSave(); }) << QByteArray("PUT")
                                            << s("branch/floor") << Query{} << QJsonValue(stored.toMap());
    }

    void calls()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(Query, query);
        QFETCH(QJsonValue, body);
        // The function itself is handed over, not its result, so the request starts inside
        // verifyCall(), which gets the expected method, path, query and body along with it.
        QVERIFY(TestSupport::verifyCall(*service, call, method, path, query, body));
    }

    void replyBranchIsReadOrRefused()
    {
        QJsonObject good = minimalBranch();
        good.insert(s("openHour"), s("18:00:00"));
        good.insert(s("closedHour"), s("02:00:00"));
        service->script("GET", s("branch"), FakeReply::envelope(good));
        auto r = await(Branch::request(s("B1")));
        QVERIFY(r && r->status);
        const auto b = Branch::fromJson(r->data.toObject());
        QVERIFY(b);
        // A closing time before the opening time is kept as 2 h and not moved to the next day;
        // isOpenAt() deals with the night.
        QCOMPARE(b->closedHour, Duration(2h));

        QJsonObject bad = minimalBranch();
        bad.insert(s("longitude"), s("east"));
        service->script("GET", s("branch"), FakeReply::envelope(bad));
        r = await(Branch::request(s("B1")));
        // The call succeeds although the record is bad: the request does not look into the data.
        // The refusal comes only when fromJson() reads it, so a caller has to check both.
        QVERIFY(r && r->status);
        QString error;
        QVERIFY(!Branch::fromJson(r->data.toObject(), &error));
        QVERIFY(error.contains(s("longitude")));

        service->script("PUT", s("branch"), FakeReply::raw(500, "boom"));
        // The temporary branch lives until the end of the full expression, so it is still there
        // while the call is awaited.
        r = await(Branch(s("M1")).requestUpdate(Branch::Field::times));
        QVERIFY(r);
        // A server error is reported as a result with a false status, not as a missing result.
        QVERIFY(!r->status);
    }
};

// A QCoreApplication is enough here, since the requests need an event loop but no window.
QTEST_GUILESS_MAIN(TestBranch)
#include "tst_branch.moc"
