// A call marked "sent once" never reaches its peer a second time when the connection is cut
// before the reply, whatever its verb; a plain GET is sent again by the HTTP client itself, which
// is why every paying call is marked.
#include "fakeMainService.h"
#include "httpPeer.h"
#include "testSupport.h"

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
};

QTEST_GUILESS_MAIN(TestHttpPeer)
#include "tst_httpPeer.moc"
