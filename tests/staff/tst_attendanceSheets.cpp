/*
 * Drives the sheet list and the single sheet detail against a demo staff service, checking both
 * what the models show and which requests they send. Each test gets fresh state, a clock fixed at
 * 10:00 and a newly started service. A typical test loads a model, clears the recorded requests,
 * acts, waits until the model is idle and then reads the record. The wait matters because replies
 * arrive later through the event loop: reading sheets or requests too early would see the state
 * before the action. Other answers come from scripted replies or from editing the service's
 * collections.
 */
#include "attendanceLogsModel.h"
#include "attendanceSheetsModel.h"
#include "branch.h"
#include "demoStaff.h"
#include "fakeMainService.h"
#include "fixedClock.h"
#include "localZone.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
// Decodes as UTF-8, which the Cyrillic texts and the ₮ sign in the expected values need.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The clock and the demo data are both built from this day, while many expected values are written
// out as literals. Moving it means changing those literals too.
const QDate today(2024, 5, 3);

// Waits until the view model has no load under way.
bool settled(const ViewModel &model)
{
    // Keeps the event loop running while it waits and gives false after 10 seconds, so a load that
    // hangs fails the QVERIFY around the call. An idle model passes at once, whether its last load
    // succeeded or failed.
    return QTest::qWaitFor([&model] { return !model.busy(); }, 10000);
}

// Loads the screen as it stands and waits for the reply.
template <typename Model>
bool reload(Model &model)
{
    // The refresh has to come first, as an idle model would satisfy the wait at once. This relies
    // on the model being busy as soon as refresh() returns.
    model.refresh();
    return settled(model);
}

// Returns a copy of the first sheet with this oid, or nullopt when the list holds none, which the
// deletion test uses to see that a sheet has gone.
std::optional<Attendance> sheetOf(const AttendanceSheetsModel &model, const QString &oid)
{
    for (const Attendance &sheet : model.sheets()) {
        if (sheet.oid == oid)
            return sheet;
    }
    return std::nullopt;
}

// Gives the employee's position in the model's own list, the form startRegistration() takes, or -1
// when the id is not there. The employees arrive with the load, so call it only on a loaded model.
int indexOfEmployee(const AttendanceLogsModel &model, const QString &id)
{
    const QList<Employee> employees = model.employees();
    for (int i = 0; i < employees.size(); ++i) {
        if (employees.at(i).id == id)
            return i;
    }
    return -1;
}
} // namespace

