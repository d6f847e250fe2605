#include "appRoot.h"
#include "dataProvider.h"
#include "demoDevices.h"
#include "demoOrders.h"
#include "fakeConnectivity.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "layoutProbe.h"
#include "member.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "shellWindow.h"
#include "startupRun.h"
#include "testSupport.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>
#include <memory>
#include <qcoro/qcorotimer.h>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
// Short pauses of the start-up run.
class ShortPause final : public StartupRun::Pause
{
public:
    QCoro::Task<> wait(std::chrono::milliseconds) override { co_await QCoro::sleepFor(std::chrono::milliseconds(20)); }
};
const QString deviceCode = QStringLiteral("5a5b5c5d5e5f60718293a4b5c6d7e8f9");
} // namespace

// The home tab under the shell's tab bar, for a user and for an owner, in the program's window
// sizes: the foot of the page (the maker line and the support phone) stays above the bar.
class TestHomeFootFit : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestHomeFootFit() : ScreenHarness({.pictures = QStringLiteral("homefoot"), .activate = false}) {}

private:
    MainServiceFixture service;
    std::unique_ptr<FakeDeviceInfo> deviceInfo;
    std::unique_ptr<FakeWindowControl> windowControl;
    FakeConnectivityFactory connectivity{Connectivity::ethernet};
    ShortPause pause;

    QQuickItem *findShown(const QString &name) const { return findDepthFirst(name, window->contentItem()); }

    QString shownName() const
    {
        QQuickItem *loader = findShown(QStringLiteral("shellContent"));
        QQuickItem *item = loader ? loader->property("item").value<QQuickItem *>() : nullptr;
        return item ? item->objectName() : QString();
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        addPendingTexts(QStringLiteral("shell"));
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoDevices::install(*service);
        deviceInfo = std::make_unique<FakeDeviceInfo>(deviceCode);
        windowControl = std::make_unique<FakeWindowControl>();
        AppRoot::setConnectivityFactory(&connectivity);
        AppRoot::setStartupPause(&pause);
        AppRoot::install();
        AppRoot::applyStoredSettings();
        // A user's installation: home, notifications and settings under the bar.
        Utils::state().setSupportPhone(QStringLiteral("7711-2233"));
        QVERIFY2(open(shellWindowQml, QStringLiteral("tst_homeFootFit")), qPrintable(failure()));
        AppRoot::registerAfterFirstFrame(window);
        QVERIFY(await(AppRoot::changeAppMode(AppMode::business)));
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), QStringLiteral("homeNew"), 5000);
        QCOMPARE(Utils::state().appMode(), AppMode::user);
    }

    void cleanupTestCase()
    {
        closeWindow();
        AppRoot::setConnectivityFactory(nullptr);
        AppRoot::setStartupPause(nullptr);
    }

    void footAboveTheTabBar_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("owner");
        QTest::newRow("user 1024x768") << 1024 << 768 << false;
        QTest::newRow("user 1280x800") << 1280 << 800 << false;
        QTest::newRow("owner 1024x768") << 1024 << 768 << true;
        QTest::newRow("owner 1280x800") << 1280 << 800 << true;
    }

    void footAboveTheTabBar()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, owner);
        if (owner) {
            Member member;
            member.id = QStringLiteral("owner");
            member.hasMaster = true;
            DataProvider::instance()->setMember(member);
        }
        window->resize(width, height);
        QTRY_COMPARE(window->width(), width);
        QTRY_COMPARE(window->height(), height);
        const QString lastItem = owner ? QStringLiteral("bottomBarItem4") : QStringLiteral("bottomBarItem2");
        QTRY_VERIFY(findShown(lastItem));
        QTRY_COMPARE(shownName(), QStringLiteral("homeNew"));
        QQuickItem *pill = findShown(QStringLiteral("bottomBarPill"));
        QQuickItem *foot = findShown(QStringLiteral("homeFoot"));
        QQuickItem *maker = findShown(QStringLiteral("developedBy"));
        QQuickItem *phone = findShown(QStringLiteral("supportPhone"));
        QVERIFY(pill);
        QVERIFY(foot);
        QVERIFY(maker);
        QVERIFY(phone);
        QTRY_COMPARE(LayoutProbe::sceneRect(pill).bottom(), height - 16.0);
        QStringList faults;
        for (QQuickItem *part : {maker, phone}) {
            for (const QString &fault : {LayoutProbe::apart(part, pill), LayoutProbe::unclipped(part)})
                if (!fault.isEmpty())
                    faults << fault;
        }
        // Nothing of the foot under the bar's band, across the whole width.
        if (LayoutProbe::sceneRect(foot).bottom() > LayoutProbe::sceneRect(pill).top() + LayoutProbe::slack)
            faults << QStringLiteral("the foot %1 reaches below the top of the bar %2")
                          .arg(LayoutProbe::describe(LayoutProbe::sceneRect(foot)), LayoutProbe::describe(LayoutProbe::sceneRect(pill)));
        QVERIFY(waitForFrame());
        save(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The settings tab keeps room for the bar under its body: its footer (whose long press opens
    // the icon catalogue) scrolls fully into view above the bar. Signing in and moving between
    // the tabs leaves no warning of the shell's binding in the log.
    void settingsFooterScrollsAboveTheTabBar_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<int>("height");
        QTest::newRow("user 1024x768") << false << 768;
        QTest::newRow("owner 1024x768") << true << 768;
        QTest::newRow("owner 1024x600") << true << 600;
    }
    void settingsFooterScrollsAboveTheTabBar()
    {
        QFETCH(bool, owner);
        QFETCH(int, height);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("bottomReserve|[Bb]inding loop")));
        // Back to the user's home, then the sign-in of the row's member.
        DataProvider::instance()->setMember(Member());
        Utils::state().setTabIndex(0);
        window->resize(1024, height);
        QTRY_COMPARE(window->height(), height);
        QTRY_COMPARE(shownName(), QStringLiteral("homeNew"));
        Member member;
        member.id = owner ? QStringLiteral("owner") : QStringLiteral("user");
        member.hasMaster = owner;
        DataProvider::instance()->setMember(member);
        const QString settingsItem = owner ? QStringLiteral("bottomBarItem4") : QStringLiteral("bottomBarItem2");
        QTRY_VERIFY(findShown(settingsItem));
        click(findShown(settingsItem));
        QTRY_COMPARE(shownName(), QStringLiteral("settings"));

        QQuickItem *body = nullptr;
        QTRY_VERIFY((body = findShown(QStringLiteral("settingsBody"))));
        QQuickItem *footer = findShown(QStringLiteral("copyRight"));
        QQuickItem *pill = findShown(QStringLiteral("bottomBarPill"));
        QVERIFY(footer);
        QVERIFY(pill);
        // Scrolled to the end, again until the page's layout has settled (its content may still
        // grow after it is first shown).
        QRectF foot;
        QRectF bar;
        const auto footClearsBar = [&] {
            body->setProperty("contentY", std::max(0.0, body->property("contentHeight").toReal() - body->height()));
            foot = LayoutProbe::sceneRect(footer);
            bar = LayoutProbe::sceneRect(pill);
            return body->property("contentHeight").toReal() > 0 && foot.bottom() <= bar.top() + LayoutProbe::slack;
        };
        QTRY_VERIFY2(footClearsBar(),
                     qPrintable(QStringLiteral("the footer %1 reaches under the bar %2")
                                    .arg(LayoutProbe::describe(foot), LayoutProbe::describe(bar))));
        QVERIFY(waitForFrame());
        save(QStringLiteral("settings-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        QVERIFY2(LayoutProbe::unclipped(footer).isEmpty(), qPrintable(LayoutProbe::unclipped(footer)));

        // Back to the first tab: the splash-free home again, still without a warning.
        click(findShown(QStringLiteral("bottomBarItem0")));
        QTRY_COMPARE(shownName(), QStringLiteral("homeNew"));
    }

    // A screen that keeps no room for a bar (the pairing screen of a device whose roles do not
    // hold the mode) is left alone: the shell does not even name the property on it.
    void aScreenWithoutTheReserveIsLeftAlone()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("bottomReserve|[Bb]inding loop")));
        QVERIFY(await(AppRoot::changeAppMode(AppMode::chef)));
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), QStringLiteral("qrScreen"), 10000);
        QVERIFY(waitForFrame());
    }
};

QTEST_MAIN(TestHomeFootFit)
#include "tst_homeFootFit.moc"
