/*
 * Shows the settings tab in a test window for each mode and account, compares the visible items
 * with the rows the model names, and saves pictures. The harness opens the window and finds,
 * clicks and types; StackNavigator stands in for the program's navigator and pushes account pages
 * on the window's stack. A page that closes hands its result back through the window's lastResult
 * property, which the kiosk test reads. Services, roles and window are set up once, while state,
 * theme and recorded routes are reset before each test.
 */
#include "accountScreens.h"
#include "dataProvider.h"
#include "demoDevices.h"
#include "demoMembers.h"
#include "demoSettings.h"
#include "deviceHub.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "member.h"
#include "navigator.h"
#include "preferences.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "settingsModel.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The push function is what StackNavigator calls. It skips the transition so the new page is in
// place at once, and it stores the argument of the page's closed signal; "none" means that no page
// has closed yet.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 760,
    .height = 1000,
    .items = R"(    property string lastResult: "none"

    function push(url, properties) {
        const page = stack.push(url, properties, StackView.Immediate)
        if (page && page.closed)
            page.closed.connect(function (result) { window.lastResult = result })
    }
)",
});

// Pushes the account area's pages on the test window's stack and records every route.
class StackNavigator final : public Navigator
{
public:
    // Not owned. While it is null, routes are recorded but nothing is pushed.
    QQuickWindow *window = nullptr;
    QStringList routes;

    using Navigator::open;
    // The route is recorded first, so a test sees it even when it has no page here: forRoute gives
    // an empty URL for such a route and the push is skipped.
    void open(const QString &route, const QVariantMap &arguments, Transition) override
    {
        routes << route;
        const QUrl page = AccountScreens::forRoute(route);
        if (window && !page.isEmpty())
            QMetaObject::invokeMethod(window, "push", Q_ARG(QVariant, page), Q_ARG(QVariant, arguments));
    }
};

// The page's item of each row the model names.
const QHash<QString, QStringList> rowItems = {
    {SettingsModel::memberCardRow, {s("profileRow")}},
    {SettingsModel::loginRow, {s("loginRow")}},
    {SettingsModel::orderHistoryRow, {s("orderHistoryRow")}},
    {SettingsModel::walletRow, {s("walletRow")}},
    {SettingsModel::vatRow, {s("vatRow")}},
    {SettingsModel::languageRow, {s("languageRow")}},
    {SettingsModel::darkModeRow, {s("darkModeRow")}},
    {SettingsModel::orientationRow, {s("orientationRow")}},
    {SettingsModel::detachRow, {s("detachRow")}},
    {SettingsModel::helpRow, {s("termsRow"), s("supportRow"), s("contactRow")}},
    {SettingsModel::createRestaurantRow, {s("createRestaurantRow")}},
    {SettingsModel::logoutRow, {s("logoutRow")}},
    {SettingsModel::footerRow, {s("copyRight")}},
};
} // namespace

// The settings tab in a window on the demo service, in every mode with and without a member:
// the rows each shows (pictures), the kiosk's page with its way back, and the icon catalogue
// behind the footer.
class TestSettingsScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    // Hidden items must be findable, because the row test looks up each item and then checks that
    // some of them are not visible.
    TestSettingsScreen() : ScreenHarness({.pictures = QStringLiteral("settings"), .findHidden = true}) {}

