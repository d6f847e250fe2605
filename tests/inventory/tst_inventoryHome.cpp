/*
 * Runs the inventory's models and screens against two fake services and judges them by the
 * requests recorded, the signals emitted and the state left in shared singletons. A typical test
 * signs in, gives a model its restaurant, awaits one of its tasks, then reads the fakes and
 * InventoryProvider. The singletons outlive a test, so init and cleanup clear them around each
 * one, and the fakes are built anew with the settings pointed at them. Tasks are awaited when
 * their end matters; where a screen closes midway the test starts the task and polls with QTRY
 * instead.
 */
#include "appSettings.h"
#include "branchPageModel.h"
#include "dataProvider.h"
#include "employeesPageModel.h"
#include "fakeInventoryService.h"
#include "inventoryControls.h"
#include "inventoryCore.h"
#include "inventoryHomeModel.h"
#include "inventoryPageModel.h"
#include "inventoryProvider.h"
#include "inventoryRowModel.h"
#include "inventoryScreens.h"
#include "loading.h"
#include "logCapture.h"
#include "member.h"
#include "overlayBridge.h"
#include "profilePassword.h"
#include "recordingNavigator.h"
#include "settingsModel.h"
#include "taskEnd.h"
#include "testSupport.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using Inventory::Core;
using TestSupport::await;

namespace {
// Decodes UTF-8, because many of the texts here are Cyrillic; a Latin-1 conversion would garble
// them and the comparisons with the service's messages would fail.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Both people are added in init with the same password. The tests rely on their different rights:
// the first sees the branch and employee entries and may list employees, the second may not.
const QString adminPhone = QStringLiteral("99119911");
const QString employeePhone = QStringLiteral("88118811");
const QString password = QStringLiteral("Demo1234");

// Builds a restaurant as the main program holds it, with id, code and name set and everything else
// left at its default. Its id (M1) is distinct from the inventory's own oid (IM1), and several
// tests depend on telling the two apart.
Master mainMaster(const char *id, const char *code, const char *name)
{
    Master m;
    m.id = s(id);
    m.code = s(code);
    m.name = s(name);
    return m;
}
} // namespace

// The inventory's entry, sign-in, registration and home menu against the fake inventory service
// (and a fake main service for the sales issue): the routing, the first load's order, the sales
// issue's request, the password change, the sign-out, and the refusals and failures shown.
class TestInventoryHome : public QObject
{
    Q_OBJECT

private:
    // Both services are replaced before each test, so request counts start at zero and a scripted
    // reply left unused cannot reach the next test.
    std::unique_ptr<FakeInventoryService> inventory;
    std::unique_ptr<FakeMainService> main;
    // Answers the yes/no questions from a queue the test fills beforehand, and keeps the questions
    // and notices shown for counting.
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;

    // Signs in by calling the service directly, with no page model involved, so InventoryProvider
    // still holds no restaurant afterwards. A failing QVERIFY returns from this helper alone; the
    // calling test then runs on without the tokens.
    void signInAs(const QString &phone)
    {
        const auto result = await(Inventory::Login::authenticate(phone, password));
        QVERIFY(result && result->status);
        const auto pair = Inventory::Login::tokenPairOf(*result);
        QVERIFY(pair.has_value());
        // Core keeps the pair for the calls that follow. The sales issue test later finds its
        // token in a request header.
        Core::setPair(pair->first, pair->second);
    }

    // Lists the requests in the order recorded, as method and path, for example "GET
    // master/check", so that one comparison checks both the set of calls and their order.
    QStringList pathsSent() const
    {
        QStringList out;
        for (const RecordedRequest &r : inventory->requests()) {
            // The sign-in made by signInAs would otherwise head the list in each test that
            // compares the load's order.
            if (r.path != s("authenticate"))
                out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        }
        return out;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // QtTest calls this before each test function and again for each data row, so the rows of one
    // test do not share requests or state either.
    void init()
    {
        TestSupport::freshState();
        // The provider and the tokens are process-wide; a restaurant left from an earlier test
        // would make the entry open the home instead of the sign-in.
        InventoryProvider::instance()->reset();
        Core::forget();
        inventory = std::make_unique<FakeInventoryService>();
        // The service is started before its address is read below, and the fixtures are in place
        // before a test sends its first request.
        QVERIFY(inventory->start() > 0);
        inventory->installFixtures();
        inventory->installPeopleRules();
        inventory->addPerson(adminPhone, password);
        inventory->addPerson(employeePhone, password);
        AppSettings::instance().inventoryUrl = inventory->baseUrl();
        main = std::make_unique<FakeMainService>();
        QVERIFY(main->start() > 0);
        // The sales issue has an address of its own, apart from the inventory's. Tests that read
        // the main program's branches also set baseUrl themselves.
        AppSettings::instance().inventorySalesUrl = main->baseUrl();
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
    }

    // QtTest runs this after a failed test too, so the singletons are cleared even when a check
    // returned early. They are cleared while the services still exist.
    void cleanup()
    {
        dialogs.reset();
        Core::forget();
        InventoryProvider::instance()->reset();
        inventory.reset();
        main.reset();
    }

    // The entry opens the sign-in without an inventory sign-in, the home with one; from the
    // settings (no restaurant) the home gets a record of the inventory restaurant.
    void entryRouting()
    {
        const QVariantMap withMaster{{s("master"), QVariant::fromValue(mainMaster("M1", "DEMO", "Демо"))}};
        auto opening = InventoryScreens::resolve(InventoryScreens::inventoryPage, withMaster);
        QVERIFY(opening.has_value());
        QCOMPARE(opening->page, InventoryScreens::pageFile(s("InventoryPage")));
        QCOMPARE(opening->properties.value(s("hasMaster")).toBool(), true);

        // A restaurant in the provider is enough for the routing to count as signed in; no token
        // is set in this test.
        IMaster signedIn;
        signedIn.oid = s("IM1");
        signedIn.code = s("DEMO");
        signedIn.name = s("Демо ресторан");
        InventoryProvider::instance()->setMaster(signedIn);
        opening = InventoryScreens::resolve(InventoryScreens::inventoryPage, {});
        QVERIFY(opening.has_value());
        QCOMPARE(opening->page, InventoryScreens::pageFile(s("InventoryHomePage")));
        const Master made = opening->properties.value(s("master")).value<Master>();
        QCOMPARE(made.code, s("DEMO"));
        QCOMPARE(made.name, s("Демо ресторан"));
        // DataProvider holds no restaurant with this code here, so the record is made from the
        // inventory's code and name, with no id to give it. The next test covers the case where a
        // match exists.
        QVERIFY(made.id.isEmpty());
        QVERIFY(made.branches.isEmpty());
    }

    // The settings open the inventory of the member's own restaurant, as the restaurant screen
    // does; opened without a restaurant while signed in, the home gets the program's record of
    // the inventory restaurant's code, id included.
    void settingsHandTheirRestaurantOver()
    {
        // The member owns a restaurant, and DataProvider holds it under id M1 with the code DEMO,
        // which is also the code of the inventory restaurant used further down.
        Utils::state().setAppMode(AppMode::kiosk);
        Utils::state().setUserToken(s("main-token"));
        Member member;
        member.hasMaster = true;
        DataProvider::instance()->setMember(member);
        DataProvider::instance()->setMasters({mainMaster("M1", "DEMO", "Демо ресторан")});
        // The shared state goes back as it was for the tests that follow.
        const auto restore = qScopeGuard([] {
            // The guard runs on each way out of the function, including the early return of a
            // failing check.
            DataProvider::instance()->setMasters({});
            DataProvider::instance()->removeMember();
        });
        // Takes the place of real navigation and records the route and arguments that
        // openInventory asks for.
        RecordingNavigator navigator;
        SettingsModel settings;
        settings.openInventory();
        QCOMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.at(0).route, Routes::inventoryPage);
        QCOMPARE(navigator.opened.at(0).arguments.value(s("master")).value<Master>().id, s("M1"));

        IMaster signedIn;
        signedIn.oid = s("IM1");
        signedIn.code = s("DEMO");
        signedIn.name = s("Демо ресторан");
        InventoryProvider::instance()->setMaster(signedIn);
        // No restaurant is passed in, and the inventory's record carries the oid IM1, so the id M1
        // checked below can come only from the restaurant held by DataProvider.
        const auto opening = InventoryScreens::resolve(InventoryScreens::inventoryPage, {});
        QVERIFY(opening.has_value());
        QCOMPARE(opening->page, InventoryScreens::pageFile(s("InventoryHomePage")));
        QCOMPARE(opening->properties.value(s("master")).value<Master>().id, s("M1"));
    }

