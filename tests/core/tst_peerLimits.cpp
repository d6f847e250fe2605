// The limits every HTTP peer keeps: redirects stay within the origin (the token never leaves
// it), replies larger than the peer's limit are stopped while they arrive, a whole-call
// deadline ends a reply that trickles in, changing requests are never sent twice, and every
// failure has a kind and a text that says what happened.
#include "appSettings.h"
#include "fakeMainService.h"
#include "httpPeer.h"
#include "lang.h"
#include "logCapture.h"
#include "myResult.h"
#include "pictureFiles.h"
#include "request.h"
#include "requestLog.h"
#include "testSupport.h"
#include "utils.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

using TestSupport::await;

namespace {
constexpr int kib = 1024;
constexpr int mib = 1024 * 1024;

// The process's peak resident memory in bytes (VmHWM), after clearing it when the system lets
// us; nothing where /proc is not there.
std::optional<qint64> peakResident(bool reset)
{
    if (reset) {
        // Writing 5 to clear_refs makes Linux set the peak back to the current use. The file
        // closes at the end of this block, which flushes the byte before the status is read below.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            return std::nullopt;
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmHWM:   12345 kB" loses its 6-character label, is trimmed to "12345
        // kB", and its first word times 1024 gives 12641280 bytes.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return std::nullopt;
}
} // namespace

// Works with two local servers: service is the one the program is set to use, elsewhere plays a
// different origin that must receive nothing. Both are made anew for each test row, so recorded
// requests and scripted replies start empty. Tests that go through call() get their limits from
// AppSettings, while tests that build an HttpPeer pass the limits in themselves.
class TestPeerLimits : public QObject
{
    Q_OBJECT

private:
    FakeMainService *service = nullptr;
    FakeMainService *elsewhere = nullptr;
    // The settings as they were before the test. Tests change the shared AppSettings in place, so
    // without this copy a 1 s deadline or a 64 KiB limit would leak into the next test.
    AppSettings saved;

    // Sends a request through the same entry the program uses and runs the event loop until it
    // ends. If await gives up there is no MyResult to return, so the run is aborted with the path
    // in the message.
    MyResult call(const QString &path, RequestOptions options = {})
    {
        auto r = await(Utils::request(myUrl(path), options));
        if (!r)
            qFatal("request to %s did not finish", qPrintable(path));
        return *r;
    }

    // The 1 MiB reply size is the limit meant to bite here; the time limits are wide enough to
    // stay out of the way. The peer takes a function and not a value, so tests wrap this in a
    // lambda.
    static HttpLimits smallLimits()
    {
        return {.connectTimeoutMs = 5000, .idleTimeoutMs = 5000, .deadlineMs = 20000, .maxReplyBytes = 1 * mib};
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Runs before each test and again before each data row. The token is set here so that a test
    // can tell whether it travelled with a request.
    void init()
    {
        service = new FakeMainService(this);
        elsewhere = new FakeMainService(this);
        QVERIFY(service->start());
        QVERIFY(elsewhere->start());
        TestSupport::useBaseUrl(service->baseUrl());
        Utils::state().setUserToken(QStringLiteral("secret-token"));
        Utils::state().setLangCode(QStringLiteral("mn"));
        saved = AppSettings::instance();
    }

    // Runs after a failed test as well. The servers are deleted here and not left to their parent,
    // which lives until the whole class is done; the token and the settings are shared state and
    // must be put back.
    void cleanup()
    {
        delete service;
        service = nullptr;
        delete elsewhere;
        elsewhere = nullptr;
        Utils::state().setUserToken({});
        AppSettings::instance() = saved;
    }

    // ---- redirects ----

    void mainServiceFollowsNoRedirect_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("to another server") << false;
        QTest::newRow("to the same server") << true;
    }

