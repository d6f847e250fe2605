/*
 * Drives the staff list model through loading, adding, editing and deleting, and checks both ends:
 * the requests the fake service recorded, and the rows and sheet state the model ends with. Loads
 * are asynchronous, so a test calls reload() or awaits a task, then waits with settled() before it
 * reads the rows. Recorded requests pile up from the first load on, so tests that look at writes
 * clear them or ask for one path. Expected counts and ids, such as six employees with E2 in row 1,
 * come from the demo data.
 */
#include "demoStaff.h"
#include "employeesModel.h"
#include "fakeMainService.h"
#include "lang.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QAbstractItemModelTester>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
// The expected texts hold Cyrillic, so the literals are decoded explicitly as UTF-8 before they
// are compared with the model's strings.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The rows the list shows.
QList<StaffRow> rowsOf(const StaffRecordsModel &model)
{
    // The result is a copy: a list taken before a reload keeps its old rows. An entry that does
    // not hold a StaffRow would come back as a default one, with blank texts.
    QList<StaffRow> rows;
    for (int i = 0; i < model.rowModel()->rowCount(); ++i)
        rows.append(model.rowModel()->get(i).value<StaffRow>());
    return rows;
}

// Waits until the view model has no load under way.
bool settled(const ViewModel &model)
{
    // qWaitFor() runs the event loop, which lets the replies arrive, and gives false after ten
    // seconds. A model that is idle passes at once, so the load has to be started before this is
    // called.
    return QTest::qWaitFor([&model] { return !model.busy(); }, 10000);
}

// Loads the screen as it stands and waits for the reply.
bool reload(StaffRecordsModel &model)
{
    // True means that the load ended in time, not that the service granted it.
    model.refresh();
    return settled(model);
}
} // namespace

