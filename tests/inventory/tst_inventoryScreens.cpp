#include "accountScreens.h"
#include "dataProvider.h"
#include "demoDevices.h"
#include "demoInventory.h"
#include "demoMembers.h"
#include "demoOrders.h"
#include "deviceHub.h"
#include "fakeInventoryService.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "inventoryScreens.h"
#include "appSettings.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "member.h"
#include "navigator.h"
#include "preferences.h"
#include "qmlWarnings.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QJsonArray>
#include <QtTest>
#include <memory>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 760,
    .height = 1000,
    .items = R"(    function push(url, properties) {
        stack.push(url, properties, StackView.Immediate)
    }
    function pop() {
        stack.pop(StackView.Immediate)
    }
)",
});

// Opens routes as the program's root does: the inventory's through its registry, the
// account's pages by their files; records every route.
class StackNavigator final : public Navigator
{
public:
    QQuickWindow *window = nullptr;
    QStringList routes;

    using Navigator::open;
    void open(const QString &route, const QVariantMap &arguments, Transition) override
    {
        routes << route;
        QUrl page = AccountScreens::forRoute(route);
        QVariantMap properties = arguments;
        if (const auto inventory = InventoryScreens::resolve(route, arguments)) {
            page = inventory->page;
            properties = inventory->properties;
        }
        if (window && !page.isEmpty())
            QMetaObject::invokeMethod(window, "push", Q_ARG(QVariant, page), Q_ARG(QVariant, properties));
    }
};
} // namespace

// The inventory on the demo data, walked in a window from the settings: the long press of the
// member card opens the sign-in, the demo owner signs in and chooses his restaurant, and the home
// menu, the branches and the employees show (pictures).
class TestInventoryScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestInventoryScreens() : ScreenHarness({.pictures = QStringLiteral("inventory")}) {}

private:
    // Every QML warning of the test function fails it.
    std::unique_ptr<QmlWarnings> qmlWarnings;
    MainServiceFixture service;
    FakeInventoryService inventory;
    StackNavigator navigator;
    std::unique_ptr<FakeDeviceInfo> info;
    // The inventory's branches as the demo starts with them.
    QJsonArray demoBranches;

    // The page pushed last has ended its slide in.
    bool pageSettled()
    {
        QQuickItem *stack = find(s("stack"));
        if (!stack)
            return false;
        const bool settled = QTest::qWaitFor(
            [&] {
                return !stack->property("busy").toBool() && page()
                    && qFuzzyIsNull(page()->mapToScene(QPointF(0, 0)).x());
            },
            5000);
        return settled && waitForFrame();
    }

    QString pageName() const
    {
        QQuickItem *p = page();
        return p ? p->objectName() : QString();
    }

    void typeInto(const QString &name, const QString &text)
    {
        QQuickItem *field = waitFor(name);
        QVERIFY(field);
        QQuickItem *input = field->property("field").value<QQuickItem *>();
        QVERIFY(input);
        input->forceActiveFocus();
        QTRY_VERIFY(input->hasActiveFocus());
        type(text);
    }

    // Opens the inventory home of the demo restaurant and waits for its entries.
    bool openDemoHome()
    {
        Master demo;
        demo.id = s("M1");
        demo.code = s("DEMO");
        demo.name = s("Демо ресторан");
        navigator.open(Routes::inventoryPage, {{s("master"), QVariant::fromValue(demo)}});
        if (!QTest::qWaitFor([this] { return pageName() == s("inventoryHomePage"); }, 10000))
            return false;
        return waitFor(s("entry_branch"), 10000) != nullptr;
    }

    // Goes back to the inventory home and opens the purchases from it, waiting until they settle.
    bool backToThePurchases()
    {
        QMetaObject::invokeMethod(window, "pop");
        if (!QTest::qWaitFor([this] { return pageName() == s("inventoryHomePage"); }, 10000))
            return false;
        QQuickItem *purchases = waitFor(s("entry_purchase"), 10000);
        if (!purchases)
            return false;
        click(purchases);
        return QTest::qWaitFor([this] { return pageName() == s("invoicesPage"); }, 10000) && pageSettled()
               && waitNoOverlay(10000);
    }

