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
};

QTEST_MAIN(TestHomeFootFit)
#include "tst_homeFootFit.moc"
