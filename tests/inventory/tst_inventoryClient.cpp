/*
 * Sends real requests from the inventory client to a fake service and compares three things: the
 * result the caller gets, the requests the service recorded, and what stays held or stored
 * afterwards. Each test gets a new fake and cleared state from init(), then usually takes a pair
 * through signIn(), scripts replies by method and path, and runs a request to its end with call().
 * Request counts per path carry much of the proof, since they show whether a renewal or a repeat
 * took place. The token pair in Core, the provider and the preferences are shared by the whole
 * process, so they are cleared on both sides of every test.
 */
#include "appSettings.h"
#include "cipher.h"
#include "failureText.h"
#include "fakeInventoryService.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "member.h"
#include "preferences.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// Lets askYesNoRunsOnlyOnYes carry its answers in a table column, as Qt Test stores and fetches
// column values by their metatype.
Q_DECLARE_METATYPE(QList<DialogAnswer>)

using Inventory::Core;
using TestSupport::await;

namespace {
// The literals hold Cyrillic text in UTF-8, so they are decoded as such; a Latin-1 reading would
// break the comparisons with service messages.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The inventory road against the fake inventory service: the reply table, the one renewal of
// the token pair, its coordination, the sign-in calls that never renew, and where the tokens
// are kept and forgotten.
class TestInventoryClient : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test, so recorded requests and scripted replies do not carry over and the
    // counts start at zero.
    std::unique_ptr<FakeInventoryService> service;
    // Stands in for the user: records notices, questions and loading overlays, and gives out the
    // yes/no answers a test has put in it.
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;

    // Runs the task to its end and unwraps the result. A refused call is still a result and comes
    // back with a false status; only a task that never finishes has no value. That case aborts the
    // run with qFatal, because QVERIFY expands to a bare return and cannot be used in a function
    // that returns a value.
    MyResult call(QCoro::Task<MyResult> task)
    {
        auto r = await(std::move(task));
        if (!r)
            qFatal("an inventory call did not finish");
        return *r;
    }

    // Holds a pair the fake handed out, as after a sign-in.
    void signIn()
    {
        // The pair comes straight from the fake, with no authenticate request, so a test's request
        // counts begin with its own calls. Core and Login are given the same two tokens.
        const auto pair = service->issuePair();
        Core::setPair(pair.first, pair.second);
        Inventory::Login::setToken(pair.first, pair.second);
    }

    // The ordinary call that needs a token, used as a probe throughout. It hands back the task
    // instead of waiting, which lets a test act while the request is still under way.
    QCoro::Task<MyResult> getMaterials()
    {
        return Core::request(inventoryUrl(s("materials"), s("&masterId=IM1&page=0")));
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        // The main sign-out's hook is registered with the shared state.
        InventoryProvider::instance();
    }

    void init()
    {
        TestSupport::freshState();
        Core::forget();
        service = std::make_unique<FakeInventoryService>();
        QVERIFY(service->start() > 0);
        service->installFixtures();
        service->addPerson(s("99119911"), s("Demo1234"));
        // Every test has its own fake, so the address has to be taken again each time, once the
        // service has started.
        AppSettings::instance().inventoryUrl = service->baseUrl();
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
    }

    // Qt Test runs this after a failed check too, so a test that returned early leaves no pair
    // behind for the next one.
    void cleanup()
    {
        dialogs.reset();
        service.reset();
        InventoryProvider::instance()->reset();
        Core::forget();
    }

    // The question mark is there even when no query follows, and a query brings its own leading
    // "&". "master" with "&code=DEMO" therefore ends in "master?&code=DEMO".
    void addressIsBasePathMarkQuery()
    {
        QCOMPARE(inventoryUrl(s("authenticate")).toString(), service->baseUrl() + s("authenticate?"));
        QCOMPARE(inventoryUrl(s("master"), s("&code=DEMO")).toString(), service->baseUrl() + s("master?&code=DEMO"));
    }

    // Qt Test calls a _data function once, ahead of init(), so the rows are built while there is
    // no service yet and may hold only plain values.
    void replyStatuses_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hasData");