private:
    MainServiceFixture service;
    // Navigator holds a pointer to this member between install and cleanupTestCase, so it is a
    // member and not a local of a test.
    StackNavigator navigator;
    std::unique_ptr<FakeDeviceInfo> info;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        Preferences::useMemory();
        QVERIFY(service.start());
        // The demo data is installed before the window opens and the hub asks, so both find
        // members and roles from the first request on.
        DemoMembers::install(*service);
        DemoDevices::install(*service, {DemoDevices::kiosk, DemoDevices::manager});
        DemoSettings::install(*service);
        info = std::make_unique<FakeDeviceInfo>();
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, s("tst_settingsScreen")), qPrintable(failure()));
        // The navigator gets the window only once open has succeeded, and is installed after that,
        // so a route always has a stack to go to.
        navigator.window = window;
        Navigator::install(&navigator);
        DeviceHub *hub = DeviceHub::instance();
        QVERIFY(await(hub->registerDevice()));
        QVERIFY(await(hub->reqMembers()));
        QCOMPARE(hub->branchMembers().size(), 2);
    }

    void cleanupTestCase()
    {
        // The navigator is taken out before the window closes, so no route can be pushed on a
        // window that is gone.
        Navigator::install(nullptr);
        closeWindow();
        info.reset();
    }

    void init()
    {
        TestSupport::freshState();
        // Only one data row asks for the dark theme; resetting it here keeps the other pictures
        // light.
        Theme::instance()->setDark(false);
        navigator.routes.clear();
    }

    void cleanup() { QVERIFY(closeOverlays()); }

    void eachModeShowsItsRows_data()
    {
        // The name of each data row is also the name of its picture, so the names must stay
        // distinct.
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<int>("account"); // -2: nobody, -1: the owner, else a staff role type
        QTest::addColumn<bool>("dark");
        QTest::newRow("user-nobody") << AppMode::user << -2 << false;
        QTest::newRow("user-member") << AppMode::user << 4 << false;
        QTest::newRow("user-owner") << AppMode::user << -1 << false;
        QTest::newRow("user-owner-dark") << AppMode::user << -1 << true;
        QTest::newRow("kiosk-nobody") << AppMode::kiosk << -2 << false;
        QTest::newRow("kiosk-signed-in") << AppMode::kiosk << 2 << false;
        QTest::newRow("manager") << AppMode::manager << 1 << false;
        QTest::newRow("waiter") << AppMode::waiter << 3 << false;
        QTest::newRow("chef") << AppMode::chef << 0 << false;
        QTest::newRow("business") << AppMode::business << -1 << false;
    }

    void eachModeShowsItsRows()
    {
        QFETCH(AppMode, mode);
        QFETCH(int, account);
        QFETCH(bool, dark);
        // Every row's picture is one the program holds; a tile leading with the member's photo
        // asks for no icon beside it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("no SVG asset")));
        Utils::state().setAppMode(mode);
        // The value -2 matches neither branch and leaves nobody signed in; -1 signs in the owner,
        // and 0 or more the staff member of that role type.
        if (account == -1)
            QVERIFY(signIn(DemoMembers::owner()));
        else if (account >= 0)
            QVERIFY(signIn(DemoMembers::staff(account)));
        Theme::instance()->setDark(dark);

        // These are the properties of the page as a tab: no way back and no branch given.
        const QVariantMap tab{{s("showBackButton"), false}, {s("branchId"), QString()}, {s("text"), QString()}};
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, AccountScreens::forRoute(Routes::settings)),
                                  Q_ARG(QVariant, tab));
        QQuickItem *settings = page();
        QVERIFY(settings);
        auto *model = settings->property("model").value<SettingsModel *>();
        QVERIFY(model);
        const QStringList rows = model->rows();
        // The account number turns into the two flags: -1 is signed in with a master, 4 is signed
        // in without one, and -2 is neither. So "user-member" expects the createRestaurant row and
        // "user-owner" does not.
        QCOMPARE(rows, SettingsModel::rowsFor(mode, account != -2, account == -1));
        // The check goes both ways: an item is visible exactly when the model names its row. The
        // help row stands for three items, which must appear and vanish together.
        for (auto it = rowItems.cbegin(); it != rowItems.cend(); ++it) {
            for (const QString &name : it.value()) {
                QQuickItem *item = find(name, settings);
                QVERIFY2(item, qPrintable(name));
                // Visibility may settle a moment after the page is shown, so each item gets up to
                // two seconds.
                QTRY_COMPARE_WITH_TIMEOUT(item->isVisible(), rows.contains(it.key()), 2000);
            }
        }
        // The app bar's three actions in every mode; no back button in the tab.
        QVERIFY(shown(s("downloadReport")));
        QVERIFY(shown(s("settlement")));
        QVERIFY(shown(s("modeSwitch")));
        QVERIFY(!shown(s("settingsBack")));
        QCOMPARE(textOf(s("appBarTitleText")),
                 Lang::get(mode == AppMode::kiosk ? s("settings") : s("user")).toUpper());
        QCOMPARE(textOf(s("languageCode")), Utils::state().langCode().toUpper());
        if (account == -1)
            QCOMPARE(find(s("profileRow"), settings)->property("title").toString(), DemoMembers::owner().name);
        // The picture is taken after a frame has been drawn, so that it shows the state just
        // checked.
        QVERIFY(waitForFrame());
        save(QString::fromLatin1(QTest::currentDataTag()));

        // The member is signed out at the end of the row, so that the next row starts from its own
        // account and not from this one.
        if (account != -2) {
            await(Member::logout());
            Utils::state().setUserToken(QString());
        }
    }

    void theKiosksPageGoesBackWithRefresh()
    {
        Utils::state().setAppMode(AppMode::kiosk);
        const QVariantMap terms{{s("showBackButton"), false}, {s("showApprove"), false}};
        // Another page is shown first, so the settings page lies on top of something and its back
        // button has a page to return to.
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, AccountScreens::privacyPage()), Q_ARG(QVariant, terms));
        // Opened by route, as the program does, and not with the window's show: only a pushed page
        // is connected to lastResult.
        navigator.open(Routes::settings, {{s("showBackButton"), true}, {s("branchId"), DemoDevices::demoBranchId},
                                          {s("text"), QString()}});
        // The stack may have no current page for a moment, so the name is read only when there is
        // one.
        QTRY_COMPARE(page() ? page()->objectName() : QString(), s("settings"));
        QCOMPARE(page()->property("branchId").toString(), DemoDevices::demoBranchId);
        QQuickItem *back = waitFor(s("settingsBack"));
        QVERIFY(back);
        QVERIFY(waitForFrame());
        save(s("kiosk-page"));
        click(back);
        // The back button closes the page with the word "refresh", which reaches the window
        // through the closed signal.
        QTRY_COMPARE(window->property("lastResult").toString(), s("refresh"));
        // The result alone is not enough: the page below must also be the current one again.
        QTRY_VERIFY(page() && page()->objectName() != s("settings"));
    }

    void theFootersLongPressOpensTheIconCatalogue()
    {
        Utils::state().setAppMode(AppMode::user);
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, AccountScreens::forRoute(Routes::settings)),
                                  Q_ARG(QVariant, QVariantMap{}));
        QQuickItem *footer = waitFor(s("footerArea"));
        QVERIFY(footer);
        // The long presses of the staff entries do nothing in user mode.
        QQuickItem *language = waitFor(s("languageRow"));
        QVERIFY(language);
        // The signal is raised on the item directly. The routes must still be empty afterwards, so
        // that the one recorded next comes from the footer.
        QVERIFY(QMetaObject::invokeMethod(language, "longPressed"));
        QCOMPARE(navigator.routes, QStringList{});

        longPress(footer);
        QTRY_COMPARE(navigator.routes, QStringList{AccountScreens::iconsCatalogRoute});
        QTRY_COMPARE(page() ? page()->objectName() : QString(), s("iconsCatalog"));
        QQuickItem *grid = waitFor(s("iconsGrid"));
        QVERIFY(grid);
        // The lower limit only shows that the full catalogue is loaded; the filter below is
        // measured against it.
        QTRY_VERIFY(grid->property("count").toInt() > 1000);
        // At the window's width of 760: 13 columns.
        QCOMPARE(grid->property("columns").toInt(), 13);
        QVERIFY(waitForFrame());
        save(s("icons-all"));

        QQuickItem *field = waitFor(s("searchField"));
        QVERIFY(field);
        // The click gives the field the focus, without which the typed keys would not reach it.
        click(field);
        // Typed in capitals although the glyph name checked below is in lower case: the search
        // ignores case, while the filter keeps the text as typed.
        type(s("WALLET"));
        auto *icons = page()->property("model").value<QObject *>();
        QVERIFY(icons);
        QTRY_COMPARE(icons->property("filter").toString(), s("WALLET"));
        const int found = icons->property("count").toInt();
        // At least one match and fewer than 20, out of more than 1000, shows that the filter
        // narrowed the list without emptying it.
        QVERIFY(found > 0 && found < 20);
        // The grid follows the model with a delay, so its count is awaited and compared with the
        // number the model found.
        QTRY_COMPARE(grid->property("count").toInt(), found);
        QVERIFY(waitForFrame());
        save(s("icons-wallet"));

        QQuickItem *cell = waitFor(s("iconCell"));
        QVERIFY(cell);
        click(cell);
        QQuickItem *name = waitFor(s("glyphName"));
        QVERIFY(name);
        // The name may exist before its dialog is shown, so being found is not enough.
        QTRY_VERIFY(name->isVisible());
        QVERIFY(name->property("text").toString().contains(s("wallet")));
        QVERIFY(waitForFrame());
        save(s("icons-name"));
        // A tap outside the dialog closes it.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, window->height() - 20));
        QTRY_VERIFY(!name->isVisible());

        // Escape leaves the catalogue as its back arrow does.
        QTest::keyClick(window, Qt::Key_Escape);
        // The settings page is still on the stack below the catalogue, so leaving the catalogue
        // uncovers it.
        QTRY_COMPARE(page() ? page()->objectName() : QString(), s("settings"));
    }
};

QTEST_MAIN(TestSettingsScreen)
#include "tst_settingsScreen.moc"
