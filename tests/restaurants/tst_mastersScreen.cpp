/*
 * Drives the public restaurant list in a window against a fake main service and checks paging,
 * search and what a tap on a restaurant opens. The service is started and filled with demo data
 * before the window opens, and the list held by the data provider is emptied before each test. The
 * tests reach the QML page through window functions called by name, then poll the model and the
 * current page, because the replies arrive asynchronously. For the branch sheet, a navigator
 * installed by the test turns routes into pushes on the same window's stack.
 */
#include "dataProvider.h"
#include "demoHome.h"
#include "demoMenu.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "loadingOverlay.h"
#include "mastersModel.h"
#include "navigator.h"
#include "restaurantScreens.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "shellScreens.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
// The functions showMasters and pushPage are called from C++ by these names as strings, so
// renaming one here without its caller compiles but fails when the test runs.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 900,
    .imports = "import Vurn.Restaurants",
    .items = R"(    function showMasters() { show(masters, {}) }
    // The application's navigator pushes a route's page on the window's stack.
    function pushPage(url, properties) {
        stack.push(url, properties, StackView.Immediate)
    }

    Component {
        id: masters
        Masters {}
    }
)",
});

// Opens the page of a route on the test window's stack, as the application's navigator does.
class StackNavigator final : public Navigator
{
public:
    // Installing in the constructor and removing in the destructor ties the navigator to a scope:
    // a local instance serves routes only until its test function ends, also when a failed check
    // returns early.
    explicit StackNavigator(QObject *window) : m_window(window) { Navigator::install(this); }
    ~StackNavigator() override { Navigator::install(nullptr); }
    using Navigator::open;
    // The transition is ignored, since pushPage pushes immediately. Both arguments travel as
    // QVariant because that is how functions declared in QML receive untyped parameters.
    void open(const QString &route, const QVariantMap &arguments, Transition) override
    {
        // A route without a page gives an empty URL and is dropped silently, so the test notices
        // it only by the expected page not appearing.
        const QUrl page = ShellScreens::pageOf(route);
        if (!page.isEmpty())
            QMetaObject::invokeMethod(m_window, "pushPage", Q_ARG(QVariant, page.toString()), Q_ARG(QVariant, arguments));
    }

private:
    QObject *m_window;
};
} // namespace

// The public restaurant list on screen against the demo service: its pages, the loading row,
// the search, and the roads of one and several branches.
class TestMastersScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestMastersScreen()
        : ScreenHarness({.pictures = QStringLiteral("masters")})
    {
    }