        const QString unreadable = Lang::get(s("server_reply_unreadable"));
        QTest::newRow("200 envelope") << FakeReply::envelope(QJsonArray{1}) << true << QString() << true;
        // HTTP success is not enough: the envelope's own status decides, and its message reaches
        // the caller unchanged.
        QTest::newRow("200 refusal") << FakeReply::failure(s("Олдсонгүй")) << false << s("Олдсонгүй") << false;
        QTest::newRow("201 envelope") << FakeReply::json(QJsonObject{{s("status"), true}, {s("data"), QJsonObject{{s("oid"), s("X")}}}}, 201)
                                      << true << QString() << true;
        // Success without a body: the status is true while hasData() is false, so callers have to
        // ask for the two separately.
        QTest::newRow("204 no content") << FakeReply::raw(204, QByteArray()) << true << QString() << false;
        QTest::newRow("200 not JSON") << FakeReply::raw(200, "<html>proxy</html>", "text/html") << false << unreadable << false;
        // Well-formed JSON, but a list is no envelope, so it gets the same text as a page of HTML.
        QTest::newRow("200 JSON list") << FakeReply::json(QJsonArray{1, 2}) << false << unreadable << false;
        QTest::newRow("500") << FakeReply::raw(500, "boom") << false << Utils::failureText(FailureKind::serverStatus, 500)
                             << false;
    }

    void replyStatuses()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, status);
        QFETCH(QString, message);
        QFETCH(bool, hasData);
        signIn();
        service->script("POST", s("material"), reply);
        const MyResult r = call(Core::request(inventoryUrl(s("material")), {.data = OrderedJson::object(),
                                                                            .requestType = HttpRequestType::post}));
        QCOMPARE(r.status, status);
        QCOMPARE(r.hasData(), hasData);
        // An empty message in a row means that the text is not checked, not that it has to be
        // empty.
        if (!message.isEmpty())
            QCOMPARE(r.messageWS(), message);
        // Never sent again: a create answered with another success is not repeated.
        QCOMPARE(service->requestsTo(s("material")).size(), 1);
    }

    // The fake stops listening but the object lives on, so the request goes to an address where
    // nobody answers. The failure has to carry its own kind, noConnection, and not only a false
    // status.
    void refusedConnectionIsAFailure()
    {
        signIn();
        service->stopListening();
        const MyResult r = call(getMaterials());
        QVERIFY(!r.status);
        QCOMPARE(r.kind(), FailureKind::noConnection);
    }

    // The content type is sent even on this GET, which has no body, and no "lang" header may go
    // along.
    void headersAreExactlyTheInventorys()
    {
        signIn();
        QVERIFY(call(getMaterials()).status);
        const RecordedRequest sent = service->last();
        QCOMPARE(sent.header("authorization"), QByteArray("Bearer ") + Core::token().toUtf8());
        QCOMPARE(sent.header("content-type"), QByteArray("application/json"));
        QVERIFY(!sent.hasHeader("lang"));
    }

    void expiredTokenIsRenewedOnceAndTheCallRepeated()
    {
        signIn();
        // Read before the call, because the renewal replaces the held pair and the first request
        // has to be compared with the old token.
        const QString oldToken = Core::token();
        service->expireAccessTokens();
        const MyResult r = call(getMaterials());
        QVERIFY(r.status);
        // The full exchange is three requests: materials with the old token, one refresh-token,
        // then materials with the new token. Both halves of the pair are replaced, so the renewal
        // token is compared as well.
        const auto sent = service->requestsTo(s("materials"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(service->requestsTo(s("refresh-token")).size(), 1);
        QCOMPARE(sent.at(0).header("authorization"), QByteArray("Bearer ") + oldToken.toUtf8());
        QCOMPARE(sent.at(1).header("authorization"), QByteArray("Bearer ") + service->lastAccessToken().toUtf8());
        QCOMPARE(Core::token(), service->lastAccessToken());
        QCOMPARE(Core::refreshToken(), service->lastRefreshToken());
    }

    void secondRefusalEndsTheCall()
    {
        signIn();
        service->script("GET", s("materials"), FakeReply::raw(401, ""));
        service->script("GET", s("materials"), FakeReply::raw(401, ""));
        // A success waits behind the two refusals. A client that kept renewing would reach it and
        // end with a true status and three requests; the expected end is a failure after two.
        service->script("GET", s("materials"), FakeReply::envelope(QJsonArray{}));
        const MyResult r = call(getMaterials());
        QVERIFY(!r.status);
        QCOMPARE(r.kind(), FailureKind::unauthorised);
        QCOMPARE(service->requestsTo(s("materials")).size(), 2);
        QCOMPARE(service->requestsTo(s("refresh-token")).size(), 1);
    }

    void refusedRenewalSignsTheInventoryOut_data()
    {
        QTest::addColumn<FakeReply>("renewal");
        QTest::addColumn<bool>("signsOut");
        // A renewal token the service no longer takes: "refresh-token" itself answers 401.
        QTest::newRow("renewal answered 401") << FakeReply::raw(401, "") << true;
        QTest::newRow("renewal refused") << FakeReply::failure(s("Хүчингүй токен")) << true;
        // One character over the limit, the shortest token that must be turned down. The two
        // oversized rows put it in one half of the pair each, so both halves are proved to be
        // checked.
        const QString huge(Inventory::Login::maxTokenLength + 1, QLatin1Char('x'));
        QTest::newRow("oversized access token")
            << FakeReply::envelope(QJsonObject{{s("token"), huge}, {s("refreshToken"), s("r2")}}) << true;
        QTest::newRow("oversized renewal token")
            << FakeReply::envelope(QJsonObject{{s("token"), s("a2")}, {s("refreshToken"), huge}}) << true;
        // A dropped connection says nothing about whether the renewal token is still good, so this
        // is the one row that keeps the sign-in.
        FakeReply dropped;
        dropped.drop = true;
        QTest::newRow("renewal out of reach") << dropped << false;
    }

    void refusedRenewalSignsTheInventoryOut()
    {
        QFETCH(FakeReply, renewal);
        QFETCH(bool, signsOut);
        signIn();
        // With a master set the provider counts as signed in, which gives the isSignedIn() checks
        // below something to lose or to keep.
        InventoryProvider::instance()->setMaster(IMaster{s("IM1"), s("Демо ресторан"), s("DEMO"), {}});
        const QString token = Core::token();
        const QString refresh = Core::refreshToken();
        service->expireAccessTokens();
        service->script("POST", s("refresh-token"), renewal);
        const MyResult r = call(getMaterials());
        QVERIFY(!r.status);
        // The caller gets the same text in every row, whether the pair is dropped or kept; only
        // the state left behind differs.
        QCOMPARE(r.messageWS(), Lang::get(s("inventory_session_expired")));
        QCOMPARE(service->requestsTo(s("refresh-token")).size(), 1);
        QCOMPARE(service->requestsTo(s("materials")).size(), 1);
        if (!signsOut) {
            // Out of reach: the sign-in stays for a later try.
            QCOMPARE(Core::token(), token);
            QCOMPARE(Core::refreshToken(), refresh);
            QVERIFY(InventoryProvider::instance()->isSignedIn());
            QVERIFY(dialogs->infos.isEmpty());
            return;
        }
        // The dead sign-in is gone, and the user is told.
        QVERIFY(!Core::holdsToken());
        QVERIFY(Core::refreshToken().isEmpty());
        QVERIFY(!Preferences::instance().contains(Inventory::Login::refreshTokenKey));
        QVERIFY(!InventoryProvider::instance()->isSignedIn());
        // The notice may come after the call has returned, so the comparison is retried for a
        // while instead of made once.
        QTRY_COMPARE(dialogs->infos, QStringList{Lang::get(s("inventory_session_expired"))});
        // A later call renews nothing with the spent token.
        call(getMaterials());
        // The count still includes the first renewal, so a second attempt would make it 2.
        QCOMPARE(service->requestsTo(s("refresh-token")).size(), 1);
        QVERIFY(!service->last().hasHeader("authorization"));
    }

    // A sign-in whose reply carries no pair to keep fails at once, with a text saying why.
    void signInWithoutAPairToKeepFails_data()
    {
        QTest::addColumn<QJsonObject>("data");
        const QString huge(Inventory::Login::maxTokenLength + 1, QLatin1Char('x'));
        QTest::newRow("oversized access token") << QJsonObject{{s("token"), huge}, {s("refreshToken"), s("r")}};
        QTest::newRow("no renewal token") << QJsonObject{{s("token"), s("a")}};
    }

    void signInWithoutAPairToKeepFails()
    {
        QFETCH(QJsonObject, data);
        // The phone and password are ones the fake knows, so the failure can come only from the
        // scripted reply's missing or oversized token.
        service->script("POST", s("authenticate"), FakeReply::envelope(data));
        const MyResult r = call(Inventory::Login::authenticate(s("99119911"), s("Demo1234")));
        QVERIFY(!r.status);
        QCOMPARE(r.messageWS(), Lang::get(s("server_reply_unreadable")));
        QVERIFY(!Core::holdsToken());
        QVERIFY(!Preferences::instance().contains(Inventory::Login::refreshTokenKey));
    }

    // A QCoro task starts running when it is created, so both requests are on their way with the
    // expired token before the first await. Each path is then seen twice, refused and repeated,
    // with one refresh-token between them: five requests in all. A renewal per caller would make
    // it six.
    void simultaneousRefusalsShareOneRenewal()
    {
        signIn();
        service->expireAccessTokens();
        // Both leave before either is answered.
        QCoro::Task<MyResult> first = getMaterials();
        QCoro::Task<MyResult> second = Core::request(inventoryUrl(s("groups/all")));
        const auto a = await(std::move(first));
        const auto b = await(std::move(second));
        QVERIFY(a && b);
        QVERIFY(a->status);
        QVERIFY(b->status);
        QCOMPARE(service->requestsTo(s("refresh-token")).size(), 1);
        QCOMPARE(service->requestsTo(s("materials")).size(), 2);
        QCOMPARE(service->requestsTo(s("groups/all")).size(), 2);
        QCOMPARE(Core::refreshToken(), service->lastRefreshToken());
    }

    // Covers both calls that sign someone in, each with and without a pair already held. Here a
    // 401 means that these credentials were refused, not that the held token ran out.
    void signInCallsNeverRenew_data()
    {
        QTest::addColumn<bool>("holdingPair");
        QTest::addColumn<QString>("path");
        QTest::newRow("authenticate, no token held") << false << s("authenticate");
        QTest::newRow("authenticate, another's pair held") << true << s("authenticate");
        QTest::newRow("admin, no token held") << false << s("admin");
        QTest::newRow("admin, another's pair held") << true << s("admin");
    }

    void signInCallsNeverRenew()
    {
        QFETCH(bool, holdingPair);
        QFETCH(QString, path);
        if (holdingPair)
            signIn();
        // Empty when no pair is held, so the comparison at the end covers both cases: nothing
        // gained, nothing replaced.
        const QString refresh = Core::refreshToken();
        service->script("POST", path, FakeReply::raw(401, ""));
        IEmployee admin = IEmployee::blank();
        admin.phone = s("99119911");
        admin.password = s("wrong");
        const MyResult r = call(path == QLatin1String("admin") ? IEmployee::createAdmin(admin)
                                                               : Inventory::Login::authenticate(s("99119911"), s("wrong")));
        QVERIFY(!r.status);
        QCOMPARE(service->requestsTo(path).size(), 1);
        QCOMPARE(service->requestsTo(s("refresh-token")).size(), 0);
        // A held token is still sent along with a sign-in call; it just does not lead to a
        // renewal.
        QCOMPARE(service->last().hasHeader("authorization"), holdingPair);
        QCOMPARE(Core::refreshToken(), refresh);
    }

    // Nothing is scripted here: the refusal is the fake's own answer to a wrong password for a
    // person it knows.
    void refusedPasswordKeepsNoPair()
    {
        const MyResult r = call(Inventory::Login::authenticate(s("99119911"), s("wrong")));
        QVERIFY(!r.status);
        QVERIFY(!Core::holdsToken());
        QVERIFY(!Preferences::instance().contains(Inventory::Login::refreshTokenKey));
    }

    void tokensAreEncipheredAndForgotten_data()
    {
        QTest::addColumn<bool>("mainSignOut");
        QTest::newRow("inventory sign-out") << false;
        QTest::newRow("main program sign-out") << true;
    }

    void tokensAreEncipheredAndForgotten()
    {
        QFETCH(bool, mainSignOut);
        const MyResult r = call(Inventory::Login::authenticate(s("99119911"), s("Demo1234")));
        QVERIFY(r.status);
        // Takes the pair out of the sign-in reply; the result is empty when the reply has none to
        // keep, hence the check before it is used.
        const auto pair = Inventory::Login::tokenPairOf(r);
        QVERIFY(pair);
        Core::setPair(pair->first, pair->second);
        InventoryProvider::instance()->setMaster(IMaster{s("IM1"), s("Демо ресторан"), s("DEMO"), {}});

        const QString stored = Preferences::instance().getString(Inventory::Login::refreshTokenKey);
        QVERIFY(!stored.isEmpty());
        // Two checks are needed: the stored text must not contain the renewal token, and
        // deciphering must give exactly that token back.
        QVERIFY(!stored.contains(pair->second));
        QCOMPARE(Utils::decrypt(stored), std::optional<QString>(pair->second));

        // The main sign-out does not mention the inventory here; it has to reach it through the
        // registered hook. Both ways out must then pass the same checks.
        if (mainSignOut)
            QVERIFY(await(Member::logout()));
        else
            InventoryProvider::instance()->reset();
        QVERIFY(!Core::holdsToken());
        QVERIFY(Core::refreshToken().isEmpty());
        QVERIFY(!Preferences::instance().contains(Inventory::Login::refreshTokenKey));
        QVERIFY(!InventoryProvider::instance()->isSignedIn());
        // Calls after the sign-out carry no token.
        call(getMaterials());
        QVERIFY(!service->last().hasHeader("authorization"));
    }

    // The reply is held back for 300 ms, and the wait for the recorded refresh-token request makes
    // sure that forget() falls between the question and the answer. The late pair must then be
    // thrown away, or signing out would be undone by a renewal already on its way.
    void signOutDuringRenewalKeepsNothing()
    {
        signIn();
        service->expireAccessTokens();
        FakeReply slow = FakeReply::envelope(QJsonObject{{s("token"), s("late-access")}, {s("refreshToken"), s("late-refresh")}});
        slow.delayMs = 300;
        service->script("POST", s("refresh-token"), slow);
        QCoro::Task<MyResult> running = getMaterials();
        QTRY_COMPARE(service->requestsTo(s("refresh-token")).size(), 1);
        Core::forget();
        const auto r = await(std::move(running));
        QVERIFY(r);
        QVERIFY(!r->status);
        QVERIFY(!Core::holdsToken());
        QVERIFY(!Preferences::instance().contains(Inventory::Login::refreshTokenKey));
    }

    void noReturnRequestWithoutOverlayTellsTheFailure()
    {
        signIn();
        service->script("GET", s("materials"), FakeReply::failure(s("Хандах эрхгүй")));
        QString error;
        bool succeeded = false;
        QVERIFY(await(noReturnRequest([this] { return getMaterials(); }, [&](const MyResult &) { succeeded = true; },
                                      [&](const QString &text) { error = text; })));
        QVERIFY(!succeeded);
        // The caller is given the general error text, not the refusal message that the service
        // sent.
        QCOMPARE(error, Lang::get(s("error_occurred")));
        QVERIFY(dialogs->loadings.isEmpty());
    }

    void askYesNoRunsOnlyOnYes_data()
    {
        QTest::addColumn<QList<DialogAnswer>>("answers");
        QTest::addColumn<bool>("ran");
        QTest::newRow("yes") << QList<DialogAnswer>{DialogAnswer::yes} << true;
        QTest::newRow("no") << QList<DialogAnswer>{DialogAnswer::no} << false;
        // No scripted answer stands for a question closed without choosing, which has to count as
        // a no.
        QTest::newRow("dismissed") << QList<DialogAnswer>{} << false;
    }

    void askYesNoRunsOnlyOnYes()
    {
        QFETCH(QList<DialogAnswer>, answers);
        QFETCH(bool, ran);
        dialogs->yesNoAnswers = answers;
        // The flag is shared, so the copy captured by the action and the one checked here are the
        // same value.
        auto done = std::make_shared<bool>(false);
        QVERIFY(await(askYesNo([done]() -> QCoro::Task<> {
            *done = true;
            co_return;
        })));
        QCOMPARE(*done, ran);
        QCOMPARE(dialogs->questions, QStringList{Lang::get(s("inventory_sure_to_delete"))});
    }
};


// Gives the tests an event loop, which the network calls need, without a graphical application.
QTEST_GUILESS_MAIN(TestInventoryClient)
#include "tst_inventoryClient.moc"