    // The main service's calls do not follow a redirect even to their own origin: the 302 itself
    // becomes the result, as a serverStatus failure.
    void mainServiceFollowsNoRedirect()
    {
        QFETCH(bool, sameOrigin);
        FakeMainService *target = sameOrigin ? service : elsewhere;
        service->script("GET", QStringLiteral("moved"), FakeReply::redirect(target->baseUrl() + QStringLiteral("stolen")));
        // The target has a good answer ready, so a redirect that was followed would end in success
        // and be noticed.
        target->script("GET", QStringLiteral("stolen"), FakeReply::envelope(QStringLiteral("taken")));
        LogCapture log;
        const MyResult r = call(QStringLiteral("moved"));
        QVERIFY(!r.status);
        QCOMPARE(r.kind(), FailureKind::serverStatus);
        // The user sees the translated text with the number in brackets, while the log gets the
        // full English sentence.
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("failure_server_status")) + QStringLiteral(" (302)"));
        QVERIFY(log.contains(QStringLiteral("The server answered with status 302 (Found).")));
        // The token and the language went to the service and nowhere else.
        QCOMPARE(target->requestsTo(QStringLiteral("stolen")).size(), 0);
        QCOMPARE(service->requestsTo(QStringLiteral("moved")).size(), 1);
    }

    void peerFollowsOnlyItsOwnOrigin_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("same origin is followed") << true;
        QTest::newRow("another origin is refused") << false;
    }

    void peerFollowsOnlyItsOwnOrigin()
    {
        QFETCH(bool, sameOrigin);
        FakeMainService *target = sameOrigin ? service : elsewhere;
        // The redirect rule belongs to the peer and is chosen when it is built, in contrast to the
        // main service's calls, which follow none.
        HttpPeer peer([] { return smallLimits(); }, HttpPeer::Redirects::sameOrigin);
        service->script("GET", QStringLiteral("file"), FakeReply::redirect(target->baseUrl() + QStringLiteral("real")));
        target->script("GET", QStringLiteral("real"), FakeReply::raw(200, "content"));
        HttpCall c;
        c.url = QUrl(service->baseUrl() + QStringLiteral("file"));
        // These headers play the credentials. In the same-origin row Authorization must arrive
        // with the second request too; in the other row no request may go out that could carry
        // them.
        c.headers = {{"Authorization", "Bearer secret-token"}, {"X-Secret", "s3cret"}};
        const auto reply = await(peer.send(c));
        QVERIFY(reply);
        if (sameOrigin) {
            QVERIFY(reply->success());
            QCOMPARE(reply->body, QByteArray("content"));
            QCOMPARE(service->requestsTo(QStringLiteral("real")).size(), 1);
            QCOMPARE(service->requestsTo(QStringLiteral("real")).first().header("authorization"),
                     QByteArray("Bearer secret-token"));
        } else {
            // A refused redirect has an outcome of its own, and failureOf turns it into the
            // serverStatus kind with a text that names the reason.
            QCOMPARE(reply->outcome, HttpReply::Outcome::redirectRefused);
            const auto failure = HttpPeer::failureOf(*reply);
            QVERIFY(failure);
            QCOMPARE(failure->kind, FailureKind::serverStatus);
            QVERIFY2(failure->message.contains(QLatin1String("another address")), qPrintable(failure->message));
            // No request at all reached the other server, which is stronger than checking that the
            // headers were left out.
            QCOMPARE(elsewhere->count(), 0);
        }
    }

    void pictureDownloadStaysOnItsOrigin()
    {
        const QByteArray png = TestSupport::pngBytes();
        // The other server holds a valid picture, so an empty result can only come from refusing
        // the redirect and not from a bad body.
        service->script("GET", QStringLiteral("pic.png"), FakeReply::redirect(elsewhere->baseUrl() + QStringLiteral("pic.png")));
        elsewhere->script("GET", QStringLiteral("pic.png"), FakeReply::raw(200, png, "image/png"));
        const auto refused = await(Utils::fileFromImageUrl(service->baseUrl() + QStringLiteral("pic.png"), QStringLiteral("a.png")));
        QVERIFY(refused);
        QVERIFY(!*refused);
        QCOMPARE(elsewhere->count(), 0);

        // A relative target is resolved against the address that sent it, so "/moved.png" stays on
        // the same server and is followed.
        service->script("GET", QStringLiteral("pic.png"), FakeReply::redirect(QStringLiteral("/moved.png")));
        service->script("GET", QStringLiteral("moved.png"), FakeReply::raw(200, png, "image/png"));
        const auto followed = await(Utils::fileFromImageUrl(service->baseUrl() + QStringLiteral("pic.png"), QStringLiteral("b.png")));
        QVERIFY(followed);
        QVERIFY(followed->has_value());
    }

    // ---- size limits ----

    void oversizedReplyIsStopped_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("announced by Content-Length") << true;
        QTest::newRow("counted as it arrives") << false;
    }

    // The limit has to hold in two ways: with a Content-Length the size is known from the headers,
    // without one the bytes must be counted while they arrive.
    void oversizedReplyIsStopped()
    {
        QFETCH(bool, announced);
        AppSettings::instance().maxReplyBytes = 1 * mib;
        FakeReply huge;
        // 64 MiB is 67108864 bytes, 64 times the limit set above. The factor is widened to qint64
        // before multiplying.
        huge.streamBytes = 64 * qint64(mib);
        huge.noLength = !announced;
        service->script("GET", QStringLiteral("huge"), huge);
        LogCapture log;
        // The peak is reset and read just before the call, then read without a reset afterwards,
        // so the difference is the growth during this call.
        const auto before = peakResident(true);
        QElapsedTimer clock;
        clock.start();
        const MyResult r = call(QStringLiteral("huge"));
        QVERIFY(!r.status);
        QCOMPARE(r.kind(), FailureKind::unreadableReply);
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("server_reply_unreadable")));
        QVERIFY(log.contains(QStringLiteral("larger than the allowed 1048576 bytes")));
        QVERIFY(clock.elapsed() < 5000);
        const auto after = peakResident(false);
        // Where the peak cannot be read, the memory check is skipped and the checks above still
        // stand.
        if (before && after) {
            // Stopped near the limit: the 64 MB never sat in memory.
            QVERIFY2(*after - *before < 16 * qint64(mib), qPrintable(QString::number(*after - *before)));
        }
    }

    // Looks inside the peer's reply: the outcome is tooLarge, the part already read is thrown
    // away, and the buffer did not grow past the limit at any time.
    void peerBuffersNoMoreThanItsLimit()
    {
        HttpPeer peer([] { return smallLimits(); }, HttpPeer::Redirects::none);
        FakeReply huge;
        huge.streamBytes = 32 * qint64(mib);
        huge.noLength = true;
        service->script("GET", QStringLiteral("huge"), huge);
        HttpCall c;
        c.url = QUrl(service->baseUrl() + QStringLiteral("huge"));
        const auto reply = await(peer.send(c));
        QVERIFY(reply);
        QCOMPARE(reply->outcome, HttpReply::Outcome::tooLarge);
        QVERIFY(reply->body.isEmpty());
        QVERIFY2(reply->peakBuffered <= 1 * mib, qPrintable(QString::number(reply->peakBuffered)));
        // More may be received than is buffered, since data comes in chunks. 256 KiB is allowed
        // for that: 1048576 + 262144 = 1310720 bytes out of the 32 MiB on offer.
        QVERIFY(reply->bytesReceived <= 1 * mib + 256 * kib);
    }

    void replyJustWithinTheLimitIsRead()
    {
        AppSettings::instance().maxReplyBytes = 64 * kib;
        // 40 KiB of one-byte characters is 40960 bytes. The envelope around it adds a little, and
        // the sum stays under the 65536 allowed, so the limit must not cut a reply that fits.
        const QString text(40 * kib, QLatin1Char('a'));
        service->script("GET", QStringLiteral("fits"), FakeReply::envelope(text));
        const MyResult r = call(QStringLiteral("fits"));
        QVERIFY2(r.status, qPrintable(r.messageWS()));
        QCOMPARE(r.data.toString(), text);
    }

    // ---- the whole-call deadline ----

    void dripFeedEndsAtTheDeadline()
    {
        // The two limits are set far apart so that only the deadline can end the call. One byte
        // comes every 100 ms, so the 30 s receive timeout does not run out, and more than 60 bytes
        // would need over 6 s.
        AppSettings::instance().callDeadlineMs = 1000;
        AppSettings::instance().receiveTimeoutMs = 30000;
        FakeReply drip = FakeReply::envelope(QString(60, QLatin1Char('d')));
        drip.dripBytes = 1;
        drip.dripIntervalMs = 100;
        service->script("GET", QStringLiteral("drip"), drip);
        TestSupport::LoopTicker ticker;
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        const MyResult r = call(QStringLiteral("drip"));
        QVERIFY(!r.status);
        QCOMPARE(r.kind(), FailureKind::timeout);
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("failure_timeout")));
        QVERIFY(log.contains(QStringLiteral("The call timed out: it did not end within 1 s.")));
        // The lower bound shows that the call was not ended early, with 100 ms left for timer
        // inaccuracy. The upper bound lies below the 6 s or more that the whole reply would take.
        QVERIFY(clock.elapsed() >= 900);
        QVERIFY(clock.elapsed() < 4000);
        // The ticks counted meanwhile show that the event loop kept running and the wait did not
        // block it.
        QVERIFY(ticker.ticks() > 5);
    }

    // A log entry sent to a server that accepts it and then stays silent must still end by the
    // receive timeout, or whoever awaits it would hang. The call gives no result to check, only
    // that it finished.
    void remoteLogHasTheTimeouts()
    {
        AppSettings::instance().receiveTimeoutMs = 300;
        FakeReply stall;
        stall.stall = true;
        service->script("POST", QStringLiteral("log"), stall);
        RequestLog log{QStringLiteral("PaymentHub: 1"), QStringLiteral("success"), QStringLiteral("paymentSocket")};
        QElapsedTimer clock;
        clock.start();
        QVERIFY(await(log.requestLogCreate(), 5000));
        QVERIFY(clock.elapsed() < 4000);
    }

    // ---- never twice ----

    void changingRequestsAreNeverRepeated_data()
    {
        QTest::addColumn<int>("type");
        // The enum is stored as int because the column is declared as int; the test casts it back
        // to HttpRequestType.
        QTest::newRow("post") << int(HttpRequestType::post);
        QTest::newRow("put") << int(HttpRequestType::put);
        QTest::newRow("delete") << int(HttpRequestType::delete_);
    }

    void changingRequestsAreNeverRepeated()
    {
        QFETCH(int, type);
        const auto verb = type == int(HttpRequestType::post) ? QByteArray("POST")
            : type == int(HttpRequestType::put)              ? QByteArray("PUT")
                                                             : QByteArray("DELETE");
        FakeReply drop;
        drop.drop = true;
        // The first reply drops the connection and a good one waits behind it. A repeated request
        // would succeed and be counted as 2, so both the failure kind and the count would show it.
        service->script(verb, QStringLiteral("order"), drop);
        service->script(verb, QStringLiteral("order"), FakeReply::envelope());
        const MyResult r = call(QStringLiteral("order"),
                                {.data = QJsonObject{{QStringLiteral("n"), 1}}, .requestType = HttpRequestType(type)});
        QVERIFY(!r.status);
        QCOMPARE(r.kind(), FailureKind::noConnection);
        QCOMPARE(service->requestsTo(QStringLiteral("order")).size(), 1);
    }

    // After a dropped connection the server may already have stored the entry, so sending it again
    // could log it twice. The call must finish quietly even though the sending failed.
    void remoteLogIsNeverSentTwice()
    {
        FakeReply drop;
        drop.drop = true;
        service->script("POST", QStringLiteral("log"), drop);
        service->script("POST", QStringLiteral("log"), FakeReply::envelope());
        RequestLog log{QStringLiteral("PaymentHub Failed: 7"), QStringLiteral("boom"), QStringLiteral("paymentSocket")};
        QVERIFY(await(log.requestLogCreate()));
        QCOMPARE(service->requestsTo(QStringLiteral("log")).size(), 1);
        // A token is set for each test in init, so its absence here means that the log call leaves
        // it out on purpose.
        QVERIFY(!service->requestsTo(QStringLiteral("log")).first().hasHeader("authorization"));
    }

    // ---- kinds and texts ----

    void failureKinds_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("returnError");
        QTest::addColumn<FailureKind>("kind");
        QTest::newRow("401") << FakeReply::raw(401, "") << true << FailureKind::unauthorised;
        QTest::newRow("500") << FakeReply::raw(500, "") << false << FailureKind::serverStatus;
        // A 201 with a JSON body is still a failure: the status is judged before the body.
        QTest::newRow("201") << FakeReply::raw(201, "{}") << false << FailureKind::serverStatus;
        QTest::newRow("envelope says no") << FakeReply::failure(QStringLiteral("no")) << false << FailureKind::refusedByService;
        QTest::newRow("not JSON") << FakeReply::raw(200, "<html>") << false << FailureKind::unreadableReply;
        // The body is valid JSON, but status is the number 1 and not a boolean. It is not taken as
        // true; the whole reply counts as unreadable.
        QTest::newRow("envelope of a wrong shape") << FakeReply::raw(200, "{\"status\":1}") << false << FailureKind::unreadableReply;
        FakeReply drop;
        drop.drop = true;
        QTest::newRow("dropped") << drop << false << FailureKind::noConnection;
    }

    void failureKinds()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, returnError);
        QFETCH(FailureKind, kind);
        // The same reply is queued three times, since a GET whose connection drops may be tried
        // again and must meet the same reply each time.
        service->scriptAny(reply);
        service->scriptAny(reply);
        service->scriptAny(reply);
        const MyResult r = call(QStringLiteral("k"), {.returnError = returnError});
        QVERIFY(!r.status);
        QCOMPARE(r.kind(), kind);
    }

    void cutAndDroppedRepliesSayWhatHappened_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("text");
        FakeReply cut = FakeReply::envelope(QString(400, QLatin1Char('c')));
        // The text alone has 400 characters, so a connection reset after 150 bytes leaves the body
        // incomplete.
        cut.resetAfterBytes = 150;
        QTest::newRow("cut in the middle of the body")
            << cut << QStringLiteral("The connection broke before the whole reply arrived");
        FakeReply drop;
        drop.drop = true;
        QTest::newRow("dropped before an answer")
            << drop << QStringLiteral("The connection was closed before the server answered.");
    }

    void cutAndDroppedRepliesSayWhatHappened()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, text);
        // A GET may be tried again by the HTTP client: every try meets the same fault.
        for (int i = 0; i < 3; ++i)
            service->script("GET", QStringLiteral("cut"), reply);
        LogCapture log;
        const MyResult r = call(QStringLiteral("cut"));
        QVERIFY(!r.status);
        QCOMPARE(r.kind(), FailureKind::noConnection);
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("failure_no_connection")));
        // The log says what happened.
        QVERIFY2(log.contains(text), qPrintable(log.messages().join(QLatin1Char('\n'))));
        // In the cut row the status had already arrived as 200. The log must name the broken
        // connection and not that status, which would read as success.
        QVERIFY(!log.contains(QStringLiteral("status 200 (OK)")));
        QVERIFY(!log.contains(QStringLiteral("Unknown error")));
    }

    void refusedConnectionIsNoConnection()
    {
        // Listening without a port number lets the system pick a free one. The port is read before
        // close, as a closed server reports 0, and after close nobody listens there, so the
        // connection is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        TestSupport::useBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        LogCapture log;
        const MyResult r = call(QStringLiteral("x"));
        QVERIFY(!r.status);
        QCOMPARE(r.kind(), FailureKind::noConnection);
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("failure_no_connection")));
        QVERIFY(log.contains(QStringLiteral("Connection refused")));
    }
};

// The tests need an event loop for the sockets and timers but no display, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestPeerLimits)
#include "tst_peerLimits.moc"
