/*
 * Checks what the one-day registration model asks of the service and what it makes of the answers,
 * with no page involved. Each test gets a fixed clock and a freshly seeded service, creates its
 * own model and loads a day. Most then clear the recorded requests, so that only those of the step
 * under test are counted. Saving, deleting and the salary are tasks: a test awaits the task and
 * then waits until the model is no longer busy, since the day shown is brought up to date by a
 * load of its own.
 */
#include "attendanceLogsModel.h"
#include "demoStaff.h"
#include "fakeMainService.h"
#include "fixedClock.h"
#include "localZone.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QJsonObject>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
// The expected texts hold Cyrillic letters, so the literals are decoded explicitly as UTF-8.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The day of both the clock and the seeded data. The expected queries and bodies spell it out as
// 2024-05-03 or 2024.05.03, so they have to change along with it.
const QDate today(2024, 5, 3);

// Waits until the view model has no load under way.
bool settled(const ViewModel &model)
{
    // The event loop runs during the wait, which is what lets replies arrive. After 10 seconds it
    // gives up with false, and it returns true at once for a model that is not busy, so the load
    // must have begun before the call.
    return QTest::qWaitFor([&model] { return !model.busy(); }, 10000);
}

// Loads the screen as it stands and waits for the reply.
template <typename Model>
bool reload(Model &model)
{
    model.refresh();
    return settled(model);
}

// startRegistration() takes a place in the model's staff list, not an id, so the model must be
// loaded first. An id that is not in the list gives -1.
int indexOfEmployee(const AttendanceLogsModel &model, const QString &id)
{
    const QList<Employee> employees = model.employees();
    for (int i = 0; i < employees.size(); ++i) {
        if (employees.at(i).id == id)
            return i;
    }
    return -1;
}

// Only the time of day is compared, and the first match wins, so it suits employees whose shifts
// start at different times. The result is a copy, which stays as it was when the model loads
// again.
std::optional<AttendanceItem> logOf(const AttendanceLogsModel &model, const QString &employeeId, const QTime &start)
{
    for (const AttendanceItem &item : model.byEmployee().value(employeeId)) {
        if (item.startDate.time() == start)
            return item;
    }
    return std::nullopt;
}
} // namespace

