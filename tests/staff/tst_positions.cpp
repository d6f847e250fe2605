/*
 * Checks how typed coefficients and hourly pay become numbers, what the position sheet sends, and
 * how the list shows the result. Sheet rules are tested on a model that was never loaded; the
 * other tests load from the fake service, act, and wait for the model to settle before reading
 * rows. Some tests change the service's own positions or replace its reply first, which is
 * harmless to the others because init() starts it anew for each test.
 */
#include "demoStaff.h"
#include "fakeMainService.h"
#include "lang.h"
#include "positionsModel.h"
#include "serviceFixture.h"
#include "staffNumbers.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QAbstractItemModelTester>
#include <QtTest>

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The rows the list shows.
QList<StaffRow> rowsOf(const StaffRecordsModel &model)
{
    // Reads through the row model, as a view would, so the order and contents are those a list on
    // screen gets.
    QList<StaffRow> rows;
    for (int i = 0; i < model.rowModel()->rowCount(); ++i)
        rows.append(model.rowModel()->get(i).value<StaffRow>());
    return rows;
}

// Waits until the view model has no load under way.
bool settled(const ViewModel &model)
{
    // The event loop runs during the wait, so replies can come in; a load still under way after
    // ten seconds gives false.
    return QTest::qWaitFor([&model] { return !model.busy(); }, 10000);
}

// Loads the screen as it stands and waits for the reply.
bool reload(StaffRecordsModel &model)
{
    // A refused load also ends as true, and the failed-load test builds on that.
    model.refresh();
    return settled(model);
}
} // namespace