    // The first load of a restaurant the inventory does not know: check, register, then the
    // restaurant, the employee and the branches, in this order.
    void firstLoadOrder()
    {
        // The fixtures know no restaurant with the code NEW9, which is what leads the load from
        // the check into the registration.
        signInAs(adminPhone);
        InventoryHomeModel home;
        home.setMaster(mainMaster("M9", "NEW9", "Шинэ ресторан"));
        home.setHasMaster(true);
        QSignalSpy loadingChanged(&home, &InventoryHomeModel::busyChanged);
        // The page shows its spinner from the first load's start to its end.
        home.start();
        // Read by property name, as a page would do. A missing property gives an invalid value,
        // which turns into false and fails this check.
        QVERIFY(home.property("loading").toBool());
        QTRY_VERIFY(!home.property("loading").toBool());
        // One change into loading and one out of it. If the state dropped between two of the five
        // calls, the spinner would flicker and the count would exceed two.
        QCOMPARE(loadingChanged.size(), 2);
        QCOMPARE(pathsSent(), QStringList({s("GET master/check"), s("POST master"), s("GET master"), s("GET employee"),
                                           s("GET branches")}));
        // With no branch named, the parameter is still sent, holding the literal text null.
        QCOMPARE(inventory->requestsTo(s("branches")).constFirst().queryValue(s("branchId")), s("null"));
        QVERIFY(home.errorText().isEmpty());
        // The provider carries the name of the restaurant just registered, so the registration and
        // the later reading of the restaurant agree.
        QCOMPARE(InventoryProvider::instance()->masterName(), s("Шинэ ресторан"));
        // An administrator with a restaurant id sees the branches and employees entries.
        QCOMPARE(home.entries().constFirst().toMap().value(s("key")).toString(), s("branch"));
    }

    // A refresh pulled while the first load is slow is loaded after it, and the newer answer is
    // the one shown, although the older one ends later.
    void refreshDuringASlowLoadShowsTheNewerAnswer()
    {
        signInAs(adminPhone);
        // This reply carries an outdated name and serves one request; the second GET master gets
        // the fixture's name. The two names differ so that the final checks can tell which answer
        // is shown.
        FakeReply slow = FakeReply::envelope(QJsonArray{
            QJsonObject{{s("oid"), s("IM1")}, {s("name"), s("Хуучин нэр")}, {s("code"), s("DEMO")}}});
        slow.delayMs = 400;
        inventory->script("GET", s("master"), slow);
        InventoryHomeModel home;
        home.setMaster(mainMaster("M1", "DEMO", "Демо ресторан"));
        home.setHasMaster(true);
        home.start();
        // The first request has to be on its way before the refresh, which then falls within the
        // 400 ms the reply is held back.
        QTRY_COMPARE(inventory->requestsTo(s("master")).size(), 1);
        home.refresh();
        // Busy has to last over both loads. When it drops below, two GET master requests have been
        // made, so waiting for it is enough to see the final state.
        QVERIFY(home.busy());
        QTRY_VERIFY(!home.busy());
        QCOMPARE(inventory->requestsTo(s("master")).size(), 2);
        QCOMPARE(home.subTitle(), s("Демо ресторан"));
        QCOMPARE(InventoryProvider::instance()->masterName(), s("Демо ресторан"));
        QVERIFY(home.errorText().isEmpty());
    }

    // Branches brought in on the branch screen open the gated entries at once, without a
    // refresh of the home.
    void branchesBroughtInOpenTheGate()
    {
        // The home and the branch page are two separate models here and are not connected to each
        // other. What one learns from the other passes through InventoryProvider.
        signInAs(adminPhone);
        // Empties the inventory's list before the home loads, so that the gate starts shut.
        inventory->collection(s("branches")) = QJsonArray();
        // The branches to bring in come from the main service, which is asked on a path also named
        // branches. Without this address the page could not reach the fake's list.
        AppSettings::instance().baseUrl = main->baseUrl();
        main->on("GET", s("branches"), [](const RecordedRequest &) {
            return FakeReply::envelope(QJsonArray{QJsonObject{{s("id"), s("B9")}, {s("name"), s("Шинэ салбар")},
                                                              {s("code"), s("NEW-9")}, {s("masterId"), s("M1")}}});
        });
        InventoryHomeModel home;
        home.setMaster(mainMaster("M1", "DEMO", "Демо ресторан"));
        home.setHasMaster(true);
        QVERIFY(await(home.fetch()));
        // Confirms the starting state: with a branch already in the provider, the gate would be
        // open anyway and the test would prove nothing.
        QVERIFY(InventoryProvider::instance()->iBranches().isEmpty());

        BranchPageModel branches;
        // The page needs both identities: the inventory's oid for the stored branches and the main
        // program's restaurant for the ones that may be brought in.
        branches.setIMaster(QVariantMap{{s("oid"), s("IM1")}});
        branches.setMaster(mainMaster("M1", "DEMO", "Демо ресторан"));
        QVERIFY(await(branches.startTask()));
        // B9 exists in the main program and not in the inventory, so it is offered as new. The
        // toggle then marks it for bringing in.
        QCOMPARE(branches.newBranchRows().size(), 1);
        branches.toggleNew(0);
        QVERIFY(await(branches.runBringIn()));
        QCOMPARE(branches.branchGroups().size(), 1);

        QSignalSpy pushed(&home, &InventoryHomeModel::pushRequested);
        // The home has not loaded again since its list was empty, so the gate has to look at the
        // provider's present branches and not at what the home read earlier.
        QVERIFY(await(home.runEntry(s("purchase"))));
        QVERIFY(dialogs->infos.isEmpty());
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(pushed.at(0).at(0).toUrl(), InventoryScreens::pageFile(InventoryScreens::invoicesPage));
        // The first branch to arrive also becomes the chosen one, without a call to chooseBranch.
        QCOMPARE(InventoryProvider::instance()->branchName(), s("Шинэ салбар"));
    }

