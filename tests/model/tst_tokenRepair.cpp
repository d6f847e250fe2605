/*
 * Runs member requests against a local fake service that refuses the token with 401, and checks
 * what the installed repairer does next. init() signs a member in with "old-token" and gives the
 * member route a lasting good answer; a test then scripts one-time replies that are used up before
 * it. The expected path is refusal, token grant with the remembered phone and password, and one
 * repeat of the request. The tests read the outcome from the result, the requests the service
 * recorded, and the sign-in state shared through Utils and SecureStorage.
 */
#include "dataProvider.h"
#include "failureText.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "member.h"
#include "preferences.h"
#include "request.h"
#include "secureStorage.h"
#include "testSupport.h"
#include "tokenRepair.h"
#include "utils.h"

#include <QtTest>

using TestSupport::await;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

const QString phone = QStringLiteral("99112233");
// The "&" separates fields in a form body, so the grant carries this password whole only if it is
// escaped.
const QString password = QStringLiteral("secret&1");

// The body is plain text, not the service's envelope, so the expected message is the general
// failure text and not "expired".
FakeReply refused() { return FakeReply::raw(401, "expired"); }

} // namespace

class TestTokenRepair : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    MemberTokenRepair repairer;
    TestSupport::RecordingDialogs *dialogs = nullptr;
    // Counts the mode change signals since init(); the handler only counts and sets no mode.
    int modeChanges = 0;

    void signIn()
    {
        Member m;
        m.id = s("m-1");
        m.phone = phone;
        m.password = password;
        Member::set(m);
        Member::setToken(s("old-token"));
    }

    // Both the token in the state and the stored member must be gone; if either is left, this is
    // false.
    bool signedOut() const { return Utils::state().userToken().isEmpty() && !SecureStorage::getItem(); }

    QCoro::Task<MyResult> callMember() { return Member::request(); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        dialogs = new TestSupport::RecordingDialogs;
        // Connected once for the whole run: a connection made in init() would add up and count
        // each signal several times.
        connect(DataProvider::instance(), &DataProvider::appModeChangeRequested, this, [this] { ++modeChanges; });
    }

    void cleanupTestCase()
    {
        // The shared state points to a member of this object, so it is detached before the object
        // goes away.
        Utils::state().setTokenRepairer(nullptr);
        delete dialogs;
    }

    void init()
    {
        TestSupport::freshState();
        Utils::state().setTokenRepairer(&repairer);
        QVERIFY(service.start());
        service->addAccount(phone, password);
        // This answer stays for the whole test. A scripted refusal is used first, so a repeated
        // request ends up here and succeeds.
        service->on("GET", s("member"), [](const RecordedRequest &r) {
            return FakeReply::envelope(QJsonObject{{s("bearer"), QString::fromLatin1(r.header("authorization"))}});
        });
        Utils::state().setAppMode(AppMode::kiosk);
        // Zeroed after the mode is set, so that nothing from the set-up is counted.
        modeChanges = 0;
        signIn();
    }

    void cleanup() { service.stop(); }

    void signedOutAsksForNoToken()
    {
        // Phone and password are still set; without a token, the refusal must not lead to a grant.
        Member::setToken(QString());
        service->script("GET", s("member"), refused());
        const auto result = await(callMember());
        // QVERIFY leaves the test when it fails, so the lines below can use the result and its
        // message.
        QVERIFY(result && !result->status);
        QCOMPARE(result->kind(), FailureKind::unauthorised);
        QCOMPARE(*result->message, Utils::failureText(FailureKind::unauthorised));
        QCOMPARE(service->requestsTo(s("token")).size(), 0);
        QCOMPARE(service->requestsTo(s("member")).size(), 1);
    }

    void noRememberedMemberClearsTheSignIn()
    {
        // The token stays but there is no password left to exchange for a new one, so the repair
        // ends by clearing the token.
        QVERIFY(SecureStorage::removeItem());
        service->script("GET", s("member"), refused());
        const auto result = await(callMember());
        QVERIFY(result && !result->status);
        QCOMPARE(result->kind(), FailureKind::unauthorised);
        QCOMPARE(*result->message, Utils::failureText(FailureKind::unauthorised));
        QCOMPARE(service->requestsTo(s("token")).size(), 0);
        QCOMPARE(Utils::state().userToken(), QString());
        QCOMPARE(Member::getToken(), QString());
    }

    void newTokenAndOneRepeat()
    {
        service->script("GET", s("member"), refused());
        const auto result = await(callMember());
        QVERIFY(result && result->status);
        QCOMPARE(service->requestsTo(s("token")).size(), 1);
        const QList<RecordedRequest> calls = service->requestsTo(s("member"));
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).header("authorization"), QByteArray("Bearer old-token"));
        QCOMPARE(calls.at(1).header("authorization"), QByteArray("Bearer token-1"));
        QCOMPARE(Utils::state().userToken(), s("token-1"));
        // The pairs are compared after decoding; the phone goes out as the user name.
        const auto grant = service->requestsTo(s("token")).at(0).form();
        QVERIFY(grant.contains(qMakePair(s("username"), phone)));
        QVERIFY(grant.contains(qMakePair(s("password"), password)));
        QVERIFY(!signedOut());
    }

    // The repeat is refused again: one more grant, then the failure; never a third request.
    void secondRefusalEndsTheRepair()
    {
        // One refusal is for the first request and one for the repeat: 401, grant of token-1, 401,
        // grant of token-2, end. So token-2 is kept although no request has used it.
        service->script("GET", s("member"), refused());
        service->script("GET", s("member"), refused());
        const auto result = await(callMember());
        QVERIFY(result && !result->status);
        QCOMPARE(result->kind(), FailureKind::unauthorised);
        QCOMPARE(*result->message, Utils::failureText(FailureKind::unauthorised));
        QCOMPARE(service->requestsTo(s("token")).size(), 2);
        QCOMPARE(service->requestsTo(s("member")).size(), 2);
        QCOMPARE(Utils::state().userToken(), s("token-2"));
        QVERIFY(!signedOut());
    }

    void repeatOfAPostSendsTheSameBody()
    {
        service->script("POST", s("member/image"), refused());
        service->on("POST", s("member/image"), [](const RecordedRequest &) { return FakeReply::envelope(); });
        const auto result = await(Member::requestImageChange(s("iVBORw0KGgo=")));
        QVERIFY(result && result->status);
        const QList<RecordedRequest> calls = service->requestsTo(s("member/image"));
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(1).method, QByteArray("POST"));
        // The body must outlast the first sending, or the repeat would go out empty or cut.
        QCOMPARE(calls.at(1).body, calls.at(0).body);
    }

    void refusedGrantSignsOut_data()
    {
        QTest::addColumn<FakeReply>("grant");
        QTest::addColumn<QString>("message");
        QTest::newRow("with a description")
            << FakeReply::json(QJsonObject{{s("error"), s("invalid_grant")}, {s("error_description"), s("Нууц үг буруу")}}, 400)
            << s("Нууц үг буруу");
        QTest::newRow("without a description") << FakeReply::json(QJsonObject{{s("error"), s("invalid_grant")}}, 400)
                                               << QString();
    }

    void refusedGrantSignsOut()
    {
        QFETCH(FakeReply, grant);
        QFETCH(QString, message);
        // Gives the sign-out something to clear, so the empty list checked at the end proves
        // something.
        DataProvider::instance()->addMemberSaleItem([] {
            Product p;
            p.id = s("p");
            return p;
        }());
        service->script("GET", s("member"), refused());
        service->script("POST", s("token"), grant);
        const auto result = await(callMember());
        QVERIFY(result && !result->status);
        // The fallback "none" tells a missing message from the empty one expected in the row
        // without a description.
        QCOMPARE(result->message.value_or(s("none")), message);
        QCOMPARE(service->requestsTo(s("member")).size(), 1);
        QVERIFY(signedOut());
        QCOMPARE(modeChanges, 1);
        QCOMPARE(Utils::state().appMode(), AppMode::kiosk);
        QVERIFY(DataProvider::instance()->member().id.isEmpty());
        QVERIFY(DataProvider::instance()->memberSaleItems().isEmpty());
    }

    // A grant that was not answered is no refusal of the password: the member stays signed in.
    void unansweredGrantKeepsTheSignIn_data()
    {
        QTest::addColumn<FakeReply>("grant");
        FakeReply dropped;
        dropped.drop = true;
        QTest::newRow("connection dropped") << dropped;
        QTest::newRow("unreadable reply") << FakeReply::raw(502, "<html>bad gateway</html>", "text/html");
    }

    void unansweredGrantKeepsTheSignIn()
    {
        QFETCH(FakeReply, grant);
        service->script("GET", s("member"), refused());
        // The client may try a dropped request once more on a new connection.
        service->script("POST", s("token"), grant);
        // Without this second copy a retry would get the fake service's ordinary grant and the
        // repair would succeed.
        service->script("POST", s("token"), grant);
        const auto result = await(callMember());
        QVERIFY(result && !result->status);
        // Both rows give code 0, so neither the 401 of the request nor the 502 of the grant
        // reaches the caller.
        QCOMPARE(result->code, 0);
        QCOMPARE(service->requestsTo(s("member")).size(), 1);
        QVERIFY(!signedOut());
        QCOMPARE(Utils::state().userToken(), s("old-token"));
        QCOMPARE(modeChanges, 0);
    }

    void returnErrorGetsThePlainFailure()
    {
        service->script("GET", s("member"), refused());
        // With true the caller gets the 401 as it is, although a repairer is installed and a
        // member is remembered.
        const auto result = await(Member::request(true));
        QVERIFY(result && !result->status);
        QCOMPARE(result->kind(), FailureKind::unauthorised);
        QCOMPARE(*result->message, Utils::failureText(FailureKind::unauthorised));
        QCOMPARE(service->requestsTo(s("token")).size(), 0);
        QCOMPARE(service->requestsTo(s("member")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTokenRepair)
#include "tst_tokenRepair.moc"