// The job positions and their sheet against the demo staff service. Wages are computed from the
// coefficient and the hourly pay sent here, so what is typed must be read exactly.
class TestPositions : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        // State is reset before the service starts. Positions altered by one test, such as the
        // rate 1.25 or the type 3 below, are therefore gone in the next.
        TestSupport::freshState();
        QVERIFY(DemoStaff::start(service, QDate(2024, 5, 3)));
    }

    void cleanup() { service.stop(); }

    void coefficient_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a point") << s("1.5") << 1.5 << false;
        // A single comma is read as the decimal separator, so "1,5" and "1.5" give the same rate.
        QTest::newRow("a comma") << s("1,5") << 1.5 << false;
        QTest::newRow("letters") << s("abc") << 0.0 << true;
        // An empty field gives the same rate of 0 as unreadable text but is not marked as refused:
        // nothing wrong has been typed yet.
        QTest::newRow("empty") << QString() << 0.0 << false;
        // With both separators the text is refused outright. It is read neither as 1500.5 nor cut
        // short to 1.5, since either guess would end up in a wage.
        QTest::newRow("two separators") << s("1,500.5") << 0.0 << true;
        QTest::newRow("a sign") << s("-2") << 0.0 << true;
        // Blanks around the number are ignored.
        QTest::newRow("a whole number") << s(" 2 ") << 2.0 << false;
    }
    void coefficient()
    {
        QFETCH(QString, typed);
        QFETCH(double, rate);
        QFETCH(bool, refused);
        PositionsModel model;
        // The name is filled in first, so that isActive() below depends on the coefficient alone.
        model.setName(s("Тогооч"));
        model.setCoefficientText(typed);
        // QCOMPARE allows doubles a small relative difference, but against 0.0 nothing except an
        // exact zero passes.
        QCOMPARE(model.tempPosition().rate, rate);
        QCOMPARE(model.coefficientRefused(), refused);
        // Only a coefficient above 0 lets a position that is not an intern one be saved.
        QCOMPARE(model.isActive(), rate > 0);
    }

    void theSavedCoefficientIsTheTypedOne()
    {
        PositionsModel model;
        QVERIFY(reload(model));
        model.add();
        model.setName(s("Ахлах тогооч"));
        model.setCoefficientText(s("1,5"));
        service->clearRequests();
        const auto ok = await(model.saveTask());
        QVERIFY(ok && *ok);
        QVERIFY(settled(model));
        const QList<RecordedRequest> posts = service->requestsTo(s("position"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().method, QByteArray("POST"));
        // The full body is compared: the rate has to be the number 1.5 and not the typed text, and
        // the ids of a new position are sent as empty strings.
        QCOMPARE(posts.first().json().toObject(),
                 (QJsonObject{{"id", ""}, {"name", s("Ахлах тогооч")}, {"rate", 1.5}, {"type", 0}, {"isIntern", false},
                              {"internSalary", 0.0}, {"positionId", ""}}));
        QCOMPARE(rowsOf(model).size(), 5);
        // The rate typed with a comma is shown with a point.
        QCOMPARE(rowsOf(model).last().subTitle,
                 Lang::get(s("coefficient")) + s(" : 1.5"));
    }

    void rowsShowThePay()
    {
        PositionsModel model;
        QAbstractItemModelTester tester(model.rowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(reload(model));
        const QList<StaffRow> rows = rowsOf(model);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(1).recordId, s("P2"));
        // A whole coefficient keeps one decimal, 1 as "1.0", while 1.25 further down shows both of
        // its decimals.
        QCOMPARE(rows.at(1).subTitle, Lang::get(s("coefficient")) + s(" : 1.0"));
        QCOMPARE(rows.at(1).traling, QString());
        // An intern position shows its hourly pay, with thousands grouped, in place of the
        // coefficient, and it alone of the two rows checked has a trailing text.
        QCOMPARE(rows.at(3).subTitle, Lang::get(s("hour_salary")) + s(" : 4,000₮"));
        QCOMPARE(rows.at(3).traling, Lang::get(s("test")));

        // A reload changes only the row that changed, in place.
        QJsonArray &positions = service->collection(s("positions"));
        // toObject() gives a copy, so the changed object has to be put back with replace() before
        // the service can send it.
        QJsonObject waiter = positions.at(1).toObject();
        waiter.insert(s("rate"), 1.25);
        positions.replace(1, waiter);
        // Both spies start after the first load and so see the second one alone.
        QSignalSpy changed(model.rowModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy removed(model.rowModel(), &QAbstractItemModel::rowsRemoved);
        QVERIFY(reload(model));
        QCOMPARE(changed.size(), 1);
        // The first argument of dataChanged is the top left index of the changed range.
        QCOMPARE(changed.first().first().value<QModelIndex>().row(), 1);
        // Rules out that the row was taken out and inserted again, which would also show the right
        // text.
        QCOMPARE(removed.size(), 0);
        QCOMPARE(rowsOf(model).at(1).subTitle, Lang::get(s("coefficient")) + s(" : 1.25"));
    }

    // An edited position goes back with type 0; the listed one is untouched until the reload.
    void editingSendsTypeZero()
    {
        QJsonArray &positions = service->collection(s("positions"));
        QJsonObject cook = positions.at(0).toObject();
        // The stored type is set to 3 so that a 0 in the request cannot simply be the stored value
        // passed on.
        cook.insert(s("type"), 3);
        positions.replace(0, cook);
        PositionsModel model;
        QVERIFY(reload(model));
        model.edit(0);
        QVERIFY(model.isUpdate());
        QCOMPARE(model.rateText(), s("1.5"));
        model.setCoefficientText(s("1.75"));
        // The sheet works on a copy: the typed 1.75 must not reach the listed position before it
        // is saved.
        QCOMPARE(model.positions().at(0).rate, 1.5);
        service->clearRequests();
        const auto ok = await(model.saveTask());
        QVERIFY(ok && *ok);
        QVERIFY(settled(model));
        const QList<RecordedRequest> puts = service->requestsTo(s("position"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().method, QByteArray("PUT"));
        QCOMPARE(puts.first().json().toObject().value(s("id")).toString(), s("P1"));
        // The fallback of -1 keeps a missing or non-numeric type from passing as 0.
        QCOMPARE(puts.first().json().toObject().value(s("type")).toInt(-1), 0);
        QCOMPARE(puts.first().json().toObject().value(s("rate")).toDouble(), 1.75);
        QCOMPARE(model.positions().at(0).rate, 1.75);
    }

    void anInternIsPaidByTheHour()
    {
        PositionsModel model;
        model.setName(s("Дадлагажигч"));
        model.setInternSalaryText(s("4000"));
        // Not an intern position: the hourly pay stays 0.
        QCOMPARE(model.tempPosition().internSalary, 0.0);
        // Turning the flag on does not bring back the 4000 typed before it, so the sheet still
        // cannot be saved.
        model.setIsIntern(true);
        QVERIFY(!model.isActive());
        // Here the comma groups thousands, "4,500" being 4500, whereas a lone comma in a
        // coefficient is the decimal separator.
        model.setInternSalaryText(s("4,500"));
        QCOMPARE(model.tempPosition().internSalary, 4500.0);
        // No coefficient was ever set: for an intern position the name and the hourly pay are
        // enough.
        QVERIFY(model.isActive());
        model.setInternSalaryText(s("x"));
        QVERIFY(!model.isActive());
    }

    void aFailedLoadShowsItsMessageUntilALoadSucceeds()
    {
        // Replaces the demo service's answer for this path; the second on() below replaces it once
        // more with an empty but successful list.
        service->on("GET", s("positions"), [](const RecordedRequest &) {
            return FakeReply::envelope(QJsonValue::Null, false, s("Эрх хүрэхгүй байна"));
        });
        PositionsModel model;
        QVERIFY(reload(model));
        QVERIFY(model.hasError());
        QCOMPARE(model.errorText(), s("Эрх хүрэхгүй байна"));
        service->on("GET", s("positions"), [](const RecordedRequest &) { return FakeReply::envelope(QJsonArray()); });
        QVERIFY(reload(model));
        QVERIFY(!model.hasError());
        QVERIFY(rowsOf(model).isEmpty());
    }

    void aRefusedSaveKeepsTheSheet()
    {
        PositionsModel model;
        QVERIFY(reload(model));
        QSignalSpy saved(&model, &PositionsModel::saved);
        model.edit(3);
        // Two blanks are not a name, so the save has to fail although the rest of the stored
        // position is complete.
        model.setName(s("  "));
        const auto ok = await(model.saveTask());
        // The task has to finish and report false; a task that never ended would not pass.
        QVERIFY(ok && !*ok);
        QVERIFY(settled(model));
        QCOMPARE(saved.size(), 0);
        // The blanks are still in the sheet, so a refused save neither resets it nor reloads over
        // it.
        QCOMPARE(model.name(), s("  "));
    }
};

// main() comes from this macro, so these tests run as a program separate from the other test
// sources.
QTEST_MAIN(TestPositions)
#include "tst_positions.moc"