    // A refused registration of the restaurant is told at once, and nothing else is asked.
    void refusedRegistrationIsToldAtOnce()
    {
        signInAs(adminPhone);
        // The check still answers as usual and reports the restaurant unknown; the script makes
        // just the registration fail.
        inventory->script("POST", s("master"), FakeReply::failure(s("Ресторан бүртгэх боломжгүй")));
        InventoryHomeModel home;
        home.setMaster(mainMaster("M9", "NEW9", "Шинэ ресторан"));
        home.setHasMaster(true);
        QSignalSpy loadingChanged(&home, &InventoryHomeModel::busyChanged);
        // The page shows its spinner from the first load's start to its end.
        home.start();
        QVERIFY(home.property("loading").toBool());
        QTRY_VERIFY(!home.property("loading").toBool());
        QCOMPARE(loadingChanged.size(), 2);
        // The restaurant, the employee and the branches are not asked for once the registration
        // fails, unlike the five calls in firstLoadOrder.
        QCOMPARE(pathsSent(), QStringList({s("GET master/check"), s("POST master")}));
        QCOMPARE(home.errorText(), s("Ресторан бүртгэх боломжгүй"));
        // The tokens are still held by Core at this point. Being signed in, as the provider sees
        // it, needs a loaded restaurant as well.
        QVERIFY(!InventoryProvider::instance()->isSignedIn());
    }

    // A known restaurant is not registered again; a non-administrator sees neither the branches
    // nor the employees; the provider gets the branches with the first chosen.
    void knownRestaurantForAnEmployee()
    {
        signInAs(employeePhone);
        InventoryHomeModel home;
        home.setMaster(mainMaster("M1", "DEMO", "Демо ресторан"));
        home.setHasMaster(true);
        QVERIFY(await(home.fetch()));
        // The code DEMO is in the fixtures, so the check finds it and the POST is left out: four
        // calls instead of five.
        QCOMPARE(pathsSent(), QStringList({s("GET master/check"), s("GET master"), s("GET employee"), s("GET branches")}));
        QStringList keys;
        for (const QVariant &e : home.entries())
            keys << e.toMap().value(s("key")).toString();
        QVERIFY(!keys.contains(s("branch")));
        QVERIFY(!keys.contains(s("employees")));
        QCOMPARE(keys.constLast(), s("logout"));
        // No branch was chosen by hand; IB1 is the first of the fixtures' branches, IB1 and IB2.
        QCOMPARE(InventoryProvider::instance()->branchOid(), s("IB1"));
    }

    // The sales issue asks first, then sends both tokens, no body and the chosen branch through
    // the program's connection to its own address.
    void salesIssueSendsBothTokensAndTheBranch()
    {
        main->on("POST", s("invoice/products"), [](const RecordedRequest &) { return FakeReply::envelope(); });
        // The main program's token, kept apart from the inventory's tokens set by signInAs. The
        // request has to carry one of each.
        Utils::state().setUserToken(s("main-token"));
        signInAs(adminPhone);
        InventoryHomeModel home;
        home.setMaster(mainMaster("M1", "DEMO", "Демо ресторан"));
        home.setHasMaster(true);
        QVERIFY(await(home.fetch()));
        // IB2 is chosen on purpose. The load already chooses IB1, so with IB1 the test could not
        // tell the chosen branch from the first one.
        QVERIFY(InventoryProvider::instance()->chooseBranch(s("IB2")));
        // Queued beforehand, since the dialog takes its answer while runEntry is still running.
        dialogs->yesNoAnswers << DialogAnswer::yes;
        QVERIFY(await(home.runEntry(s("salesIssue"))));
        const QList<RecordedRequest> sent = main->requestsTo(s("invoice/products"));
        QCOMPARE(sent.size(), 1);
        const RecordedRequest &r = sent.first();
        QCOMPARE(r.method, QByteArray("POST"));
        // The usual authorization header carries the main program's token and the extra header the
        // inventory's. Swapped tokens would fail both checks.
        QCOMPARE(r.header("authorization"), QByteArray("Bearer main-token"));
        QCOMPARE(r.header("x-second-api-token"), Core::token().toUtf8());
        QVERIFY(r.body.isEmpty());
        // The restaurant is named by the main program's id, M1, while the branch is named by the
        // inventory's oid, IB2.
        QCOMPARE(r.queryValue(s("masterId")), s("M1"));
        QCOMPARE(r.queryValue(s("branchId")), s("IB2"));
        // One question before the request and one notice after it.
        QCOMPARE(dialogs->questions.size(), 1);
        QCOMPARE(dialogs->infos.size(), 1);
    }

    // "No" sends nothing; a stalled main service ends in the connection's receive time-out.
    void salesIssueAsksAndKeepsTheDoorsLimits()
    {
        signInAs(adminPhone);
        InventoryHomeModel home;
        home.setMaster(mainMaster("M1", "DEMO", "Демо ресторан"));
        home.setHasMaster(true);
        QVERIFY(await(home.fetch()));
        dialogs->yesNoAnswers << DialogAnswer::no;
        // Answering no is an ordinary end of the task, so the await still succeeds; the missing
        // request is what shows that nothing was done.
        QVERIFY(await(home.runEntry(s("salesIssue"))));
        QVERIFY(main->requestsTo(s("invoice/products")).isEmpty());

        // A reply that stalls leaves the caller waiting, so it is the connection's own limit that
        // has to end the call.
        FakeReply stalled;
        stalled.stall = true;
        main->script("POST", s("invoice/products"), stalled);
        // A stalled answer ends in the door's time-outs (a bodiless POST may not report its
        // request as sent, so the connect time-out can be the one that ends it).
        const int receiveTimeoutMs = AppSettings::instance().receiveTimeoutMs;
        const int connectTimeoutMs = AppSettings::instance().connectTimeoutMs;
        AppSettings::instance().receiveTimeoutMs = 300;
        AppSettings::instance().connectTimeoutMs = 300;
        // Calls the request directly, past the home and its question. The 5000 ms allowed here is
        // far above the 300 ms limits, so a call that ignored them would show up as an empty
        // result.
        const auto result = await(productsToInventory(s("M1"), s("IB1")), 5000);
        // Put back before the checks, because a failing QVERIFY leaves the function at once and
        // the short limits would carry over into later tests.
        AppSettings::instance().receiveTimeoutMs = receiveTimeoutMs;
        AppSettings::instance().connectTimeoutMs = connectTimeoutMs;
        // An empty result would mean that the wait ran out; a value with a false status means that
        // the call itself ended and reported its failure.
        QVERIFY(result.has_value());
        QVERIFY(!result->status);
        QCOMPARE(result->kind(), FailureKind::timeout);
    }

