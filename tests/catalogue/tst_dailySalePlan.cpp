/*
 * Checks the daily sale plan's model without a window, by calling it directly and comparing its
 * state with the requests a fake service recorded. Most scenarios begin with planned(), which
 * creates the day's plan through the model and waits for the reload that follows; after that a
 * test changes, deletes or reloads it. A fixed clock makes the date texts predictable, and
 * recording dialogs answer the questions and collect the messages. Since the model works
 * asynchronously, a test waits for busy() to drop before it reads the rows.
 */
#include "dailySalePlanModel.h"
#include "dataProvider.h"
#include "demoMenu.h"
#include "fakeMainService.h"
#include "menu.h"
#include "fixedClock.h"
#include "lang.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QtTest>

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The path is matched as a whole: creating a plan is also a GET, on branch/plan/create, and it
// does not count among the loads of branch/plan.
QList<RecordedRequest> calls(FakeMainService &service, const QByteArray &method, const QString &path)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requestsTo(path))
        if (r.method == method)
            out << r;
    return out;
}

// Hour, minute, second and millisecond are all non-zero, so this moment can't be mistaken for a
// day's midnight. The single-digit second and the 42 milliseconds also exercise the zero padding,
// as 09 and 042.
const QDateTime opened(QDate(2026, 12, 16), QTime(14, 5, 9, 42));
} // namespace