private slots:
    void init() { qmlWarnings = std::make_unique<QmlWarnings>(); }

    void cleanup()
    {
        const QString caught = qmlWarnings ? qmlWarnings->report() : QString();
        qmlWarnings.reset();
        QVERIFY2(caught.isEmpty(), qPrintable(caught));
    }

    void initTestCase()
    {
        TestSupport::isolate();
        Preferences::useMemory();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoMembers::install(*service);
        DemoDevices::install(*service, {DemoDevices::kiosk});
        DemoInventory::installSalesIssue(*service);
        QVERIFY(inventory.start() > 0);
        DemoInventory::install(inventory);
        demoBranches = inventory.collection(s("branches"));
        AppSettings::instance().inventoryUrl = inventory.baseUrl();
        info = std::make_unique<FakeDeviceInfo>();
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, s("tst_inventoryScreens")), qPrintable(failure()));
        navigator.window = window;
        Navigator::install(&navigator);
    }

    void cleanupTestCase()
    {
        Navigator::install(nullptr);
        closeWindow();
        info.reset();
        InventoryProvider::instance()->reset();
    }

    void settingsLeadToTheInventoryHome()
    {
        Utils::state().setAppMode(AppMode::kiosk);
        QVERIFY(signIn(DemoMembers::owner()));
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, AccountScreens::forRoute(Routes::settings)),
                                  Q_ARG(QVariant, QVariantMap{}));
        QQuickItem *card = waitFor(s("profileRow"));
        QVERIFY(card);
        QVERIFY(QMetaObject::invokeMethod(card, "longPressed"));
        QTRY_COMPARE(navigator.routes, QStringList{Routes::inventoryPage});
        QTRY_COMPARE(pageName(), s("inventoryPage"));
        // Without a restaurant: no check, the employee's sign-in at once.
        QVERIFY(waitFor(s("loginForm")));
        QTRY_COMPARE(textOf(s("loginHeading")), s("Ажилтаны нэвтрэх хэсэг"));
        QVERIFY(inventory.requestsTo(s("master/check")).isEmpty());

        typeInto(s("inventoryPhoneField"), DemoMembers::owner().phone + s("77"));
        // Eight digits at most.
        QTRY_COMPARE(find(s("inventoryPhoneField"))->property("text").toString(), DemoMembers::owner().phone);
        typeInto(s("inventoryPasswordField"), DemoMembers::owner().password);
        QVERIFY(waitForFrame());
        save(s("sign-in"));

        QQuickItem *signInButton = waitFor(s("inventorySignIn"));
        QVERIFY(signInButton);
        click(signInButton);
        // The employee's restaurants, the first marked.
        QVERIFY(waitFor(s("choiceDone"), 10000));
        QVERIFY(waitFor(s("choiceRow_0")));
        QVERIFY(waitSettled());
        save(s("choose-restaurant"));
        QQuickItem *done = waitFor(s("choiceDone"));
        QVERIFY(done);
        click(done);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), s("inventoryHomePage"), 10000);
        QVERIFY(waitNoOverlay(5000));
        QVERIFY(waitFor(s("inventoryHomeEntries"), 10000));
        QTRY_VERIFY(InventoryProvider::instance()->isSignedIn());
        QCOMPARE(InventoryProvider::instance()->masterName(), s("Демо ресторан"));
        // From the settings the record has no id: no branches or employees entries.
        QVERIFY(waitFor(s("entry_products")));
        QVERIFY(!find(s("entry_branch")));
        QVERIFY(waitForFrame());
        save(s("home-from-settings"));
    }

    // A restaurant's own entry shows the administrator's entries; the branches and employees
    // screens open on the demo data.
    void administratorsScreens()
    {
        QVERIFY(InventoryProvider::instance()->isSignedIn());
        QVERIFY(openDemoHome());
        QVERIFY(waitForFrame());
        save(s("home-admin"));

        click(waitFor(s("entry_branch")));
        QTRY_COMPARE(pageName(), s("branchPage"));
        QVERIFY(waitFor(s("branchGroup_0"), 10000));
        QVERIFY(waitFor(s("branchGroup_1")));
        QVERIFY(pageSettled());
        save(s("branches"));

        // An unfolded branch stays unfolded when its fold changes the list and it is drawn again.
        QQuickItem *group = waitFor(s("branchGroup_0"));
        QVERIFY(group);
        QVERIFY(!group->property("expanded").toBool());
        QQuickItem *toggle = find(s("groupToggle"), group);
        QVERIFY(toggle);
        click(toggle);
        QVERIFY(waitForFrame());
        QVERIFY(waitForFrame());
        QTRY_VERIFY(waitFor(s("branchGroup_0")) && waitFor(s("branchGroup_0"))->property("expanded").toBool());
        save(s("branch-unfolded"));
        QMetaObject::invokeMethod(window, "pop");
        QTRY_COMPARE(pageName(), s("inventoryHomePage"));

        click(waitFor(s("entry_employees")));
        QTRY_COMPARE(pageName(), s("employeesPage"));
        QVERIFY(waitFor(s("employeeRow_2"), 10000));
        QVERIFY(pageSettled());
        save(s("employees"));
        QMetaObject::invokeMethod(window, "pop");
        QTRY_COMPARE(pageName(), s("inventoryHomePage"));
    }

    // Each entry of the home opens its page with what it hands over and nothing else: no QML
    // warning on the way (cleanup fails on one).
    void everyEntryOpensItsPage_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("page");
        QTest::newRow("technology cards") << s("entry_products") << s("productsPage");
        QTest::newRow("materials") << s("entry_materials") << s("materialsPage");
        QTest::newRow("movement history") << s("entry_materialsSearch") << s("materialsPage");
        QTest::newRow("purchases") << s("entry_purchase") << s("invoicesPage");
        QTest::newRow("balance") << s("entry_balance") << s("balancePage");
        QTest::newRow("counts") << s("entry_counts") << s("inventoriesPage");
    }

    void everyEntryOpensItsPage()
    {
        QFETCH(QString, entry);
        QFETCH(QString, page);
        QVERIFY(InventoryProvider::instance()->isSignedIn());
        QTRY_COMPARE(pageName(), s("inventoryHomePage"));
        QQuickItem *tile = waitFor(entry, 10000);
        QVERIFY(tile);
        click(tile);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), page, 10000);
        QVERIFY(pageSettled());
        QVERIFY(waitNoOverlay(10000));
        QVERIFY(waitForFrame());
        QMetaObject::invokeMethod(window, "pop");
        QTRY_COMPARE(pageName(), s("inventoryHomePage"));
    }

    // A restaurant whose inventory has no branch yet: a branch brought in on the branch screen
    // opens the purchases from the home at once (pictures of both).
    void branchBroughtInOpensThePurchases()
    {
        QVERIFY(InventoryProvider::instance()->isSignedIn());
        inventory.collection(s("branches")) = QJsonArray();
        QVERIFY(openDemoHome());
        QTRY_VERIFY(InventoryProvider::instance()->iBranches().isEmpty());

        click(waitFor(s("entry_branch")));
        QTRY_COMPARE(pageName(), s("branchPage"));
        QVERIFY(pageSettled());
        QQuickItem *newTab = waitFor(s("titleTab_1"), 10000);
        QVERIFY(newTab);
        click(newTab);
        QTRY_VERIFY(shown(s("newBranches")));
        QQuickItem *first = waitFor(s("newBranch_0"), 10000);
        QVERIFY(first);
        // The list has been laid out before its row is tapped.
        QVERIFY(waitForFrame());
        QVERIFY(waitForFrame());
        click(first);
        QTRY_VERIFY(first->property("isChecked").toBool());
        QQuickItem *bringIn = waitFor(s("bringIn"));
        QVERIFY(bringIn);
        QTRY_VERIFY(bringIn->property("isActive").toBool());
        click(bringIn);
        QTRY_COMPARE_WITH_TIMEOUT(InventoryProvider::instance()->iBranches().size(), qsizetype(1), 10000);
        QVERIFY(waitNoOverlay(10000));
        click(waitFor(s("titleTab_0")));
        QVERIFY(waitFor(s("branchGroup_0"), 10000));
        QVERIFY(waitForFrame());
        save(s("branch-brought-in"));

        QVERIFY(backToThePurchases());
        QCOMPARE(textOf(s("appBarSubTitle")), InventoryProvider::instance()->branchName());
        QVERIFY(waitForFrame());
        save(s("purchases-after-bring-in"));
        QMetaObject::invokeMethod(window, "pop");
        QTRY_COMPARE(pageName(), s("inventoryHomePage"));
    }

    // The chosen branch deleted on the branch screen is gone from the purchases: neither their
    // subtitle nor their chooser shows it, and their list is asked for the branch left (pictures).
    void branchDeletedLeavesThePurchases()
    {
        QVERIFY(InventoryProvider::instance()->isSignedIn());
        inventory.collection(s("branches")) = demoBranches;
        InventoryProvider *provider = InventoryProvider::instance();
        QVERIFY(openDemoHome());
        QTRY_COMPARE_WITH_TIMEOUT(provider->iBranches().size(), qsizetype(2), 10000);
        QVERIFY(waitNoOverlay(10000));
        QVERIFY(provider->chooseBranch(s("IB1")));
        const QString deleted = provider->branchName();
        QCOMPARE(deleted, s("Төв салбар"));

        click(waitFor(s("entry_branch")));
        QTRY_COMPARE(pageName(), s("branchPage"));
        QVERIFY(pageSettled());
        QQuickItem *group = waitFor(s("branchGroup_0"), 10000);
        QVERIFY(group);
        QVERIFY(waitFor(s("branchGroup_1")));
        QCOMPARE(group->property("title").toString(), deleted);
        // Its buttons show once it is unfolded.
        if (!group->property("expanded").toBool()) {
            QQuickItem *toggle = find(s("groupToggle"), group);
            QVERIFY(toggle);
            click(toggle);
            QTRY_VERIFY(waitFor(s("branchGroup_0")) && waitFor(s("branchGroup_0"))->property("expanded").toBool());
            group = waitFor(s("branchGroup_0"));
            QVERIFY(group);
        }
        QQuickItem *buttons = waitFor(s("branchButtons_0"));
        QVERIFY(buttons);
        QQuickItem *remove = find(s("deleteButton"), buttons);
        QVERIFY(remove);
        click(remove);
        QQuickItem *yes = waitFor(s("yesButton"));
        QVERIFY(yes);
        QVERIFY(waitSettled());
        click(yes);
        QTRY_VERIFY_WITH_TIMEOUT(!find(s("branchGroup_1")), 10000);
        QVERIFY(waitNoOverlay(10000));
        QQuickItem *left = waitFor(s("branchGroup_0"));
        QVERIFY(left);
        QCOMPARE(left->property("title").toString(), s("Зайсан салбар"));
        QVERIFY(waitForFrame());
        save(s("branch-deleted"));

        inventory.clearRequests();
        QVERIFY(backToThePurchases());
        QTRY_VERIFY(!inventory.requestsTo(s("invoices")).isEmpty());
        for (const RecordedRequest &r : inventory.requestsTo(s("invoices")))
            QCOMPARE(r.queryValue(s("branchId")), s("IB2"));
        QTRY_COMPARE(textOf(s("appBarSubTitle")), s("Зайсан салбар"));
        QVERIFY(waitForFrame());
        save(s("purchases-after-deletion"));

        // The chooser offers the branch left alone, marked.
        QQuickItem *chooser = waitFor(s("invoicesBranchButton"));
        QVERIFY(chooser);
        click(chooser);
        QQuickItem *only = waitFor(s("choiceRow_0"), 5000);
        QVERIFY(only);
        QVERIFY(waitSettled());
        QCOMPARE(only->property("title").toString(), s("Зайсан салбар"));
        QVERIFY(!find(s("choiceRow_1")));
        save(s("purchases-chooser-after-deletion"));
        QVERIFY(closeOverlays());
        QMetaObject::invokeMethod(window, "pop");
        QTRY_COMPARE(pageName(), s("inventoryHomePage"));
    }
};

QTEST_MAIN(TestInventoryScreens)
#include "tst_inventoryScreens.moc"
