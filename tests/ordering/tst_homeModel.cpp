/*
 * Checks the home tab's model and banner carousel without a window: which scanned texts open a
 * menu, where eating in or picking up leads in each app mode, and when the banner tick runs. Tests
 * call HomeModel directly, take answers from a fake main service and use a ManualTicker, whose
 * fire() stands for an elapsed interval. Mode, order type, table number and banners are shared
 * through the Utils and DataProvider singletons, so a test sets its mode and banners before
 * relying on them. Results are read from signal spies, those singletons and the fakes' counters.
 */
#include "appSettings.h"
#include "bannerCarousel.h"
#include "dataProvider.h"
#include "demoHome.h"
#include "fakeMainService.h"
#include "homeFakes.h"
#include "homeModel.h"
#include "homeTableCode.h"
#include "lang.h"
#include "navigator.h"
#include "recordingNavigator.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
// Bare host, without scheme or slash: HomeTableCode::read() takes it in this form, while init()
// wraps it into the full address kept in webMenuUrl.
const QString host = QStringLiteral("menu.vurn.test");
const QString branchId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
// What follows "qrData=" is 39 characters: the 36 of the branch id, then a three-digit table
// number. The refused rows of tableCode_data() each bend one part of this shape.
const QString code = QStringLiteral("https://menu.vurn.test/?qrData=") + branchId + QStringLiteral("007");
} // namespace

