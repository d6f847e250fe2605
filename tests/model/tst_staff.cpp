/*
 * Checks how the staff records (employees, positions, attendance sheets, hour norms, salaries) are
 * read from JSON, written back to JSON and sent as service calls. Small builder functions supply
 * one well-formed JSON object per record, and the tests change single keys in them to reach the
 * edge cases. Reader and writer tests work purely in memory. Call tests start a FakeMainService,
 * run the model's coroutine through await or verifyCall, and compare method, path, query and body.
 * The last test joins both halves: it posts a weekday norm, lets the fake service store it, and
 * reads it back.
 */
#include "attendance.h"
#include "attendanceItem.h"
#include "defaultTime.h"
#include "defaultTimeItem.h"
#include "employee.h"
#include "employeeSalary.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "wireCheck.h"
#include "numberText.h"
#include "position.h"
#include "request.h"
#include "testSupport.h"
#include "wireCheck.h"
#include "timebalance.h"
#include "timebalanceItem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <functional>
#include <limits>

using TestSupport::await;

using Call = std::function<QCoro::Task<MyResult>()>;
using Query = QList<QPair<QString, QString>>;
// Qt Test stores table cells by meta type, so addColumn<Call> and QFETCH(Call, ...) in the calls
// test won't compile without this declaration. It has to stand at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(Call)

namespace {
// Stands for a missing key in the tables below, as distinct from QJsonValue::Null, which is a key
// that is present with a null value. The readers are tested with both.
const QJsonValue absent(QJsonValue::Undefined);

// Lets a table row state just its one difference from a good record. The fixture is passed by
// const reference and built anew on each call, so a change made for one row can't reach another.
QJsonObject with(const QJsonObject &object, const QString &key, const QJsonValue &value)
{
    return TestSupport::withKey(object, key, value);
}

// Carries optional keys too; the "employee lean" row shows that id, firstName, lastName, phone and
// regNo are enough. The Cyrillic text also takes non-ASCII characters through reader and writer.
QJsonObject employeeJson()
{
    return QJsonObject{
        {"id", "e-1"}, {"positionId", "p-1"}, {"firstName", "Бат"}, {"lastName", "Дорж"},
        {"phone", "99112233"}, {"regNo", "УБ90010112"}, {"branchId", "b-1"}, {"masterId", "m-1"},
        {"positionName", "Тогооч"}, {"code", "1234"}, {"discountPercent", "10"}, {"isIntern", false},
        {"created", "2024-03-05T08:30:00"},
    };
}

// Here "id" and "positionId" hold different values, p-1 and pp-1, so a reader or writer that
// swapped the two would fail the comparison in writers().
QJsonObject positionJson()
{
    return QJsonObject{
        {"id", "p-1"}, {"positionId", "pp-1"}, {"name", "Тогооч"}, {"type", 3}, {"rate", 1.5},
        {"isIntern", true}, {"internSalary", 12000.5}, {"masterId", "m-1"},
    };
}

// The two dates differ in form on purpose: startDate has a space between date and time, endDate
// has a "T". readValues() expects both to be read, so keep one of each.
QJsonObject itemJson()
{
    return QJsonObject{
        {"Oid", "i-1"}, {"employeeId", "e-1"}, {"positionId", "p-1"}, {"positionName", "Тогооч"},
        {"attendanceId", "a-1"}, {"branchId", "b-1"}, {"lastName", "Дорж"}, {"firstName", "Бат"},
        {"workedTime", 8}, {"salary", 64000.5}, {"rate", 1.25},
        {"startDate", "2024-03-05 08:30:00"}, {"endDate", "2024-03-05T16:30:00"},
        {"noBalance", true}, {"isApproved", true}, {"approvedDate", "2024-03-06T00:00:00"},
    };
}

// The second item differs from the first just in its Oid, which lets readValues() tell that both
// were kept and in the order sent.
QJsonObject attendanceJson()
{
    return QJsonObject{
        {"Oid", "a-1"}, {"branchId", "b-1"}, {"branchName", "Төв"}, {"masterId", "m-1"}, {"masterName", "Хоол"},
        {"startDate", "2024-03-01T00:00:00"}, {"endDate", "2024-03-31T23:59:00"},
        {"items", QJsonArray{itemJson(), with(itemJson(), "Oid", "i-2")}},
    };
}

QJsonObject timebalanceItemJson()
{
    return QJsonObject{{"id", "t-1"}, {"positionId", "p-1"}, {"positionName", "Тогооч"}, {"time", 8}, {"type", 1}};
}

// balanceTotalTime is a fraction and noBalanceTotalTime a whole number, so both JSON number forms
// pass through the same reader.
QJsonObject timebalanceJson()
{
    return QJsonObject{
        {"id", "tb-1"}, {"branchId", "b-1"}, {"date", "2024-03-05T00:00:00"},
        {"balanceTotalTime", 16.5}, {"noBalanceTotalTime", 4},
        {"items", QJsonArray{timebalanceItemJson()}},
    };
}

QJsonObject defaultItemJson()
{
    return QJsonObject{{"id", "di-1"}, {"positionId", "p-1"}, {"positionName", "Тогооч"}, {"time", 8}, {"timeId", "d-1"}};
}

// The argument is the service's weekday number, not the one the model keeps: the default 2 is
// Monday and is read as weeks == 1.
QJsonObject defaultTimeJson(int serviceDay = 2)
{
    return QJsonObject{
        {"id", "d-1"}, {"branchId", "b-1"}, {"weeks", serviceDay}, {"totalTime", 24}, {"weekName", "Даваа"},
        {"items", QJsonArray{defaultItemJson()}},
    };
}

// "endDate" is unreadable, yet the "salary full" row expects success, so a bad date here must not
// fail the record. The nested day line has just an id and workedTime, which shows that its other
// keys may be left out.
QJsonObject salaryJson()
{
    return QJsonObject{
        {"id", "s-1"}, {"positionName", "Тогооч"}, {"lastName", "Дорж"}, {"firstName", "Бат"},
        {"workedTime", 16}, {"salary", 128000}, {"rate", 1.5}, {"startDate", "2024-03-01 00:00:00"},
        {"employeeId", "e-1"}, {"positionId", "p-1"}, {"branchId", "b-1"}, {"endDate", "garbage"},
        {"items", QJsonArray{QJsonObject{{"id", "s-1-1"}, {"workedTime", 8.5}}}},
    };
}
} // namespace