private:
    MainServiceFixture service;

    // Shows the page and hands out its model, or null when no page came up; callers check the
    // pointer before using it.
    MastersModel *showMasters()
    {
        QMetaObject::invokeMethod(window, "showMasters");
        QQuickItem *p = page();
        return p ? p->property("model").value<MastersModel *>() : nullptr;
    }

    // The restaurant row with the title.
    QQuickItem *rowTitled(const QString &title) const
    {
        return listRow(QStringLiteral("mastersList"), [&title](QQuickItem *row) {
            return row->objectName() == QLatin1String("masterRow") && row->property("title").toString() == title;
        });
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoHome::install(*service);
        // The menu screen that a restaurant opens loads its branch's menu.
        DemoMenu::install(*service);
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, QStringLiteral("tst_mastersScreen")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        TestSupport::freshState();
        // Without this a test could start with the rows that the one before had loaded, and the
        // first count of 20 would prove nothing.
        DataProvider::instance()->setPublicMasters({});
        Theme::instance()->setDark(false);
    }

    void cleanup() { QVERIFY(closeOverlays()); }

    void pagesAppendAtTheEndOfTheScroll()
    {
        MastersModel *model = showMasters();
        QVERIFY(model);
        QTRY_COMPARE(model->count(), 20);
        QQuickItem *list = waitFor(QStringLiteral("mastersList"));
        QVERIFY(list);
        QTRY_VERIFY(rowTitled(QStringLiteral("Демо ресторан")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("list-light"));

        // Scrolled to the very end: page 2, then page 3, after which the loading row goes.
        for (int expected : {40, 45}) {
            QTRY_VERIFY(list->property("contentHeight").toDouble() > list->height());
            // The position where the content just fills the view is contentHeight minus height;
            // this goes 96 beyond it. With a content of 2000 and a list of 800, contentY becomes
            // 1296 instead of 1200.
            list->setProperty("contentY", list->property("contentHeight").toDouble() + 96 - list->height());
            QTRY_COMPARE(model->count(), expected);
            // Back to the top, so that the next turn's scroll is again a change of position from
            // the start to the end.
            list->setProperty("contentY", 0);
        }
        QVERIFY(!model->hasLoadingRow());
        QVERIFY(service->requestsTo(QStringLiteral("masters/paging")).size() >= 3);

        // Typing a search empties the list and shows page 1 of the search.
        Theme::instance()->setDark(true);
        QQuickItem *field = shown(QStringLiteral("searchField"));
        QVERIFY(field);
        click(field);
        type(QStringLiteral("2"));
        QTRY_COMPARE(model->searchText(), QStringLiteral("2"));
        // The expected number is worked out from the names: each number from 4 up counts once if
        // it contains the digit 2. Up to 45 that gives 12, 20 to 29, 32 and 42, thus 13 rows; 22
        // counts once, not twice.
        int expected = 0;
        for (int n = 4; n <= DemoHome::publicMasterCount; ++n)
            expected += QString::number(n).contains(QLatin1Char('2')) ? 1 : 0;
        QTRY_COMPARE(model->count(), expected);
        QTRY_VERIFY(rowTitled(QStringLiteral("Ресторан 25")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("search-dark"));
    }

    void oneBranchOpensTheMenuSeveralOpenTheSheet()
    {
        MastersModel *model = showMasters();
        QVERIFY(model);
        QTRY_VERIFY(rowTitled(QStringLiteral("Кофе шоп")));

        // One branch: the menu of that branch, for pickup.
        click(rowTitled(QStringLiteral("Кофе шоп")));
        // The page can be null while the stack changes, and this expression is evaluated
        // repeatedly, so null is mapped to an empty name instead of being dereferenced.
        QTRY_COMPARE(page() ? page()->objectName() : QString(), QStringLiteral("menuWidget"));
        QCOMPARE(page()->property("branchId").toString(), DemoHome::singleBranchId);
        QCOMPARE(Utils::state().selectedOrderType(), OrderType::pickup);
        QVERIFY(waitNoOverlay());
        // A click during the stack's transition could miss the button, so the test waits until the
        // stack is at rest.
        QTRY_VERIFY(!find(QStringLiteral("stack"))->property("busy").toBool());
        QQuickItem *back = waitFor(QStringLiteral("menuBackButton"));
        QVERIFY(back);
        click(back);
        QTRY_COMPARE(page() ? page()->objectName() : QString(), QStringLiteral("masters"));

        // Two branches: the branch sheet; a row opens that branch's menu above it.
        StackNavigator navigator(window);
        // The first half left pickup selected. Resetting it makes the later check for pickup prove
        // that the branch sheet's row sets it too.
        Utils::state().setSelectedOrderType(OrderType::none);
        QTRY_VERIFY(rowTitled(QStringLiteral("Демо ресторан")));
        QVERIFY(waitNoOverlay());
        QTRY_VERIFY(!find(QStringLiteral("stack"))->property("busy").toBool());
        click(rowTitled(QStringLiteral("Демо ресторан")));
        // The request log is not cleared between the two halves, so the count is cumulative: the 2
        // covers the taps on both restaurants.
        QTRY_COMPARE(service->requestsTo(QStringLiteral("branches")).size(), 2);
        QVERIFY(waitOpened(QStringLiteral("branchesSheet")));
        QVERIFY(waitSettled());
        save(QStringLiteral("branches-sheet"));
        QQuickItem *sheet = find(QStringLiteral("branchesList"));
        QVERIFY(sheet);
        QQuickItem *row = find(QStringLiteral("branchRow_0"), sheet);
        QVERIFY(row);
        QQuickItem *tap = find(QStringLiteral("tileTap"), row);
        QVERIFY(tap);
        click(tap);
        QTRY_COMPARE(page() ? page()->objectName() : QString(), QStringLiteral("menuWidget"));
        QCOMPARE(page()->property("branchId").toString(), QStringLiteral("B1"));
        QCOMPARE(page()->property("showBackButton").toBool(), true);
        QCOMPARE(Utils::state().selectedOrderType(), OrderType::pickup);
        // The sheet stays beneath the menu and shows again when the menu closes.
        QTRY_VERIFY(!find(QStringLiteral("stack"))->property("busy").toBool());
        QQuickItem *menuBack = waitFor(QStringLiteral("menuBackButton"));
        QVERIFY(menuBack);
        click(menuBack);
        QTRY_COMPARE(page() ? page()->objectName() : QString(), QStringLiteral("masters"));
        QVERIFY(waitOpened(QStringLiteral("branchesSheet")));
        QVERIFY(shown(QStringLiteral("branchRow_1")));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here, after the complete class.
QTEST_MAIN(TestMastersScreen)
#include "tst_mastersScreen.moc"
