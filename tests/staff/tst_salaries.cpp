/*
 * Checks which period and branch the salaries are asked for, and how the replies become cards,
 * totals and per-day rows. The clock is fixed for each test, and the branch list is answered by a
 * handler that knows one restaurant, M1. A load goes from the master id to its branches, then to
 * the salaries of the first branch; a range picked beforehand replaces the default one. The range
 * tests compare the exact start and end texts in the recorded request, and the last test needs no
 * load because it converts a salary directly.
 */
#include "demoStaff.h"
#include "fakeMainService.h"
#include "fixedClock.h"
#include "localZone.h"
#include "salariesModel.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The day that the fixed clock shows. The default range expected below derives from it: the month
// starts on 1 May, and today ends when 17 May begins.
const QDate today(2024, 5, 16);

// Waits until the view model has no load under way.
bool settled(const ViewModel &model)
{
    // Polls while events are processed, so that delayed replies can arrive; false after ten
    // seconds.
    return QTest::qWaitFor([&model] { return !model.busy(); }, 10000);
}

// Loads the screen as it stands and waits for the reply.
bool reload(SalariesModel &model)
{
    // Gives true for a refused load as well; tests that expect success have to look at the data.
    model.refresh();
    return settled(model);
}

// The branches differ in id and name alone. Both belong to M1, the restaurant that the handler in
// init() answers for.
QJsonObject branchJson(const char *id, const char *name)
{
    return QJsonObject{{"id", id},
                       {"name", s(name)},
                       {"masterId", "M1"},
                       {"openHour", "09:00:00"},
                       {"closedHour", "22:00:00"},
                       {"pickupOpenHour", "10:00:00"},
                       {"pickupClosedHour", "21:00:00"},
                       {"deliveryOpenHour", "11:00:00"},
                       {"deliveryClosedHour", "21:00:00"},
                       {"latitude", "47.9188"},
                       {"longitude", "106.9175"}};
}

// Sets the names, hours and pay and leaves the other fields at their defaults. In particular items
// stays empty, which the end of theDetailRows() uses.
EmployeeSalary line(const char *last, const char *first, double hours, double salary)
{
    EmployeeSalary l;
    l.lastName = s(last);
    l.firstName = s(first);
    l.workedTime = hours;
    l.salary = salary;
    return l;
}
} // namespace

