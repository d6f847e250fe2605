/*
 * Runs SettingsModel against a fake main service and a fake local service and checks what it
 * decides, sends and shows. Since a test waits in await until a model task ends, the answers to
 * the overlays and dialogs that the task opens are set up before it starts. What happened is then
 * read from the recorded requests, the dialogs, the signals and the shared state. Both services
 * are rebuilt around each test, while singletons such as DeviceHub live on, so cleanup empties the
 * hub's roles before the main service stops.
 */
#include "accountScreens.h"
#include "appSettings.h"
#include "dataProvider.h"
#include "demoDevices.h"
#include "demoSettings.h"
#include "deviceHub.h"
#include "datePickers.h"
#include "fakeLocalService.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "folders.h"
#include "keypads.h"
#include "lang.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "localService.h"
#include "localServiceProcess.h"
#include "overlayBridge.h"
#include "preferences.h"
#include "salesWorkbook.h"
#include "serviceFixture.h"
#include "settingsModel.h"
#include "testSupport.h"
#include "utils.h"

#include <QDir>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
// The expected texts are Cyrillic literals, so they are decoded as UTF-8 explicitly.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using Rows = QStringList;
} // namespace

// The settings tab's decisions without a window: the rows by mode and sign-in, the card
// terminal settlement's messages, the device detach, the PIN before the app bar's actions and
// the sales workbook download on the wire.
class TestSettingsModel : public QObject
{
    Q_OBJECT

private:
    // The raw pointers below are created in init and deleted in cleanup. Their parent is this
    // object, which lives for the whole run, so parenting alone would keep one pair per test
    // alive.
    MainServiceFixture service;
    FakeLocalService *local = nullptr;
    LocalServiceProcess *process = nullptr;
    std::unique_ptr<FakeDeviceInfo> info;

    // Loads the device's roles of the given types from the service.
    bool giveRoles(const QList<DemoDevices::RoleType> &types)
    {
        // The roles must be in the service before the hub asks for them. Registering comes first,
        // then the member list; comparing the hub's count with the given types stops a test early
        // when it would otherwise run with the wrong roles.
        DemoDevices::install(*service, types);
        DeviceHub *hub = DeviceHub::instance();
        const auto registered = await(hub->registerDevice());
        const auto members = await(hub->reqMembers());
        return registered && registered->status && members && members->status
            && hub->branchMembers().size() == types.size();
    }

    // Answers the next overlay that opens with the word.
    static void answerNextOverlay(const QString &word, QString *kind = nullptr)
    {
        // The handler has to disconnect itself, but its connection is known only once connect has
        // returned. The shared pointer gives the lambda a place to read it from later.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(OverlayBridge::instance(), &OverlayBridge::openRequested, OverlayBridge::instance(),
                                       [connection, word, kind](int id, const QString &opened) {
                                           // One call answers one overlay. Without the disconnect,
                                           // the handler would also answer the overlays of later
                                           // steps with this old word.
                                           QObject::disconnect(*connection);
                                           if (kind)
                                               *kind = opened;
                                           // The answer is queued, so it is delivered from the
                                           // event loop after openRequested has returned to its
                                           // emitter, and not in the middle of the opening.
                                           QMetaObject::invokeMethod(
                                               OverlayBridge::instance(),
                                               [id, word] { OverlayBridge::instance()->answer(id, word); },
                                               Qt::QueuedConnection);
                                       });
    }

