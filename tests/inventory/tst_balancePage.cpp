/*
 * Drives the balance page model and the count history model without a window: a test opens a
 * model, awaits its tasks, then compares what the model shows with the requests that the fake
 * service recorded. Before each test function and data row, init() builds a new service, clock and
 * dialog recorder and chooses branch IB1 of master IM1. Replies come from the service's fixtures
 * unless a test scripts one for a method and path, which has to be done before the request goes
 * out. The chosen branch is held by the shared InventoryProvider, so a change made through a page
 * or the history can be read there.
 */
#include "appSettings.h"
#include "balancePage.h"
#include "fakeInventoryService.h"
#include "fixedClock.h"
#include "inventoriesPage.h"
#include "inventoryControls.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "overlayBridge.h"
#include "recordingNavigator.h"
#include "inventoryRowModel.h"
#include "taskEnd.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QtTest>
#include <memory>

// Lets the balance column of differenceAndColour_data() travel through QVariant to QFETCH. The
// macro has to stand at global scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(std::optional<double>)

using TestSupport::await;

namespace {
// Decodes the literal as UTF-8, which the Cyrillic names and messages need; read as Latin-1 they
// would be garbled and no longer match the texts that come back from the service.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The branch gets the fixture's master id, the same one that init() gives to the provider's
// master, so master and branches belong together.
IBranch branch(const char *oid, const char *name)
{
    IBranch b;
    b.oid = s(oid);
    b.name = s(name);
    b.masterId = FakeInventoryService::fixtureMasterId;
    return b;
}

// Each line carries the oid L1, so a model filled with two of them holds the same id twice and its
// rows can be told apart by index only. An absent balance or quantity stays std::nullopt, which is
// not the same as 0: a quantity of 0 is a count.
IInventoryItem countLine(std::optional<double> balance, std::optional<double> qty)
{
    IInventoryItem line;
    line.oid = s("L1");
    line.name = s("Сүү");
    line.balance = balance;
    line.qty = qty;
    return line;
}

// Reads a cell through index() and data(), as a view does, so the checks are made on the text and
// colour shown and not on the stored line.
QVariant role(const CountLinesModel &lines, int row, CountLinesModel::Role r)
{
    return lines.data(lines.index(row), r);
}
} // namespace

// The balance and stock-count page and the count history against the fake inventory: the
// states of the page, the difference and its colours, saving a count without ever sending an
// uncounted line as zero, closing it, the branch change that asks before typed quantities are
// lost, failures shown as failures, and the history's period and requests.
class TestBalancePage : public QObject
{
    Q_OBJECT

private:
    // init() makes these three anew and cleanup() drops them, so recorded requests, questions and
    // scripted replies do not carry over from one test to the next.
    std::unique_ptr<FakeInventoryService> service;
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;
    std::unique_ptr<FixedClock> clock;

    // A page opened and loaded.
    std::unique_ptr<BalancePageModel> open(bool countMode)
    {
        auto page = std::make_unique<BalancePageModel>();
        page->setCountMode(countMode);
        // QVERIFY returns without a value on failure, which a function that returns a pointer
        // cannot do, so a load that never ends stops the whole program. A load that the service
        // refuses does end: failureShownAndSaveDisabled() opens its page through here and finds
        // the error on it.
        if (!await(page->startTask()))
            qFatal("the balance page did not load");
        return page;
    }

    // Takes requests of any method on this path. The tests read the list as oldest first: at(0) is
    // the first load and at(1) the request that a branch change or a refresh caused.
    QList<RecordedRequest> sent(const QString &path) const { return service->requestsTo(path); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        InventoryProvider::instance();
        // Set once for the whole run: without the overlay's closing delay, awaited saves and
        // closes do not have to sit it out.
        loadingTimings().closeDelayMs = 0;
    }

    void init()
    {
        TestSupport::freshState();
        // The history tests work out their periods from this moment: today's period has to end at
        // 2024-05-01 15:30:00.000, whatever day the test runs on.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 1), QTime(15, 30, 0)));
        Inventory::Core::forget();
        service = std::make_unique<FakeInventoryService>();
        // When a check in init() fails, Qt Test passes over the test function, so no test runs
        // against a service that did not start.
        QVERIFY(service->start() > 0);
        service->installFixtures();
        service->installStockPaths();
        // The address and the issued pair belong to this one service instance, so both are set
        // again for each test, after start() has succeeded.
        AppSettings::instance().inventoryUrl = service->baseUrl();
        const auto pair = service->issuePair();
        Inventory::Core::setPair(pair.first, pair.second);
        InventoryProvider *provider = InventoryProvider::instance();
        // These steps decide the query that the tests expect, masterId=IM1&branchId=IB1, until a
        // test changes the branch. IB2 is there as the branch to change to.
        provider->setMaster(IMaster{FakeInventoryService::fixtureMasterId, s("Демо ресторан"), FakeInventoryService::fixtureMasterCode, {}});
        provider->setIBranches({branch("IB1", "Төв салбар"), branch("IB2", "Зайсан салбар")});
        QVERIFY(provider->chooseBranch(s("IB1")));
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
    }