// A branch's daily sale plan against the demo service: the day's text on the wire, the remaining
// pieces and their colours, creating and deleting the day's plan and changing a quantity.
class TestDailySalePlan : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    // Stands in for the user: yesNoAnswers is filled before the model asks, questions keeps what
    // was asked and infos the messages told.
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;
    std::unique_ptr<FixedClock> clock;

    // A model on the opening moment with the day's plan created and loaded.
    std::unique_ptr<DailySalePlanModel> planned()
    {
        auto model = std::make_unique<DailySalePlanModel>();
        // The rows are checked as a list model for as long as the model lives.
        new QAbstractItemModelTester(model->rowsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     model.get());
        model->setBranchId(s("B1"));
        const auto created = await(model->createTask());
        if (!created || !*created)
            return nullptr;
        // The created plan's reload.
        if (!QTest::qWaitFor([&model] { return !model->busy() && model->plan().has_value(); }, 5000))
            return nullptr;
        return model;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // The clock is set before a test builds its model, because the model's first day comes from
    // it.
    void init()
    {
        TestSupport::freshState();
        clock = std::make_unique<FixedClock>(opened);
        QVERIFY(service.start());
        DemoMenu::install(*service);
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
    }

    // An assignment from make_unique builds the new object before it destroys the old one.
    // Resetting here keeps two clocks or two dialog recorders from existing at once in the next
    // init.
    void cleanup()
    {
        dialogs.reset();
        clock.reset();
    }

    void theDayTravelsAsItsDefaultText_data()
    {
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QString>("text");
        QTest::newRow("the opening moment") << opened << s("2026-12-16 14:05:09.042");
        QTest::newRow("a chosen day: midnight") << QDate(2027, 1, 2).startOfDay() << s("2027-01-02 00:00:00.000");
        QTest::newRow("the last millisecond") << QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59, 999))
                                               << s("2026-03-05 23:59:59.999");
    }

    void theDayTravelsAsItsDefaultText()
    {
        QFETCH(QDateTime, day);
        QFETCH(QString, text);
        QCOMPARE(DailySalePlanModel::dayText(day), text);
    }

    void theFirstLoadSendsTheOpeningMomentAndAChosenDayItsMidnight()
    {
        DailySalePlanModel model;
        model.setBranchId(s("B1"));
        // Having a branch loads nothing by itself; firstLoading stays true until the first reload
        // has finished.
        QVERIFY(model.firstLoading());
        model.reload();
        QVERIFY(model.busy());
        QTRY_VERIFY(!model.busy());
        // value(0) gives an empty request if none was recorded, so the comparisons below fail
        // instead of reading past the list.
        const RecordedRequest first = calls(*service, "GET", s("branch/plan")).value(0);
        QCOMPARE(first.queryValue(s("branchId")), s("B1"));
        QCOMPARE(first.queryValue(s("date")), s("2026-12-16 14:05:09.042"));
        QVERIFY(!model.firstLoading());
        QCOMPARE(model.selectedDay(), s("2026-12-16"));
        QVERIFY(!model.hasProducts());

        // Choosing a day starts its load without a call to reload, and the time of day is replaced
        // by midnight.
        model.chooseDay(s("2026-12-20"));
        QTRY_COMPARE(calls(*service, "GET", s("branch/plan")).size(), 2);
        QCOMPARE(calls(*service, "GET", s("branch/plan")).last().queryValue(s("date")), s("2026-12-20 00:00:00.000"));
        QCOMPARE(model.selectedDay(), s("2026-12-20"));
    }

    void remainingPiecesAndTheirColour_data()
    {
        QTest::addColumn<int>("sale");
        QTest::addColumn<int>("sold");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        // The colour changes between 11 and 10 remaining pieces: 11 - 0 = 11 is still the normal
        // colour, 15 - 5 = 10 is red. Overselling is not cut off at zero, so 3 - 5 shows as -2.
        QTest::newRow("plenty") << 20 << 5 << s("15ш") << false;
        QTest::newRow("eleven") << 11 << 0 << s("11ш") << false;
        QTest::newRow("ten: red") << 15 << 5 << s("10ш") << true;
        QTest::newRow("none") << 0 << 0 << s("0ш") << true;
        QTest::newRow("oversold") << 3 << 5 << s("-2ш") << true;
    }

    void remainingPiecesAndTheirColour()
    {
        QFETCH(int, sale);
        QFETCH(int, sold);
        QFETCH(QString, text);
        QFETCH(bool, red);
        QCOMPARE(DailySalePlanModel::remaining(sale, sold), qint64(sale - sold));
        // fromRgba keeps the alpha byte, which is DD for the red and FF for the other colour; the
        // plain QColor constructor for such a value would ignore it.
        QCOMPARE(DailySalePlanModel::remainingColour(sale - sold),
                 red ? QColor::fromRgba(0xDDD10606u) : QColor::fromRgba(0xFFF4841Au));

        // The same on a row of the screen: the demo's first planned product sold `sold`.
        auto model = planned();
        QVERIFY(model);
        // Changes the service's own stored line, through a reference. The object read from the
        // array is a copy, so it has to be written back, and the model learns of the sold pieces
        // only through the reload.
        QJsonArray &plan = service->collection(s("plan.items"));
        QJsonObject first = plan.at(0).toObject();
        first.insert(s("soldQty"), sold);
        plan[0] = first;
        model->reload();
        QTRY_VERIFY(!model->busy());
        // For a planned quantity of 0 the call sends 1 instead, and the test ends once it has
        // completed; the row's texts are compared only for the other data rows.
        const auto changed = await(model->changeQuantity(0, sale == 0 ? 1 : sale));
        QVERIFY(changed);
        if (sale == 0)
            return;
        QVERIFY(*changed);
        QVERIFY(!model->rows().isEmpty());
        const PlanRow row = model->rows().first();
        // With 20 planned and 5 sold the row shows 15 remaining, 20 in its subtitle and 5 in its
        // note.
        QCOMPARE(row.remaining, text);
        QCOMPARE(row.remainingColour, DailySalePlanModel::remainingColour(sale - sold));
        QCOMPARE(row.subTitle, Lang::get(s("sale_qty")) + s(": ") + QString::number(sale));
        QCOMPARE(row.note, Lang::get(s("sold_qty")) + s(": ") + QString::number(sold));
    }

    void creatingPlansTheDayAndLoadsIt()
    {
        auto model = planned();
        QVERIFY(model);
        // Creation is a GET whose branch and moment travel in the query, with no body. One plan
        // load follows it.
        const QList<RecordedRequest> creates = calls(*service, "GET", s("branch/plan/create"));
        QCOMPARE(creates.size(), 1);
        QCOMPARE(creates.first().queryValue(s("branchId")), s("B1"));
        QCOMPARE(creates.first().queryValue(s("date")), s("2026-12-16 14:05:09.042"));
        QVERIFY(creates.first().body.isEmpty());
        QCOMPARE(calls(*service, "GET", s("branch/plan")).size(), 1);
        QVERIFY(model->hasProducts());
        QVERIFY(!model->groups().isEmpty());
    }

    // A day chosen while the plan of an earlier choice is still on its way: the late reply is
    // dropped and the newest day's plan shows.
    void aLateReplyForAnEarlierDayIsDropped()
    {
        auto model = planned();
        QVERIFY(model);
        QVERIFY(model->hasProducts());
        // Fetches today's plan to serve as the late reply. It has products while the 20th has
        // none, so the two replies can be told apart at the end.
        const auto today = await(Menu::requestPlan(s("B1"), DailySalePlanModel::dayText(opened)));
        QVERIFY(today && today->status && today->data.isObject());
        FakeReply late = FakeReply::envelope(today->data);
        late.delayMs = 600;
        // The script answers just the next load, the one for the 17th, 600 ms late; the load for
        // the 20th gets the service's ordinary reply.
        service->script("GET", s("branch/plan"), late);
        const qsizetype before = calls(*service, "GET", s("branch/plan")).size();
        model->chooseDay(s("2026-12-17"));
        model->chooseDay(s("2026-12-20"));
        QVERIFY(model->busy());
        QTRY_COMPARE_WITH_TIMEOUT(calls(*service, "GET", s("branch/plan")).size(), before + 2, 5000);
        QTRY_VERIFY(!model->busy());
        const QList<RecordedRequest> loads = calls(*service, "GET", s("branch/plan"));
        // The count taken earlier is also the index of the first new load: with 2 loads before,
        // the 17th is at index 2 and the 20th at index 3.
        QCOMPARE(loads.at(before).queryValue(s("date")), s("2026-12-17 00:00:00.000"));
        QCOMPARE(loads.at(before + 1).queryValue(s("date")), s("2026-12-20 00:00:00.000"));
        QCOMPARE(model->selectedDay(), s("2026-12-20"));
        QVERIFY(!model->hasProducts());
    }

    void aRefusedCreationIsToldAndChangesNothing()
    {
        service->script("GET", s("branch/plan/create"), FakeReply::failure(s("Төлөвлөгөө үүсгэж чадсангүй")));
        DailySalePlanModel model;
        model.setBranchId(s("B1"));
        // A refusal still completes the task, so the outer value is present and the inner one is
        // false. The service's own message is told, and no plan load follows.
        const auto created = await(model.createTask());
        QVERIFY(created);
        QVERIFY(!*created);
        QTRY_COMPARE(dialogs->infos, QStringList{s("Төлөвлөгөө үүсгэж чадсангүй")});
        QVERIFY(calls(*service, "GET", s("branch/plan")).isEmpty());
    }

    // The answers travel as int, so the enum needs no metatype for a test column. Closing the
    // dialog without an answer counts as a no.
    void deletingAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refused");
        QTest::newRow("yes") << int(DialogAnswer::yes) << false;
        QTest::newRow("yes, refused") << int(DialogAnswer::yes) << true;
        QTest::newRow("no") << int(DialogAnswer::no) << false;
        QTest::newRow("closed") << int(DialogAnswer::none) << false;
    }

    void deletingAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, refused);
        auto model = planned();
        QVERIFY(model);
        dialogs->yesNoAnswers = {DialogAnswer(answer)};
        if (refused)
            service->script("DELETE", s("branch/plan"), FakeReply::failure(s("Устгаж чадсангүй")));
        // Verifies only that the task ended, which it does for a no and for a refusal as well; the
        // checks below tell the outcomes apart.
        QVERIFY(await(model->removeTask()));
        QTRY_VERIFY(!model->busy());
        QCOMPARE(dialogs->questions.size(), 1);
        QCOMPARE(dialogs->questions.first(),
                 Lang::get(s("delete")) + s("\n") + s("Та 2026.12.16-ны төлөвлөгөөг устгах уу?"));
        const QList<RecordedRequest> deletes = calls(*service, "DELETE", s("branch/plan"));
        const bool sent = answer == int(DialogAnswer::yes);
        QCOMPARE(deletes.size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(deletes.first().queryValue(s("branchId")), s("B1"));
            QCOMPARE(deletes.first().queryValue(s("date")), s("2026-12-16 14:05:09.042"));
            QVERIFY(deletes.first().body.isEmpty());
        }
        // planned() accounts for the first load. Only a deletion that went through adds a second
        // and empties the plan; after a no, a close or a refusal the products stay.
        QCOMPARE(calls(*service, "GET", s("branch/plan")).size(), sent && !refused ? 2 : 1);
        QCOMPARE(model->hasProducts(), !sent || refused);
        if (refused)
            QTRY_COMPARE(dialogs->infos, QStringList{s("Устгаж чадсангүй")});
    }

    void theSheetTakesOnlyAWholeNumberAboveZero_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("quantity");
        QTest::newRow("5") << s("5") << 5;
        QTest::newRow("120") << s("120") << 120;
        // -1 marks a text that must be rejected, for which quantityOf returns no value. Fractions
        // are refused, not rounded.
        QTest::newRow("0") << s("0") << -1;
        QTest::newRow("negative") << s("-3") << -1;
        QTest::newRow("a fraction") << s("2.5") << -1;
        QTest::newRow("words") << s("abc") << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void theSheetTakesOnlyAWholeNumberAboveZero()
    {
        QFETCH(QString, typed);
        QFETCH(int, quantity);
        const auto read = DailySalePlanModel::quantityOf(typed);
        QCOMPARE(read.has_value(), quantity > 0);
        if (read)
            QCOMPARE(*read, qint64(quantity));
    }

    void aQuantityChangeSendsThePlanLine_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("stored") << false;
        QTest::newRow("refused: told, unchanged") << true;
    }

    void aQuantityChangeSendsThePlanLine()
    {
        QFETCH(bool, refused);
        auto model = planned();
        QVERIFY(model);
        QVERIFY(model->plan());
        // Taken before the change and as a copy, to know which plan line row 0 stands for: the
        // first item of the selected category.
        Menu copy = *model->plan();
        const Product product = copy.selectedCategoryItems().value(0);
        QVERIFY(product.planItemId && !product.planItemId->isEmpty());
        if (refused)
            service->script("PUT", s("branch/plan/item"), FakeReply::failure(s("Тоо хэмжээ буруу байна")));
        const auto changed = await(model->changeQuantity(0, 25));
        QVERIFY(changed);
        QCOMPARE(*changed, !refused);
        const QList<RecordedRequest> puts = calls(*service, "PUT", s("branch/plan/item"));
        QCOMPARE(puts.size(), 1);
        // Compares the whole object, so an additional key would fail too. The extra parentheses
        // keep the macro from splitting the initialiser at its commas.
        QCOMPARE(puts.first().json().toObject(),
                 (QJsonObject{{s("planItemId"), *product.planItemId}, {s("saleQty"), 25}}));
        QVERIFY(!model->rows().isEmpty());
        // A new plan starts with nothing planned or sold. The accepted change gives 25 - 0 = 25,
        // while a refusal leaves the row at 0.
        QCOMPARE(model->rows().first().remaining, refused ? s("0ш") : s("25ш"));
        if (refused)
            QTRY_COMPARE(dialogs->infos, QStringList{s("Тоо хэмжээ буруу байна")});
    }
};

// Starts only a core application, which is enough as no window is opened here.
QTEST_GUILESS_MAIN(TestDailySalePlan)
#include "tst_dailySalePlan.moc"