// The attendance sheets and the detail of one sheet against the demo staff service.
class TestAttendanceSheets : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    std::unique_ptr<FixedClock> clock;

    // The sheet list over yesterday and today, loaded.
    bool loadTwoDays(AttendanceSheetsModel &model)
    {
        // Setting the range sends nothing by itself; the refresh does. Both days together give
        // four sheets in the order A-before, A-before-night, A-day, A-night, and tests pick rows
        // by that order.
        model.setRange(DayRange{today.addDays(-1), today});
        return reload(model);
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        // The clock must stand before a model is built, because a new list model takes its opening
        // range from the current day.
        clock = std::make_unique<FixedClock>(QDateTime(today, QTime(10, 0)));
        // When this check fails, Qt Test does not run the test function, so no test works against
        // a service that did not start.
        QVERIFY(DemoStaff::start(service, today));
    }

    void cleanup()
    {
        // Qt Test also calls cleanup() after a failed test, so neither the service nor the fixed
        // clock carries over into the next one.
        service.stop();
        clock.reset();
    }

    void opensOnTodayToTomorrow()
    {
        AttendanceSheetsModel model;
        // The shown dates have no leading zeros (2024-5-3), while the query below pads them
        // (2024-05-03).
        QCOMPARE(model.startText(), s("2024-5-3"));
        QCOMPARE(model.endText(), s("2024-5-4"));
        QVERIFY(reload(model));
        QCOMPARE(service->last().path, s("attendances"));
        QCOMPARE(service->last().rawQuery, s("start=2024-05-03&end=2024-05-04"));
        QCOMPARE(model.sheets().size(), 2);
    }

    void rangeOfTheDialog_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        QTest::addColumn<QByteArray>("zone"); // empty: the machine's
        QTest::newRow("a range") << QDate(2024, 4, 28) << QDate(2024, 5, 2) << s("2024-4-28") << s("2024-5-2")
                                 << QByteArray();
        // Equal dates push the end on by one day: 1 May twice becomes 1 May to 2 May.
        QTest::newRow("the same day twice") << QDate(2024, 5, 1) << QDate(2024, 5, 1) << s("2024-5-1") << s("2024-5-2")
                                            << QByteArray();
        // Reversed dates are swapped, not refused: 9 May to 1 May becomes 1 May to 9 May.
        QTest::newRow("a later day first") << QDate(2024, 5, 9) << QDate(2024, 5, 1) << s("2024-5-1") << s("2024-5-9")
                                           << QByteArray();
        // Chile moves its clocks from 00:00 to 01:00 on 2027-09-05: that day starts at 01:00.
        QTest::newRow("from a day without midnight") << QDate(2027, 9, 5) << QDate(2027, 9, 5) << s("2027-9-5")
                                                     << s("2027-9-6") << QByteArray("America/Santiago");
        // Here the day without midnight is the end of the range, and it must stay 5 September
        // instead of slipping to a neighbouring day.
        QTest::newRow("up to a day without midnight") << QDate(2027, 9, 1) << QDate(2027, 9, 5) << s("2027-9-1")
                                                      << s("2027-9-5") << QByteArray("America/Santiago");
    }
    void rangeOfTheDialog()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        QFETCH(QByteArray, zone);
        // Has to be in place before the model is built and given its dates. Being declared first,
        // it also outlives the model.
        const LocalZone zoneSet(zone);
        AttendanceSheetsModel model;
        model.setRange(DayRange{start, end});
        QCOMPARE(model.startText(), startText);
        QCOMPARE(model.endText(), endText);
    }

    void rowsShowLengthAndSalary()
    {
        AttendanceSheetsModel model;
        // Attached before the load, so it watches the rows being filled and reports a breach of
        // the item model rules as a test failure.
        QAbstractItemModelTester tester(model.rowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(loadTwoDays(model));
        QCOMPARE(model.sheets().size(), 4);
        const QList<SheetRow> rows = model.rows();
        const SheetRow before = rows.at(0);
        QCOMPARE(before.oid, s("A-before"));
        QCOMPARE(before.start, s("05-02 | 09:00"));
        QCOMPARE(before.length, s("13ц  0м"));
        QCOMPARE(before.salary, s("131500.0₮"));
        const SheetRow night = rows.at(3);
        QCOMPARE(night.length, s("12ц  0м"));
        // A sheet whose salary has not been worked out shows this sentence in place of an amount.
        QCOMPARE(night.salary, s("Цалин бодогдоогүй байна"));
        // The list the screen shows holds the same rows.
        QCOMPARE(model.rowModel()->rowCount(), 4);
        QCOMPARE(model.rowModel()->get(3).value<SheetRow>(), night);
    }

    void aFailedListIsTold()
    {
        RecordingDialogs dialogs;
        AttendanceSheetsModel model;
        QVERIFY(loadTwoDays(model));
        // Scripted only after a good load, so that there are four sheets to lose. The failed
        // reload must pass on the service's own message and leave those sheets standing.
        service->script("GET", s("attendances"), FakeReply::envelope(QJsonValue::Null, false, s("Хандах эрхгүй")));
        QVERIFY(reload(model));
        QCOMPARE(dialogs.infos, QStringList{s("Хандах эрхгүй")});
        QCOMPARE(model.sheets().size(), 4);
    }

    // A range picked while the first range still loads: the list ends with the second range's
    // sheets, whatever order the replies come in.
    void aRangePickedDuringASlowLoadWins()
    {
        RecordingDialogs dialogs;
        AttendanceSheetsModel model;
        FakeReply slow = FakeReply::envelope(QJsonArray{QJsonObject{{"Oid", "A-old"},
                                                                    {"branchId", "B1"},
                                                                    {"branchName", s("Төв салбар")},
                                                                    {"startDate", "2024-04-20T09:00:00"},
                                                                    {"endDate", "2024-04-20T18:00:00"},
                                                                    {"items", QJsonArray()}}});
        // Holds the first reply back for 600 ms so that it is still outstanding when the second
        // range is asked for. The scripted reply serves one request; the second gets the demo
        // sheets.
        slow.delayMs = 600;
        service->script("GET", s("attendances"), slow);
        model.setRange(DayRange{QDate(2024, 4, 20), QDate(2024, 4, 21)});
        model.refresh();
        // Proves that the two loads really overlap; without it the test could pass with one load
        // simply following the other.
        QVERIFY(model.busy());
        model.setRange(DayRange{today.addDays(-1), today});
        model.refresh();
        QVERIFY(settled(model));
        const QList<RecordedRequest> asked = service->requestsTo(s("attendances"));
        // Both ranges are asked for, so the right result comes from dropping the older reply, not
        // from holding back a request. A-old would show up below if that reply were applied.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).rawQuery, s("start=2024-04-20&end=2024-04-21"));
        QCOMPARE(asked.at(1).rawQuery, s("start=2024-05-02&end=2024-05-03"));
        QStringList oids;
        for (const Attendance &sheet : model.sheets())
            oids << sheet.oid;
        QCOMPARE(oids, (QStringList{s("A-before"), s("A-before-night"), s("A-day"), s("A-night")}));
        QCOMPARE(model.startText(), s("2024-5-2"));
        // A load that was overtaken is not a failure, so nothing is told.
        QVERIFY(dialogs.infos.isEmpty());
    }

    void creationSendsBothDates()
    {
        AttendanceSheetsModel model;
        QVERIFY(reload(model));
        // Drops the opening load from the record, so that what follows counts only the creation
        // and the reload after it.
        service->clearRequests();
        QVERIFY(await(model.createFrom(TextRange{s("2024-05-03 20:00"), s("2024-05-04 08:00")})));
        // The creation sets off a list load of its own, which must end before the sheets are
        // counted.
        QVERIFY(settled(model));
        const QList<RecordedRequest> posts = service->requestsTo(s("attendance"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().method, QByteArray("POST"));
        QCOMPARE(posts.first().json().toObject(),
                 (QJsonObject{{"startDate", "2024-05-03 20:00"}, {"endDate", "2024-05-04 08:00"}}));
        // The list loads again with the new sheet.
        QCOMPARE(service->last().path, s("attendances"));
        // Today's two sheets plus the new one, which starts at 20:00 today.
        QCOMPARE(model.sheets().size(), 3);
    }

    void anUnreadableAnswerSendsNothing()
    {
        RecordingDialogs dialogs;
        AttendanceSheetsModel model;
        service->clearRequests();
        // The start has a date but no time of day, so it cannot be read. A true await() says only
        // that the task ended, not that it created anything.
        QVERIFY(await(model.createFrom(TextRange{s("2024-05-03"), s("2024-05-04 08:00")})));
        QVERIFY(settled(model));
        // Zero requests of any kind: the refused input does not reload the list either.
        QCOMPARE(service->count(), 0);
        QCOMPARE(dialogs.infos.size(), 1);
    }

    void deletionAsksThenSendsTheSheet_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("sent");
        QTest::newRow("yes") << int(DialogAnswer::yes) << true;
        QTest::newRow("no") << int(DialogAnswer::no) << false;
        // Closing the question without answering counts as no.
        QTest::newRow("dismissed") << int(DialogAnswer::none) << false;
    }
    void deletionAsksThenSendsTheSheet()
    {
        QFETCH(int, answer);
        QFETCH(bool, sent);
        RecordingDialogs dialogs;
        // The answer must be queued before deleteTask() runs, because the question comes up inside
        // the task.
        dialogs.yesNoAnswers << DialogAnswer(answer);
        AttendanceSheetsModel model;
        QVERIFY(loadTwoDays(model));
        service->clearRequests();
        QVERIFY(await(model.deleteTask(s("A-day"))));
        QVERIFY(settled(model));
        // Matches the path "attendance" exactly, so the list's own requests to "attendances" are
        // not counted.
        const QList<RecordedRequest> deletes = service->requestsTo(s("attendance"));
        QCOMPARE(deletes.size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(deletes.first().method, QByteArray("DELETE"));
            QCOMPARE(deletes.first().rawQuery, s("id=A-day"));
            QVERIFY(deletes.first().body.isEmpty());
            QVERIFY(!sheetOf(model, s("A-day")));
        } else {
            QVERIFY(sheetOf(model, s("A-day")));
        }
    }

    void aRefusedDeletionIsTold()
    {
        RecordingDialogs dialogs;
        dialogs.yesNoAnswers << DialogAnswer::yes;
        AttendanceSheetsModel model;
        // The list was never loaded and the service has no such sheet, so the request goes out by
        // oid alone and the refusal comes from the service.
        QVERIFY(await(model.deleteTask(s("A-gone"))));
        QVERIFY(settled(model));
        QCOMPARE(dialogs.infos, QStringList{s("Цаг бүртгэл олдсонгүй")});
    }

    void sheetDetailLoadsItsShifts()
    {
        AttendanceSheetsModel list;
        QVERIFY(loadTwoDays(list));
        const auto night = sheetOf(list, s("A-night"));
        QVERIFY(night);
        AttendanceSheetModel detail;
        detail.setSheet(*night);
        // Before its load the sheet shows what it came with.
        QCOMPARE(detail.logs().size(), 2);
        service->clearRequests();
        QVERIFY(reload(detail));
        const QList<RecordedRequest> calls = service->requests();
        // The order is part of the check: first the shifts, then the employees, then the
        // positions.
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls.at(0).path, s("attendance/item"));
        QCOMPARE(calls.at(0).rawQuery, s("attId=A-night"));
        QCOMPARE(calls.at(1).path, s("branch/employees"));
        QCOMPARE(calls.at(2).path, s("positions"));
        QCOMPARE(detail.workedTotal(), 14.0);
        QCOMPARE(detail.footer(), s("salary_to_think"));

        // A branch that keeps a balance also reads the first day's norm.
        Branch branch;
        branch.id = s("B1");
        branch.isCalcBalance = true;
        // Set before the second model loads, since the branch decides whether the norm is read.
        // The first model loaded without it and made three calls only.
        Utils::state().setBranch(QVariant::fromValue(branch));
        AttendanceSheetModel withBalance;
        withBalance.setSheet(*night);
        service->clearRequests();
        QVERIFY(reload(withBalance));
        // The norm is asked for straight after the shifts, with dots in the date, and for 3 May,
        // the day the night sheet starts.
        QCOMPARE(service->requests().at(1).path, s("time/balance"));
        QCOMPARE(service->requests().at(1).rawQuery, s("date=2024.05.03"));
        QVERIFY(withBalance.hasBalance());
    }

    void sheetDetailPlacesTimesOnItsDays_data()
    {
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QString>("departure");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // Both hours belong to the sheet's second day, so even the arrival moves to 4 May.
        QTest::newRow("after midnight") << "01:00" << "07:00" << "2024-05-04 01:00" << "2024-05-04 07:00";
        QTest::newRow("night shift") << "22:00" << "06:00" << "2024-05-03 22:00" << "2024-05-04 06:00";
        // 03:00 is below 09:00, so only the departure moves on a day: 3 May 09:00 to 4 May 03:00.
        QTest::newRow("departure hour below arrival's") << "09:00" << "03:00" << "2024-05-03 09:00" << "2024-05-04 03:00";
    }
    void sheetDetailPlacesTimesOnItsDays()
    {
        QFETCH(QString, arrival);
        QFETCH(QString, departure);
        QFETCH(QString, start);
        QFETCH(QString, end);
        AttendanceSheetsModel list;
        QVERIFY(loadTwoDays(list));
        AttendanceSheetModel detail;
        detail.setSheet(*sheetOf(list, s("A-night")));
        // Needed before the registration starts, as the employees to choose from come with this
        // load.
        QVERIFY(reload(detail));
        detail.startRegistration(indexOfEmployee(detail, s("E5")));
        detail.setArrivalText(arrival);
        detail.setDepartureText(departure);
        service->clearRequests();
        QVERIFY(await(detail.saveTask()));
        QVERIFY(settled(detail));
        const QList<RecordedRequest> posts = service->requestsTo(s("attendance/item"));
        QCOMPARE(posts.size(), 2); // the save, then the reload
        QCOMPARE(posts.first().method, QByteArray("POST"));
        const QJsonObject body = posts.first().json().toObject();
        QCOMPARE(body.value(s("attendanceId")).toString(), s("A-night"));
        QCOMPARE(body.value(s("employeeId")).toString(), s("E5"));
        QCOMPARE(body.value(s("startDate")).toString(), start);
        QCOMPARE(body.value(s("endDate")).toString(), end);
        // The two shifts the sheet came with plus the saved one.
        QCOMPARE(detail.logs().size(), 3);
    }

    void sheetSalaryAsksForTheSheet()
    {
        RecordingDialogs dialogs;
        AttendanceSheetsModel list;
        QVERIFY(loadTwoDays(list));
        AttendanceSheetModel detail;
        detail.setSheet(*sheetOf(list, s("A-night")));
        QVERIFY(reload(detail));
        service->clearRequests();
        QVERIFY(await(detail.salaryTask()));
        QVERIFY(settled(detail));
        QCOMPARE(service->requests().first().path, s("attendance/salary/calculate"));
        QCOMPARE(service->requests().first().rawQuery, s("branchId=B1&attId=A-night"));
        // The total adds up the amounts of the sheet's shifts: 60000 + 30000 = 90000.
        QCOMPARE(detail.salaryTotal(), 60000.0 + 30000);
    }

    void anEmptySheetOffersNoSalary()
    {
        AttendanceSheetModel detail;
        Attendance empty;
        empty.oid = s("A-empty");
        // The service must hold the sheet as well as the model, because the reload asks the
        // service for it by its id.
        service->collection(s("attendances")).append(QJsonObject{{"Oid", "A-empty"}, {"items", QJsonArray()}});
        detail.setSheet(empty);
        QVERIFY(reload(detail));
        // Without shifts the footer stays empty, where the loaded night sheet gives
        // "salary_to_think".
        QCOMPARE(detail.footer(), QString());
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its generated moc code has to be included after
// it, or the test would not link.
QTEST_MAIN(TestAttendanceSheets)
#include "tst_attendanceSheets.moc"