private slots:
    void initTestCase()
    {
        // The restarts of the local service have no program to start; their complaints are expected.
        QLoggingCategory::setFilterRules(s("*.warning=false"));
        TestSupport::isolate();
        Preferences::useMemory();
        loadingTimings().closeDelayMs = 1;
        // Two seconds leaves room for the 300 ms late reply in the detach test, which has to
        // arrive as a failure and not end as a timeout.
        AppSettings::instance().receiveTimeoutMs = 2000;
        info = std::make_unique<FakeDeviceInfo>();
    }

    void cleanupTestCase() { info.reset(); }

    // The shared state is reset first, then the services start, and the settings are pointed at
    // the local fake only once it runs.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        local = new FakeLocalService(this);
        QVERIFY(local->start());
        local->useInSettings();
        process = new LocalServiceProcess(this); // no program: a restart is only counted
        process->setGraceMs(0);
        // LocalService keeps using this object until cleanup sets it back to null, so the process
        // must stay alive for the whole test.
        LocalService::setProcess(process);
        DeviceHub::instance()->changeConnectionStatus(DeviceEnums::Connectivity::wifi);
    }

    void cleanup()
    {
        // A settlement may still be finishing when the test body returns. The local fake and the
        // process are taken down only after it is over.
        QTRY_VERIFY(!LocalService::paymentInProgress());
        // The pointer is cleared before the object is deleted, so LocalService is not left holding
        // a dead one.
        LocalService::setProcess(nullptr);
        delete process;
        process = nullptr;
        delete local;
        local = nullptr;
        // The device forgets its roles with the service.
        service->collection(s("branchMembers")) = QJsonArray();
        // The hub learns that its roles are gone only by asking, so this request has to run while
        // the service still answers, before the stop below.
        await(DeviceHub::instance()->reqMembers());
        service.stop();
    }

    // The lists are compared whole, so the order of the rows counts as much as their presence. The
    // staff column is true for kiosk, manager, waiter and chef, and false for user and business,
    // whoever is signed in.
    void rowsFollowTheModeAndTheSignIn_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("hasMaster");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<bool>("staff");
        QTest::newRow("user, nobody") << AppMode::user << false << false
                                      << Rows{s("login"), s("language"), s("darkMode"), s("help"), s("footer")} << false;
        // A signed-in member gets the card and order history in place of the login row, and a
        // logout row before the footer. Of the modes listed here, only user mode adds the wallet
        // and vat rows.
        QTest::newRow("user, a member") << AppMode::user << true << false
                                        << Rows{s("memberCard"), s("orderHistory"), s("wallet"), s("vat"), s("language"),
                                                s("darkMode"), s("help"), s("createRestaurant"), s("logout"), s("footer")}
                                        << false;
        // The one difference from the member above is hasMaster, which takes away
        // createRestaurant: ten rows become nine.
        QTest::newRow("user, an owner") << AppMode::user << true << true
                                        << Rows{s("memberCard"), s("orderHistory"), s("wallet"), s("vat"), s("language"),
                                                s("darkMode"), s("help"), s("logout"), s("footer")}
                                        << false;
        QTest::newRow("business, a member") << AppMode::business << true << false
                                            << Rows{s("memberCard"), s("orderHistory"), s("language"), s("darkMode"),
                                                    s("help"), s("logout"), s("footer")}
                                            << false;
        // In kiosk mode the orientation and detach rows stand where the other modes have darkMode
        // and help. Detach is listed even with nobody signed in; the task itself then does
        // nothing.
        QTest::newRow("kiosk, nobody") << AppMode::kiosk << false << false
                                       << Rows{s("login"), s("language"), s("orientation"), s("detach"), s("footer")} << true;
        QTest::newRow("kiosk, signed in") << AppMode::kiosk << true << false
                                          << Rows{s("memberCard"), s("orderHistory"), s("language"), s("orientation"),
                                                  s("detach"), s("logout"), s("footer")}
                                          << true;
        // This case has a master and the chef's below has none, yet both expect the same seven
        // rows: in these modes hasMaster changes nothing.
        QTest::newRow("manager, signed in") << AppMode::manager << true << true
                                            << Rows{s("memberCard"), s("orderHistory"), s("language"), s("darkMode"),
                                                    s("help"), s("logout"), s("footer")}
                                            << true;
        QTest::newRow("waiter, nobody") << AppMode::waiter << false << false
                                        << Rows{s("login"), s("language"), s("darkMode"), s("help"), s("footer")} << true;
        QTest::newRow("chef, signed in") << AppMode::chef << true << false
                                         << Rows{s("memberCard"), s("orderHistory"), s("language"), s("darkMode"),
                                                 s("help"), s("logout"), s("footer")}
                                         << true;
    }

    void rowsFollowTheModeAndTheSignIn()
    {
        QFETCH(AppMode, mode);
        QFETCH(bool, signedIn);
        QFETCH(bool, hasMaster);
        QFETCH(Rows, rows);
        QFETCH(bool, staff);
        // The static functions are checked first, as they depend on their arguments alone. The
        // same expectations are then held against a live model.
        QCOMPARE(SettingsModel::rowsFor(mode, signedIn, hasMaster), rows);
        QCOMPARE(SettingsModel::isStaffMode(mode), staff);

        // The screen's model reads the same from the shared state, and follows its changes.
        SettingsModel model;
        // The model and the spy exist before the state is changed, so the rows compared below can
        // only be right if the model follows the changes.
        QSignalSpy changed(&model, &SettingsModel::changed);
        Utils::state().setAppMode(mode);
        Utils::state().setUserToken(signedIn ? s("token-1") : QString());
        Member member;
        member.hasMaster = hasMaster;
        member.phone = s("99119911");
        DataProvider::instance()->setMember(member);
        // Mode, token and member are set one after another and may each emit, or not when a value
        // stays the same. One signal or more is therefore enough.
        QVERIFY(!changed.isEmpty());
        QCOMPARE(model.rows(), rows);
        QCOMPARE(model.staffEntries(), staff);
        // Kiosk mode titles the page with the "settings" text and the other modes with "user",
        // both in upper case.
        QCOMPARE(model.title(), Lang::get(mode == AppMode::kiosk ? s("settings") : s("user")).toUpper());
        // A member without a name is shown by his phone.
        QCOMPARE(model.memberTitle(), s("(+976) 99119911"));
    }

    // The cases follow a settlement from its first step to its last: no connection, an HTTP error,
    // a refusal by the terminal, a failed record on the main service, and success.
    void settlementTellsEachOutcome_data()
    {
        QTest::addColumn<int>("localStatus");   // 0: the program is down
        QTest::addColumn<bool>("localAnswer");  // the envelope's status
        QTest::addColumn<bool>("recordFails");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::newRow("no answer") << 0 << true << false << false << s("Хариу ирсэнгүй.");
        QTest::newRow("a failed status") << 500 << true << false << false << s("Алдаа гарлаа 500");
        QTest::newRow("refused by the terminal") << 200 << false << false << false << s("Терминал холбогдоогүй");
        // The terminal has settled but the main service refuses the record, so the result counts
        // as failed. The message has two lines: the program's own text, then the service's reason.
        QTest::newRow("a failed record") << 200 << true << true << false
                                         << Lang::get(s("settlement_not_recorded")) + s("\nБүртгэл амжилтгүй");
        QTest::newRow("settled and recorded") << 200 << true << false << true << s("Өндөрлөгөө амжилттай хийгдлээ");
    }

    void settlementTellsEachOutcome()
    {
        QFETCH(int, localStatus);
        QFETCH(bool, localAnswer);
        QFETCH(bool, recordFails);
        QFETCH(bool, success);
        QFETCH(QString, message);
        DemoDevices::install(*service);
        // Status 0 makes the fake refuse, and a status other than 200 is sent as a raw reply with
        // that code. With 200 the reply is an envelope, whose own status can still be false: HTTP
        // success alone does not mean the terminal agreed.
        if (localStatus == 0)
            local->refuse();
        else if (localStatus != 200)
            local->script(FakeLocalService::settlementGolomt, FakeReply::raw(localStatus, "down"));
        else
            local->script(FakeLocalService::settlementGolomt,
                          FakeReply::envelope(QJsonValue(QJsonValue::Null), localAnswer,
                                              localAnswer ? QJsonValue(s("ok")) : QJsonValue(s("Терминал холбогдоогүй"))));
        if (recordFails)
            service->script("GET", s("pos/raises"), FakeReply::failure(s("Бүртгэл амжилтгүй")));

        const auto result = await(SettingsModel::settlement(s("T-77"), s("B1")));
        QVERIFY(result);
        QCOMPARE(result->status, success);
        QCOMPARE(result->messageWS(), message);
        if (localStatus == 0) {
            // The program was restarted once before it was asked.
            QCOMPARE(LocalService::restartCount() > 0, true);
            // A settlement that never reached the terminal must not be recorded on the main
            // service.
            QVERIFY(service->requestsTo(s("pos/raises")).isEmpty());
            return;
        }
        // One request is expected for each reply, even for status 500: a settlement that was
        // answered is not sent again.
        const auto settlements = local->requestsFor(FakeLocalService::settlementGolomt);
        QCOMPARE(settlements.size(), 1);
        QVERIFY(settlements.first().hasHeader("terminalid"));
        const auto records = service->requestsTo(s("pos/raises"));
        // The record follows only a full success at the terminal. Status 500 gives 0 records, 200
        // with a false envelope gives 0, and 200 with a true one gives 1, also when that record
        // then fails.
        QCOMPARE(records.size(), localStatus == 200 && localAnswer ? 1 : 0);
        if (!records.isEmpty())
            QCOMPARE(records.first().rawQuery, s("terminalId=T-77&branchId=B1"));
    }

    void settleAsksThePinAndAConfirmation()
    {
        // The settlement runs with a role's PIN and terminal, so the device needs a kiosk role
        // before the task starts.
        QVERIFY(giveRoles({DemoDevices::kiosk}));
        Utils::state().setAppMode(AppMode::kiosk);
        RecordingDialogs dialogs;
        SettingsModel model;

        // A wrong PIN: nothing is asked of the terminal.
        answerNextOverlay(s("false"));
        // The awaited task completes whether or not anything was settled. What it did is read from
        // the questions and the requests below.
        QVERIFY(await(model.settleTask()));
        QVERIFY(dialogs.questions.isEmpty());
        QVERIFY(local->requestsFor(FakeLocalService::settlementGolomt).isEmpty());

        // The right PIN, then "no" to the question: still nothing.
        answerNextOverlay(Keypads::pinMatchedAnswer);
        dialogs.yesNoAnswers = {DialogAnswer::no};
        QVERIFY(await(model.settleTask()));
        // The dialogs are recorded over the whole test, so this first question also shows that the
        // wrong PIN led to none.
        QCOMPARE(dialogs.questions.size(), 1);
        QVERIFY(dialogs.questions.first().contains(Lang::get(s("answer_settlement"))));
        QVERIFY(local->requestsFor(FakeLocalService::settlementGolomt).isEmpty());

        // The PIN and "yes": settled with the role's terminal, and told.
        answerNextOverlay(Keypads::pinMatchedAnswer);
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        QVERIFY(await(model.settleTask()));
        QCOMPARE(local->requestsFor(FakeLocalService::settlementGolomt).size(), 1);
        // The message may appear after the task has ended, hence the retry. The comparison takes
        // the whole list, so the two abandoned attempts must have shown nothing.
        QTRY_COMPARE(dialogs.infos, QStringList{s("Өндөрлөгөө амжилттай хийгдлээ")});
    }

    void detachSendsEveryUpdateAndSignsOutAfterThem()
    {
        QVERIFY(giveRoles({DemoDevices::kiosk, DemoDevices::chef, DemoDevices::waiter}));
        // The roles are copied before the detach, because the hub's list may change with it. The
        // copy gives the ids to expect in the requests.
        const QList<BranchMember> roles = DeviceHub::instance()->branchMembers();
        Utils::state().setAppMode(AppMode::kiosk);
        Utils::state().setUserToken(s("token-1"));
        RecordingDialogs dialogs;
        QSignalSpy homeShell(AccountScreens::instance(), &AccountScreens::homeShellRequested);
        SettingsModel model;

        // "no": nothing is sent.
        dialogs.yesNoAnswers = {DialogAnswer::no};
        // One question is asked here and in each of the two runs below, which makes the three
        // counted at the end.
        QVERIFY(await(model.detachTask()));
        QVERIFY(service->requestsTo(s("branch/member")).isEmpty());

        // The last update fails, late: the device stays signed in and the failure is shown.
        FakeReply late = FakeReply::failure(s("Эрх олдсонгүй"));
        // Two updates succeed at once and the third fails 300 ms later. A sign-out that did not
        // wait for the last answer would already have cleared the token by then.
        late.delayMs = 300;
        service->script("PUT", s("branch/member"), FakeReply::envelope(QJsonObject{}));
        service->script("PUT", s("branch/member"), FakeReply::envelope(QJsonObject{}));
        service->script("PUT", s("branch/member"), late);
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        QVERIFY(await(model.detachTask()));
        // Three roles mean three requests. The two that succeeded are not enough for a sign-out:
        // the token stays and the home shell is not asked for.
        QCOMPARE(service->requestsTo(s("branch/member")).size(), 3);
        QCOMPARE(Utils::state().userToken(), s("token-1"));
        QCOMPARE(homeShell.size(), 0);
        QVERIFY(Loading::instance()->text().contains(Lang::get(s("detach_failed"))));
        QVERIFY(Loading::instance()->text().contains(s("Эрх олдсонгүй")));

        // All succeed: three updates, one per role, each emptying its device, then the sign-out.
        service->clearRequests();
        // The scripted replies were used up by the failed run, so these three updates get the demo
        // service's own answers.
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        QVERIFY(await(model.detachTask()));
        const auto updates = service->requestsTo(s("branch/member"));
        QCOMPARE(updates.size(), 3);
        // The requests are compared with the roles by position, so they have to leave in the order
        // of the hub's list.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(updates.at(i).method, QByteArray("PUT"));
            QCOMPARE(updates.at(i).rawQuery, s("field=deviceId"));
            const QJsonObject body = updates.at(i).json().toObject();
            QCOMPARE(body.value(s("id")).toString(), roles.at(i).id);
            QCOMPARE(body.value(s("deviceId")).toString(), QString());
        }
        // Sign-out and home shell come together, and only once: the failed run before must not
        // have asked for the shell either.
        QCOMPARE(Utils::state().userToken(), QString());
        QCOMPARE(homeShell.size(), 1);
        QCOMPARE(dialogs.questions.size(), 3);
        QVERIFY(dialogs.questions.first().contains(SettingsModel::detachNote));
    }

    void detachWithoutASignInDoesNothing()
    {
        RecordingDialogs dialogs;
        SettingsModel model;
        // The token is checked before the question, so a signed-out user is not asked to confirm
        // something that cannot happen.
        QVERIFY(await(model.detachTask()));
        QVERIFY(dialogs.questions.isEmpty());
    }

    void modeSwitchWithoutRolesGoesToKiosk()
    {
        DemoDevices::install(*service);
        Utils::state().setAppMode(AppMode::user);
        QSignalSpy switched(DeviceHub::instance(), &DeviceHub::appModeSwitched);
        SettingsModel model;
        // No overlay answer is prepared here: without roles there is no PIN to ask for. The task
        // fetches the device's members once and then switches by itself.
        QVERIFY(await(model.switchModeTask()));
        QCOMPARE(service->requestsTo(s("device/members")).size(), 1);
        QCOMPARE(Utils::state().appMode(), AppMode::kiosk);
        QCOMPARE(switched.size(), 1);
    }

    void downloadWritesTheWorkbook()
    {
        DemoDevices::install(*service);
        DemoSettings::install(*service);
        RecordingDialogs dialogs;
        SettingsModel model;
        // The space in the branch id is there to be encoded: "B 1" must travel as B%201.
        model.setBranchId(s("B 1"));
        // The end carries seconds and milliseconds, 18:30:05.250, to show that the query keeps
        // them and does not round to the minute or the day.
        const DateTimeRange period{QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 1, 3), QTime(18, 30, 5, 250))};
        // The period sheet answers with a single word, so the period is packed into one by the
        // form's own encoder.
        answerNextOverlay(PeriodForm::encode(period));
        QVERIFY(await(model.downloadTask()));
        const auto asked = service->requestsTo(s("report/membersale/products"));
        QCOMPARE(asked.size(), 1);
        // The dates travel percent-encoded.
        QCOMPARE(asked.first().rawQuery, s("branchId=B%201&startDate=2024-01-01%2000%3A00%3A00.000"
                                           "&endDate=2024-01-03%2018%3A30%3A05.250"));
        // The expected count comes from the same demo data and the same period that the service
        // answers with.
        QCOMPARE(model.salesCount(), DemoSettings::soldProducts(period.start, period.end).size());
        const QString file = Folders::downloads() + s("/Борлуулалт.xlsx");
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(dialogs.infos.size(), 1);
        QVERIFY(dialogs.infos.first().contains(Lang::get(s("success"))));
        QVERIFY(dialogs.infos.first().contains(file + SalesWorkbook::savedSuffix));

        // A period without sales: the note, no new file.
        service->script("GET", s("report/membersale/products"), FakeReply::envelope(QJsonArray()));
        answerNextOverlay(PeriodForm::encode(period));
        // The period is the same as before but the reply is an empty list, so the count must drop
        // to 0 and not keep the earlier result.
        QVERIFY(await(model.downloadTask()));
        QCOMPARE(model.salesCount(), 0);
        QCOMPARE(dialogs.infos.size(), 2);
        QCOMPARE(dialogs.infos.last(), SettingsModel::noSalesNote);
        // The only file in the folder is the workbook of the first download.
        QCOMPARE(QDir(Folders::downloads()).entryList(QDir::Files).size(), 1);

        // The sheet closed without a period: nothing asked.
        answerNextOverlay(QString());
        QVERIFY(await(model.downloadTask()));
        // The two requests are those of the earlier downloads; closing the sheet added none.
        QCOMPARE(service->requestsTo(s("report/membersale/products")).size(), 2);
        QFile::remove(file);
    }
};

// No window is opened here, so the test runs on a core application and needs no display.
QTEST_GUILESS_MAIN(TestSettingsModel)
#include "tst_settingsModel.moc"
