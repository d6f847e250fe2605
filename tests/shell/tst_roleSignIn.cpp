#include "appRoot.h"
#include "dataProvider.h"
#include "demoMembers.h"
#include "demoDevices.h"
#include "deviceHub.h"
#include "fakeConnectivity.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "homeShell.h"
#include "lang.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using TestSupport::await;

Q_DECLARE_METATYPE(DeviceHub::SignInState)

namespace {
const QString deviceCode = QStringLiteral("5a4b3c2d1e0f5a4b3c2d1e0f5a4b3c2d");

// How the service fails the first attempt.
enum class Fault { stopped, grantDropped, memberServerError, refusedLogin, noMemberRecord };
} // namespace
Q_DECLARE_METATYPE(Fault)

// The sign-in with a kiosk role's login against the demo service: a login the service refuses
// gives the role up; a service that cannot be reached (stopped, a call dropped unanswered, an
// error status instead of an answer) keeps the role, shows the connection note and signs in again once it answers.
class TestRoleSignIn : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    std::unique_ptr<FakeDeviceInfo> deviceInfo;

    static DeviceHub *hub() { return DeviceHub::instance(); }
    qsizetype grants() const { return service->requestsTo(QStringLiteral("token")).size(); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        deviceInfo = std::make_unique<FakeDeviceInfo>(deviceCode);
        AppRoot::install();
    }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoDevices::install(*service);
        DemoMembers::install(*service);
        DemoDevices::addRole(*service, deviceCode, DemoDevices::kiosk);
        QVERIFY(await(hub()->setDevice()));
        const auto roles = await(hub()->reqMembers());
        QVERIFY(roles && roles->status);
        QCOMPARE(hub()->branchMembers().size(), 1);
        QVERIFY(await(hub()->changeAppMode(AppMode::kiosk)));
        hub()->changeConnectionStatus(Connectivity::ethernet);
        Utils::state().setUserToken(QString());
        DataProvider::instance()->removeMember();
    }

    void faults_data()
    {
        using S = DeviceHub::SignInState;
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<S>("after");        // the state the first attempt leaves
        QTest::addColumn<bool>("roleKept");
        QTest::newRow("service stopped: waits") << Fault::stopped << S::waitingForService << true;
        QTest::newRow("grant dropped unanswered: waits") << Fault::grantDropped << S::waitingForService << true;
        QTest::newRow("member answers 503: waits") << Fault::memberServerError << S::waitingForService << true;
        QTest::newRow("login refused: given up") << Fault::refusedLogin << S::givenUp << false;
        QTest::newRow("member refused: given up") << Fault::noMemberRecord << S::givenUp << false;
    }

    void faults()
    {
        QFETCH(Fault, fault);
        QFETCH(DeviceHub::SignInState, after);
        QFETCH(bool, roleKept);

        switch (fault) {
        case Fault::stopped:
            service.stopListening();
            break;
        case Fault::grantDropped: {
            FakeReply dropped;
            dropped.drop = true;
            service->script("POST", QStringLiteral("token"), dropped);
            break;
        }
        case Fault::memberServerError:
            service->script("GET", QStringLiteral("member"), FakeReply::raw(503, "<html>Service Unavailable</html>", "text/html"));
            break;
        case Fault::refusedLogin:
            service->addAccount(DemoMembers::staff(int(DemoDevices::kiosk)).phone, QStringLiteral("another password"));
            break;
        case Fault::noMemberRecord:
            service->script("GET", QStringLiteral("member"), FakeReply::envelope(QJsonValue::Null, false, QStringLiteral("Хэрэглэгч олдсонгүй")));
            break;
        }
        // The shell's note, without its start-up run (no network: it shows the no-connection view).
        HomeShell shell(std::make_unique<FakeConnectivity>(Connectivity::none));
        QSignalSpy notes(&shell, &HomeShell::connectionNoteChanged);

        const BranchMember role = hub()->branchMembers().first();
        auto signingIn = std::make_shared<bool>(false);
        QCoro::connect(role.setMember(), this, [signingIn] { *signingIn = true; });
        QTRY_COMPARE_WITH_TIMEOUT(hub()->signInState(), after, 10000);
        QCOMPARE(hub()->branchMembers().size(), roleKept ? 1 : 0);
        if (!roleKept) {
            QTRY_VERIFY(*signingIn);
            QVERIFY(shell.connectionNote().isEmpty());
            QVERIFY(DataProvider::instance()->member().id.isEmpty());
            return;
        }
        // The role waits for the service: the shell says so, and the sign-in has not ended.
        QCOMPARE(shell.connectionNote(), Lang::get(QStringLiteral("service_unreachable_signing_in")));
        QVERIFY(!notes.isEmpty());
        QVERIFY(!*signingIn);

        // The service answers again: the next attempt, after its pause, signs in.
        if (fault == Fault::stopped)
            QVERIFY(service.listenAgain());
        QTRY_COMPARE_WITH_TIMEOUT(hub()->signInState(), DeviceHub::SignInState::signedIn, 10000);
        QTRY_VERIFY(*signingIn);
        QCOMPARE(hub()->branchMembers().size(), 1);
        QCOMPARE(DataProvider::instance()->member().id, DemoMembers::staff(int(DemoDevices::kiosk)).memberId);
        QCOMPARE(Utils::state().userToken(), service->lastIssuedToken());
        QVERIFY(shell.connectionNote().isEmpty());
    }

    // The network coming back (or the device hub reconnecting) is a sign that the service may
    // answer again: the waiting sign-in tries at once instead of after its pause.
    void networkBackTriesAtOnce()
    {
        service.stopListening();
        const BranchMember role = hub()->branchMembers().first();
        role.setMember();
        QTRY_COMPARE_WITH_TIMEOUT(hub()->signInState(), DeviceHub::SignInState::waitingForService, 10000);
        QVERIFY(service.listenAgain());
        QSignalSpy due(hub(), &DeviceHub::signInRetryDue);
        hub()->changeConnectionStatus(Connectivity::none);
        QCOMPARE(due.size(), 0);
        // Back: the next attempt is due now, not when the pause ends.
        hub()->changeConnectionStatus(Connectivity::wifi);
        QCOMPARE(due.size(), 1);
        QTRY_COMPARE(hub()->signInState(), DeviceHub::SignInState::signedIn);
        QCOMPARE(due.size(), 1);
        QCOMPARE(grants(), 1);
    }

    // A second sign-in while the first waits for the service takes over: one attempt follows,
    // not one per sign-in.
    void aLaterSignInTakesOver()
    {
        service.stopListening();
        const BranchMember role = hub()->branchMembers().first();
        auto first = std::make_shared<bool>(false);
        QCoro::connect(role.setMember(), this, [first] { *first = true; });
        QTRY_COMPARE_WITH_TIMEOUT(hub()->signInState(), DeviceHub::SignInState::waitingForService, 10000);
        role.setMember();
        // The first one ends as soon as the second begins.
        QTRY_VERIFY(*first);
        QTRY_COMPARE_WITH_TIMEOUT(hub()->signInState(), DeviceHub::SignInState::waitingForService, 10000);
        QVERIFY(service.listenAgain());
        QTRY_COMPARE_WITH_TIMEOUT(hub()->signInState(), DeviceHub::SignInState::signedIn, 10000);
        QCOMPARE(grants(), 1);
    }

    // A role the service detaches while its sign-in waits is not signed in as later.
    void aDetachedRoleIsNotSignedInLater()
    {
        service.stopListening();
        const BranchMember role = hub()->branchMembers().first();
        auto ended = std::make_shared<bool>(false);
        QCoro::connect(role.setMember(), this, [ended] { *ended = true; });
        QTRY_COMPARE_WITH_TIMEOUT(hub()->signInState(), DeviceHub::SignInState::waitingForService, 10000);
        QVERIFY(service.listenAgain());
        service->collection(QStringLiteral("branchMembers")) = QJsonArray();
        const auto roles = await(hub()->reqMembers());
        QVERIFY(roles && roles->status);
        QVERIFY(hub()->branchMembers().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(*ended, 10000);
        QCOMPARE(hub()->signInState(), DeviceHub::SignInState::none);
        QCOMPARE(grants(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRoleSignIn)
#include "tst_roleSignIn.moc"