    // Without branches, the gated entries show the dialog and open nothing.
    void branchGate()
    {
        signInAs(adminPhone);
        // Emptied before the load, so the provider ends up with a restaurant but no branch to
        // choose.
        inventory->collection(s("branches")) = QJsonArray();
        InventoryHomeModel home;
        home.setMaster(mainMaster("M1", "DEMO", "Демо ресторан"));
        home.setHasMaster(true);
        QVERIFY(await(home.fetch()));
        QSignalSpy pushed(&home, &InventoryHomeModel::pushRequested);
        QVERIFY(await(home.runEntry(s("balance"))));
        QCOMPARE(pushed.count(), 0);
        QCOMPARE(dialogs->infos.size(), 1);
        // The branch entry is not gated, since it leads to the page where the first branch is
        // brought in. The single push counted below is its own, as balance pushed none.
        QVERIFY(await(home.runEntry(s("branch"))));
        QCOMPARE(pushed.count(), 1);
    }

    // The three stock-document entries open the document list with their kind.
    void documentEntriesOpenTheirKind_data()
    {
        // The kind is held as an int because the page receives it in a property map and it is read
        // back there with toInt.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::newRow("purchase") << s("purchase") << int(InvoiceType::purchase);
        QTest::newRow("sale") << s("sale") << int(InvoiceType::sale);
        QTest::newRow("loss") << s("loss") << int(InvoiceType::loss);
    }

