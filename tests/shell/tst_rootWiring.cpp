#include "appRoot.h"
#include "choiceSheets.h"
#include "dataProvider.h"
#include "deviceHub.h"
#include "lang.h"
#include "master.h"
#include "member.h"
#include "memberSale.h"
#include "paymentHub.h"
#include "preferences.h"
#include "productTile.h"
#include "splashProvider.h"
#include "testSupport.h"
#include "utils.h"

#include <QSignalSpy>
#include <QWindow>
#include <QQuickWindow>
#include <QtTest>
#include <thread>

using TestSupport::await;

// A version check that counts its runs: one a registration.
class CountingVersionCheck final : public VersionCheck
{
public:
    int runs = 0;
    QCoro::Task<> check() override
    {
        ++runs;
        co_return;
    }
};

// The root hears the news of the layers below (signals, no stored functions) and acts on it.
class TestRootWiring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        AppRoot::install();
    }

    void init()
    {
        TestSupport::freshState();
        SplashProvider::instance()->setIsLoading();
        DataProvider::instance()->setMasters({});
    }

    void aChosenLanguageReachesTheTexts()
    {
        LangObject::instance()->setLanguage(QStringLiteral("mn"));
        QSignalSpy told(LangObject::instance(), &LangObject::languageChanged);
        ChoiceSheets::chooseLanguage(QStringLiteral("en"));
        QCOMPARE(LangObject::instance()->language(), QStringLiteral("en"));
        QCOMPARE(Utils::state().langCode(), QStringLiteral("en"));
        QCOMPARE(told.count(), 1);

        // The root applies the stored choice when the sheet tells it.
        Preferences::instance().setString(ChoiceSheets::languageKey, QStringLiteral("mn"));
        emit ChoiceSheets::instance()->languageChosen(QStringLiteral("mn"));
        QCOMPARE(LangObject::instance()->language(), QStringLiteral("mn"));
        Preferences::instance().remove(ChoiceSheets::languageKey);
    }

    void theLastRestaurantGoneGoesHome()
    {
        Master m;
        m.id = QStringLiteral("M1");
        DataProvider::instance()->setMasters({m});
        QSignalSpy home(AppRoot::instance(), &AppRoot::resetRequested);
        QVERIFY(await(DataProvider::instance()->deleteMaster(QStringLiteral("M1"))));
        QTRY_COMPARE(home.count(), 1);
        QVERIFY(SplashProvider::instance()->isLoading());
    }

    void aClearedOrderLeavesThePaymentHub()
    {
        QSignalSpy hub(PaymentHub::instance(), &PaymentHub::changed);
        QVERIFY(await(MemberSale::clear()));
        QTRY_VERIFY(hub.count() >= 1);
        QVERIFY(!PaymentHub::instance()->saleId());
    }

    void theSignOutStoresTheKioskModeOnTheHub()
    {
        QVERIFY(await(DeviceHub::instance()->changeAppMode(AppMode::user)));
        QVERIFY(await(Member::logout()));
        QCOMPARE(DeviceHub::instance()->appMode(), AppMode::kiosk);
        QCOMPARE(Utils::state().appMode(), AppMode::kiosk);
        QCOMPARE(Preferences::instance().getInt(DeviceHub::appModeKey, -1), int(AppMode::kiosk));
        QCOMPARE(Utils::state().tabIndex(), 0);
    }

    void aRoleSwitchStartsTheHomeShellOver()
    {
        QSignalSpy home(AppRoot::instance(), &AppRoot::resetRequested);
        QVERIFY(await(DeviceHub::instance()->switchAppMode(AppMode::chef)));
        QCOMPARE(Utils::state().appMode(), AppMode::chef);
        QTRY_COMPARE(home.count(), 1);
    }

    // The first-frame signal comes from the render thread: a second frame may be queued before
    // the first is handled. The installation is still registered once.
    void registersOnceThoughFramesQueueUp()
    {
        TestSupport::RecordingDialogs dialogs;
        CountingVersionCheck check;
        AppRoot::setVersionCheck(&check);
        // Never shown: its only frames are the ones sent here.
        QQuickWindow frames;
        AppRoot::registerAfterFirstFrame(&frames);
        std::thread render([&frames] {
            emit frames.frameSwapped();
            emit frames.frameSwapped();
        });
        render.join();
        QTRY_COMPARE(check.runs, 1);
        // A second registration would have started beside the first (both calls were queued).
        QVERIFY(!QTest::qWaitFor([&check] { return check.runs > 1; }, 1000));
        AppRoot::setVersionCheck(nullptr);
    }

    void theFullScreenFlagFollowsTheWindow()
    {
        QWindow window;
        window.resize(200, 200);
        AppRoot::followWindow(&window);
        window.show();
        QVERIFY(!Utils::state().isFullScreen());
        window.showFullScreen();
        QTRY_VERIFY(Utils::state().isFullScreen());
        QVERIFY(ProductTile::isFullScreen());
        QVERIFY(TileContext::current().fullScreen);
        window.showNormal();
        QTRY_VERIFY(!Utils::state().isFullScreen());
        QVERIFY(!ProductTile::isFullScreen());
    }
};

QTEST_MAIN(TestRootWiring)
#include "tst_rootWiring.moc"