// The staff list and its add/edit sheet against the demo staff service.
class TestEmployees : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Runs before every test and every data row. deletingAsksFirst() depends on that: its "yes"
    // row leaves five employees, and the "no" row after it counts six again.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(DemoStaff::start(service, QDate(2024, 5, 3)));
    }

    void cleanup() { service.stop(); }

    void loadsPositionsThenStaff()
    {
        EmployeesModel model;
        QVERIFY(reload(model));
        const QList<RecordedRequest> calls = service->requests();
        // The exact count rules out a third request. The positions are asked for first; the intern
        // marks in the rows are worked out from them.
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).path, s("positions"));
        QCOMPARE(calls.at(1).path, s("branch/employees"));
        const QList<StaffRow> rows = rowsOf(model);
        QCOMPARE(rows.size(), 6);
        // The title is the last name followed by the first name, while the subtitle is the first
        // name alone.
        QCOMPARE(rows.at(0).title, s("Дорж Бат-Эрдэнэ"));
        QCOMPARE(rows.at(0).subTitle, s("Бат-Эрдэнэ"));
        // Only the employee on the intern position carries the mark.
        for (int i = 0; i < rows.size(); ++i) {
            const QString mark = rows.at(i).traling;
            QCOMPARE(mark, i == 4 ? Lang::get(s("accompaniment")) : QString());
        }
    }

    void internMark_data()
    {
        QTest::addColumn<QString>("positionId");
        QTest::addColumn<bool>("intern");
        QTest::newRow("an intern position") << s("P4") << true;
        QTest::newRow("another position") << s("P1") << false;
        // An id that matches no position, like an employee without a position, has to count as not
        // an intern.
        QTest::newRow("no such position") << s("P9") << false;
        QTest::newRow("none") << QString() << false;
    }
    void internMark()
    {
        QFETCH(QString, positionId);
        QFETCH(bool, intern);
        // isIntern stays at its default here, and the P1 row expects that default to mean false.
        Position regular;
        regular.id = s("P1");
        Position trainee;
        trainee.id = s("P4");
        trainee.isIntern = true;
        Employee e;
        e.positionId = positionId;
        QCOMPARE(EmployeesModel::isIntern(e, {regular, trainee}), intern);
    }

    void phoneKeepsEightDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("eight digits") << s("99112233") << s("99112233");
        QTest::newRow("a ninth digit") << s("991122334") << s("99112233");
        // Everything but digits is dropped before the cut to eight: "+976 99-11" leaves the seven
        // digits 9769911, so a country code uses up part of the eight.
        QTest::newRow("letters and signs") << s("+976 99-11") << s("9769911");
    }
    void phoneKeepsEightDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        EmployeesModel model;
        model.setPhone(typed);
        QCOMPARE(model.phone(), kept);
    }

    void saveNeedsNameLastNameAndPhone()
    {
        // Nothing is loaded here: whether the sheet can be saved follows from its three required
        // fields alone.
        EmployeesModel model;
        QVERIFY(!model.isActive());
        model.setFirstName(s("Болд"));
        model.setLastName(s("Сүх"));
        QVERIFY(!model.isActive());
        model.setPhone(s("99001122"));
        QVERIFY(model.isActive());
        QVERIFY(!model.isUpdate());
    }

    void addingSendsANewEmployee()
    {
        EmployeesModel model;
        // The tester checks the row model's signals and indexes at each change and reports a
        // broken contract as a test failure.
        QAbstractItemModelTester tester(model.rowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(reload(model));
        // Created after the first load, so the six rows inserted by that load are not counted.
        QSignalSpy inserted(model.rowModel(), &QAbstractItemModel::rowsInserted);
        QSignalSpy saved(&model, &EmployeesModel::saved);
        model.add();
        model.setFirstName(s("Болд"));
        model.setLastName(s("Сүх"));
        model.setPhone(s("99001122"));
        service->clearRequests();
        // Two checks in one: ok says that the task finished, *ok that the save succeeded.
        const auto ok = await(model.saveTask());
        QVERIFY(ok && *ok);
        QVERIFY(settled(model));
        const QList<RecordedRequest> posts = service->requestsTo(s("employee"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().method, QByteArray("POST"));
        // The whole body is compared, so an extra key such as an id would fail. The untouched
        // regNo goes out as an empty string and is not left out.
        QCOMPARE(posts.first().json().toObject(),
                 (QJsonObject{{"firstName", s("Болд")}, {"lastName", s("Сүх")}, {"phone", "99001122"}, {"regNo", ""}}));
        QCOMPARE(saved.size(), 1);
        // The test does not call refresh() after saving, so the seventh row shows that the save
        // reloads the list itself.
        QCOMPARE(rowsOf(model).size(), 7);
        // The new employee is one row more; the others stay.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(rowsOf(model).last().title, s("Сүх Болд"));
        // After the reload the sheet starts blank.
        QVERIFY(model.tempEmployee().firstName.isEmpty());
    }

    void editingSendsTheStoredEmployee()
    {
        EmployeesModel model;
        QVERIFY(reload(model));
        // The argument is a row index counted from 0: row 1 is the employee E2.
        model.edit(1);
        QVERIFY(model.isUpdate());
        model.setRegNo(s("ЧД95120399"));
        service->clearRequests();
        const auto ok = await(model.saveTask());
        QVERIFY(ok && *ok);
        QVERIFY(settled(model));
        const QList<RecordedRequest> puts = service->requestsTo(s("employee"));
        QCOMPARE(puts.size(), 1);
        // Adding and editing share one path, and the method tells them apart: POST for a new
        // employee, PUT for a stored one.
        QCOMPARE(puts.first().method, QByteArray("PUT"));
        QCOMPARE(puts.first().json().toObject().value(s("id")).toString(), s("E2"));
        QCOMPARE(puts.first().json().toObject().value(s("regNo")).toString(), s("ЧД95120399"));
        // An add after an edit starts blank.
        model.add();
        QVERIFY(!model.isUpdate());
        QVERIFY(model.tempEmployee().lastName.isEmpty());
    }

    void deletingAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("sent");
        QTest::newRow("yes") << int(DialogAnswer::yes) << true;
        QTest::newRow("no") << int(DialogAnswer::no) << false;
        // A dialog closed without an answer has to count as a no.
        QTest::newRow("dismissed") << int(DialogAnswer::none) << false;
    }
    void deletingAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, sent);
        RecordingDialogs dialogs;
        // The answer is queued beforehand because deleteTask() asks its question while it runs.
        dialogs.yesNoAnswers << DialogAnswer(answer);
        EmployeesModel model;
        QVERIFY(reload(model));
        service->clearRequests();
        // The task finishes whatever the answer was, so this says nothing about a deletion; the
        // recorded requests and the row count do.
        QVERIFY(await(model.deleteTask(s("E3"))));
        QVERIFY(settled(model));
        const QList<RecordedRequest> deletes = service->requestsTo(s("branch/employee"));
        QCOMPARE(deletes.size(), sent ? 1 : 0);
        QCOMPARE(rowsOf(model).size(), sent ? 5 : 6);
        // Without a request the list is empty, and first() must not be called on an empty list.
        if (sent)
            QCOMPARE(deletes.first().rawQuery, s("employeeId=E3"));
    }

    void aRefusedDeletionIsTold()
    {
        RecordingDialogs dialogs;
        dialogs.yesNoAnswers << DialogAnswer::yes;
        EmployeesModel model;
        QVERIFY(reload(model));
        // No employee has the id E99, so the question is answered with yes and the service then
        // refuses.
        QVERIFY(await(model.deleteTask(s("E99"))));
        QVERIFY(settled(model));
        // Comparing the whole list also proves that the message was shown exactly once.
        QCOMPARE(dialogs.infos, QStringList{s("Ажилтан олдсонгүй")});
        QCOMPARE(rowsOf(model).size(), 6);
    }
};

// Defines main(), so this source builds into a program of its own. The moc file has to be included
// below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestEmployees)
#include "tst_employees.moc"