// The one-day time registration against the demo staff service: what it loads and in which
// order, how it shows the day's shifts, and what its editor and salary button send.
class TestTimeRegistration : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    std::unique_ptr<FixedClock> clock;

    // A model of the seeded day, loaded.
    bool loadDay(TimeRegistrationModel &model, const QDate &day = today)
    {
        // Setting the day is followed by an explicit refresh, unlike pickDate(), which starts the
        // load by itself.
        model.setDate(QDateTime(day, QTime(0, 0)));
        return reload(model);
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        // The clock comes before any model, because a new model takes its date from it.
        clock = std::make_unique<FixedClock>(QDateTime(today, QTime(10, 0)));
        QVERIFY(DemoStaff::start(service, today));
    }

    void cleanup()
    {
        service.stop();
        clock.reset();
    }

    // Pins the order of a first load: sheets, norm, staff, positions. aFailedRequestIsShown relies
    // on it, since a failure ends the load before the later requests.
    void loadsSheetsThenNormThenStaffOnce()
    {
        TimeRegistrationModel model;
        // Before any day is set the model holds the clock's full moment, 10:00 included.
        QCOMPARE(model.date(), QDateTime(today, QTime(10, 0)));
        QVERIFY(loadDay(model));
        const QList<RecordedRequest> first = service->requests();
        QCOMPARE(first.size(), 4);
        QCOMPARE(first.at(0).path, s("attendances"));
        QCOMPARE(first.at(0).rawQuery, s("start=2024-05-03&end=2024-05-03"));
        QCOMPARE(first.at(1).path, s("time/balance"));
        // The norm is asked for with dots in the date, the sheets with hyphens.
        QCOMPARE(first.at(1).rawQuery, s("date=2024.05.03"));
        QCOMPARE(first.at(2).path, s("branch/employees"));
        QCOMPARE(first.at(3).path, s("positions"));
        // The first position is chosen as soon as the positions are there, so a new registration
        // has one without a choice by the user.
        QCOMPARE(model.selectedPosition()->id, s("P1"));

        // Staff and positions are loaded once.
        service->clearRequests();
        QVERIFY(reload(model));
        const QList<RecordedRequest> again = service->requests();
        QCOMPARE(again.size(), 2);
        QCOMPARE(again.at(0).path, s("attendances"));
        QCOMPARE(again.at(1).path, s("time/balance"));
        QVERIFY(model.error().isEmpty());
    }

    void groupsEveryShiftOfTheDayByEmployee()
    {
        TimeRegistrationModel model;
        // Attached before the load, so that it also follows the changes that fill the model and
        // reports a broken row or signal as a failure of this test.
        QAbstractItemModelTester tester(model.logRowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(loadDay(model));
        QCOMPARE(model.sheetsCount(), 2);
        // Both sheets' shifts, employees in order of first appearance.
        QCOMPARE(model.byEmployee().keys(), (QStringList{s("E1"), s("E2"), s("E4"), s("E6"), s("E3")}));
        // The second employee has two shifts and the other four one each, which makes six shifts
        // for five employees. Every shift has a row; groupIndex and indexInGroup tell where it
        // belongs.
        QCOMPARE(model.byEmployee().value(s("E2")).size(), 2);
        QCOMPARE(model.employeesCount(), 5);
        QCOMPARE(model.logs().size(), 6);
        const QList<AttendanceLogRow> rows = model.logRows();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(model.logRowModel()->rowCount(), 6);
        // The second employee's two shifts follow the first employee's one.
        const AttendanceLogRow second = rows.at(1);
        QCOMPARE(second.groupIndex, 1);
        QCOMPARE(second.indexInGroup, 0);
        QCOMPARE(second.groupName, s("Батаа Сарангэрэл"));
        QCOMPARE(second.arrival, s("10:00"));
        QCOMPARE(rows.at(2).groupIndex, 1);
        QCOMPARE(rows.at(2).indexInGroup, 1);
        QCOMPARE(rows.at(2).departure, s("21:00"));
        QCOMPARE(rows.last().groupIndex, 4);
        // A shift without a departure shows "Хоосон" for it.
        QCOMPARE(rows.at(3).groupIndex, 2);
        QCOMPARE(rows.at(3).departure, s("Хоосон"));
        QCOMPARE(model.footer(), s("salary_to_think"));

        // Opening the balance block changes the rows' salary line in place, row by row.
        QSignalSpy reset(model.logRowModel(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(model.logRowModel(), &QAbstractItemModel::dataChanged);
        QVERIFY(!rows.at(0).salaryShown);
        model.toggleExpanded();
        QCOMPARE(changed.size(), 6);
        // A reset would make an attached view build all its rows anew instead of updating them.
        QCOMPARE(reset.size(), 0);
        // Read from the model again, because `rows` is a copy taken before the block was opened.
        QVERIFY(model.logRowModel()->get(0).value<AttendanceLogRow>().salaryShown);
    }

    void salaryComputesEverySheetAndSumsThem()
    {
        RecordingDialogs dialogs;
        TimeRegistrationModel model;
        QVERIFY(loadDay(model));
        QCOMPARE(model.salaryTotal(), 0.0);
        service->clearRequests();
        // The computation is a separate step: the load alone leaves the total at 0, as checked
        // above.
        QVERIFY(await(model.salaryTask()));
        QVERIFY(settled(model));
        const QList<RecordedRequest> calls = service->requestsTo(s("attendance/salary/calculate"));
        // One call for each of the day's two sheets, in the order in which the sheets came.
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).rawQuery, s("branchId=B1&attId=A-day"));
        QCOMPARE(calls.at(1).rawQuery, s("branchId=B1&attId=A-night"));
        // 8.5 h × 7500 + 8 h × 5000 + 2 h × 5000 on the day sheet; 8 h × 7500 + 6 h × 5000 at night.
        QCOMPARE(model.salaryTotal(), 63750.0 + 40000 + 10000 + 60000 + 30000);
    }

    void nightShiftGivesEightHours()
    {
        TimeRegistrationModel model;
        QVERIFY(loadDay(model));
        model.startRegistration(indexOfEmployee(model, s("E4")));
        QVERIFY(model.editorOpen());
        QCOMPARE(model.footer(), s("save"));
        model.setArrivalText(s("22:00"));
        model.setDepartureText(s("06:00"));
        service->clearRequests();
        QVERIFY(await(model.saveTask()));
        // The finished save is followed by a new load of the day. Without this wait logOf() would
        // look through the shifts from before the save.
        QVERIFY(settled(model));

        const QList<RecordedRequest> posts = service->requestsTo(s("attendance/item"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().method, QByteArray("POST"));
        // The whole body is compared, so an added, missing or renamed field fails here. The end
        // carries the next day's date because 06:00 is not later than 22:00.
        QCOMPARE(posts.first().json().toObject(),
                 (QJsonObject{{"Oid", ""}, {"attendanceId", ""}, {"employeeId", "E4"}, {"positionId", "P1"},
                              {"startDate", "2024-05-03 22:00"}, {"endDate", "2024-05-04 06:00"}, {"noBalance", false}}));
        QVERIFY(!model.editorOpen());
        const auto night = logOf(model, s("E4"), QTime(22, 0));
        QVERIFY(night);
        // From 22:00 to 06:00 the next day is 8 hours; with both times on one date the length
        // would come out negative.
        QCOMPARE(night->workedTime, 8.0);
        QCOMPARE(night->endDate, QDateTime(today.addDays(1), QTime(6, 0)));
    }

    // The departure is left at the 00:00 the editor starts with, which means not entered. Sending
    // it as a midnight would turn an open shift into a finished one.
    void departureNotEnteredIsSentAsNoTime()
    {
        TimeRegistrationModel model;
        QVERIFY(loadDay(model));
        model.startRegistration(indexOfEmployee(model, s("E5")));
        model.setArrivalText(s("09:15"));
        service->clearRequests();
        QVERIFY(await(model.saveTask()));
        QVERIFY(settled(model));
        const QList<RecordedRequest> posts = service->requestsTo(s("attendance/item"));
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first().json().toObject();
        QCOMPARE(body.value(s("startDate")).toString(), s("2024-05-03 09:15"));
        // isNull() is false for a key that is absent, so this also proves that endDate is sent,
        // with the value null.
        QVERIFY(body.value(s("endDate")).isNull());
        const auto open = logOf(model, s("E5"), QTime(9, 15));
        QVERIFY(open);
        QVERIFY(!open->endDate.isValid());
    }

    // The mask turns 9 into 09, an hour without minutes. The save then ends without a request and
    // leaves the editor open, so the user can complete the time.
    void aShortTimeStopsTheSave()
    {
        TimeRegistrationModel model;
        QVERIFY(loadDay(model));
        model.startRegistration(0);
        model.setArrivalText(s("9"));
        service->clearRequests();
        QVERIFY(await(model.saveTask()));
        QVERIFY(settled(model));
        QCOMPARE(service->count(), 0);
        QVERIFY(model.editorOpen());
    }

    // Opening a stored shift fills the editor with its id, position and times. None of that may
    // reach the next registration: with the id left over, the save would change L2 instead of
    // adding a shift.
    void newRegistrationStartsFromAnEmptyLog()
    {
        TimeRegistrationModel model;
        QVERIFY(loadDay(model));
        // A stored shift on the second position is opened, then left with the back control.
        model.openLog(s("L2"));
        QVERIFY(model.editorOpen());
        QCOMPARE(model.editedLog().oid, s("L2"));
        QCOMPARE(model.selectedPosition()->id, s("P2"));
        // The position of a stored shift is fixed; only a new registration lets the user choose
        // one.
        QVERIFY(!model.positionChangeable());
        QCOMPARE(model.arrivalText(), s("10:00"));
        QVERIFY(model.back());
        QVERIFY(!model.editorOpen());
        // back() tells whether it had an editor to close, so the second call, with the editor
        // already closed, returns false.
        QVERIFY(!model.back());

        model.startRegistration(indexOfEmployee(model, s("E3")));
        QVERIFY(model.editedLog().oid.isEmpty());
        // Back to the default position, although P2 was selected a moment ago for the opened
        // shift.
        QCOMPARE(model.selectedPosition()->id, s("P1"));
        QVERIFY(model.positionChangeable());
        QCOMPARE(model.arrivalText(), s("00:00"));
        QCOMPARE(model.departureText(), s("00:00"));
        model.setArrivalText(s("12:00"));
        model.setDepartureText(s("16:00"));
        service->clearRequests();
        QVERIFY(await(model.saveTask()));
        QVERIFY(settled(model));
        const QList<RecordedRequest> sent = service->requestsTo(s("attendance/item"));
        QCOMPARE(sent.size(), 1);
        // POST adds a shift, PUT changes a stored one. The method shows that the registration was
        // not taken for an edit of L2.
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QCOMPARE(sent.first().json().toObject().value(s("positionId")).toString(), s("P1"));
        // The opened shift is as it was.
        const auto stored = logOf(model, s("E2"), QTime(10, 0));
        QVERIFY(stored);
        QCOMPARE(stored->oid, s("L2"));
        QCOMPARE(stored->endDate, QDateTime(today, QTime(18, 0)));
        QVERIFY(logOf(model, s("E3"), QTime(12, 0)));
    }

    void changingAStoredShiftSendsItsRecord()
    {
        TimeRegistrationModel model;
        QVERIFY(loadDay(model));
        model.openLog(s("L3"));
        // L3 was stored without a departure, which the editor shows as 00:00.
        QCOMPARE(model.departureText(), s("00:00"));
        model.setDepartureText(s("18:30"));
        service->clearRequests();
        QVERIFY(await(model.saveTask()));
        QVERIFY(settled(model));
        const QList<RecordedRequest> sent = service->requestsTo(s("attendance/item"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("PUT"));
        const QJsonObject body = sent.first().json().toObject();
        QCOMPARE(body.value(s("Oid")).toString(), s("L3"));
        // A changed shift goes back with the sheet and position it was stored with, not with the
        // default position P1.
        QCOMPARE(body.value(s("attendanceId")).toString(), s("A-day"));
        QCOMPARE(body.value(s("positionId")).toString(), s("P3"));
        QCOMPARE(body.value(s("endDate")).toString(), s("2024-05-03 18:30"));
        const auto changed = logOf(model, s("E4"), QTime(9, 0));
        QVERIFY(changed);
        // 09:00 to 18:30 is 9.5 hours. The figure comes with the reloaded day, so it also shows
        // that the change was stored.
        QCOMPARE(changed->workedTime, 9.5);
    }

    void aDayWithoutNormStillShowsItsShifts()
    {
        // Emptied before the model loads, so the norm request succeeds but finds nothing. That is
        // no error, unlike the failing norm request in aFailedRequestIsShown.
        service->collection(s("timeBalances")) = QJsonArray();
        TimeRegistrationModel model;
        QVERIFY(loadDay(model));
        QVERIFY(!model.hasBalance());
        QVERIFY(model.error().isEmpty());
        QCOMPARE(model.employeesCount(), 5);
        QCOMPARE(model.balanceTotalTime(), 0.0);
    }

    void aFailedRequestIsShown_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("sheets") << s("attendances");
        QTest::newRow("norm") << s("time/balance");
        QTest::newRow("staff") << s("branch/employees");
        QTest::newRow("positions") << s("positions");
    }
    void aFailedRequestIsShown()
    {
        QFETCH(QString, path);
        // The scripted reply is used up by the first request to the path. The reload further down
        // gets the ordinary data again.
        service->script("GET", path, FakeReply::envelope(QJsonValue::Null, false, s("Сервер түр ажиллахгүй байна")));
        TimeRegistrationModel model;
        QVERIFY(loadDay(model));
        QCOMPARE(model.error(), s("Сервер түр ажиллахгүй байна"));
        // A failure at any of the four requests leaves the whole day empty. When the positions
        // fail, the sheets have already arrived and are still not shown.
        QCOMPARE(model.employeesCount(), 0);
        QCOMPARE(model.salaryTotal(), 0.0);
        QVERIFY(!model.hasBalance());
        // The next load tries the staff again and shows the day.
        QVERIFY(reload(model));
        QVERIFY(model.error().isEmpty());
        QCOMPARE(model.employeesCount(), 5);
        // The positions are asked for last. If an earlier request fails, the first load never
        // reaches them and only the second asks, which makes one. If they fail themselves, both
        // loads ask, which makes two.
        QCOMPARE(service->requestsTo(s("positions")).size(), path == s("positions") ? 2 : 1);
    }

    // The sheets still hold L1 with its employee's name after the staff list has lost him. The
    // editor has nobody to open for, so the model names him in a message instead.
    void aShiftOfAnUnknownEmployeeSaysSorry()
    {
        RecordingDialogs dialogs;
        TimeRegistrationModel model;
        QVERIFY(loadDay(model));
        // The model already holds the staff, so this has no effect on it yet. Of the two reloads
        // below, the first fails and drops the staff it holds, and the second fetches the
        // shortened list.
        service->collection(s("employees")).removeAt(0);
        model.setDate(QDateTime(today, QTime(0, 0)));
        // Staff are loaded again only after a failure: drop them by failing one load.
        service->script("GET", s("attendances"), FakeReply::envelope(QJsonValue::Null, false, s("x")));
        QVERIFY(reload(model));
        QVERIFY(reload(model));
        model.openLog(s("L1"));
        QVERIFY(!model.editorOpen());
        QCOMPARE(dialogs.infos.size(), 1);
        QVERIFY(dialogs.infos.first().contains(s("Бат-Эрдэнэ нэртэй хэрэглэгч олдсонгүй")));
    }

    void deletingAShiftAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("sent");
        QTest::newRow("yes") << int(DialogAnswer::yes) << true;
        QTest::newRow("no") << int(DialogAnswer::no) << false;
        // Closing the question without an answer counts as a no.
        QTest::newRow("dismissed") << int(DialogAnswer::none) << false;
    }
    void deletingAShiftAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, sent);
        RecordingDialogs dialogs;
        // The answer is queued before the task starts, because the question is asked and answered
        // while the task is awaited.
        dialogs.yesNoAnswers << DialogAnswer(answer);
        TimeRegistrationModel model;
        QVERIFY(loadDay(model));
        service->clearRequests();
        QVERIFY(await(model.deleteTask(s("L4"))));
        QVERIFY(settled(model));
        QCOMPARE(dialogs.questions.size(), 1);
        const QList<RecordedRequest> deletes = service->requestsTo(s("attendance/item"));
        QCOMPARE(deletes.size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(deletes.first().rawQuery, s("id=L4"));
            // L4 is one of the employee's two shifts, so one is left once the day has been loaded
            // again.
            QCOMPARE(model.byEmployee().value(s("E2")).size(), 1);
        }
    }

    // The day before answers slowly; today is picked before it does. The screen ends on today
    // with today's sheets, and the salary button computes today's sheets, never yesterday's.
    void aDayPickedDuringASlowLoadWins()
    {
        RecordingDialogs dialogs;
        TimeRegistrationModel model;
        QVERIFY(loadDay(model));
        QJsonArray yesterday;
        for (const QJsonValue &sheet : service->collection(s("attendances"))) {
            // The slow reply is put together by hand from the earlier day's seeded sheets. Were
            // today's sheets to slip in, the checks at the end could not tell which load won.
            if (sheet.toObject().value(s("Oid")).toString().startsWith(s("A-before")))
                yesterday.append(sheet);
        }
        // Guards the premise: with no sheets found, the slow reply could never overwrite today's
        // with anything.
        QCOMPARE(yesterday.size(), 2);
        FakeReply slow = FakeReply::envelope(yesterday);
        // Long enough for the second pick to come while the first request is still unanswered.
        // Only the first request gets this reply; the second is answered as usual.
        slow.delayMs = 600;
        service->script("GET", s("attendances"), slow);
        service->clearRequests();

        model.pickDate(QDateTime(today.addDays(-1), QTime(15, 0)));
        // Proves that the first load is under way. Without that there would be no race to test.
        QVERIFY(model.busy());
        model.pickDate(QDateTime(today, QTime(15, 0)));
        // The picked day shows at once, without the shifts of the day shown before.
        QCOMPARE(model.date(), QDateTime(today, QTime(0, 0)));
        // The old sheets go at the moment of the pick, not when the new ones arrive. Otherwise the
        // button could compute the salaries of a day that is no longer shown.
        QCOMPARE(model.sheetsCount(), 0);
        QCOMPARE(model.footer(), QString());
        QVERIFY(settled(model));

        QCOMPARE(model.date(), QDateTime(today, QTime(0, 0)));
        const QList<RecordedRequest> asked = service->requestsTo(s("attendances"));
        // Both days were asked for, so the model has to drop the slow answer and not merely avoid
        // sending the request.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).rawQuery, s("start=2024-05-02&end=2024-05-02"));
        QCOMPARE(asked.at(1).rawQuery, s("start=2024-05-03&end=2024-05-03"));
        QStringList oids;
        for (const Attendance &sheet : model.sheets())
            oids << sheet.oid;
        QCOMPARE(oids, (QStringList{s("A-day"), s("A-night")}));
        QCOMPARE(model.logs().size(), 6);

        service->clearRequests();
        model.calculateSalary();
        QVERIFY(settled(model));
        // calculateSalary() is started without a task to await, unlike salaryTask() in the tests
        // above, so the requests are waited for.
        QTRY_COMPARE(service->requestsTo(s("attendance/salary/calculate")).size(), 2);
        const QList<RecordedRequest> calls = service->requestsTo(s("attendance/salary/calculate"));
        QCOMPARE(calls.at(0).rawQuery, s("branchId=B1&attId=A-day"));
        QCOMPARE(calls.at(1).rawQuery, s("branchId=B1&attId=A-night"));
    }

    // Chile moves its clocks from 00:00 to 01:00 on 2027-09-05: a picked day without midnight is
    // shown from its first moment and asked for.
    void aPickedDayWithoutMidnight()
    {
        // The zone is set before the model exists and stays in force to the end of the test, since
        // local date-times are resolved in the current zone.
        const LocalZone santiago("America/Santiago");
        TimeRegistrationModel model;
        QVERIFY(settled(model));
        service->clearRequests();
        model.pickDate(QDateTime(QDate(2027, 9, 5), QTime(15, 0)));
        // pickDate() drops the 15:00 and goes to the start of the day. On this date 00:00 does not
        // exist, so a start fixed at that time would not name a moment of the day; 01:00 is its
        // first.
        QCOMPARE(model.date(), QDateTime(QDate(2027, 9, 5), QTime(1, 0)));
        QVERIFY(settled(model));
        const QList<RecordedRequest> asked = service->requestsTo(s("attendances"));
        QCOMPARE(asked.size(), 1);
        // Both ends of the query stay on the 5th: moving the start past the gap must not shift the
        // day that is asked for.
        QCOMPARE(asked.first().rawQuery, s("start=2027-09-05&end=2027-09-05"));
    }

    // The seeded data has no sheets two days later, so there is nothing to compute and the footer
    // has no label. The norm has its own request and shows all the same.
    void aDayWithoutSheetsOffersNoSalary()
    {
        TimeRegistrationModel model;
        QVERIFY(loadDay(model, today.addDays(2)));
        QCOMPARE(model.sheetsCount(), 0);
        QCOMPARE(model.employeesCount(), 0);
        QCOMPARE(model.footer(), QString());
        QVERIFY(model.hasBalance());
        QCOMPARE(model.balanceLines().size(), 2);
    }
};

QTEST_MAIN(TestTimeRegistration)
#include "tst_timeRegistration.moc"