    // Runs once for each of the three rows, each with its own sign-in, load and spy. The entries
    // share one page, so the kind property is what sets them apart.
    void documentEntriesOpenTheirKind()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        signInAs(adminPhone);
        InventoryHomeModel home;
        home.setMaster(mainMaster("M1", "DEMO", "Демо ресторан"));
        home.setHasMaster(true);
        QVERIFY(await(home.fetch()));
        QSignalSpy pushed(&home, &InventoryHomeModel::pushRequested);
        QVERIFY(await(home.runEntry(key)));
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(pushed.at(0).at(0).toUrl(), InventoryScreens::pageFile(InventoryScreens::invoicesPage));
        const QVariantMap properties = pushed.at(0).at(1).toMap();
        QCOMPARE(properties.value(s("kind")).toInt(), kind);
        // The restaurant is handed over as a map of the inventory's record, which gives the pushed
        // page its code without a new request.
        QCOMPARE(properties.value(s("iMaster")).toMap().value(s("code")).toString(), s("DEMO"));
    }

    // Each page is handed only the properties it declares (no warning of a property that does
    // not exist).
    void entriesHandEachPageWhatItDeclares_data()
    {
        QTest::addColumn<QString>("key");
        // Write the expected names in alphabetical order: the names handed over are sorted and
        // then compared as lists, so another order fails even with the right names.
        QTest::addColumn<QStringList>("properties");
        QTest::newRow("materials") << s("materials") << QStringList{s("isSearch"), s("masterId")};
        // Both material entries declare the same names. The comparison covers names and not
        // values, so a difference in the value of isSearch would go unnoticed here.
        QTest::newRow("movement history") << s("materialsSearch") << QStringList{s("isSearch"), s("masterId")};
        QTest::newRow("balance") << s("balance") << QStringList{s("countMode")};
        // The empty list is an expectation too: this page has to be handed nothing at all.
        QTest::newRow("counts") << s("counts") << QStringList{};
    }

    void entriesHandEachPageWhatItDeclares()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, properties);
        signInAs(adminPhone);
        InventoryHomeModel home;
        home.setMaster(mainMaster("M1", "DEMO", "Демо ресторан"));
        home.setHasMaster(true);
        QVERIFY(await(home.fetch()));
        QSignalSpy pushed(&home, &InventoryHomeModel::pushRequested);
        QVERIFY(await(home.runEntry(key)));
        QCOMPARE(pushed.count(), 1);
        // The signal's first argument is the page's address and its second the property map; the
        // keys of that map are what the page is given.
        QStringList handed = pushed.at(0).at(1).toMap().keys();
        handed.sort();
        QCOMPARE(handed, properties);
    }

    // The password sheet closes only when the change succeeded.
    void passwordChangeClosesOnlyOnSuccess()
    {
        signInAs(adminPhone);
        InventoryHomeModel home;
        // Minus one means that no sheet has opened yet; the wait below ends when the bridge
        // reports a real id.
        int sheetId = -1;
        PasswordSaveAction *action = nullptr;
        // With home as the context object the connection ends when home is destroyed, so the
        // references to local variables are not used by a sheet that a later test opens.
        connect(OverlayBridge::instance(), &OverlayBridge::openRequested, &home,
                [&](int id, const QString &kind, const QVariantMap &p) {
                    // The bridge announces other overlays through the same signal, and their
                    // properties need not hold a save action.
                    if (kind != ProfilePasswordSheet::url)
                        return;
                    sheetId = id;
                    // The action travels as a plain object pointer. The cast gives null if it is
                    // of another type, and the check after the wait catches that.
                    action = qobject_cast<PasswordSaveAction *>(p.value(s("saveAction")).value<QObject *>());
                });
        // The task is kept and not awaited yet: it lasts as long as the sheet is open, so awaiting
        // it here would leave no chance to use the sheet.
        auto changing = home.changePassword();
        QTRY_VERIFY(sheetId >= 0);
        QVERIFY(action != nullptr);
        // Two different outcomes are checked: the outer value says that the call ended, the inner
        // one whether the password was changed. A wrong current password gives a value that is
        // false.
        const auto wrong = await(action->save(s("not-it"), s("NewPass123!")));
        QVERIFY(wrong.has_value());
        QVERIFY(!*wrong);
        QVERIFY(OverlayBridge::instance()->isOpen(sheetId));
        const auto right = await(action->save(password, s("NewPass123!")));
        QVERIFY(right.has_value());
        QVERIFY(*right);
        // The test closes the sheet itself by answering it, and the pending changePassword can
        // then run to its end.
        OverlayBridge::instance()->answer(sheetId, QString());
        QVERIFY(await(std::move(changing)));
        // The new password signs in.
        QVERIFY(await(Inventory::Login::authenticate(adminPhone, s("NewPass123!")))->status);
    }

    // The sign-out resets the provider and closes the home.
    void signOutResetsTheProvider()
    {
        signInAs(adminPhone);
        InventoryHomeModel home;
        home.setMaster(mainMaster("M1", "DEMO", "Демо ресторан"));
        home.setHasMaster(true);
        QVERIFY(await(home.fetch()));
        QVERIFY(InventoryProvider::instance()->isSignedIn());
        QSignalSpy closed(&home, &InventoryHomeModel::closeRequested);
        // Sign-out is run as a menu entry like the others, and it asks the page to close through
        // closeRequested instead of pushing a new one.
        QVERIFY(await(home.runEntry(s("logout"))));
        QCOMPARE(closed.count(), 1);
        QVERIFY(!InventoryProvider::instance()->isSignedIn());
        // With the provider reset, the routing is back at the result entryRouting expects without
        // a sign-in.
        const auto opening = InventoryScreens::resolve(InventoryScreens::inventoryPage, {});
        QVERIFY(opening.has_value());
        QCOMPARE(opening->page, InventoryScreens::pageFile(s("InventoryPage")));
    }

    // A refused call shows the service's own message.
    void refusalShowsTheServicesMessage()
    {
        // This person lacks the right to list employees, so the refusal comes from the service's
        // own rules and needs no script.
        signInAs(employeePhone);
        const auto listed = await(IEmployee::getEmployees(s("IM1")));
        QVERIFY(listed.has_value());
        QVERIFY(!listed->status);
        // The message is optional; an absent one becomes an empty text and fails the comparison
        // instead of reading an empty optional.
        QCOMPARE(listed->message.value_or(QString()), FakeInventoryService::refusalMessage);
    }

    // A level chosen for a new employee travels with him and is kept.
    void levelSentOnCreation()
    {
        signInAs(adminPhone);
        IEmployee added = IEmployee::blank();
        added.name = s("Номин");
        added.phone = s("91119111");
        added.permissionType = PermissionType::write;
        const auto created = await(IEmployee::createEmployee(added, s("IM1")));
        QVERIFY(created.has_value() && created->status);
        // The body holds the level as a number: PermissionType::write is sent as 1.
        const QJsonObject sent = inventory->requestsTo(s("employee")).constLast().json().toObject();
        QCOMPARE(sent.value(s("permissionType")).toInt(), 1);
        // Reading the answer back through fromJson covers the other direction, from the number to
        // the enum.
        const auto stored = IEmployee::fromJson(created->data.toObject());
        QVERIFY(stored.has_value());
        QCOMPARE(stored->permissionType, PermissionType::write);
    }

    // Deleting an inventory branch asks first: "no" sends nothing, "yes" sends the deletion.
    void branchDeletionAsksFirst()
    {
        signInAs(adminPhone);
        BranchPageModel page;
        page.setIMaster(QVariantMap{{s("oid"), s("IM1")}});
        QVERIFY(await(page.startTask()));
        QVERIFY(!page.branchGroups().isEmpty());
        // Deletions go to the path branch, while the list is read from branches, so loading the
        // page does not disturb this count.
        const qsizetype deletionsBefore = inventory->requestsTo(s("branch")).size();

        dialogs->yesNoAnswers << DialogAnswer::no;
        QVERIFY(await(page.runDeleteBranch(0)));
        QCOMPARE(dialogs->questions.size(), 1);
        // Compared with the count taken before the question, so an unwanted request would show
        // whatever its method.
        QCOMPARE(inventory->requestsTo(s("branch")).size(), deletionsBefore);

        dialogs->yesNoAnswers << DialogAnswer::yes;
        // The index is a position in branchGroups. It is still valid because the refused attempt
        // removed nothing.
        QVERIFY(await(page.runDeleteBranch(0)));
        QCOMPARE(dialogs->questions.size(), 2);
        QTRY_COMPARE(inventory->requestsTo(s("branch")).size(), deletionsBefore + 1);
        QCOMPARE(inventory->requestsTo(s("branch")).constLast().method, QByteArray("DELETE"));
    }

    // A screen closed while it waits for its load: the wait ends at once (nothing of the screen
    // is touched after it), so the home's refresh closes its loading overlay.
    void closedScreenEndsItsWait_data()
    {
        // Each row names the screen's model, the read that is slowed and the final read of its
        // load. For the employees both are the same path, as one read is all there is.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("path");
        // The read's last step.
        QTest::addColumn<QString>("last");
        QTest::newRow("home refresh") << s("home") << s("master") << s("branches");
        QTest::newRow("branches") << s("branches") << s("branches") << s("employees");
        QTest::newRow("employees") << s("employees") << s("employees") << s("employees");
    }
    void closedScreenEndsItsWait()
    {
        QFETCH(QString, screen);
        QFETCH(QString, path);
        QFETCH(QString, last);
        signInAs(adminPhone);
        // The late answer is a failure as well, so a model that still followed it would have an
        // error to show.
        FakeReply slow = FakeReply::failure(s("Алдаа"));
        slow.delayMs = 400;
        inventory->script("GET", path, slow);
        std::unique_ptr<ViewModel> model;
        // Follows the end of a task without awaiting it, so the test can destroy the model in
        // between. It stays empty for the home, whose refresh is followed through the loading
        // overlay.
        std::optional<TestSupport::TaskEnd<>> wait;
        if (screen == s("home")) {
            auto home = std::make_unique<InventoryHomeModel>();
            home->setMaster(mainMaster("M1", "DEMO", "Демо ресторан"));
            home->setHasMaster(true);
            home->refresh();
            // The overlay has to be up before the model goes; otherwise finding it closed
            // afterwards would prove nothing.
            QTRY_VERIFY(Loading::instance()->isLoading());
            model = std::move(home);
        } else if (screen == s("branches")) {
            auto page = std::make_unique<BranchPageModel>();
            page->setIMaster(QVariantMap{{s("oid"), s("IM1")}});
            wait.emplace(page->startTask());
            model = std::move(page);
        } else {
            auto page = std::make_unique<EmployeesPageModel>();
            page->setIMaster(QVariantMap{{s("oid"), s("IM1")}});
            wait.emplace(page->startTask());
            model = std::move(page);
        }
        // From here the model is in the middle of its slow read, which is the moment the screen is
        // to be closed.
        QTRY_COMPARE(inventory->requestsTo(path).size(), 1);
        QVERIFY(model->busy());
        QVERIFY(!wait || !wait->ended());
        // Destroying the model is what closing the screen comes down to here. The request already
        // sent is not taken back.
        model.reset();
        if (screen == s("home"))
            QTRY_VERIFY(!Loading::instance()->isLoading());
        else
            QTRY_VERIFY(wait->ended());
        // The read goes on to its last step, and nothing of it shows anywhere.
        QTRY_COMPARE(inventory->requestsTo(last).size(), 1);
    }

    // The branches' rows are list models changed in place: folding changes its row, a deletion
    // removes it.
    void branchRowsFollowInPlace()
    {
        signInAs(adminPhone);
        BranchPageModel page;
        page.setIMaster(QVariantMap{{s("oid"), s("IM1")}});
        // The testers check the consistency of the row signals throughout and report a breach as a
        // test failure. They are attached before the load so that the first filling is covered
        // too.
        QAbstractItemModelTester tester(page.branchModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester newTester(page.newBranchModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(await(page.startTask()));
        QVERIFY(!page.busy());
        QCOMPARE(page.branchModel()->rowCount(), page.branchGroups().size());
        // One row is deleted below and the next one has to move into its place, so at least two
        // are needed.
        QVERIFY(page.branchModel()->rowCount() >= 2);
        QCOMPARE(page.newBranchModel()->rowCount(), page.newBranchRows().size());
        // The spies start after the load, which keeps the changes of the first filling out of the
        // counts.
        QSignalSpy changedRows(page.branchModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(page.branchModel(), &QAbstractItemModel::modelReset);
        const bool folded = page.branchModel()->get(0).toMap().value(s("folded")).toBool();
        page.setFolded(0, !folded);
        QCOMPARE(page.branchModel()->get(0).toMap().value(s("folded")).toBool(), !folded);
        QCOMPARE(changedRows.size(), 1);

        const int before = page.branchModel()->rowCount();
        // Remembered by oid: once row 0 is gone, this branch has to be found at row 0, which shows
        // that the right row was removed.
        const QString second = page.branchModel()->get(1).toMap().value(s("oid")).toString();
        dialogs->yesNoAnswers << DialogAnswer::yes;
        QVERIFY(await(page.runDeleteBranch(0)));
        QCOMPARE(page.branchModel()->rowCount(), before - 1);
        QCOMPARE(page.branchModel()->get(0).toMap().value(s("oid")).toString(), second);
        // A reset would make a view rebuild its rows and lose its place, so the fold and the
        // deletion both have to work through row signals.
        QCOMPARE(resets.size(), 0);
    }

    // A branch deleted on the branch page leaves the provider's branches, so the stock screens no
    // longer offer it; the chosen branch deleted gives way to the first left, as with any list
    // that lacks it; the provider follows even when the page closed before the reply.
    void deletionLeavesTheProvider_data()
    {
        // The column deleted is a row index, while chosen, left and chosenAfter hold oids. The
        // fixtures list IB1 and then IB2, so index 1 deletes IB2 and leaves IB1.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("closeOnTheWay");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("chosenAfter");
        QTest::newRow("another branch") << s("IB1") << 1 << true << false << QStringList{s("IB1")} << s("IB1");
        QTest::newRow("the chosen branch") << s("IB1") << 0 << true << false << QStringList{s("IB2")} << s("IB2");
        QTest::newRow("the chosen branch, the page closed on the way")
            << s("IB2") << 1 << true << true << QStringList{s("IB1")} << s("IB1");
        // The refusal keeps both branches and the choice, which guards against a page that updates
        // the provider before it has an answer.
        QTest::newRow("answered no") << s("IB1") << 0 << false << false << QStringList{s("IB1"), s("IB2")} << s("IB1");
    }

    void deletionLeavesTheProvider()
    {
        QFETCH(QString, chosen);
        QFETCH(int, deleted);
        QFETCH(bool, yes);
        QFETCH(bool, closeOnTheWay);
        QFETCH(QStringList, left);
        QFETCH(QString, chosenAfter);
        signInAs(adminPhone);
        InventoryProvider *provider = InventoryProvider::instance();
        // The members are given by position: oid, name, code. No home model runs in this test, so
        // the provider has to be given its restaurant by hand.
        provider->setMaster(IMaster{s("IM1"), s("Демо ресторан"), s("DEMO"), {}});
        auto page = std::make_unique<BranchPageModel>();
        page->setIMaster(QVariantMap{{s("oid"), s("IM1")}});
        QVERIFY(await(page->startTask()));
        // The branches got here through the page's own load, so the provider follows the branch
        // page from the start and not just on a deletion.
        QCOMPARE(provider->iBranches().size(), qsizetype(2));
        QVERIFY(provider->chooseBranch(chosen));
        // Reads the provider anew at each call, which lets QTRY_COMPARE poll it while the reply is
        // still on its way.
        const auto oids = [provider] {
            QStringList out;
            for (const IBranch &b : provider->iBranches())
                out << b.oid.value_or(QString());
            return out;
        };

        dialogs->yesNoAnswers << (yes ? DialogAnswer::yes : DialogAnswer::no);
        if (closeOnTheWay) {
            FakeReply slow = FakeReply::envelope();
            slow.delayMs = 300;
            inventory->script("DELETE", s("branch"), slow);
            // Starts the deletion without handing back a task, since there will be no page left to
            // await it on. The other branch uses runDeleteBranch, which can be awaited.
            page->deleteBranch(deleted);
            // The request has to be out before the page is destroyed; the 300 ms delay then leaves
            // time for the page to go before the reply comes.
            QTRY_COMPARE(inventory->requestsTo(s("branch")).size(), 1);
            page.reset();
            QTRY_COMPARE(oids(), left);
        } else {
            QVERIFY(await(page->runDeleteBranch(deleted)));
            // The page's own groups can be compared in this branch alone, where the page is still
            // alive.
            QCOMPARE(page->branchGroups().size(), left.size());
        }
        QCOMPARE(oids(), left);
        QCOMPARE(provider->branchOid(), chosenAfter);
        // The choices offered are the branches left.
        QCOMPARE(provider->branchModel()->rowCount(), int(left.size()));
        // The model's rows carry the oid under key, and their order has to match the provider's
        // list, not just their number.
        for (int i = 0; i < left.size(); ++i)
            QCOMPARE(provider->branchModel()->get(i).toMap().value(s("key")).toString(), left.at(i));
    }

    // Branches brought in reach the provider even when the branch page closed before the reply,
    // whether it closed while they were stored or while they were read again.
    void branchesBroughtInReachTheProviderFromAClosedPage_data()
    {
        // Names the one call whose answer is held back; the other call answers at once, so the
        // page closes at a known step.
        QTest::addColumn<QByteArray>("slowMethod");
        QTest::newRow("closed while stored") << QByteArray("POST");
        QTest::newRow("closed while read again") << QByteArray("GET");
    }

    void branchesBroughtInReachTheProviderFromAClosedPage()
    {
        QFETCH(QByteArray, slowMethod);
        signInAs(adminPhone);
        InventoryProvider *provider = InventoryProvider::instance();
        provider->setMaster(IMaster{s("IM1"), s("Демо ресторан"), s("DEMO"), {}});
        inventory->collection(s("branches")) = QJsonArray();
        AppSettings::instance().baseUrl = main->baseUrl();
        main->on("GET", s("branches"), [](const RecordedRequest &) {
            return FakeReply::envelope(QJsonArray{QJsonObject{{s("id"), s("B9")}, {s("name"), s("Шинэ салбар")},
                                                              {s("code"), s("NEW-9")}, {s("masterId"), s("M1")}}});
        });
        auto page = std::make_unique<BranchPageModel>();
        page->setIMaster(QVariantMap{{s("oid"), s("IM1")}});
        page->setMaster(mainMaster("M1", "DEMO", "Демо ресторан"));
        QVERIFY(await(page->startTask()));
        // The page's load found no stored branch, so whatever the provider holds at the end came
        // from the bringing in.
        QVERIFY(provider->iBranches().isEmpty());
        QCOMPARE(page->newBranchRows().size(), 1);

        // The branch is stored at once; the slow call is answered late.
        FakeInventoryService *service = inventory.get();
        // Takes the reply by value and delays that copy when the method matches, so both handlers
        // can pass their answers through it.
        const auto late = [slowMethod](const QByteArray &method, FakeReply reply) {
            if (method == slowMethod)
                reply.delayMs = 300;
            return reply;
        };
        // Stores each branch sent under the fixed oid IB9, before the reply is delayed. The branch
        // is therefore already in the collection while the caller waits, as with a service whose
        // answer is slow to travel.
        inventory->on("POST", s("branches"), [service, late](const RecordedRequest &r) {
            for (const QJsonValue &b : r.json().toArray()) {
                QJsonObject branch = b.toObject();
                branch.insert(s("oid"), s("IB9"));
                branch.insert(s("employees"), QJsonArray{});
                service->collection(s("branches")).append(branch);
            }
            return late("POST", FakeReply::envelope());
        });
        // Replaces the earlier handling of the list from here on; the page's first load has
        // already been answered. It reads the collection when asked, so it includes what the POST
        // has just added.
        inventory->on("GET", s("branches"), [service, late](const RecordedRequest &) {
            return late("GET", FakeReply::envelope(service->collection(s("branches"))));
        });
        page->toggleNew(0);
        // Counting requests to branches, the load's GET is the first, the POST the second and the
        // new GET the third. The wait is therefore for two when the POST is slow and for three
        // when the GET is.
        page->bringIn();
        // The slow call is on its way (the load's reading came before).
        QTRY_COMPARE(inventory->requestsTo(s("branches")).size(), slowMethod == "POST" ? 2 : 3);
        // Still empty while the reply is held back: the provider is filled from the branches read
        // again and not from what was ticked on the page.
        QVERIFY(provider->iBranches().isEmpty());
        page.reset();
        QTRY_COMPARE(provider->iBranches().size(), qsizetype(1));
        // IB9 is the oid given by the service, which shows that the provider got the stored record
        // and not the main program's B9.
        QCOMPARE(provider->branchOid(), s("IB9"));
        QCOMPARE(provider->branchName(), s("Шинэ салбар"));
    }

    // The employees page shows the chosen page's rows from one list model.
    void employeeRowsFollowThePage()
    {
        signInAs(adminPhone);
        EmployeesPageModel page;
        page.setIMaster(QVariantMap{{s("oid"), s("IM1")}});
        QAbstractItemModelTester tester(page.rowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(await(page.startTask()));
        QVERIFY(!page.busy());
        QVERIFY(page.errorText().isEmpty());
        QVERIFY(page.rowModel()->rowCount() > 0);
        QCOMPARE(page.rowModel()->rowCount(), page.employeeRows().size());
        // The list model and employeeRows have to give the same content and not just the same
        // count.
        QCOMPARE(page.rowModel()->get(0), page.employeeRows().constFirst());
        // Page 1 shows the staff rows and page 0 the employees. Switching there and back checks
        // that the one model is refilled in both directions.
        page.setPage(1);
        QCOMPARE(page.rowModel()->rowCount(), page.staffRows().size());
        page.setPage(0);
        QCOMPARE(page.rowModel()->rowCount(), page.employeeRows().size());
    }

    // An employee list with a level the program does not know ends the loading with a failure.
    void unreadableLevelShowsAFailure()
    {
        signInAs(adminPhone);
        // The level is a text where a number is expected. The rest of the record is complete, so
        // the level alone makes it unreadable.
        inventory->script("GET", s("employees"),
                          FakeReply::envelope(QJsonArray{QJsonObject{{s("oid"), s("IE9")},
                                                                     {s("name"), s("Нэр")},
                                                                     {s("phone"), s("99999999")},
                                                                     {s("permissionType"), s("abc")}}}));
        EmployeesPageModel page;
        page.setIMaster(QVariantMap{{s("oid"), s("IM1")}});
        // The task ends in the ordinary way, and the failure is found in errorText. A load that
        // broke off would leave the page busy.
        QVERIFY(await(page.startTask()));
        QVERIFY(!page.busy());
        QVERIFY(!page.errorText().isEmpty());
    }

    // The employee sheet stores a new employee (POST) or a stored one (PUT) with the typed name,
    // phone and the level chosen, and finishes with the employee as the service answered him; a
    // refusal keeps it open with the service's message. While a slow store is on its way the
    // sheet is busy, and a second tap sends nothing more.
    void theEmployeeSheetStoresOnce_data()
    {
        // An empty refusal means that the service accepts, and a delay of 0 that it answers at
        // once; the last row alone makes the second tap possible.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("new") << false << QString() << 0;
        QTest::newRow("stored") << true << QString() << 0;
        QTest::newRow("refused") << false << s("Утасны дугаар бүртгэлтэй байна.") << 0;
        QTest::newRow("slow reply, tapped again") << false << QString() << 400;
    }

    void theEmployeeSheetStoresOnce()
    {
        QFETCH(bool, edit);
        QFETCH(QString, refusal);
        QFETCH(int, delayMs);
        signInAs(adminPhone);
        const QByteArray method = edit ? "PUT" : "POST";
        // Filters by method, since the path employee serves reading, creating and changing alike.
        // It asks the fake anew at each call, so it can be polled.
        const auto sent = [this, method] {
            QList<RecordedRequest> out;
            for (const RecordedRequest &r : inventory->requestsTo(s("employee")))
                if (r.method == method)
                    out << r;
            return out;
        };
        if (!refusal.isEmpty())
            inventory->script(method, s("employee"), FakeReply::failure(refusal));
        // The delayed answer has to be written out in full, because a scripted reply replaces the
        // service's own handling of the employee.
        if (delayMs > 0) {
            FakeReply slow = FakeReply::envelope(QJsonObject{{s("oid"), s("E9")},
                                                             {s("name"), s("Номин")},
                                                             {s("phone"), s("91119111")},
                                                             {s("permissionType"), 1}});
            slow.delayMs = delayMs;
            inventory->script(method, s("employee"), slow);
        }
        IEmployee employee = IEmployee::blank();
        // The stored name and phone differ from the ones typed below, so a body that still held
        // the old values would be noticed.
        if (edit) {
            employee.oid = s("E1");
            employee.name = s("Бат");
            employee.phone = s("90909090");
        }
        IEmployeeSheetModel sheet(employee, s("IM1"));
        QCOMPARE(sheet.isEdit(), edit);
        QSignalSpy finished(&sheet, &IEmployeeSheetModel::finished);
        // Level 1 is write, as the body's number and the answer's enum both confirm further down.
        sheet.choosePermission(1);
        sheet.store(s("Номин"), s("91119111"));
        // Busy is set before store returns, so there is no gap in which a quick second tap could
        // get through.
        QVERIFY(sheet.busy());
        if (delayMs > 0) {
            // Waits until the first request has arrived and then taps again while its answer is
            // still held back.
            QTRY_COMPARE(sent().size(), 1);
            QVERIFY(sheet.busy());
            sheet.store(s("Номин"), s("91119111"));
        }
        QTRY_VERIFY(!sheet.busy());
        QCOMPARE(finished.size(), refusal.isEmpty() ? 1 : 0);
        // Checked in each row; in the slow one it proves that the second tap sent nothing, even
        // after the first was answered.
        QCOMPARE(sent().size(), 1);
        const QJsonObject body = sent().constFirst().json().toObject();
        QCOMPARE(body.value(s("name")).toString(), s("Номин"));
        QCOMPARE(body.value(s("phone")).toString(), s("91119111"));
        QCOMPARE(body.value(s("permissionType")).toInt(), 1);
        // The restaurant goes in the query, as the inventory's oid, and not among the fields of
        // the body.
        QCOMPARE(sent().constFirst().queryValue(s("masterId")), s("IM1"));
        if (!refusal.isEmpty()) {
            // The refusal is shown in two places, in the sheet and in the loading overlay. The
            // remaining checks need a stored employee, so the row ends here.
            QCOMPARE(sheet.error(), refusal);
            QCOMPARE(Loading::instance()->type(), LoadingType::error);
            QCOMPARE(Loading::instance()->text(), refusal);
            return;
        }
        QVERIFY(sheet.error().isEmpty());
        // The signal carries the employee as text, which is read back as a list that has to hold
        // exactly one.
        const auto answer = employeesFromText(finished.constFirst().at(0).toString());
        QVERIFY(answer.has_value());
        QCOMPARE(answer->size(), 1);
        QCOMPARE(answer->constFirst().name.value_or(QString()), s("Номин"));
        QCOMPARE(answer->constFirst().permissionType, PermissionType::write);
        // A new employee starts without an oid, so a filled one shows that the service's answer
        // was passed on and not the sheet's own input.
        QVERIFY(answer->constFirst().oid.has_value() && !answer->constFirst().oid->isEmpty());
    }

    // Registration: a short password is refused with a toast; a refusal is shown at once and
    // no sign-in follows; "already registered" counts as registered.
    void registration_data()
    {
        // An empty adminReply leaves the service to its own rules, which accept the person. The
        // two flags tell which of the two requests should have been sent.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("adminReply");
        QTest::addColumn<bool>("adminSent");
        QTest::addColumn<bool>("signInSent");
        // Seven characters against a minimum of eight: the password is refused before a request is
        // made.
        QTest::newRow("seven characters") << s("Abc1234") << QString() << false << false;
        QTest::newRow("refused") << s("Abcd1234") << s("Бүртгэл амжилтгүй.") << true << false;
        // This reply is a failure just like the one in the row above. The two differ in their
        // message alone, so it is the text that decides whether the sign-in follows.
        QTest::newRow("already registered") << s("Abcd1234") << s("Хэрэглэгч бүртгэлтэй байна!") << true << true;
        QTest::newRow("registered") << s("Abcd1234") << QString() << true << true;
    }

    void registration()
    {
        QFETCH(QString, typed);
        QFETCH(QString, adminReply);
        QFETCH(bool, adminSent);
        QFETCH(bool, signInSent);
        // runRegister is handed nothing but the password; the name and phone are those of the
        // member set here.
        Member member;
        member.name = s("Бат");
        member.phone = s("90909090");
        DataProvider::instance()->setMember(member);
        if (!adminReply.isEmpty())
            inventory->script("POST", s("admin"), FakeReply::failure(adminReply));
        InventoryPageModel page;
        page.setMaster(mainMaster("M5", "NEW5", "Шинэ"));
        page.setHasMaster(true);
        QSignalSpy replaced(&page, &InventoryPageModel::replaceRequested);
        QVERIFY(await(page.runRegister(typed)));
        QCOMPARE(inventory->requestsTo(s("admin")).size(), adminSent ? 1 : 0);
        // This test does not call signInAs, so a request to authenticate can only come from the
        // registration itself.
        QCOMPARE(inventory->requestsTo(s("authenticate")).size(), signInSent ? 1 : 0);
        if (!adminSent)
            QCOMPARE(InventoryControls::instance()->lastToast(), s("Нэвтрэх нууц үг хамгийн багадаа 8 тэмдэгт байх ёстой"));
        if (adminReply == s("Бүртгэл амжилтгүй.")) {
            QCOMPARE(Loading::instance()->type(), LoadingType::error);
            QCOMPARE(Loading::instance()->text(), adminReply);
        }
        // The move to the home is checked for a fresh registration. The row for someone already
        // registered is followed just as far as its sign-in request.
        if (adminReply.isEmpty() && adminSent) {
            QCOMPARE(replaced.count(), 1);
            QCOMPARE(replaced.first().at(0).toUrl(), InventoryScreens::pageFile(s("InventoryHomePage")));
        }
    }

    // From the settings: no check; after the sign-in the employee's restaurants are offered with
    // the first preselected, and the chosen one opens the home.
    void signInWithoutARestaurant()
    {
        QVariantMap opened;
        connect(OverlayBridge::instance(), &OverlayBridge::openRequested, this,
                [&](int id, const QString &kind, const QVariantMap &p) {
                    if (!kind.endsWith(s("ChooseRadioButtonSheet.qml")))
                        return;
                    opened = p;
                    // Queued, so the answer is given after the opening signal has returned and the
                    // code that opened the sheet has had the chance to wait for it.
                    QMetaObject::invokeMethod(OverlayBridge::instance(), [id] {
                        OverlayBridge::instance()->answer(id, s("{\"key\":\"IM1\"}"));
                    }, Qt::QueuedConnection);
                });
        InventoryPageModel page;
        QVERIFY(await(page.load()));
        // With no restaurant given there is nothing to look up, so the page offers the sign-in
        // straight away.
        QVERIFY(page.hasInventory());
        QCOMPARE(page.heading(), s("Ажилтаны нэвтрэх хэсэг"));
        QVERIFY(inventory->requestsTo(s("master/check")).isEmpty());
        QSignalSpy replaced(&page, &InventoryPageModel::replaceRequested);
        QVERIFY(await(page.runSignIn(adminPhone, password)));
        // The preselected key is read from the properties the sheet was opened with, since the
        // test answers without touching the sheet.
        QCOMPARE(opened.value(s("selectedKey")).toString(), s("IM1"));
        QCOMPARE(opened.value(s("title")).toString(), s("Мастер сонгох"));
        QCOMPARE(replaced.count(), 1);
        // The record handed to the home is made from the inventory restaurant alone, with its code
        // and no id, as in entryRouting.
        const Master made = replaced.first().at(1).toMap().value(s("master")).value<Master>();
        QCOMPARE(made.code, s("DEMO"));
        QVERIFY(made.id.isEmpty());
    }

    // Passwords travel percent-encoded and are never logged nor shown in a failure.
    void passwordsStaySecret()
    {
        signInAs(adminPhone);
        // The ampersand, equals sign, space and hash would each break an unencoded query. A raw
        // ampersand, for instance, would end the value after its first letter.
        const QString secret = s("p&ss= word#1");
        // Set up before the calls below so that their log lines are captured; a later start would
        // miss the failed sign-in.
        LogCapture logs({s("vurn.http"), s("vurn.request"), s("vurn.inventory")});
        const auto wrong = await(Inventory::Login::authenticate(adminPhone, secret));
        QVERIFY(wrong.has_value() && !wrong->status);
        QVERIFY(!wrong->message.value_or(QString()).contains(secret));
        const auto changed = await(IEmployee::updatePassword(password, secret));
        QVERIFY(changed.has_value() && changed->status);
        // The fake compares the decoded value, so equality shows that the whole secret arrived,
        // with no part cut off at a special character.
        QCOMPARE(inventory->requestsTo(s("employee/password")).constLast().queryValue(s("newPassword")), secret);
        // The next call now fails in the connection itself. Such an error text may quote the
        // request's address, and here the address holds the passwords in its query.
        inventory->stopListening();
        const auto refused = await(IEmployee::updatePassword(secret, password));
        QVERIFY(refused.has_value() && !refused->status);
        // Looks for a piece made of plain letters, which reads the same with and without encoding,
        // so either form of the password would be found.
        QVERIFY(!refused->message.value_or(QString()).contains(s("word")));
        QVERIFY(!refused->message.value_or(QString()).contains(s("newPassword")));
        // The log is searched for both forms: the raw text and the encoded one, in which the
        // ampersand is written %26.
        QVERIFY(!logs.contains(s("word#1")));
        QVERIFY(!logs.contains(s("p%26ss")));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the code moc generates for it has to be
// included here, after the class, or the program does not link.
QTEST_MAIN(TestInventoryHome)
#include "tst_inventoryHome.moc"
