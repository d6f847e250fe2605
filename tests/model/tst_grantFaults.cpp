// The password grant against a misbehaving service: every fault ends in a failed envelope with
// a message, no token is stored, and the call never hangs.
#include "appSettings.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "lang.h"
#include "logCapture.h"
#include "member.h"
#include "myResult.h"
#include "preferences.h"
#include "testSupport.h"
#include "utils.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

using TestSupport::await;

// A fault test scripts a reply, or points the base URL at a port without a listener, and then runs
// one sign-in through grant(). The script and the LogCapture must be in place before that call,
// because grant() returns only when the sign-in is over.
class TestGrantFaults : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    TestSupport::RecordingDialogs *dialogs = nullptr;

    // The 8000 ms given to await() bound the whole sign-in, so a grant that never finishes ends
    // the run with qFatal() instead of blocking it. QVERIFY does not fit here: on failure it
    // leaves the function with a bare return, and grant() has to return a MyResult.
    MyResult grant()
    {
        auto r = await(Member::requestToken(QStringLiteral("99112233"), QStringLiteral("secret")), 8000);
        if (!r)
            qFatal("the grant did not finish");
        return *r;
    }

    static FakeReply tokenReply() { return FakeReply::json(QJsonObject{{QStringLiteral("access_token"), QStringLiteral("t-1")}}); }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        Preferences::useMemory();
        QVERIFY(service.start());
        dialogs = new TestSupport::RecordingDialogs;
        // The token is emptied first because the tests conclude from an empty token that the grant
        // stored nothing.
        Utils::state().setUserToken({});
        Utils::state().setLangCode(QStringLiteral("mn"));
        // The settings object is shared, and tests below cut the receive time-out to 200 or 300 ms
        // and the reply limit to 64 KiB, so the values are put back before each test. 1024 * 1024
        // is the 1048576 that the garbage row expects in the log.
        AppSettings::instance().connectTimeoutMs = 60000;
        AppSettings::instance().receiveTimeoutMs = 30000;
        AppSettings::instance().maxGrantReplyBytes = 1024 * 1024;
    }

    void cleanup()
    {
        delete dialogs;
        dialogs = nullptr;
        service.stop();
    }

    void refusedConnection()
    {
        // Listening on a port picked by the system and closing it again yields a port number that
        // was free a moment ago, so the connection is refused at once and no time-out is involved.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        TestSupport::useBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        LogCapture log;
        const MyResult r = grant();
        QVERIFY(!r.status);
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("failure_no_connection")));
        QVERIFY(log.contains(QStringLiteral("Connection refused")));
        QVERIFY(Utils::state().userToken().isEmpty());
    }

    // The grant used to wait for ever on a server that never answered.
    void stalledReplyTimesOut()
    {
        AppSettings::instance().receiveTimeoutMs = 300;
        FakeReply stall;
        stall.stall = true;
        service->script("POST", QStringLiteral("token"), stall);
        TestSupport::LoopTicker ticker;
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        const MyResult r = grant();
        QVERIFY(!r.status);
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("failure_timeout")));
        QVERIFY(log.contains(QStringLiteral("timed out")));
        // The lower bound leaves room for a timer that fires a little early: Qt's coarse timers
        // may be off by 5 percent, here 15 ms. The upper bound stays below the 8000 ms of grant(),
        // so the receive time-out must have ended the call.
        QVERIFY(clock.elapsed() >= 250);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(ticker.ticks() > 5);
        QVERIFY(Utils::state().userToken().isEmpty());
    }

    void slowDripWithinTheReceiveTimeoutSucceeds()
    {
        // Each piece restarts the receive time-out: the whole reply takes longer than one.
        AppSettings::instance().receiveTimeoutMs = 200;
        // In compact form {"access_token":"t-1"} is 22 bytes, so 2 bytes at a time make 11 pieces,
        // 40 ms apart, or about 400 ms. Each gap is well under the 200 ms limit while the sum is
        // over it.
        FakeReply drip = tokenReply();
        drip.dripBytes = 2;
        drip.dripIntervalMs = 40;
        service->script("POST", QStringLiteral("token"), drip);
        QElapsedTimer clock;
        clock.start();
        const MyResult r = grant();
        QVERIFY2(r.status, qPrintable(r.messageWS()));
        QCOMPARE(r.data.toString(), QStringLiteral("t-1"));
        QVERIFY(clock.elapsed() > 200);
    }

    void faultsEndInAFailureWithAMessage_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("contains");
        QTest::addColumn<QString>("logged");
        const QString unreadable = Lang::get(QStringLiteral("server_reply_unreadable"));
        const QString noConnection = Lang::get(QStringLiteral("failure_no_connection"));
        // With the JSON around the 200 letters the body is about 219 bytes, so a reset after 120
        // bytes comes before its end.
        FakeReply reset = FakeReply::json(QJsonObject{{QStringLiteral("access_token"), QString(200, QLatin1Char('t'))}});
        reset.resetAfterBytes = 120;
        QTest::newRow("reset mid-body") << reset << noConnection << QStringLiteral("The connection broke");
        FakeReply drop;
        drop.drop = true;
        QTest::newRow("dropped without an answer") << drop << noConnection << QStringLiteral("The connection was closed");
        QTest::newRow("500 with an HTML page")
            << FakeReply::raw(500, "<html><body>Internal error</body></html>", "text/html") << unreadable << QString();
        QTest::newRow("truncated JSON")
            << FakeReply::raw(200, "{\"access_token\":\"t-", "application/json") << unreadable << QString();
        QTest::newRow("wrong shape: a list") << FakeReply::raw(200, "[\"t-1\"]", "application/json") << unreadable << QString();
        QTest::newRow("wrong shape: token not a text")
            << FakeReply::raw(200, "{\"access_token\":{\"value\":\"t-1\"}}", "application/json") << unreadable << QString();
        QTest::newRow("empty body") << FakeReply::raw(200, "", "application/json") << unreadable << QString();
        // Stopped at the grant's reply limit (1 MB by default) instead of being read.
        QTest::newRow("50 MB of garbage")
            << FakeReply::raw(200, QByteArray(50 * 1024 * 1024, 'x'), "application/json") << unreadable
            << QStringLiteral("larger than the allowed 1048576 bytes");
    }

    void faultsEndInAFailureWithAMessage()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, contains);
        QFETCH(QString, logged);
        service->script("POST", QStringLiteral("token"), reply);
        LogCapture log;
        const MyResult r = grant();
        QVERIFY(!r.status);
        QVERIFY(!r.messageWS().isEmpty());
        QVERIFY2(r.messageWS().contains(contains), qPrintable(r.messageWS()));
        // Rows with an empty last column make no claim about the log.
        if (!logged.isEmpty())
            QVERIFY2(log.contains(logged), qPrintable(log.messages().join(QLatin1Char('\n'))));
        QVERIFY(Utils::state().userToken().isEmpty());
        // The grant is a POST: the client never sends the password a second time.
        QCOMPARE(service->requestsTo(QStringLiteral("token")).size(), 1);
    }

    void oversizedRepliesAndTokensAreNotKept_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("logged");
        // The padding alone is 200 * 1024 = 204800 characters against the 65536 bytes set by the
        // test, and the token is short, so only the size of the reply can cause this failure.
        QTest::newRow("reply over the grant's limit")
            << FakeReply::json(QJsonObject{{QStringLiteral("access_token"), QStringLiteral("t-1")},
                                           {QStringLiteral("padding"), QString(200 * 1024, QLatin1Char('p'))}})
            << QStringLiteral("larger than the allowed 65536 bytes");
        // A token of 9 * 1024 = 9216 characters fits into the 65536-byte reply limit but not into
        // the 8192 characters allowed for a token, so this row gets past the first limit and meets
        // the second.
        QTest::newRow("token of 9 KiB")
            << FakeReply::json(QJsonObject{{QStringLiteral("access_token"), QString(9 * 1024, QLatin1Char('t'))}})
            << QStringLiteral("The sign-in token is longer than 8192 characters");
    }

    void oversizedRepliesAndTokensAreNotKept()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, logged);
        AppSettings::instance().maxGrantReplyBytes = 64 * 1024;
        service->script("POST", QStringLiteral("token"), reply);
        LogCapture log;
        const MyResult r = grant();
        QVERIFY(!r.status);
        QCOMPARE(r.kind(), FailureKind::unreadableReply);
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("server_reply_unreadable")));
        QVERIFY2(log.contains(logged), qPrintable(log.messages().join(QLatin1Char('\n'))));
        // A token could be left in the running state or in the preferences, so both places are
        // checked.
        QVERIFY(Utils::state().userToken().isEmpty());
        QVERIFY(Preferences::instance().getString(QStringLiteral("token")).isEmpty());
    }

    void refusedGrantHasItsKind()
    {
        // The account exists, but with another password than the one grant() sends. The result
        // keeps code 200, so callers have to tell this failure by its kind and not by the code.
        service->addAccount(QStringLiteral("99112233"), QStringLiteral("other"));
        const MyResult r = grant();
        QVERIFY(!r.status);
        QCOMPARE(r.code, 200);
        QCOMPARE(r.kind(), FailureKind::refusedSignIn);
        QCOMPARE(r.messageWS(), QStringLiteral("Утасны дугаар эсвэл нууц үг буруу байна."));
    }
};

QTEST_GUILESS_MAIN(TestGrantFaults)
#include "tst_grantFaults.moc"