// The home tab: the table code, the roads of each mode, the banners and the carousel's timing
// on a manual tick source.
class TestHomeModel : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

    // The shared banners become the first `count` demo banners.
    void loadBanners(int count)
    {
        // Setting the banners changes only what the service will answer. The shared list follows
        // once the request has finished, so the count is compared after the await.
        DemoHome::setBanners(*service, count);
        const auto loaded = await(DataProvider::instance()->reqAppBanners());
        QVERIFY(loaded && loaded->status);
        QCOMPARE(DataProvider::instance()->appBanners().size(), count);
    }

    // Counts since the service's log was last cleared, and loadBanners() adds a request of its
    // own. A test that compares exact numbers clears the log after loading.
    int bannerRequests() const { return int(service->requestsTo(QStringLiteral("banners")).size()); }

    // A carousel on a manual ticker.
    static ManualTicker *manual(BannerCarousel *carousel)
    {
        // The returned pointer lets a test fire ticks and read the interval, starts and stops.
        // Install it before anything starts the carousel, or the first start goes to another tick
        // source and is not counted here.
        auto *ticker = new ManualTicker;
        carousel->setTicker(ticker);
        return ticker;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Qt Test runs this before each test function and again before each data row, so rows do not
    // inherit a table number or banner index from one another.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoHome::install(*service);
        AppSettings::instance().webMenuUrl = QStringLiteral("https://") + host + QStringLiteral("/");
        // The index is held by the DataProvider singleton, not by the carousel, so a new HomeModel
        // would otherwise begin on the page an earlier test left.
        DataProvider::instance()->setBannerIndex(0);
    }

    void tableCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("opens");
        // Everything behind the host, kept apart so that the rows about addresses can change the
        // host or path and leave the 39 characters valid.
        const QString after = QStringLiteral("?qrData=") + branchId + QStringLiteral("007");
        QTest::newRow("valid") << code << host << true;
        QTest::newRow("valid, a path and upper-case host") << QStringLiteral("https://MENU.vurn.test/m") + after << host << true;
        // The branch and table are both readable here, yet the text is refused: nothing may follow
        // the table number.
        QTest::newRow("a further parameter") << code + QStringLiteral("&lang=mn") << host << false;
        QTest::newRow("qrData twice") << code + QStringLiteral("qrData=") << host << false;
        // Seven characters of "qrData=", 29 of the branch id and the three digits make 39 again,
        // so a check of length alone would let this through.
        QTest::newRow("qrData twice inside 39")
            << QStringLiteral("https://menu.vurn.test/?qrData=qrData=") + branchId.left(29) + QStringLiteral("007") << host << false;
        QTest::newRow("another host") << QStringLiteral("https://menu.other.test/") + after << host << false;
        // The configured host stands in the path while the address leads elsewhere. Searching the
        // text for the host would accept it; the real host has to be compared.
        QTest::newRow("host only mentioned")
            << QStringLiteral("https://evil.test/menu.vurn.test/") + after << host << false;
        QTest::newRow("38 characters") << code.chopped(1) << host << false;
        // Three characters are taken off and three put back, so the length stays 39 and only the
        // letter in "0a7" can cause the refusal.
        QTest::newRow("table number not digits") << code.chopped(3) + QStringLiteral("0a7") << host << false;
        QTest::newRow("branch id of another shape")
            << QStringLiteral("https://menu.vurn.test/?qrData=") + QStringLiteral("0f8fad5b/d9cb/469f/a165/70867728950e") + QStringLiteral("007")
            << host << false;
        // With no host configured even a well-formed code is refused; an empty setting does not
        // mean that each host is accepted.
        QTest::newRow("no web menu configured") << code << QString() << false;
        QTest::newRow("not an address") << QStringLiteral("hello") << host << false;
    }

    // Each row is checked twice: first by the parser alone, then through eatHere(), so that the
    // parser's verdict and what the customer gets cannot drift apart.
    void tableCode()
    {
        QFETCH(QString, text);
        QFETCH(QString, configured);
        QFETCH(bool, opens);
        const std::optional<HomeTableCode> read = HomeTableCode::read(text, configured);
        QCOMPARE(read.has_value(), opens);
        if (opens) {
            QCOMPARE(read->branchId, branchId);
            QCOMPARE(read->tableNo, QStringLiteral("007"));
        }

        // The same text through the user's eat-in road.
        AppSettings::instance().webMenuUrl = configured.isEmpty() ? QString() : QStringLiteral("https://") + configured + QStringLiteral("/");
        // User mode is needed because a kiosk opens its menu without scanning.
        Utils::state().setAppMode(AppMode::user);
        FakeScanner scanner(text);
        HomeModel model;
        QSignalSpy menu(&model, &HomeModel::menuRequested);
        model.eatHere();
        // Both outcomes fill scannedText, with the code itself or with the error message, so this
        // one wait ends for accepted and refused rows alike.
        QTRY_VERIFY(!model.scannedText().isEmpty());
        QCOMPARE(scanner.scans, 1);
        // Eating in is recorded as the order type even when the code is refused.
        QCOMPARE(Utils::state().selectedOrderType(), OrderType::restaurant);
        if (opens) {
            QCOMPARE(menu.size(), 1);
            QCOMPARE(menu.first().first().toString(), branchId);
            QCOMPARE(Utils::state().orderTableNo(), QStringLiteral("007"));
            QCOMPARE(model.scannedText(), text);
            QVERIFY(model.error().isEmpty());
        } else {
            QCOMPARE(menu.size(), 0);
            // Several refused rows still end in 007, so this catches a table number stored before
            // the whole text was judged.
            QVERIFY(Utils::state().orderTableNo() != QStringLiteral("007"));
            QCOMPARE(model.scannedText(), Lang::get(QStringLiteral("invalid_QR_code")));
            QCOMPARE(model.error(), Lang::get(QStringLiteral("invalid_QR_code")));
        }
    }

    // "menus" is how often menuRequested is expected, and an empty "route" means that the
    // navigator must not be asked to open anything.
    void roadsOfEachMode_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<bool>("pickup");
        QTest::addColumn<OrderType>("orderType");
        QTest::addColumn<int>("menus");
        QTest::addColumn<QString>("route");
        QTest::newRow("kiosk eats here") << AppMode::kiosk << false << OrderType::restaurant << 1 << QString();
        QTest::newRow("kiosk picks up") << AppMode::kiosk << true << OrderType::pickup << 1 << QString();
        // The order type stays none: outside a kiosk, picking up only leads to the restaurant list
        // and does not choose the type yet.
        QTest::newRow("user picks up: the restaurant list") << AppMode::user << true << OrderType::none << 0 << Routes::masters;
        QTest::newRow("owner picks up: the restaurant list") << AppMode::business << true << OrderType::none << 0 << Routes::masters;
        QTest::newRow("user eats here, scanner closed") << AppMode::user << false << OrderType::restaurant << 0 << QString();
    }

    void roadsOfEachMode()
    {
        QFETCH(AppMode, mode);
        QFETCH(bool, pickup);
        QFETCH(OrderType, orderType);
        QFETCH(int, menus);
        QFETCH(QString, route);
        Utils::state().setAppMode(mode);
        // Starting from none makes the rows that expect none show that the road left the order
        // type alone.
        Utils::state().setSelectedOrderType(OrderType::none);
        RecordingNavigator navigator;
        FakeScanner scanner; // closes without a code
        HomeModel model;
        QSignalSpy menu(&model, &HomeModel::menuRequested);
        if (pickup)
            model.pickup();
        else
            model.eatHere();
        QCOMPARE(Utils::state().selectedOrderType(), orderType);
        QTRY_COMPARE(menu.size(), menus);
        if (menus)
            QCOMPARE(menu.first().first().toString(), QString()); // the kiosk's own branch
        QCOMPARE(navigator.opened.size(), route.isEmpty() ? 0 : 1);
        if (!route.isEmpty())
            QCOMPARE(navigator.opened.first().route, route);
        // Only eating in outside a kiosk scans: user with pickup false gives 1, user with pickup
        // true gives 0, and a kiosk gives 0 on both roads.
        QCOMPARE(scanner.scans, (mode != AppMode::kiosk && !pickup) ? 1 : 0);
        // Closing the scanner without a code counts as a change of mind, not as an invalid code.
        QVERIFY(model.error().isEmpty());
    }

    void refreshLoadsBannersOnlyOnAKiosk()
    {
        // Emptying the shared list first means that the three banners seen later can only come
        // from the kiosk's own refresh. The log is then cleared, as this load has already made one
        // banner request.
        loadBanners(0);
        service->clearRequests();
        FakeSignIn signIn;

        Utils::state().setAppMode(AppMode::user);
        HomeModel user;
        QVERIFY(await(user.refreshTask()));
        QCOMPARE(signIn.calls, 0);
        QCOMPARE(bannerRequests(), 0);
        QVERIFY(!user.carousel()->running());

        // Only the service's answer changes here; loadBanners() would fill the shared list and
        // hide whether the refresh does so.
        DemoHome::setBanners(*service, 3);
        Utils::state().setAppMode(AppMode::kiosk);
        HomeModel kiosk;
        ManualTicker *ticker = manual(kiosk.carousel());
        QSignalSpy banners(&kiosk, &HomeModel::bannersChanged);
        QVERIFY(await(kiosk.refreshTask()));
        QCOMPARE(signIn.calls, 1);
        QCOMPARE(bannerRequests(), 1);
        QCOMPARE(kiosk.banners().size(), 3);
        QVERIFY(banners.size() >= 1);
        QVERIFY(kiosk.carousel()->running());
        QCOMPARE(ticker->interval, BannerCarousel::advanceIntervalMs);

        // A failed load keeps the banners; the tick goes on.
        service->script("GET", QStringLiteral("banners"), FakeReply::raw(500, "down"));
        // This refresh succeeds as a task although the banner request inside it is answered with
        // 500; it brings the request count to 2.
        QVERIFY(await(kiosk.refreshTask()));
        QCOMPARE(kiosk.banners().size(), 3);
        QVERIFY(kiosk.error().isEmpty());

        // Back from the menu: with an answer the tab refreshes, without one it does not.
        kiosk.menuClosed(false);
        // Still 2, from the first load and the failed one. Only menuClosed(true) makes it 3.
        QCOMPARE(bannerRequests(), 2);
        kiosk.menuClosed(true);
        QTRY_COMPARE(bannerRequests(), 3);
        // menuClosed() returns before its refresh is done, so the test waits for it to end while
        // the model and the fakes still exist.
        QTRY_VERIFY(!kiosk.busy());
    }

    void oneBannerNeitherSwipesNorAdvances()
    {
        Utils::state().setAppMode(AppMode::kiosk);
        loadBanners(1);
        HomeModel model;
        BannerCarousel *carousel = model.carousel();
        ManualTicker *ticker = manual(carousel);
        // With the pager shown and the mode a kiosk, the single banner is the only thing left that
        // can hold the advance back.
        carousel->setPagerShown(true);
        QSignalSpy advances(carousel, &BannerCarousel::advanceRequested);
        QCOMPARE(carousel->count(), 1);
        QCOMPARE(carousel->dotCount(), 1);
        QVERIFY(!carousel->canSwipe());
        QCOMPARE(carousel->currentDot(), 0);
        carousel->startTimer();
        for (int i = 0; i < 3; ++i)
            ticker->fire();
        QCOMPARE(advances.size(), 0);
        // The dot is the index modulo the count, so 5 mod 1 gives 0 and a stale index cannot point
        // past the last dot.
        DataProvider::instance()->setBannerIndex(5);
        QCOMPARE(carousel->currentDot(), 0);
    }

    void threeBannersAdvanceEveryTickAndRestartOnAPageChange()
    {
        Utils::state().setAppMode(AppMode::kiosk);
        loadBanners(3);
        HomeModel model;
        BannerCarousel *carousel = model.carousel();
        ManualTicker *ticker = manual(carousel);
        QSignalSpy advances(carousel, &BannerCarousel::advanceRequested);
        QVERIFY(carousel->canSwipe());
        QCOMPARE(carousel->dotCount(), 3);

        // Off screen (landscape): the tick runs but does not move the pager.
        carousel->startTimer();
        // The literal pins the advance interval at five seconds; comparing with the constant alone
        // would follow a change of it unnoticed.
        QCOMPARE(ticker->interval, 5000);
        ticker->fire();
        QCOMPARE(advances.size(), 0);

        carousel->setPagerShown(true);
        ticker->fire();
        QCOMPARE(advances.size(), 1);
        QCOMPARE(carousel->slideMs(), 300);

        // The pager reports each page: the tick restarts and the dot follows page mod n.
        const int startsBefore = ticker->starts;
        const int stopsBefore = ticker->stops;
        // Pages run on past the last banner: with three banners page 4 is index 1, since 4 mod 3
        // is 1.
        carousel->pageChanged(4);
        QCOMPARE(DataProvider::instance()->bannerIndex(), 1);
        QCOMPARE(carousel->currentDot(), 1);
        QCOMPARE(ticker->stops, stopsBefore + 1);
        QCOMPARE(ticker->starts, startsBefore + 1);
        QVERIFY(carousel->running());
        // A step back from the first page has to wrap to the last banner. The C++ remainder of -1
        // by 3 is -1, so the index must be brought back into range to give 2.
        carousel->pageChanged(-1);
        QCOMPARE(carousel->currentDot(), 2);

        // A start while running leaves one tick source.
        carousel->startTimer();
        // One fire raises the count from 1 to 2; a second connection left by the repeated start
        // would make it 3.
        ticker->fire();
        QCOMPARE(advances.size(), 2);

        // The detail: stop on opening, jump and stop on its page change, start on closing.
        QSignalSpy jumps(&model, &HomeModel::carouselJumpRequested);
        QSignalSpy details(&model, &HomeModel::bannerDetailRequested);
        model.showBannerDetail(1);
        QCOMPARE(details.size(), 1);
        QCOMPARE(details.first().first().toInt(), 1);
        QVERIFY(!carousel->running());
        // A page change in the detail asks the carousel behind it to follow, but must not restart
        // the tick while the detail covers it.
        model.detailPageChanged(2);
        QCOMPARE(jumps.size(), 1);
        QCOMPARE(jumps.first().first().toInt(), 2);
        QVERIFY(!carousel->running());
        model.detailClosed();
        QVERIFY(carousel->running());

        // Leaving the tab stops the tick.
        RecordingNavigator navigator;
        model.eatHere();
        QVERIFY(!carousel->running());
    }

    // Two separate reasons not to run: three banners in user mode, then a kiosk with no banners.
    // startTimer() may be called in either case and does nothing.
    void noAutoAdvanceOutsideAKiosk()
    {
        Utils::state().setAppMode(AppMode::user);
        loadBanners(3);
        HomeModel model;
        ManualTicker *ticker = manual(model.carousel());
        model.carousel()->startTimer();
        QVERIFY(!model.carousel()->running());
        QCOMPARE(ticker->starts, 0);
        Utils::state().setAppMode(AppMode::kiosk);
        loadBanners(0);
        model.carousel()->startTimer();
        QVERIFY(!model.carousel()->running());
    }

    void carouselShape_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("banners");
        QTest::addColumn<bool>("shown");
        QTest::newRow("tall portrait") << 600.0 << 1000.0 << 3 << true;
        // The limit is exclusive: 720 / 600 is exactly 1.2 and is refused, while 721 / 600 is
        // about 1.202 and passes, even with one banner.
        QTest::newRow("portrait at 1.2") << 600.0 << 720.0 << 3 << false;
        QTest::newRow("portrait just over 1.2") << 600.0 << 721.0 << 1 << true;
        QTest::newRow("landscape") << 1000.0 << 600.0 << 3 << false;
        QTest::newRow("no banners") << 600.0 << 1000.0 << 0 << false;
    }

    void carouselShape()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, banners);
        QFETCH(bool, shown);
        // The static rule knows only size and count. shownIn() adds the app mode and the shared
        // banners, which is why the same sizes are asked again through two models.
        QCOMPARE(BannerCarousel::isShown(width, height, banners), shown);

        // A tab shows it only on a kiosk, with the shared banners.
        loadBanners(banners);
        Utils::state().setAppMode(AppMode::kiosk);
        HomeModel kiosk;
        QCOMPARE(kiosk.carousel()->shownIn(width, height), shown);
        Utils::state().setAppMode(AppMode::user);
        HomeModel user;
        QVERIFY(!user.carousel()->shownIn(width, height));
    }

    void bannerPricesShowOnlyWhenBothAreKnown()
    {
        // A price of 0 stands for unknown, and one unknown price hides both.
        QVERIFY(BannerCarousel::showsPrices(7200, 9000));
        QVERIFY(!BannerCarousel::showsPrices(0, 9000));
        QVERIFY(!BannerCarousel::showsPrices(7200, 0));
    }
};

// Runs on a core application without a GUI, so tests that need a window or Qt Quick items do not
// belong in this class.
QTEST_GUILESS_MAIN(TestHomeModel)
#include "tst_homeModel.moc"