// The salaries of a restaurant's first branch against the demo staff service: the range each
// request carries, the totals, and the per-day detail.
class TestSalaries : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    // Held by pointer because each test needs a new clock: init() creates it and cleanup()
    // destroys it.
    std::unique_ptr<FixedClock> clock;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        // Fixed before the service starts and before a test creates its model. The odd time of day
        // makes a range end taken from the current moment show up, since the requests have to
        // carry whole days.
        clock = std::make_unique<FixedClock>(QDateTime(today, QTime(10, 30, 15)));
        QVERIFY(DemoStaff::start(service, today));
        // Two branches are offered so that a test can tell that the first is chosen. Any other
        // restaurant gets an empty list, which is how M9 ends up without branches.
        service->on("GET", s("branches"), [](const RecordedRequest &r) {
            if (r.queryValue(s("masterId")) != s("M1"))
                return FakeReply::envelope(QJsonArray());
            return FakeReply::envelope(QJsonArray{branchJson("B1", "Төв салбар"), branchJson("B2", "Зайсан салбар")});
        });
    }

    void cleanup()
    {
        // The reverse of init(): the service is stopped while the fixed clock still exists.
        service.stop();
        clock.reset();
    }

    // The first request covers this month up to the end of today, for the first branch.
    void theFirstRequestCoversARealPeriod()
    {
        SalariesModel model;
        model.setMasterId(s("M1"));
        QVERIFY(reload(model));
        const QList<RecordedRequest> calls = service->requests();
        // The branches have to come first, since the salary request carries the id of the first
        // one.
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).path, s("branches"));
        QCOMPARE(calls.at(0).rawQuery, s("masterId=M1"));
        QCOMPARE(calls.at(1).path, s("employee/salaries"));
        QCOMPARE(calls.at(1).queryValue(s("start")), s("2024-05-01 00:00:00.000"));
        // The end is exclusive: the request names midnight after the last day, 17 May, while the
        // screen shows 16 May as the end.
        QCOMPARE(calls.at(1).queryValue(s("end")), s("2024-05-17 00:00:00.000"));
        QCOMPARE(calls.at(1).queryValue(s("branchId")), s("B1"));
        QCOMPARE(model.startText(), s("2024-5-1"));
        QCOMPARE(model.endText(), s("2024-5-16"));
        QCOMPARE(model.salaries().size(), 6);
        double sum = 0;
        for (const EmployeeSalary &l : model.salaries())
            sum += l.salary;
        // Without this, a total of 0 would match a sum of 0 and the comparison would prove
        // nothing.
        QVERIFY(sum > 0);
        QCOMPARE(model.totalSalary(), sum);
        // Branches are read once.
        service->clearRequests();
        // The second load asks for the salaries again but uses the branches it already has.
        QVERIFY(reload(model));
        QCOMPARE(service->requestsTo(s("branches")).size(), 0);
        QCOMPARE(service->requestsTo(s("employee/salaries")).size(), 1);
    }

    void rangeEndsAreInOrder_data()
    {
        QTest::addColumn<QDate>("picked1");
        QTest::addColumn<QDate>("picked2");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QByteArray>("zone"); // empty: the machine's
        // The last day counts in full, so 30 April as the picked end becomes 1 May at midnight.
        QTest::newRow("in order") << QDate(2024, 4, 1) << QDate(2024, 4, 30) << s("2024-04-01 00:00:00.000")
                                  << s("2024-05-01 00:00:00.000") << QByteArray();
        // The same days picked in reverse have to give exactly the same request.
        QTest::newRow("end first") << QDate(2024, 4, 30) << QDate(2024, 4, 1) << s("2024-04-01 00:00:00.000")
                                   << s("2024-05-01 00:00:00.000") << QByteArray();
        // With an invalid second date the range is the first day alone, from 10 May to the start
        // of 11 May.
        QTest::newRow("one day") << QDate(2024, 5, 10) << QDate() << s("2024-05-10 00:00:00.000")
                                 << s("2024-05-11 00:00:00.000") << QByteArray();
        // Chile moves its clocks from 00:00 to 01:00 on 2027-09-05: that day starts at 01:00.
        QTest::newRow("from a day without midnight")
            << QDate(2027, 9, 5) << QDate(2027, 9, 5) << s("2027-09-05 01:00:00.000") << s("2027-09-06 00:00:00.000")
            << QByteArray("America/Santiago");
        // The exclusive end is the start of the day after 4 September. That day has no midnight,
        // so the end is 01:00.
        QTest::newRow("up to a day without midnight")
            << QDate(2027, 9, 1) << QDate(2027, 9, 4) << s("2027-09-01 00:00:00.000") << s("2027-09-05 01:00:00.000")
            << QByteArray("America/Santiago");
    }
    void rangeEndsAreInOrder()
    {
        QFETCH(QDate, picked1);
        QFETCH(QDate, picked2);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QByteArray, zone);
        // Set before the model exists and kept until the test ends, so that all of its date
        // arithmetic uses this zone.
        const LocalZone zoneSet(zone);
        SalariesModel model;
        model.setMasterId(s("M1"));
        model.setRange(DayRange{picked1, picked2});
        QVERIFY(reload(model));
        const QList<RecordedRequest> calls = service->requestsTo(s("employee/salaries"));
        // The range was set before the first load, so the default month must not be asked for as
        // well.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().queryValue(s("start")), start);
        QCOMPARE(calls.first().queryValue(s("end")), end);
        QVERIFY(model.rangeStart() <= model.rangeEnd());
    }

    // A range picked while the first range still loads is loaded after it: the cards and the
    // total end as the second range's.
    void aRangePickedDuringASlowLoadWins()
    {
        // Records the messages shown, so that the last check can tell that the overtaken load
        // raised none.
        RecordingDialogs dialogs;
        FakeReply slow = FakeReply::envelope(QJsonArray{
            QJsonObject{{"lastName", s("Хуучин")}, {"firstName", s("Сар")}, {"workedTime", 1}, {"salary", 999}}});
        slow.delayMs = 600;
        // Answers the first salary request alone; the second gets the demo service's own rows,
        // which is what tells the two ranges apart.
        service->script("GET", s("employee/salaries"), slow);
        SalariesModel model;
        model.setMasterId(s("M1"));
        model.setRange(DayRange{QDate(2024, 3, 1), QDate(2024, 3, 31)});
        model.refresh();
        // Makes sure the first load is still running, as the second range would otherwise not be
        // picked during it.
        QVERIFY(model.busy());
        model.setRange(DayRange{QDate(2024, 5, 1), QDate(2024, 5, 10)});
        model.refresh();
        // The shown range follows the choice at once, before its salaries have arrived.
        QCOMPARE(model.startText(), s("2024-5-1"));
        QVERIFY(settled(model));
        const QList<RecordedRequest> asked = service->requestsTo(s("employee/salaries"));
        // Both requests went out: the first is neither cancelled before sending nor merged with
        // the second.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).queryValue(s("start")), s("2024-03-01 00:00:00.000"));
        QCOMPARE(asked.at(1).queryValue(s("start")), s("2024-05-01 00:00:00.000"));
        QCOMPARE(asked.at(1).queryValue(s("end")), s("2024-05-11 00:00:00.000"));
        // Needed before the loop, which would pass on an empty list without checking a single row.
        QVERIFY(!model.salaries().isEmpty());
        for (const EmployeeSalary &l : model.salaries())
            QVERIFY(l.lastName != s("Хуучин"));
        QVERIFY(model.totalSalary() != 999);
        QVERIFY(dialogs.infos.isEmpty());
    }

    void aRestaurantWithoutBranchesAsksNothing()
    {
        SalariesModel model;
        model.setMasterId(s("M9"));
        QVERIFY(reload(model));
        // Without a branch there is no id to ask with, so no request may be sent, and the load
        // still has to end.
        QCOMPARE(service->requestsTo(s("employee/salaries")).size(), 0);
        QVERIFY(model.rows().isEmpty());
        QCOMPARE(model.totalText(), s("0₮"));
        QVERIFY(!model.busy());
    }

    void aFailedReadIsToldAndKeepsTheCards()
    {
        RecordingDialogs dialogs;
        SalariesModel model;
        model.setMasterId(s("M1"));
        QVERIFY(reload(model));
        const int shown = model.rows().size();
        const double total = model.totalSalary();
        // Installed after a good load, so that there are cards and a total that the refused one
        // could wrongly clear.
        service->on("GET", s("employee/salaries"), [](const RecordedRequest &) {
            return FakeReply::envelope(QJsonValue::Null, false, s("Цалин бодогдоогүй байна"));
        });
        QVERIFY(reload(model));
        // The service's own message is shown, and exactly once.
        QCOMPARE(dialogs.infos, QStringList{s("Цалин бодогдоогүй байна")});
        QCOMPARE(model.rows().size(), shown);
        QCOMPARE(model.totalSalary(), total);
    }

    void totalsAndCards()
    {
        SalariesModel model;
        // Attached before the first load, so the insertion of the cards is checked too.
        QAbstractItemModelTester tester(model.rowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        service->on("GET", s("employee/salaries"), [](const RecordedRequest &) {
            return FakeReply::envelope(QJsonArray{
                QJsonObject{{"lastName", s("Дорж")}, {"firstName", s("Бат")}, {"workedTime", 7.5}, {"salary", 56250.5}},
                QJsonObject{{"lastName", s("Мөнх")}, {"firstName", s("Анужин")}, {"workedTime", 8}, {"salary", 1000000}}});
        });
        model.setMasterId(s("M1"));
        QVERIFY(reload(model));
        const QList<SalaryRow> rows = model.rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).title, s("Дорж Бат"));
        // The fraction of an hour becomes minutes: 7.5 hours are 7 hours and 0.5 × 60 = 30
        // minutes.
        QCOMPARE(rows.at(0).time, s("7ц : 30м"));
        QCOMPARE(rows.at(0).salary, s("56,250.5₮"));
        QCOMPARE(rows.at(1).time, s("8ц : 0м"));
        // The list the screen shows holds the same rows.
        QCOMPARE(model.rowModel()->rowCount(), 2);
        QCOMPARE(model.rowModel()->get(1).value<SalaryRow>(), rows.at(1));
        // 56,250.5 + 1,000,000 = 1,056,250.5: the decimal part survives both the sum and the
        // grouping.
        QCOMPARE(model.totalText(), s("1,056,250.5₮"));
    }

    void theDetailRows()
    {
        EmployeeSalary l = line("Дорж", "Бат", 16, 120000);
        EmployeeSalary day;
        day.startDate = QDateTime(QDate(2024, 5, 3), QTime(9, 0));
        day.workedTime = 7.5;
        day.salary = 56250;
        day.rate = 1;
        day.positionName = s("Тогооч");
        // The second item is left at its defaults, with an invalid date, no hours and no position,
        // to show that such a day still gets a row.
        l.items = {day, EmployeeSalary()};
        const QVariantList rows = SalariesModel::detailRowsOf(l);
        QCOMPARE(rows.size(), 2);
        // Dates in the detail are padded to two digits, unlike the range texts, which show
        // 2024-5-1.
        QCOMPARE(rows.at(0).toMap().value(s("title")).toString(), s("2024.05.03 | 7ц : 30м"));
        QCOMPARE(rows.at(0).toMap().value(s("subTitle")).toString(), s("Тогооч 1.0"));
        QCOMPARE(rows.at(0).toMap().value(s("trailing")).toString(), s("56,250₮"));
        // A day without a date shows an empty date.
        QCOMPARE(rows.at(1).toMap().value(s("title")).toString(), s(" | 0ц : 0м"));
        // The rows come from the items alone; a salary without items gives none.
        QVERIFY(SalariesModel::detailRowsOf(line("A", "B", 0, 0)).isEmpty());
    }
};

// Provides main() for this source, and the generated moc code for the class above follows it.
QTEST_MAIN(TestSalaries)
#include "tst_salaries.moc"
