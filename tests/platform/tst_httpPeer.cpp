// A call marked "sent once" never reaches its peer a second time when the connection is cut
// before the reply, whatever its verb; a plain GET is sent again by the HTTP client itself, which
// is why every paying call is marked. A body cut short is never taken for a whole one, and no
// limit set to 0 turns its guard off.
#include "fakeMainService.h"
#include "httpPeer.h"
#include "testSupport.h"

#include <QRegularExpression>
#include <QtTest>

using TestSupport::await;

class TestHttpPeer : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeMainService> service;
    std::unique_ptr<HttpPeer> peer;

private slots:
    void init()
    {
        service = std::make_unique<FakeMainService>();
        QVERIFY(service->start());
        peer = std::make_unique<HttpPeer>([] { return HttpLimits{.connectTimeoutMs = 5000, .idleTimeoutMs = 5000, .deadlineMs = 8000}; },
                                          HttpPeer::Redirects::none);
    }

    void cleanup()
    {
        peer.reset();
        service.reset();
    }

    void cutConnectionSendsOnlyOnce_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<bool>("sentOnce");
        QTest::addColumn<bool>("resent");
        QTest::newRow("GET, plain: the client sends it again") << QByteArray("GET") << false << true;
        QTest::newRow("GET, sent once") << QByteArray("GET") << true << false;
        QTest::newRow("POST") << QByteArray("POST") << false << false;
        QTest::newRow("POST, sent once") << QByteArray("POST") << true << false;
        QTest::newRow("PUT") << QByteArray("PUT") << false << false;
        QTest::newRow("DELETE") << QByteArray("DELETE") << false << false;
    }

    void cutConnectionSendsOnlyOnce()
    {
        QFETCH(QByteArray, verb);
        QFETCH(bool, sentOnce);
        QFETCH(bool, resent);
        // The fake reads each request, then cuts its connection without a word; a request that
        // came again would find an answer.
        FakeReply cut;
        cut.drop = true;
        for (int i = 0; i < 3; ++i)
            service->script(verb, QStringLiteral("pay"), cut);
        service->script(verb, QStringLiteral("pay"), FakeReply::envelope());

        HttpCall call;
        call.url = QUrl(service->baseUrl() + QStringLiteral("pay?amount=15000.0"));
        call.verb = verb;
        call.sentOnce = sentOnce;
        if (verb != "GET")
            call.body = R"({"price":15000})";
        const std::optional<HttpReply> reply = await(peer->send(call));
        QVERIFY(reply);
        const int sent = service->requestsTo(QStringLiteral("pay")).size();
        if (resent) {
            QVERIFY2(sent > 1, qPrintable(QString::number(sent)));
            return;
        }
        QCOMPARE(sent, 1);
        QCOMPARE(reply->outcome, HttpReply::Outcome::dropped);
        QCOMPARE(HttpPeer::failureOf(*reply)->kind, FailureKind::noConnection);
        const RecordedRequest first = service->requestsTo(QStringLiteral("pay")).first();
        QCOMPARE(first.method, verb);
        QCOMPARE(first.queryValue(QStringLiteral("amount")), QStringLiteral("15000.0"));
    }

    // A GET sent once still reads its reply like any other.
    void sentOnceGetReadsItsReply()
    {
        service->script("GET", QStringLiteral("invoice"), FakeReply::envelope(QStringLiteral("QR")));
        HttpCall call;
        call.url = QUrl(service->baseUrl() + QStringLiteral("invoice"));
        call.sentOnce = true;
        call.headers = {{"purchaseGolomt", "yes"}};
        const std::optional<HttpReply> reply = await(peer->send(call));
        QVERIFY(reply);
        QVERIFY(reply->success());
        QVERIFY(reply->body.contains("QR"));
        const QList<RecordedRequest> sent = service->requestsTo(QStringLiteral("invoice"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("GET"));
        QCOMPARE(sent.first().header("purchasegolomt"), QByteArray("yes"));
        QVERIFY(sent.first().body.isEmpty());
    }

    // A time-out, deadline or size limit that is not above 0, the peer's or a call's own, never
    // turns its guard off nor ends the call at once: the limit below it holds (a call's gives way
    // to the peer's, the peer's to the default), and the log says so.
    void aLimitNotAboveZeroNeverTurnsItsGuardOff_data()
    {
        QTest::addColumn<int>("connectMs");
        QTest::addColumn<int>("idleMs");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("callDeadlineMs");    // 1: the call has none of its own
        QTest::addColumn<qint64>("callMaxBytes");   // 1: the call has none of its own
        QTest::addColumn<bool>("stall");            // the peer never answers; else it answers 200
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("endedAfterMs");      // the time-out that ended the call
        QTest::addColumn<QString>("logged");
        const qint64 mib = 1024 * 1024;
        using O = HttpReply::Outcome;
        QTest::newRow("a call's deadline of 0")
            << 5000 << 5000 << 400 << mib << 0 << qint64(1) << true << int(O::deadline) << 400 << QStringLiteral("deadline (ms) of 0");
        QTest::newRow("a call's deadline below 0")
            << 5000 << 5000 << 400 << mib << -1 << qint64(1) << true << int(O::deadline) << 400 << QStringLiteral("deadline (ms) of -1");
        QTest::newRow("the peer's deadline below 0: the default")
            << 5000 << 300 << -5 << mib << 1 << qint64(1) << true << int(O::idleTimeout) << 300 << QStringLiteral("deadline (ms) of -5");
        QTest::newRow("the peer's receive time-out of 0: the default")
            << 5000 << 0 << 400 << mib << 1 << qint64(1) << true << int(O::deadline) << 400
            << QStringLiteral("receive time-out (ms) of 0");
        QTest::newRow("the peer's connect time-out of 0: the default")
            << 0 << 300 << 5000 << mib << 1 << qint64(1) << true << int(O::idleTimeout) << 300
            << QStringLiteral("connect time-out (ms) of 0");
        // A size limit of 0 neither refuses every reply nor lets any through: the one below holds.
        QTest::newRow("a call's size limit of 0")
            << 5000 << 5000 << 5000 << mib << 1 << qint64(0) << false << int(O::replied) << 0
            << QStringLiteral("reply size limit (bytes) of 0");
        QTest::newRow("a call's size limit of 0: the peer's holds")
            << 5000 << 5000 << 5000 << qint64(8) << 1 << qint64(0) << false << int(O::tooLarge) << 0
            << QStringLiteral("reply size limit (bytes) of 0");
        QTest::newRow("the peer's size limit of 0: the default")
            << 5000 << 5000 << 5000 << qint64(0) << 1 << qint64(1) << false << int(O::replied) << 0
            << QStringLiteral("reply size limit (bytes) of 0");
        QTest::newRow("the peer's size limit of 0: the default holds")
            << 5000 << 5000 << 5000 << qint64(0) << 1 << qint64(1) << false << int(O::tooLarge) << 0
            << QStringLiteral("reply size limit (bytes) of 0");
    }

    void aLimitNotAboveZeroNeverTurnsItsGuardOff()
    {
        QFETCH(int, connectMs);
        QFETCH(int, idleMs);
        QFETCH(int, deadlineMs);
        QFETCH(qint64, maxBytes);
        QFETCH(int, callDeadlineMs);
        QFETCH(qint64, callMaxBytes);
        QFETCH(bool, stall);
        QFETCH(int, outcome);
        QFETCH(int, endedAfterMs);
        QFETCH(QString, logged);
        FakeReply reply = FakeReply::raw(200, QByteArray("a small reply"));
        // Past the default limit, for the row that shows the default holds.
        if (maxBytes == 0 && outcome == int(HttpReply::Outcome::tooLarge))
            reply.streamBytes = HttpLimits().maxReplyBytes + 1;
        reply.stall = stall;
        service->script("GET", QStringLiteral("limits"), reply);
        HttpPeer limited([=] { return HttpLimits{.connectTimeoutMs = connectMs, .idleTimeoutMs = idleMs,
                                                 .deadlineMs = deadlineMs, .maxReplyBytes = maxBytes}; },
                         HttpPeer::Redirects::none);
        HttpCall call;
        call.url = QUrl(service->baseUrl() + QStringLiteral("limits"));
        if (callDeadlineMs != 1)
            call.deadlineMs = callDeadlineMs;
        if (callMaxBytes != 1)
            call.maxReplyBytes = callMaxBytes;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged) + QStringLiteral(" is not above 0; \\d+ holds")));
        const std::optional<HttpReply> ended = await(limited.send(call), 20000);
        QVERIFY2(ended, "the call did not end");
        QCOMPARE(int(ended->outcome), outcome);
        QCOMPARE(ended->timeoutMs, endedAfterMs);
        if (outcome == int(HttpReply::Outcome::replied)) {
            QVERIFY(ended->success());
            QCOMPARE(ended->body, QByteArray("a small reply"));
        }
    }

    // A reply whose connection closes before the body its Content-Length announced is cut short,
    // however the close reaches the client.
    void aBodyShorterThanAnnouncedIsCutShort_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("closed mid-body") << false;
        QTest::newRow("reset mid-body") << true;
    }

    void aBodyShorterThanAnnouncedIsCutShort()
    {
        QFETCH(bool, reset);
        const QByteArray part(120, 't');
        // The head and a piece of the body in one write, the close right behind them.
        FakeReply cut = FakeReply::raw(200, part, "application/json");
        cut.noLength = true;
        cut.headers.append(qMakePair(QByteArray("Content-Length"), QByteArray("400")));
        if (reset)
            cut.resetAfterBytes = 1 << 20;
        service->on("POST", QStringLiteral("token"), [cut](const RecordedRequest &) { return cut; });
        HttpCall call;
        call.url = QUrl(service->baseUrl() + QStringLiteral("token"));
        call.verb = "POST";
        call.body = "grant_type=password";
        // Which of the closed connection's signals the client's network thread meets first is a
        // matter of timing (on a busy machine it now and then took the piece for the whole body).
        for (int round = 0; round < 40; ++round) {
            const std::optional<HttpReply> reply = await(peer->send(call), 10000);
            QVERIFY2(reply, "the call did not end");
            QCOMPARE(reply->status, 200);
            QCOMPARE(reply->bytesReceived, qint64(part.size()));
            QCOMPARE(int(reply->outcome), int(HttpReply::Outcome::cutShort));
            QVERIFY(reply->body.isEmpty());
            QCOMPARE(HttpPeer::failureOf(*reply)->kind, FailureKind::noConnection);
        }
    }

    // A compressed body is counted once unpacked, which may be shorter than its announced length:
    // it is whole all the same.
    void aSmallCompressedBodyIsWhole()
    {
        const QByteArray packed("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff\xab\x56\x4a\x54\xb2\x32\xac\x05\x00\xaf"
                                "\xac\x1b\x56\x07\x00\x00\x00",
                                27);
        FakeReply gzipped = FakeReply::raw(200, packed, "application/json");
        gzipped.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
        service->script("GET", QStringLiteral("small"), gzipped);
        HttpCall call;
        call.url = QUrl(service->baseUrl() + QStringLiteral("small"));
        const std::optional<HttpReply> reply = await(peer->send(call), 10000);
        QVERIFY2(reply, "the call did not end");
        QCOMPARE(int(reply->outcome), int(HttpReply::Outcome::replied));
        QCOMPARE(reply->body, QByteArray(R"({"a":1})"));
    }
};

QTEST_GUILESS_MAIN(TestHttpPeer)
#include "tst_httpPeer.moc"
