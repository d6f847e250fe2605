/*
 * Drives the home tab in a real Qt Quick window by taps and manual ticks, and checks what is shown
 * as well as the model's state. One window and one fake service serve all the tests, so init()
 * puts back size, theme, banners and index, and cleanup() closes what a test left open. A test
 * sets mode, banners and size first, then calls showHome(), which opens a new page and gives its
 * carousel a manual ticker. The page loads its own banners, so tests wait for the list before
 * looking at the carousel.
 */
#include "appSettings.h"
#include "bannerCarousel.h"
#include "dataProvider.h"
#include "demoHome.h"
#include "fakeMainService.h"
#include "homeFakes.h"
#include "homeModel.h"
#include "navigator.h"
#include "recordingNavigator.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
const QString branchId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

// The window is 600 by 1000, a height of about 1.67 times the width, which is tall enough for the
// carousel. The tests call showHome by its name as a string, so renaming it here fails only at run
// time.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 1000,
    .imports = "import Vurn.Ordering",
    .items = R"(    function showHome() { show(home, {}) }
    Component {
        id: home
        HomeNew {}
    }
)",
    .overlayFollowsStack = false,
});
} // namespace

// The home tab on screen against the fake service: a kiosk's banners and their carousel, the
// banner detail, a user's roads, and the shapes without a carousel.
class TestHomeScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestHomeScreen()
        : ScreenHarness({.pictures = QStringLiteral("home"), .activate = false})
    {
    }