    // Qt Test calls this after a failed test too, so a test that returned early still gives up its
    // dialogs, service and clock.
    void cleanup()
    {
        dialogs.reset();
        service.reset();
        clock.reset();
        Inventory::Core::forget();
    }

    void linesModelIsSound()
    {
        CountLinesModel lines;
        // The tester listens to the model's signals and fails the test when rows and signals
        // disagree. It is attached before the first reset, so filling, editing a quantity and
        // emptying the model are all watched.
        QAbstractItemModelTester tester(&lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
        lines.reset({countLine(10, std::nullopt), countLine(5, 1)}, s("IB1"));
        lines.setQty(0, s("3"));
        lines.reset({}, s("IB1"));
        QCOMPARE(lines.rowCount(), 0);
    }

    void differenceAndColour_data()
    {
        QTest::addColumn<std::optional<double>>("balance");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("counted");

        // The difference is the balance less the typed quantity, so a shortage has the plus sign:
        // 10 - 7 gives (+3.0) and 10 - 12 gives (-2.0). Plus is drawn in #1d9577, minus in
        // #ed714e, and a difference of zero gives an empty colour.
        QTest::newRow("fewer counted") << std::optional<double>(10) << s("7") << s("(+3.0)") << s("#1d9577") << true;
        QTest::newRow("more counted") << std::optional<double>(10) << s("12") << s("(-2.0)") << s("#ed714e") << true;
        QTest::newRow("as held") << std::optional<double>(10) << s("10") << s("(0.0)") << QString() << true;
        // A lone point is typed input that reads as 0, so the line is counted and the whole
        // balance of 10 is the difference. The empty text in the next row gives the same
        // difference and colour but leaves the line uncounted, so the difference alone cannot tell
        // the two apart.
        QTest::newRow("a point counts zero") << std::optional<double>(10) << s(".") << s("(+10.0)") << s("#1d9577") << true;
        QTest::newRow("empty is not counted") << std::optional<double>(10) << QString() << s("(+10.0)") << s("#1d9577") << false;
        // A missing balance is reckoned as 0: 0 - 2.5 gives (-2.5).
        QTest::newRow("no balance") << std::optional<double>() << s("2.5") << s("(-2.5)") << s("#ed714e") << true;
    }

    void differenceAndColour()
    {
        QFETCH(std::optional<double>, balance);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        QFETCH(bool, counted);

        CountLinesModel lines;
        // The line comes with a quantity of 4 that setQty() has to replace. In the row with empty
        // text this shows that clearing the field leaves no count behind; an old 4 would give
        // (+6.0) and a counted line.
        lines.reset({countLine(balance, 4)}, s("IB1"));
        lines.setQty(0, typed);
        QCOMPARE(role(lines, 0, CountLinesModel::DifferenceTextRole).toString(), text);
        QCOMPARE(role(lines, 0, CountLinesModel::DifferenceColorRole).toString(), colour);
        QCOMPARE(role(lines, 0, CountLinesModel::CountedRole).toBool(), counted);
        QCOMPARE(lines.uncounted(), counted ? 0 : 1);
    }

    void balanceOpensReadOnly()
    {
        auto page = open(false);
        const auto asked = sent(s("balance"));
        QCOMPARE(asked.size(), 1);
        // The raw query is compared, so the order of the parameters is checked along with their
        // values.
        QCOMPARE(asked.at(0).rawQuery, s("masterId=IM1&branchId=IB1"));
        QCOMPARE(page->state(), BalancePageModel::State::balance);
        QCOMPARE(page->title(), Lang::get(s("stock_balance")));
        QCOMPARE(page->subTitle(), s("Төв салбар"));
        QVERIFY(page->showBranchChooser());
        QVERIFY(!page->showNote());
        QVERIFY(!page->linesEditable());
        QVERIFY(!page->showSave());
        QVERIFY(!page->showClose());
        QCOMPARE(page->lines()->rowCount(), 3);
        QCOMPARE(role(*page->lines(), 0, CountLinesModel::NameRole).toString(), s("Үхрийн мах"));
        QCOMPARE(role(*page->lines(), 0, CountLinesModel::BalanceTextRole).toString(), s("24.5"));
        // A line that nobody has counted shows an empty quantity, not 0, which would look like a
        // count.
        QCOMPARE(role(*page->lines(), 0, CountLinesModel::QtyTextRole).toString(), QString());
        // The subtitle takes two forms here: row 2 is described by its size and colour, row 0 by
        // its measure.
        QCOMPARE(role(*page->lines(), 2, CountLinesModel::SubTitleRole).toString(),
                 Lang::get(s("inventory_size")) + s(": 750.0, ") + Lang::get(s("inventory_color")) + s(": Цагаан"));
        QCOMPARE(role(*page->lines(), 0, CountLinesModel::SubTitleRole).toString(),
                 Lang::get(s("stock_measure")) + s(": ") + measureSymbol(IMeasureType::kilogram));
    }

    void newCountSavesWithoutZeros()
    {
        auto page = open(true);
        QCOMPARE(page->state(), BalancePageModel::State::newCount);
        QCOMPARE(page->title(), Lang::get(s("stock_count")));
        QVERIFY(page->linesEditable());
        QVERIFY(page->noteEditable());
        QVERIFY(page->canSave());
        page->lines()->setQty(0, s("22"));
        page->setNote(s("Сарын эцсийн тооллого"));

        // Two lines were skipped: the page asks, and "no" sends nothing and marks them.
        dialogs->yesNoAnswers = {DialogAnswer::no};
        // await() tells only that the task ended, not that anything was saved, so the outcome has
        // to be read from the recorded requests and the page's state. The same holds for the other
        // saves and closes in these tests.
        QVERIFY(await(page->saveTask()));
        QCOMPARE(dialogs->questions, QStringList{Lang::get(s("stock_count_uncounted")).arg(2)});
        QVERIFY(page->markUncounted());
        QVERIFY(sent(s("Inventory")).isEmpty());
        QCOMPARE(page->state(), BalancePageModel::State::newCount);

        // "yes" sends them as not counted: null, never 0.
        dialogs->yesNoAnswers = {DialogAnswer::yes};
        QVERIFY(await(page->saveTask()));
        const auto posted = sent(s("Inventory"));
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.at(0).method, QByteArray("POST"));
        QCOMPARE(posted.at(0).rawQuery, s("masterId=IM1&branchId=IB1"));
        const QJsonObject body = posted.at(0).json().toObject();
        QCOMPARE(body.value(s("note")).toString(), s("Сарын эцсийн тооллого"));
        const QJsonArray items = body.value(s("items")).toArray();
        // All three lines are sent, the uncounted ones too; they differ only in having null as
        // their quantity.
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0).toObject().value(s("qty")), QJsonValue(22));
        QVERIFY(items.at(1).toObject().value(s("qty")).isNull());
        QVERIFY(items.at(2).toObject().value(s("qty")).isNull());
        // QJsonObject writes its keys in alphabetical order, so the whole line can be compared as
        // bytes. This also pins what a skipped line keeps: its balance of 40, its ids, its measure
        // and size, and a null colour.
        QCOMPARE(QJsonDocument(items.at(1).toObject()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"balance":40,"color":null,"materialId":"MT2","materialName":"Сүү","measure":3,"oid":"BL2","qty":null,"size":1})"));

        // The page now shows the saved count.
        QCOMPARE(page->state(), BalancePageModel::State::savedCount);
        // The page was opened in count mode, so the save itself has to switch the mode off; the
        // lines, the note and the branch are then fixed and closing takes the place of saving.
        QVERIFY(!page->countMode());
        QCOMPARE(page->title(), Lang::get(s("stock_count")));
        QVERIFY(!page->linesEditable());
        QVERIFY(!page->noteEditable());
        QVERIFY(!page->showBranchChooser());
        QVERIFY(!page->showSave());
        QVERIFY(page->showClose());
        QCOMPARE(page->note(), s("Сарын эцсийн тооллого"));
    }

    void allCountedSavesWithoutAsking()
    {
        auto page = open(true);
        // A typed 0 counts as a quantity: no line is left uncounted, so the page does not ask, and
        // the request carries 0 where a skipped line would carry null.
        for (int row = 0; row < page->lines()->rowCount(); ++row)
            page->lines()->setQty(row, s("0"));
        QVERIFY(await(page->saveTask()));
        QVERIFY(dialogs->questions.isEmpty());
        const auto posted = sent(s("Inventory"));
        QCOMPARE(posted.size(), 1);
        for (const QJsonValue &item : posted.at(0).json().toObject().value(s("items")).toArray())
            QCOMPARE(item.toObject().value(s("qty")), QJsonValue(0));
    }

    void savedCountCloses()
    {
        auto page = open(true);
        for (int row = 0; row < page->lines()->rowCount(); ++row)
            page->lines()->setQty(row, s("1"));
        QVERIFY(await(page->saveTask()));
        // The oid comes from the service's reply to the save; without it there would be no count
        // to name in the close request.
        QVERIFY(page->record() && page->record()->oid);
        const QString oid = *page->record()->oid;

        QVERIFY(await(page->closeTask()));
        const auto ended = sent(s("Inventory/end"));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).method, QByteArray("GET"));
        // The count is named by its own id, and branchId carries the word null although IB1 is the
        // chosen branch.
        QCOMPARE(ended.at(0).rawQuery, s("inventoryId=") + oid + s("&masterId=IM1&branchId=null"));
        QVERIFY(!page->showClose());
        // Closing takes away the close button but not the count: the page goes on showing the
        // saved lines.
        QCOMPARE(page->state(), BalancePageModel::State::savedCount);
    }

    void failedSaveKeepsTheCount()
    {
        auto page = open(true);
        page->lines()->setQty(0, s("5"));
        page->lines()->setQty(1, s("6"));
        page->lines()->setQty(2, s("7"));
        // A scripted reply answers one request, after which the service replies as usual again. It
        // is set after open(), and for POST on this path only, so loading the balance is not
        // affected.
        service->script("POST", s("Inventory"), FakeReply::failure(s("Тооллого хадгалагдсангүй")));
        QVERIFY(await(page->saveTask()));
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
        QCOMPARE(Loading::instance()->text(), s("Тооллого хадгалагдсангүй"));
        QCOMPARE(page->state(), BalancePageModel::State::newCount);
        // The typed 5 survives the failed save and reads back with one decimal, so the user can
        // try again without typing the count a second time.
        QCOMPARE(page->lines()->qtyText(0), s("5.0"));
        QVERIFY(page->canSave());
    }

    void failedCloseChangesNothing()
    {
        auto page = std::make_unique<BalancePageModel>();
        // INV9 is made up here and was never posted to the service, so the request to close it
        // ends in an error without a scripted reply.
        QJsonObject open{{s("oid"), s("INV9")}, {s("code"), s("TX-0009")}, {s("isClosed"), false}, {s("branchId"), s("IB1")},
                         {s("items"), QJsonArray{}}};
        page->setCountData(open.toVariantMap());
        QVERIFY(await(page->startTask()));
        QVERIFY(page->showClose());
        QVERIFY(await(page->closeTask()));
        QCOMPARE(sent(s("Inventory/end")).size(), 1);
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
        // The button has to stay after the failure: the count is still open and the user needs a
        // way to try again.
        QVERIFY(page->showClose());
    }

    void savedCountFromHistory_data()
    {
        QTest::addColumn<QJsonValue>("closed");
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("closed") << QJsonValue(true) << false;
        QTest::newRow("open") << QJsonValue(false) << true;
        // Only a plain true hides the close button; a count whose isClosed is null is treated as
        // open.
        QTest::newRow("not said") << QJsonValue(QJsonValue::Null) << true;
    }

    void savedCountFromHistory()
    {
        QFETCH(QJsonValue, closed);
        QFETCH(bool, closeButton);
        QJsonObject count{{s("oid"), s("INV1")}, {s("code"), s("TX-0001")}, {s("note"), s("Хаврын тооллого")},
                          {s("isClosed"), closed}, {s("branchId"), s("IB1")},
                          {s("items"), QJsonArray{QJsonObject{{s("oid"), s("CL1")}, {s("materialName"), s("Сүү")},
                                                              {s("balance"), 40}, {s("qty"), 41}}}}};
        auto page = std::make_unique<BalancePageModel>();
        // The count is given as a variant map because that is the form in which the history passes
        // it in the route's arguments. It is set before the start, so the page shows these lines
        // and asks for no balance.
        page->setCountData(count.toVariantMap());
        QVERIFY(await(page->startTask()));
        QVERIFY(sent(s("balance")).isEmpty());
        QCOMPARE(page->state(), BalancePageModel::State::savedCount);
        QCOMPARE(page->title(), Lang::get(s("stock_count")));
        QCOMPARE(page->note(), s("Хаврын тооллого"));
        QVERIFY(!page->showBranchChooser());
        QVERIFY(!page->linesEditable());
        QCOMPARE(page->showClose(), closeButton);
        // The saved quantity goes through the same sum as a typed one: 40 - 41 gives (-1.0).
        QCOMPARE(role(*page->lines(), 0, CountLinesModel::DifferenceTextRole).toString(), s("(-1.0)"));
    }

    void branchChangeAsksBeforeDiscarding()
    {
        auto page = open(true);
        page->lines()->setQty(0, s("3"));
        InventoryProvider *provider = InventoryProvider::instance();

        // "no" keeps the count's branch the chosen one.
        dialogs->yesNoAnswers = {DialogAnswer::no};
        QVERIFY(await(page->changeBranch(s("IB2"))));
        QCOMPARE(dialogs->questions, QStringList{Lang::get(s("stock_count_discard"))});
        QCOMPARE(provider->branchOid(), s("IB1"));
        // Still the single request from open(): a refused change neither switches the branch nor
        // loads again, and so the typed 3 is kept.
        QCOMPARE(sent(s("balance")).size(), 1);
        QCOMPARE(page->lines()->qtyText(0), s("3.0"));

        dialogs->yesNoAnswers = {DialogAnswer::yes};
        QVERIFY(await(page->changeBranch(s("IB2"))));
        QCOMPARE(provider->branchOid(), s("IB2"));
        const auto asked = sent(s("balance"));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(1).rawQuery, s("masterId=IM1&branchId=IB2"));
        // The second branch's lines carry no ids: every line shows, each known by the branch.
        QCOMPARE(page->lines()->rowCount(), 2);
        QCOMPARE(role(*page->lines(), 0, CountLinesModel::IdentityRole).toString(), s("IB2"));
        // The typed 3 must not move over to the new branch's first line, which would record a
        // quantity for goods that were not counted.
        QCOMPARE(page->lines()->qtyText(0), QString());
        QCOMPARE(page->subTitle(), s("Зайсан салбар"));
    }

    // A branch picked in the app bar while the first balance is still on its way: once the lines
    // show they are that branch's, and the count saved from them is sent for it.
    void branchPickedDuringTheFirstLoadIsTheOneCounted()
    {
        FakeReply slow = FakeReply::envelope(QJsonObject{
            {s("branchId"), s("IB1")},
            {s("items"), QJsonArray{QJsonObject{{s("oid"), s("SLOW1")}, {s("materialName"), s("Сүү")}, {s("balance"), 5}}}}});
        // The delay keeps the first load open long enough to pick another branch meanwhile. The
        // oid SLOW1 marks the line of this reply, so a late answer that overwrote the new branch's
        // lines would be found below.
        slow.delayMs = 400;
        service->script("GET", s("balance"), slow);
        auto page = std::make_unique<BalancePageModel>();
        page->setCountMode(true);
        // Not awaited, unlike in open(): the test has to act while this load is still running.
        page->start();
        QTRY_COMPARE(sent(s("balance")).size(), 1);
        QVERIFY(page->firstLoading());

        // The chooser of the app bar, wired as the page wires it; its sheet answers the second branch.
        BranchChooser chooser;
        connect(&chooser, &BranchChooser::chosen, page.get(), &BalancePageModel::chooseBranch);
        const QMetaObject::Connection answering = connect(
            OverlayBridge::instance(), &OverlayBridge::openRequested, this, [](int id, const QString &, const QVariantMap &) {
                auto *bridge = OverlayBridge::instance();
                // The answer is queued and not given inside the signal, so the code that is
                // opening the sheet can finish before the answer reaches it.
                QMetaObject::invokeMethod(bridge, [bridge, id] { bridge->answer(id, s(R"({"key":"IB2"})")); },
                                          Qt::QueuedConnection);
            });
        // The connection's context is the test object, which outlives this function. Without the
        // guard, which also runs when a check returns early, a sheet opened in a later test would
        // be answered with IB2.
        const auto stopAnswering = qScopeGuard([answering] { disconnect(answering); });
        chooser.choose();

        QTRY_COMPARE(sent(s("balance")).size(), 2);
        // The second request has only been received at this point; lines and subtitle are settled
        // once busy() falls.
        QTRY_VERIFY(!page->busy());
        QCOMPARE(sent(s("balance")).at(1).queryValue(s("branchId")), s("IB2"));
        QCOMPARE(page->subTitle(), s("Зайсан салбар"));
        QCOMPARE(page->lines()->rowCount(), 2);
        QCOMPARE(role(*page->lines(), 0, CountLinesModel::IdentityRole).toString(), s("IB2"));

        for (int row = 0; row < page->lines()->rowCount(); ++row)
            page->lines()->setQty(row, s("1"));
        QVERIFY(await(page->saveTask()));
        const auto posted = sent(s("Inventory"));
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.at(0).queryValue(s("branchId")), s("IB2"));
        const QJsonArray items = posted.at(0).json().toObject().value(s("items")).toArray();
        QCOMPARE(items.size(), 2);
        // Checks the saved lines as well as the query: a request for IB2 that carried the first
        // branch's line would store a count against the wrong branch.
        for (const QJsonValue &item : items)
            QVERIFY(item.toObject().value(s("oid")).toString() != s("SLOW1"));
    }

    void branchChangeWithNothingTypedDoesNotAsk()
    {
        // Balance mode has no editable lines, so a branch change has nothing to lose and goes
        // straight to the second load.
        auto page = open(false);
        QVERIFY(await(page->changeBranch(s("IB2"))));
        QVERIFY(dialogs->questions.isEmpty());
        QCOMPARE(sent(s("balance")).size(), 2);
        QCOMPARE(page->lines()->rowCount(), 2);
    }

    void failureShownAndSaveDisabled_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << FakeReply::failure(s("Үлдэгдэл олдсонгүй")) << s("Үлдэгдэл олдсонгүй");
        QTest::newRow("not an object") << FakeReply::envelope(QJsonArray{1, 2}) << Lang::get(s("server_reply_unreadable"));
        // The quantity is a word where a number belongs. One such line fails the whole load;
        // leaving it out would show a stock list that looks complete but is not.
        QTest::newRow("line unreadable")
            << FakeReply::envelope(QJsonObject{{s("items"), QJsonArray{QJsonObject{{s("qty"), s("many")}}}}})
            << Lang::get(s("server_reply_unreadable"));
    }

    void failureShownAndSaveDisabled()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, shown);
        // Scripted before open(), because open() sends the balance request itself.
        service->script("GET", s("balance"), reply);
        auto page = open(true);
        QCOMPARE(page->loadError(), shown);
        // The empty text must stay away after a failure, or the user would take a failed load for
        // a branch without stock.
        QVERIFY(page->emptyText().isEmpty());
        QVERIFY(page->showSave());
        QVERIFY(!page->canSave());
        // Calls the save directly, past the disabled button: the task itself has to refuse, or an
        // empty count would be sent for a balance that was never read.
        QVERIFY(await(page->saveTask()));
        QVERIFY(sent(s("Inventory")).isEmpty());

        // A later load that succeeds shows the data again.
        QVERIFY(await(page->changeBranch(s("IB2"))));
        QVERIFY(page->loadError().isEmpty());
        QCOMPARE(page->lines()->rowCount(), 2);
        QVERIFY(page->canSave());
    }

    void balanceWithoutListReadsEmpty()
    {
        // Null in place of the list means no lines and is not an error, in contrast to the
        // unreadable replies above.
        QJsonObject bare{{s("oid"), QJsonValue::Null}, {s("branchId"), s("IB1")}, {s("items"), QJsonValue::Null}};
        service->script("GET", s("balance"), FakeReply::envelope(bare));
        auto page = open(false);
        QVERIFY(page->loadError().isEmpty());
        QCOMPARE(page->lines()->rowCount(), 0);
        QCOMPARE(page->emptyText(), Lang::get(s("stock_balance_empty")));
    }

    // A page closed while it waits for its first load, a save or a close, and the count history
    // closed during its load: the wait ends at once (nothing of the page is touched after it).
    void closedPageEndsItsWait_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("path");
        QTest::newRow("first load") << s("load") << s("balance");
        QTest::newRow("save") << s("save") << s("Inventory");
        QTest::newRow("close") << s("close") << s("Inventory/end");
        QTest::newRow("history load") << s("history") << s("Inventories");
    }
    void closedPageEndsItsWait()
    {
        QFETCH(QString, step);
        QFETCH(QString, path);
        FakeReply slow = FakeReply::failure(s("Алдаа"));
        slow.delayMs = 400;
        // Kept as the base type so that the checks at the end serve both the page and the history,
        // and so that reset() can destroy either one while its task is still waiting.
        std::unique_ptr<ViewModel> model;
        std::optional<QCoro::Task<>> waiting;
        if (step == s("load")) {
            service->script("GET", path, slow);
            auto page = std::make_unique<BalancePageModel>();
            waiting.emplace(page->startTask());
            model = std::move(page);
        } else if (step == s("save")) {
            auto page = open(true);
            for (int row = 0; row < page->lines()->rowCount(); ++row)
                page->lines()->setQty(row, s("1"));
            // A QCoro task runs at once up to its first wait, so the slow reply has to be in place
            // before saveTask() is called. It comes after open(), whose own load should not be
            // slowed.
            service->script("POST", path, slow);
            waiting.emplace(page->saveTask());
            model = std::move(page);
        } else if (step == s("close")) {
            auto page = std::make_unique<BalancePageModel>();
            const QJsonObject count{{s("oid"), s("INV9")}, {s("code"), s("TX-0009")}, {s("isClosed"), false},
                                    {s("branchId"), s("IB1")}, {s("items"), QJsonArray{}}};
            page->setCountData(count.toVariantMap());
            QVERIFY(await(page->startTask()));
            QVERIFY(page->showClose());
            service->script("GET", path, slow);
            waiting.emplace(page->closeTask());
            model = std::move(page);
        } else {
            service->script("GET", path, slow);
            auto history = std::make_unique<InventoriesPageModel>();
            waiting.emplace(history->startTask());
            model = std::move(history);
        }
        const TestSupport::TaskEnd<> wait(std::move(*waiting));
        // The request must have reached the service and the wait must still be open before the
        // model goes; otherwise a task that had ended by itself would pass the test.
        QTRY_COMPARE(sent(path).size(), 1);
        QVERIFY(!wait.ended());
        QVERIFY(model->busy());
        model.reset();
        QTRY_VERIFY(wait.ended());
    }

    // ---- The count history ----

    void historyOpensOnTodaySoFar()
    {
        InventoriesPageModel history;
        QVERIFY(await(history.startTask()));
        const auto asked = sent(s("Inventories"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).method, QByteArray("GET"));
        // With no period picked, the range runs from midnight to the clock's now, 15:30. The raw
        // query also shows that blanks and colons are sent percent-encoded.
        QCOMPARE(asked.at(0).rawQuery,
                 s("masterId=IM1&branchId=IB1&startDate=2024-05-01%2000%3A00%3A00.000&endDate=2024-05-01%2015%3A30%3A00.000"));
        QCOMPARE(history.startText(), s("2024-5-1"));
        QCOMPARE(history.endText(), s("2024-5-1"));
        QVERIFY(!history.busy());
        // The fixture's count was made on 1 May 2024 at 09:00 UTC.
        QCOMPARE(history.rows().size(), 1);
        QAbstractItemModelTester tester(history.rowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(history.rowModel()->rowCount(), 1);
        const QVariantMap row = history.rows().at(0).toMap();
        QCOMPARE(row.value(s("title")).toString(), s("TX-0001"));
        // The service gives the time in UTC and the row shows it in local time, so the expected
        // text is converted too and does not depend on the machine's time zone.
        QCOMPARE(row.value(s("subTitle")).toString(),
                 QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC).toLocalTime().toString(s("yyyy.MM.dd HH:mm:ss")));

        // A refresh later asks up to the new now.
        clock->fix(QDateTime(QDate(2024, 5, 1), QTime(16, 0, 0)));
        QVERIFY(await(history.fetch(true)));
        QCOMPARE(sent(s("Inventories")).at(1).queryValue(s("endDate")), s("2024-05-01 16:00:00.000"));
    }

    void historyPickedRangeEndsAtTheEndOfItsLastDay()
    {
        InventoriesPageModel history;
        QVERIFY(await(history.startTask()));
        // The later day is given first: setPeriod() puts the two in order, so the request runs
        // from 10 April 00:00 to the last millisecond of 20 April. The fixture's count of 1 May
        // falls outside, hence the empty list.
        QVERIFY(await(history.setPeriod(QDate(2024, 4, 20), QDate(2024, 4, 10))));
        const auto asked = sent(s("Inventories"));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(1).queryValue(s("startDate")), s("2024-04-10 00:00:00.000"));
        QCOMPARE(asked.at(1).queryValue(s("endDate")), s("2024-04-20 23:59:59.999"));
        QCOMPARE(history.rows().size(), 0);
        QCOMPARE(history.emptyText(), Lang::get(s("stock_counts_empty")));
        // The picked range stays through a refresh.
        clock->fix(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
        QVERIFY(await(history.fetch(true)));
        QCOMPARE(sent(s("Inventories")).at(2).queryValue(s("endDate")), s("2024-04-20 23:59:59.999"));
    }

    void historyFailureIsShownNotEmpty()
    {
        service->script("GET", s("Inventories"), FakeReply::failure(s("Алдаа")));
        InventoriesPageModel history;
        QVERIFY(await(history.startTask()));
        // The history shows the general error text and not the service's own message, unlike the
        // balance page, which shows the message it was sent.
        QCOMPARE(history.error(), Lang::get(s("error_occurred")));
        QVERIFY(history.emptyText().isEmpty());

        // A refresh that succeeds shows the list again.
        QVERIFY(await(history.fetch(true)));
        QVERIFY(history.error().isEmpty());
        QCOMPARE(history.rows().size(), 1);
    }

    void historyBranchAndRows()
    {
        InventoriesPageModel history;
        QVERIFY(await(history.startTask()));
        history.chooseBranch(s("IB2"));
        // chooseBranch() is not awaited, so the test waits for the request to arrive and later for
        // busy() to fall before it reads the rows.
        QTRY_COMPARE(sent(s("Inventories")).size(), 2);
        QCOMPARE(sent(s("Inventories")).at(1).queryValue(s("branchId")), s("IB2"));
        QCOMPARE(InventoryProvider::instance()->branchOid(), s("IB2"));
        QTRY_VERIFY(!history.busy());
        QCOMPARE(history.rows().size(), 0);
    }

    // A count saved or closed on the balance page shows in the history behind it without a
    // refresh; a failed save asks nothing again.
    void historyShowsACountSavedBehindIt()
    {
        InventoriesPageModel history;
        QVERIFY(await(history.startTask()));
        // The stored count is dated by the service's own clock.
        QVERIFY(await(history.setPeriod(QDate(2000, 1, 1), QDate(2100, 1, 1))));
        // The fixtures already hold a count, so the checks below are made against this number and
        // not against a fixed one.
        const qsizetype shownBefore = history.rows().size();
        auto page = open(true);
        for (int row = 0; row < page->lines()->rowCount(); ++row)
            page->lines()->setQty(row, s("1"));

        service->script("POST", s("Inventory"), FakeReply::failure(s("Тооллого хадгалагдсангүй")));
        QVERIFY(await(page->saveTask()));
        QCOMPARE(page->state(), BalancePageModel::State::newCount);

        QVERIFY(await(page->saveTask()));
        QVERIFY(page->record() && page->record()->code);
        const QString code = *page->record()->code;
        // Nothing here calls fetch(): the history has to learn of the save by itself, so the test
        // waits for the row to appear.
        QTRY_COMPARE(history.rows().size(), shownBefore + 1);
        QTRY_VERIFY(!history.busy());
        QCOMPARE(history.rows().last().toMap().value(s("title")).toString(), code);
        // Asked once more, for the period shown.
        QCOMPARE(sent(s("Inventories")).size(), 3);
        QCOMPARE(sent(s("Inventories")).at(2).queryValue(s("endDate")), s("2100-01-01 23:59:59.999"));

        QVERIFY(await(page->closeTask()));
        // Closing causes one more reload, but the number of rows stays, since it is the same count
        // that comes back.
        QTRY_COMPARE(sent(s("Inventories")).size(), 4);
        QTRY_VERIFY(!history.busy());
        QCOMPARE(history.rows().size(), shownBefore + 1);
    }

    void historyOpensTheBalancePage()
    {
        RecordingNavigator navigator;
        InventoriesPageModel history;
        QVERIFY(await(history.startTask()));
        history.openCount(0);
        // The list has one row, so index 5 points at nothing and must open nothing: three calls
        // leave two recorded routes.
        history.openCount(5);
        history.newCount();
        QCOMPARE(navigator.opened.size(), 2);
        QCOMPARE(navigator.opened.at(0).route, StockRoutes::balancePage);
        QCOMPARE(navigator.opened.at(0).arguments.value(s("countMode")).toBool(), false);
        QCOMPARE(navigator.opened.at(0).arguments.value(s("count")).toMap().value(s("oid")).toString(), s("INV1"));
        QCOMPARE(navigator.opened.at(1).arguments.value(s("countMode")).toBool(), true);
        // A new count carries no count data, which together with the count mode tells the page to
        // load the balance and let the user type.
        QVERIFY(navigator.opened.at(1).arguments.value(s("count")).toMap().isEmpty());

        // The page opened on the history's row shows that count.
        BalancePageModel page;
        page.setCountMode(navigator.opened.at(0).arguments.value(s("countMode")).toBool());
        page.setCountData(navigator.opened.at(0).arguments.value(s("count")).toMap());
        QVERIFY(await(page.startTask()));
        QCOMPARE(page.state(), BalancePageModel::State::savedCount);
        // The fixture's count is already closed, and that has to survive the way through the
        // route's arguments, or the page would offer to close it again.
        QVERIFY(!page.showClose());
        QCOMPARE(page.lines()->rowCount(), 2);
    }
};

// Creates a QCoreApplication, which gives the awaited tasks and timers their event loop without
// needing a display. The moc file is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestBalancePage)
#include "tst_balancePage.moc"