// Qt Test pairs a slot with the slot of the same name plus _data: the latter fills the table, and
// the former then runs once per row. init() runs before each of those rows, so state set up by one
// row must not be relied on by the next.
class TestStaff : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // Runs once, ahead of the first init(), whatever the order of declaration, so the isolation is
    // in place before application state is first reset.
    void initTestCase() { TestSupport::isolate(); }

    // ---- readers

    // One table over every staff reader: which inputs read, which fail.
    void readers_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");

        // An employee's created date may be missing or null, but if there is a value it must be a
        // readable date: "yesterday" and the number 5 both fail the whole record. Types are not
        // converted either, so a phone sent as a number or isIntern sent as "true" is refused.
        QTest::newRow("employee full") << "Employee" << employeeJson() << true;
        QTest::newRow("employee lean")
            << "Employee" << QJsonObject{{"id", "e"}, {"firstName", "a"}, {"lastName", "b"}, {"phone", "1"}, {"regNo", "r"}} << true;
        QTest::newRow("employee created null") << "Employee" << with(employeeJson(), "created", QJsonValue::Null) << true;
        QTest::newRow("employee created not a date") << "Employee" << with(employeeJson(), "created", "yesterday") << false;
        QTest::newRow("employee created a number") << "Employee" << with(employeeJson(), "created", 5) << false;
        QTest::newRow("employee no regNo") << "Employee" << with(employeeJson(), "regNo", absent) << false;
        QTest::newRow("employee phone a number") << "Employee" << with(employeeJson(), "phone", 99112233) << false;
        QTest::newRow("employee isIntern text") << "Employee" << with(employeeJson(), "isIntern", "true") << false;
        // A wrong type in an optional key is still an error: the lean row reads without code,
        // while a numeric code fails.
        QTest::newRow("employee code a number (dropped)") << "Employee" << with(employeeJson(), "code", 1234) << false;

        // A position may lack type and positionId, but rate, isIntern and internSalary are
        // required. A type of 1.5 fails because a whole number is expected, and it is not rounded
        // to 1 or 2.
        QTest::newRow("position full") << "Position" << positionJson() << true;
        QTest::newRow("position no type") << "Position" << with(positionJson(), "type", absent) << true;
        QTest::newRow("position no positionId") << "Position" << with(positionJson(), "positionId", QJsonValue::Null) << true;
        QTest::newRow("position no rate") << "Position" << with(positionJson(), "rate", absent) << false;
        QTest::newRow("position rate text") << "Position" << with(positionJson(), "rate", "1.5") << false;
        QTest::newRow("position no isIntern") << "Position" << with(positionJson(), "isIntern", absent) << false;
        QTest::newRow("position no internSalary") << "Position" << with(positionJson(), "internSalary", absent) << false;
        QTest::newRow("position type fraction") << "Position" << with(positionJson(), "type", 1.5) << false;

        QTest::newRow("item full") << "AttendanceItem" << itemJson() << true;
        // No key is required for an attendance item, so an empty object reads as a record of
        // defaults.
        QTest::newRow("item empty") << "AttendanceItem" << QJsonObject{} << true;
        // Dates are lenient here, unlike the employee's created: text that is no date, a number or
        // a boolean leaves the record readable. The rows after these show that numbers, text and
        // flags of the wrong type still fail.
        QTest::newRow("item startDate not a date") << "AttendanceItem" << with(itemJson(), "startDate", "soon") << true;
        QTest::newRow("item startDate a number") << "AttendanceItem" << with(itemJson(), "startDate", 20240305) << true;
        QTest::newRow("item approvedDate junk") << "AttendanceItem" << with(itemJson(), "approvedDate", true) << true;
        QTest::newRow("item workedTime text") << "AttendanceItem" << with(itemJson(), "workedTime", "8") << false;
        QTest::newRow("item salary bool") << "AttendanceItem" << with(itemJson(), "salary", true) << false;
        QTest::newRow("item Oid a number") << "AttendanceItem" << with(itemJson(), "Oid", 1) << false;
        QTest::newRow("item noBalance text") << "AttendanceItem" << with(itemJson(), "noBalance", "false") << false;

        QTest::newRow("attendance full") << "Attendance" << attendanceJson() << true;
        // A null list reads, but one bad entry in the list fails the whole sheet; the bad line is
        // not skipped.
        QTest::newRow("attendance no items") << "Attendance" << with(attendanceJson(), "items", QJsonValue::Null) << true;
        QTest::newRow("attendance bad item")
            << "Attendance" << with(attendanceJson(), "items", QJsonArray{with(itemJson(), "rate", "x")}) << false;
        QTest::newRow("attendance masterName a number") << "Attendance" << with(attendanceJson(), "masterName", 1) << false;

        QTest::newRow("timebalance full") << "Timebalance" << timebalanceJson() << true;
        // The day's date may be missing while balanceTotalTime may not. The nested rows show that
        // a fault inside one item, such as a missing positionName or a type sent as text, is
        // passed up and fails the day.
        QTest::newRow("timebalance no date") << "Timebalance" << with(timebalanceJson(), "date", absent) << true;
        QTest::newRow("timebalance no balanceTotalTime") << "Timebalance" << with(timebalanceJson(), "balanceTotalTime", absent) << false;
        QTest::newRow("timebalance item without positionName")
            << "Timebalance" << with(timebalanceJson(), "items", QJsonArray{with(timebalanceItemJson(), "positionName", absent)}) << false;
        QTest::newRow("timebalance item type text (dropped)")
            << "Timebalance" << with(timebalanceJson(), "items", QJsonArray{with(timebalanceItemJson(), "type", "1")}) << false;

        QTest::newRow("default full") << "DefaultTime" << defaultTimeJson() << true;
        // A default norm can't be placed without its weekday, so weeks must be present and
        // numeric; "2" as text is refused, not parsed.
        QTest::newRow("default no weeks") << "DefaultTime" << with(defaultTimeJson(), "weeks", absent) << false;
        QTest::newRow("default weeks text") << "DefaultTime" << with(defaultTimeJson(), "weeks", "2") << false;
        QTest::newRow("default no weekName") << "DefaultTime" << with(defaultTimeJson(), "weekName", absent) << false;
        QTest::newRow("default item without timeId (dropped)")
            << "DefaultTime" << with(defaultTimeJson(), "items", QJsonArray{with(defaultItemJson(), "timeId", absent)}) << false;

        QTest::newRow("salary full") << "EmployeeSalary" << salaryJson() << true;
        // Salary records follow the same rule as attendance items: missing keys are accepted, keys
        // of the wrong type are not. This holds for the nested day lines too, where a rate of "1"
        // as text fails the record.
        QTest::newRow("salary empty") << "EmployeeSalary" << QJsonObject{} << true;
        QTest::newRow("salary text") << "EmployeeSalary" << with(salaryJson(), "salary", "128000") << false;
        QTest::newRow("salary bad day line")
            << "EmployeeSalary" << with(salaryJson(), "items", QJsonArray{QJsonObject{{"rate", "1"}}}) << false;
        QTest::newRow("salary employeeId a number") << "EmployeeSalary" << with(salaryJson(), "employeeId", 3) << false;
    }

    // Picks the reader by the record name in the row and reduces its result to success or failure.
    // A name in the table must match a key of this map exactly; an unknown one yields an empty
    // std::function, and calling that throws std::bad_function_call.
    void readers()
    {
        QFETCH(QString, record);
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        const QHash<QString, std::function<bool(const QJsonObject &, QString *)>> readers{
            {"Employee", [](const QJsonObject &j, QString *e) { return bool(Employee::fromJson(j, e)); }},
            {"Position", [](const QJsonObject &j, QString *e) { return bool(Position::fromJson(j, e)); }},
            {"AttendanceItem", [](const QJsonObject &j, QString *e) { return bool(AttendanceItem::fromJson(j, e)); }},
            {"Attendance", [](const QJsonObject &j, QString *e) { return bool(Attendance::fromJson(j, e)); }},
            {"Timebalance", [](const QJsonObject &j, QString *e) { return bool(Timebalance::fromJson(j, e)); }},
            {"DefaultTime", [](const QJsonObject &j, QString *e) { return bool(DefaultTime::fromJson(j, e)); }},
            {"EmployeeSalary", [](const QJsonObject &j, QString *e) { return bool(EmployeeSalary::fromJson(j, e)); }},
        };
        QString error;
        QCOMPARE(readers.value(record)(json, &error), ok);
        // The error text must be empty exactly when the read succeeded, so a reader that fails
        // without giving a reason fails here, and so does one that succeeds but leaves a message.
        QCOMPARE(error.isEmpty(), ok);
    }

    // Checks the values the readers produce, where readers() checks just success. The results are
    // dereferenced without a test, so the fixtures, and the changed copies used here, must stay
    // readable. The error pointer is left out, as it is optional.
    void readValues()
    {
        const Employee e = *Employee::fromJson(employeeJson());
        // The full name puts the last name first: firstName "Бат" and lastName "Дорж" give "Дорж
        // Бат".
        QCOMPARE(e.fullName(), QStringLiteral("Дорж Бат"));
        QCOMPARE(e.positionId, QStringLiteral("p-1"));

        // A missing type is read as 0, which callers can't tell from a 0 that was sent.
        const Position noType = *Position::fromJson(with(positionJson(), "type", absent));
        QCOMPARE(noType.type, 0);
        const Position p = *Position::fromJson(positionJson());
        QCOMPARE(p.type, 3);
        QCOMPARE(p.rate, 1.5);
        QCOMPARE(p.internSalary, 12000.5);
        QVERIFY(p.isIntern);

        const AttendanceItem item = *AttendanceItem::fromJson(itemJson());
        QCOMPARE(item.workedTime, 8.0);
        QCOMPARE(item.salary, 64000.5);
        // Text without a zone is taken as local time, whichever separator it uses: the space form
        // gives 08:30 local, the "T" form below gives 16:30 local.
        QCOMPARE(item.startDate, QDateTime(QDate(2024, 3, 5), QTime(8, 30), Qt::LocalTime));
        QCOMPARE(item.endDate, QDateTime(QDate(2024, 3, 5), QTime(16, 30), Qt::LocalTime));
        QVERIFY(item.noBalance);
        QCOMPARE(item.fullName(), QStringLiteral("Дорж Бат"));
        // An unreadable date becomes an invalid QDateTime and leaves the other fields intact, so
        // users of startDate have to test isValid() first.
        const AttendanceItem noStart = *AttendanceItem::fromJson(with(itemJson(), "startDate", "soon"));
        QVERIFY(!noStart.startDate.isValid());
        QCOMPARE(noStart.oid, QStringLiteral("i-1"));
        const AttendanceItem empty = *AttendanceItem::fromJson({});
        QCOMPARE(empty.workedTime, 0.0);
        QVERIFY(!empty.noBalance && !empty.isApproved && !empty.startDate.isValid());

        const Attendance a = *Attendance::fromJson(attendanceJson());
        QCOMPARE(a.items.size(), 2);
        QCOMPARE(a.items.at(1).oid, QStringLiteral("i-2"));
        QCOMPARE(a.branchName, QStringLiteral("Төв"));

        // A zone in the text gives a UTC time.
        const Timebalance t = *Timebalance::fromJson(with(timebalanceJson(), "date", "2024-03-05T00:00:00Z"));
        QCOMPARE(t.date, QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC));
        QCOMPARE(t.noBalanceTotalTime, 4.0);
        QCOMPARE(t.items.first().time, 8.0);

        const EmployeeSalary s = *EmployeeSalary::fromJson(salaryJson());
        // The day line has its own workedTime of 8.5, while the record around it says 16; neither
        // is computed from the other. The last name missing from the line comes out empty and is
        // not filled in from the outer record.
        QCOMPARE(s.items.size(), 1);
        QCOMPARE(s.items.first().workedTime, 8.5);
        QCOMPARE(s.items.first().lastName, QString());
        QCOMPARE(s.fullName(), QStringLiteral("Дорж Бат"));
    }

    // The service counts from Sunday = 1 to Saturday = 7, the model from Monday = 1 to Sunday = 7
    // as QDate does. Reading therefore takes one off, except that 1 wraps round to 7: service 2
    // becomes 1, service 7 becomes 6.
    void weekdayReading_data()
    {
        QTest::addColumn<int>("serviceDay");
        QTest::addColumn<int>("weeks");
        QTest::newRow("1 Sunday") << 1 << 7;
        QTest::newRow("2 Monday") << 2 << 1;
        QTest::newRow("3 Tuesday") << 3 << 2;
        QTest::newRow("7 Saturday") << 7 << 6;
    }

    void weekdayReading()
    {
        QFETCH(int, serviceDay);
        QFETCH(int, weeks);
        const auto d = DefaultTime::fromJson(defaultTimeJson(serviceDay));
        QVERIFY(d);
        QCOMPARE(d->weeks, weeks);
        // Checks the opposite conversion on the value just read, so the two directions can't drift
        // apart: 1 is read as 7 and must be turned back into 1.
        QCOMPARE(DefaultTime::toServiceWeekday(d->weeks), serviceDay);
    }

    // ---- writers

    void decimalText_data()
    {
        // The text keeps at least one decimal, so 8 becomes "8.0", and it never switches to an
        // exponent in these cases: 1e21 is written out with all its zeros. A third needs sixteen
        // digits to come back as the same double.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("8") << 8.0 << "8.0";
        QTest::newRow("7.5") << 7.5 << "7.5";
        QTest::newRow("0") << 0.0 << "0.0";
        QTest::newRow("0.1") << 0.1 << "0.1";
        QTest::newRow("a third") << 1.0 / 3.0 << "0.3333333333333333";
        QTest::newRow("negative") << -2.25 << "-2.25";
        QTest::newRow("large") << 1e21 << "1000000000000000000000.0";
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "NaN";
    }

    void decimalText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText::decimal(value), text);
        // Finite values must survive the trip through text exactly, which also checks the expected
        // texts in the table themselves. NaN is left out of this step and compared as text alone.
        if (std::isfinite(value))
            QCOMPARE(text.toDouble(), value);
    }

    // Whole objects are compared, so an extra key in a writer's output fails as surely as a
    // missing one.
    void writers()
    {
        const Employee e = *Employee::fromJson(employeeJson());
        // Just the personal fields are written; positionId, branchId, code and the rest are read
        // but not sent back. The POST form below also leaves out id.
        QCOMPARE(e.toMap(), (QJsonObject{{"id", "e-1"}, {"firstName", "Бат"}, {"lastName", "Дорж"},
                                         {"phone", "99112233"}, {"regNo", "УБ90010112"}}));
        QCOMPARE(e.toMapPost(), (QJsonObject{{"firstName", "Бат"}, {"lastName", "Дорж"},
                                             {"phone", "99112233"}, {"regNo", "УБ90010112"}}));

        const Position p = *Position::fromJson(positionJson());
        QCOMPARE(p.toMap(), (QJsonObject{{"id", "p-1"}, {"name", "Тогооч"}, {"rate", 1.5}, {"type", 3},
                                         {"isIntern", true}, {"internSalary", 12000.5}, {"positionId", "pp-1"}}));
        // A default position still writes its seven keys, with empty text, zero or false in place
        // of null.
        QCOMPARE(Position().toMap(), (QJsonObject{{"id", ""}, {"name", ""}, {"rate", 0}, {"type", 0},
                                                  {"isIntern", false}, {"internSalary", 0}, {"positionId", ""}}));

        Attendance sheet;
        // The 59 seconds show that the time is cut to the minute and not rounded: 08:30:59 is
        // written as "08:30". The end is not set yet, and an invalid date is written as null with
        // its key kept.
        sheet.startDate = QDateTime(QDate(2024, 3, 5), QTime(8, 30, 59));
        QCOMPARE(sheet.toMapWithCare(), (QJsonObject{{"startDate", "2024-03-05 08:30"}, {"endDate", QJsonValue::Null}}));
        sheet.endDate = QDateTime(QDate(2024, 3, 6), QTime(17, 5));
        QCOMPARE(sheet.toMapWithCare(), (QJsonObject{{"startDate", "2024-03-05 08:30"}, {"endDate", "2024-03-06 17:05"}}));

        AttendanceItem item = *AttendanceItem::fromJson(itemJson());
        // The item is sent with its ids, times and noBalance; workedTime, salary, rate and the
        // approval fields stay out. Its endDate came in with a "T" and seconds and goes out with a
        // space and minutes.
        QCOMPARE(item.toMapWithCare1(),
                 (QJsonObject{{"Oid", "i-1"}, {"attendanceId", "a-1"}, {"employeeId", "e-1"}, {"positionId", "p-1"},
                              {"startDate", "2024-03-05 08:30"}, {"endDate", "2024-03-05 16:30"}, {"noBalance", true}}));
        item.endDate = QDateTime();
        QVERIFY(item.toMapWithCare1().value("endDate").isNull());
        // A UTC time is written with its own fields.
        item.startDate = QDateTime(QDate(2024, 3, 5), QTime(23, 45), Qt::UTC);
        QCOMPARE(item.toMapWithCare1().value("startDate"), QJsonValue("2024-03-05 23:45"));

        // The timeId comes from the argument of toMap(), as the item's own JSON has none. The time
        // must be a JSON number here, whereas the default norm items below write theirs as text,
        // "8.0"; the two forms must not be merged.
        const TimebalanceItem norm = *TimebalanceItem::fromJson(timebalanceItemJson());
        const QJsonObject normMap = norm.toMap(QStringLiteral("tb-1"));
        QCOMPARE(normMap, (QJsonObject{{"id", "t-1"}, {"timeId", "tb-1"}, {"positionId", "p-1"}, {"time", 8}}));
        QVERIFY(normMap.value("time").isDouble());

        DefaultTime day = *DefaultTime::fromJson(defaultTimeJson());
        QCOMPARE(day.items.first().toMap(), (QJsonObject{{"id", "di-1"}, {"positionId", "p-1"}, {"time", "8.0"}}));
        // The copy gets its own id and a fractional time, so the array check covers the order of
        // items as well as both "8.0" and "7.5".
        DefaultTimeItem half = day.items.first();
        half.id = QStringLiteral("di-2");
        half.time = 7.5;
        day.items.append(half);
        QCOMPARE(day.toMapItems(), (QJsonArray{QJsonObject{{"id", "di-1"}, {"positionId", "p-1"}, {"time", "8.0"}},
                                               QJsonObject{{"id", "di-2"}, {"positionId", "p-1"}, {"time", "7.5"}}}));
    }

    // ---- calls

    void calls_data()
    {
        // One row per service call. The call is stored as a function and run later by calls(), so
        // building the table sends nothing.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Query>("query");
        QTest::addColumn<QJsonValue>("body");

        // Marks rows that expect no body. Null would not do, since it is itself a valid JSON
        // value.
        const QJsonValue none(QJsonValue::Undefined);
        const Employee employee = *Employee::fromJson(employeeJson());
        const Position position = *Position::fromJson(positionJson());
        const Attendance sheet = *Attendance::fromJson(attendanceJson());
        const AttendanceItem item = *AttendanceItem::fromJson(itemJson());
        const TimebalanceItem norm = *TimebalanceItem::fromJson(timebalanceItemJson());
        // Service day 2 is read as weeks == 1, and the "default norms post" row expects "2" in the
        // query again, so that row would catch a writer that sends the model's number.
        const DefaultTime day = *DefaultTime::fromJson(defaultTimeJson(2));
        const DefaultTimeItem dayItem = day.items.first();
        // Holds characters with a meaning of their own in a URL, plus a non-ASCII letter. Sent
        // unencoded, the "&" would end the value after "a b" and start a new parameter named "c".
        const QString odd = QStringLiteral("a b&c=d/ö");
        // Hour, minute, second and millisecond are all set and all different, so the rows using it
        // show what each call keeps: "2024-03-01" for attendances, "2024.03.01" for day norms,
        // "08:05:09.007" for salaries.
        const QDateTime start(QDate(2024, 3, 1), QTime(8, 5, 9, 7));
        const QDateTime end(QDate(2024, 3, 31), QTime(23, 59));
        const QDateTime utcEnd(QDate(2024, 3, 31), QTime(15, 59), Qt::UTC);

        // The lambdas capture by value because they run after this function has returned and its
        // locals are gone.
        QTest::newRow("employees") << Call([] { return Employee::request(); }) << QByteArray("GET")
                                   << "branch/employees" << Query{} << none;
        QTest::newRow("employee post") << Call([employee] { return employee.requestPost(); }) << QByteArray("POST")
                                       << "employee" << Query{} << QJsonValue(employee.toMapPost());
        QTest::newRow("employee put") << Call([employee] { return employee.requestPut(); }) << QByteArray("PUT")
                                      << "employee" << Query{} << QJsonValue(employee.toMap());
        // Deleting goes to "branch/employee", while POST and PUT use "employee"; the difference in
        // path is expected.
        QTest::newRow("employee delete") << Call([odd] { return Employee::requestDelete(odd); }) << QByteArray("DELETE")
                                         << "branch/employee" << Query{{"employeeId", odd}} << none;
        QTest::newRow("positions") << Call([] { return Position::request(); }) << QByteArray("GET") << "positions"
                                   << Query{} << none;
        QTest::newRow("position post") << Call([position] { return position.requestPost(); }) << QByteArray("POST")
                                       << "position" << Query{} << QJsonValue(position.toMap());
        QTest::newRow("position put") << Call([position] { return position.requestPut(); }) << QByteArray("PUT")
                                      << "position" << Query{} << QJsonValue(position.toMap());
        QTest::newRow("attendances") << Call([start, end] { return Attendance::request(start, end); }) << QByteArray("GET")
                                     << "attendances" << Query{{"start", "2024-03-01"}, {"end", "2024-03-31"}} << none;
        // The sheet's items and branch are not sent, even though the fixture has them: the body is
        // just the two times, cut to the minute.
        QTest::newRow("attendance post") << Call([sheet] { return sheet.requestPost(); }) << QByteArray("POST")
                                         << "attendance" << Query{}
                                         << QJsonValue(QJsonObject{{"startDate", "2024-03-01 00:00"}, {"endDate", "2024-03-31 23:59"}});
        QTest::newRow("attendance delete") << Call([] { return Attendance::requestDelete("a-1"); }) << QByteArray("DELETE")
                                           << "attendance" << Query{{"id", "a-1"}} << none;
        QTest::newRow("attendance items") << Call([odd] { return AttendanceItem::request(odd); }) << QByteArray("GET")
                                          << "attendance/item" << Query{{"attId", odd}} << none;
        QTest::newRow("attendance item post") << Call([item] { return item.requestPostItem(); }) << QByteArray("POST")
                                              << "attendance/item" << Query{} << QJsonValue(item.toMapWithCare1());
        QTest::newRow("attendance item put") << Call([item] { return item.requestPutItem(); }) << QByteArray("PUT")
                                             << "attendance/item" << Query{} << QJsonValue(item.toMapWithCare1());
        // The item's own Oid is i-1, but the query must carry "other", which proves that the
        // argument decides what is deleted.
        QTest::newRow("attendance item delete (the argument)")
            << Call([item] { return item.requestDeleteItem("other"); }) << QByteArray("DELETE") << "attendance/item"
            << Query{{"id", "other"}} << none;
        QTest::newRow("salary calculate") << Call([] { return AttendanceItem::requestSalary("b-1", "a-1"); })
                                          << QByteArray("GET") << "attendance/salary/calculate"
                                          << Query{{"branchId", "b-1"}, {"attId", "a-1"}} << none;
        QTest::newRow("day norms") << Call([start] { return Timebalance::request(start); }) << QByteArray("GET")
                                   << "time/balance" << Query{{"date", "2024.03.01"}} << none;
        // One date gives both ends of the range, so exactly one day is created. The dates travel
        // in the query, and the POST has no body.
        QTest::newRow("day norms create") << Call([start] { return Timebalance::requestPost(start); }) << QByteArray("POST")
                                          << "time/balance" << Query{{"startDate", "2024.03.01"}, {"endDate", "2024.03.01"}}
                                          << none;
        QTest::newRow("day norm item post") << Call([norm] { return norm.requestPost("tb-1"); }) << QByteArray("POST")
                                            << "time/balance/item" << Query{}
                                            << QJsonValue(QJsonObject{{"id", "t-1"}, {"timeId", "tb-1"}, {"positionId", "p-1"}, {"time", 8}});
        // Without an argument to supply it, timeId is sent as empty text, where the POST above
        // sends "tb-1". The path also differs: "time/balance" without "/item".
        QTest::newRow("day norm item put") << Call([norm] { return norm.requestPut(); }) << QByteArray("PUT")
                                           << "time/balance" << Query{}
                                           << QJsonValue(QJsonObject{{"id", "t-1"}, {"timeId", ""}, {"positionId", "p-1"}, {"time", 8}});
        QTest::newRow("default norms") << Call([] { return DefaultTime::request(); }) << QByteArray("GET")
                                       << "default/time/balance" << Query{} << none;
        // The weekday goes in the query and the body is a bare array of the norm items, not an
        // object around them.
        QTest::newRow("default norms post (Monday is the service's 2)")
            << Call([day] { return day.requestPost(); }) << QByteArray("POST") << "default/time/balance"
            << Query{{"weeks", "2"}} << QJsonValue(QJsonArray{QJsonObject{{"id", "di-1"}, {"positionId", "p-1"}, {"time", "8.0"}}});
        // Position and time appear in both query and body, and the body has timeId but no id. The
        // PUT below is the reverse: id in the body, no timeId, and just the time in the query.
        QTest::newRow("default norm item post")
            << Call([dayItem] { return dayItem.requestPost("d-1"); }) << QByteArray("POST") << "default/time/balance/item"
            << Query{{"positionId", "p-1"}, {"time", "8.0"}}
            << QJsonValue(QJsonObject{{"timeId", "d-1"}, {"positionId", "p-1"}, {"time", "8.0"}});
        QTest::newRow("default norm item put")
            << Call([dayItem] { return dayItem.requestPut(); }) << QByteArray("PUT") << "default/time/balance/item"
            << Query{{"time", "8.0"}} << QJsonValue(QJsonObject{{"id", "di-1"}, {"positionId", "p-1"}, {"time", "8.0"}});
        // Times are sent to the millisecond. A UTC time gets a trailing "Z" and a local one gets
        // no zone mark, so the two ends of the range look different here.
        QTest::newRow("salaries")
            << Call([start, utcEnd, odd] { return EmployeeSalary::requestSalaries(start, utcEnd, odd); }) << QByteArray("GET")
            << "employee/salaries"
            << Query{{"start", "2024-03-01 08:05:09.007"}, {"end", "2024-03-31 15:59:00.000Z"}, {"branchId", odd}} << none;
    }

    // Runs one row against its own fake service, which has to be serving before the call is made.
    // The reply is the same empty list for each row, so this tests what is sent and not how an
    // answer is used.
    void calls()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(Query, query);
        QFETCH(QJsonValue, body);

        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        // Every value in the query is percent-encoded: the shared wire check compares the exact encoded query.
        QVERIFY(TestSupport::verifyCall(service, call, method, path, query, body, FakeReply::envelope(QJsonArray{})));
    }

    // A 500 reply with a body that isn't JSON still yields a result, but one whose status is
    // false. Callers therefore have to look at status and not just at whether a result came back.
    void failedCallIsAFailedEnvelope()
    {
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        service.script("GET", "positions", FakeReply::raw(500, "boom"));
        const auto result = await(Position::request());
        QVERIFY(result);
        QVERIFY(!result->status);
    }

    // A norm saved for a weekday is read back for the same weekday, every day of the week.
    void weekdayRoundTrip_data()
    {
        QTest::addColumn<int>("weeks");
        // Day 1 is Monday in QLocale, the same numbering as the model's weeks. The fixed English
        // locale keeps the row names the same on every machine.
        for (int d = 1; d <= 7; ++d)
            QTest::addRow("%s", qPrintable(QLocale(QLocale::English).dayName(d))) << d;
    }

    // Sunday is the telling case: weeks 7 is posted as "1", stored and returned as 1, and must be
    // read as 7 again. A conversion missing on either side would move the norm to another day.
    void weekdayRoundTrip()
    {
        QFETCH(int, weeks);
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        // The service keeps each weekday's norms under its own number and sends them back.
        QJsonArray stored;
        // Stores the weekday as received in the query, with no conversion, and the posted array as
        // the items. Both handlers hold stored by reference, so it has to stay in scope while
        // calls are made.
        service.on("POST", "default/time/balance", [&stored](const RecordedRequest &r) {
            stored.append(QJsonObject{{"id", "d-1"}, {"branchId", "b-1"}, {"weeks", r.queryValue("weeks").toInt()},
                                      {"totalTime", 8}, {"weekName", "x"}, {"items", r.json()}});
            return FakeReply::envelope();
        });
        // Rebuilds each stored day into the form the reader accepts. Posted items lack timeId,
        // without which the reader fails, and carry time as text, so "7.5" is turned into the
        // number 7.5. The work is done on copies, so stored keeps what was posted.
        service.on("GET", "default/time/balance", [&stored](const RecordedRequest &) {
            QJsonArray out;
            for (const auto &v : stored) {
                QJsonObject day = v.toObject();
                QJsonArray items;
                for (const auto &i : day.value("items").toArray()) {
                    QJsonObject item = i.toObject();
                    item.insert("positionName", "Тогооч");
                    item.insert("timeId", "d-1");
                    item.insert("time", item.value("time").toString().toDouble());
                    items.append(item);
                }
                day.insert("items", items);
                out.append(day);
            }
            return FakeReply::envelope(out);
        });

        DefaultTime day;
        day.weeks = weeks;
        DefaultTimeItem item;
        item.id = "di-1";
        item.positionId = "p-1";
        item.time = 7.5;
        day.items = {item};
        // The save must have succeeded before loading is worth testing; otherwise an empty list
        // would hide the real cause.
        const auto saved = await(day.requestPost());
        QVERIFY(saved && saved->status);

        const auto loaded = await(DefaultTime::request());
        QVERIFY(loaded && loaded->status);
        const QJsonArray days = loaded->data.toArray();
        // One POST must leave exactly one day, so days.first() below is the norm just saved.
        QCOMPARE(days.size(), 1);
        const auto back = DefaultTime::fromJson(days.first().toObject());
        QVERIFY(back);
        QCOMPARE(back->weeks, weeks);
        QCOMPARE(back->items.first().time, 7.5);
    }
};

// Builds main() around a QCoreApplication, so the tests need no display. Since the Q_OBJECT class
// is defined in a .cpp, its moc output has to be included after the class, as is done next.
QTEST_GUILESS_MAIN(TestStaff)
#include "tst_staff.moc"