private:
    MainServiceFixture service;

    QQuickItem *stack() const { return find(QStringLiteral("stack")); }
    QQuickItem *page() const
    {
        // Looked up anew on each call, because the current page changes as pages are pushed and
        // left. The result is null while there is no stack or no page.
        QQuickItem *s = stack();
        return s ? s->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    // A new home tab; its carousel on a manual tick source.
    HomeModel *showHome(ManualTicker **ticker = nullptr)
    {
        QMetaObject::invokeMethod(window, "showHome");
        QQuickItem *home = page();
        // A null result tells the test that the home page did not come up or has no model; callers
        // check it before going on.
        if (!home || home->objectName() != QLatin1String("homeNew"))
            return nullptr;
        auto *model = home->property("model").value<HomeModel *>();
        if (!model)
            return nullptr;
        // The ticker is exchanged only after the page exists, and the page may start its carousel
        // once its banners arrive. Tests therefore wait for running() instead of reading it at
        // once.
        auto *manual = new ManualTicker;
        model->carousel()->setTicker(manual);
        if (ticker)
            *ticker = manual;
        return model;
    }

    // A resize takes effect only when the window system has handled it, so both sides are awaited
    // before a page is laid out against them.
    void resize(int width, int height)
    {
        window->resize(width, height);
        QTRY_COMPARE(window->width(), width);
        QTRY_COMPARE(window->height(), height);
    }

    int countNamed(const QString &name, QQuickItem *under) const { return int(findAll(name, under, true).size()); }

private slots:
    // The service must be listening and its handlers installed before the window opens. The window
    // then stays open until cleanupTestCase().
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoHome::install(*service);
        AppSettings::instance().webMenuUrl = QStringLiteral("https://menu.vurn.test/");
        QVERIFY2(open(windowQml, QStringLiteral("tst_homeScreen")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        TestSupport::freshState();
        DataProvider::instance()->setBannerIndex(0);
        DemoHome::setBanners(*service, 3);
        Theme::instance()->setDark(false);
        // Undoes the landscape size of landscapeHasNoCarousel(), whatever order the tests run in.
        resize(600, 1000);
    }

    // The banner detail and messages lie over the shared window; one left open would take the taps
    // of the next test.
    void cleanup() { QVERIFY(closeOverlays()); }

    void kioskCarouselAdvancesAndOpensTheDetail()
    {
        Utils::state().setAppMode(AppMode::kiosk);
        ManualTicker *ticker = nullptr;
        HomeModel *model = showHome(&ticker);
        QVERIFY(model);
        QTRY_COMPARE(model->banners().size(), 3);
        QVERIFY(shown(QStringLiteral("languageButton")));
        QQuickItem *pager = waitFor(QStringLiteral("bannerPager"));
        QVERIFY(pager);
        QVERIFY(pager->property("interactive").toBool());
        QQuickItem *dots = shown(QStringLiteral("carouselDots"));
        QVERIFY(dots);
        QTRY_COMPARE(countNamed(QStringLiteral("bannerDot"), dots), 3);
        QTRY_VERIFY(model->carousel()->running());
        QVERIFY(model->carousel()->pagerShown());
        QTRY_VERIFY(waitForFrame());
        save(QStringLiteral("kiosk-light"));

        // A tick slides the pager to the next banner; the dot follows.
        ticker->fire();
        QTRY_COMPARE(pager->property("currentIndex").toInt(), 1);
        // The pager moves first and reports its page afterwards, so the shared index gets its own
        // wait before the dot is compared.
        QTRY_COMPARE(DataProvider::instance()->bannerIndex(), 1);
        QCOMPARE(model->carousel()->currentDot(), 1);
        // Two ticks from index 1 pass the third banner, index 2, and wrap to 0.
        ticker->fire();
        ticker->fire();
        // After the third comes the first again.
        QTRY_COMPARE(pager->property("currentIndex").toInt(), 0);

        // A tap on the banner opens the detail over the window; the tick stops.
        QQuickItem *banner = shown(QStringLiteral("bannerImage"), pager);
        QVERIFY(banner);
        click(pager);
        QQuickItem *detail = waitFor(QStringLiteral("bannerDetail"));
        QVERIFY(detail);
        QVERIFY(!model->carousel()->running());
        QVERIFY(waitFor(QStringLiteral("bannerProduct")));
        QTRY_VERIFY(waitForFrame());
        // The detail slides in, and its top edge reaches scene y 0 only at the end. Waiting for
        // that keeps the picture whole and the close button where the click will land.
        QVERIFY(QTest::qWaitFor([&] { return detail->mapToScene(QPointF(0, 0)).y() == 0; }, 2000));
        save(QStringLiteral("banner-detail"));
        QQuickItem *close = shown(QStringLiteral("bannerDetailClose"));
        QVERIFY(close);
        click(close);
        QTRY_VERIFY(model->carousel()->running());
        QTRY_VERIFY(!shown(QStringLiteral("bannerDetail")));
    }

    void oneBannerStandsStill()
    {
        // Replaces the three banners of init() before the page is made, as the page asks for them
        // when it opens.
        DemoHome::setBanners(*service, 1);
        Utils::state().setAppMode(AppMode::kiosk);
        ManualTicker *ticker = nullptr;
        HomeModel *model = showHome(&ticker);
        QVERIFY(model);
        QTRY_COMPARE(model->banners().size(), 1);
        QQuickItem *pager = waitFor(QStringLiteral("bannerPager"));
        QVERIFY(pager);
        QVERIFY(!pager->property("interactive").toBool());
        QQuickItem *dots = shown(QStringLiteral("carouselDots"));
        QVERIFY(dots);
        QTRY_COMPARE(countNamed(QStringLiteral("bannerDot"), dots), 1);
        // The tick is fired by hand, so an unchanged index shows that the carousel itself ignores
        // it and not that too little time has passed.
        ticker->fire();
        QCOMPARE(pager->property("currentIndex").toInt(), 0);
        save(QStringLiteral("kiosk-one-banner"));
    }

    void landscapeHasNoCarousel()
    {
        Utils::state().setAppMode(AppMode::kiosk);
        resize(1000, 600);
        HomeModel *model = showHome();
        QVERIFY(model);
        // The banners did load, so the missing carousel comes from the shape: 600 / 1000 is 0.6,
        // well under the 1.2 limit.
        QTRY_COMPARE(model->banners().size(), 3);
        QVERIFY(waitFor(QStringLiteral("eatHereButton")));
        QVERIFY(!shown(QStringLiteral("bannerCarousel"), page()));
        // This flag is what keeps a running tick from moving a pager that is not on screen.
        QVERIFY(!model->carousel()->pagerShown());
        save(QStringLiteral("kiosk-landscape"));
    }

    void userReadsATableCodeAndPicksUp()
    {
        Theme::instance()->setDark(true);
        Utils::state().setAppMode(AppMode::user);
        Utils::state().setSupportPhone(QStringLiteral("77117711"));
        HomeModel *model = showHome();
        QVERIFY(model);
        QVERIFY(waitFor(QStringLiteral("pickupButton")));
        // No language button and no carousel outside a kiosk.
        QVERIFY(!shown(QStringLiteral("languageButton"), page()));
        QVERIFY(!shown(QStringLiteral("bannerCarousel"), page()));
        QVERIFY(shown(QStringLiteral("supportPhone")));
        QTRY_VERIFY(waitForFrame());
        save(QStringLiteral("user-dark"));

        // The recording navigator notes the route without opening a page, so the home tab stays in
        // place for the scans below.
        RecordingNavigator navigator;
        click(shown(QStringLiteral("pickupButton")));
        QCOMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.first().route, Routes::masters);

        // A code that is not a table code: the message, nothing opens.
        {
            // The branch and table are valid and only the host is wrong. The block ends this
            // scanner's life before the next one is made.
            FakeScanner scanner(QStringLiteral("https://other.test/?qrData=") + branchId + QStringLiteral("007"));
            click(shown(QStringLiteral("eatHereButton")));
            QQuickItem *message = waitFor(QStringLiteral("scanError"));
            QVERIFY(message);
            QCOMPARE(page()->objectName(), QStringLiteral("homeNew"));
            save(QStringLiteral("user-invalid-code"));
        }

        // The table's code opens its branch's menu with the table number.
        FakeScanner scanner(QStringLiteral("https://menu.vurn.test/?qrData=") + branchId + QStringLiteral("007"));
        click(shown(QStringLiteral("eatHereButton")));
        // The current page can be null while the stack changes, and this expression is evaluated
        // again and again, so the null case is guarded.
        QTRY_COMPARE(page() ? page()->objectName() : QString(), QStringLiteral("menuWidget"));
        QCOMPARE(page()->property("branchId").toString(), branchId);
        // The menu opened from a table code runs as a kiosk menu although the app mode is still
        // user.
        QVERIFY(page()->property("isKiosk").toBool());
        QCOMPARE(Utils::state().orderTableNo(), QStringLiteral("007"));
        QCOMPARE(Utils::state().selectedOrderType(), OrderType::restaurant);
        QTRY_VERIFY(waitForFrame());

        // Back from the menu (once it has slid in): the home tab again.
        QTRY_VERIFY(!stack()->property("busy").toBool());
        // The button is looked for only after the slide has ended; a click during it could miss
        // the moving page.
        QQuickItem *back = waitFor(QStringLiteral("menuBackButton"));
        QVERIFY(back);
        click(back);
        QTRY_COMPARE(page() ? page()->objectName() : QString(), QStringLiteral("homeNew"));
    }
};

// Unlike the model's tests this needs a GUI application, since a window is opened and drawn.
QTEST_MAIN(TestHomeScreen)
#include "tst_homeScreen.moc"
