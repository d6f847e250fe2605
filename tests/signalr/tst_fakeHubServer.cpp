// The fake hub server as any SignalR client meets it: what its negotiation offers, the tokens it
// hands out, and its pings. Spoken to with a bare HTTP client and a bare WebSocket, not with the
// program's hub client.
#include "fakeHubServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWebSocket>
#include <QtTest>
#include <memory>

namespace {
const QChar recordSeparator(0x1E);
}

class TestFakeHubServer : public QObject
{
    Q_OBJECT

    FakeHubServer *server = nullptr;
    QNetworkAccessManager network;

    // The negotiation's reply for a hub; an empty object when there was none.
    QJsonObject negotiate(const FakeHubServer &at, const QString &hub)
    {
        QNetworkRequest request(QUrl(at.baseUrl() + hub + QStringLiteral("/negotiate?negotiateVersion=1")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain;charset=UTF-8"));
        std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray()));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(5000))
            return {};
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return {};
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // A WebSocket on the hub with the id as the address carries it; connected, or nothing.
    std::unique_ptr<QWebSocket> openHub(const FakeHubServer &at, const QString &hub, const QString &idInAddress)
    {
        auto socket = std::make_unique<QWebSocket>();
        QSignalSpy connected(socket.get(), &QWebSocket::connected);
        QSignalSpy closed(socket.get(), &QWebSocket::disconnected);
        QSignalSpy failed(socket.get(), QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error));
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/%2?id=%3").arg(at.port()).arg(hub, idInAddress)));
        if (!QTest::qWaitFor([&] { return connected.size() + closed.size() + failed.size() > 0; }, 5000)
            || connected.isEmpty())
            return nullptr;
        return socket;
    }

private slots:
    void init()
    {
        server = new FakeHubServer(this);
        QVERIFY(server->start());
    }

    void cleanup()
    {
        delete server;
        server = nullptr;
    }

    void negotiationOffersOnlyWhatIsServed()
    {
        const QJsonObject reply = negotiate(*server, QStringLiteral("deviceHub"));
        QVERIFY(!reply.isEmpty());
        QCOMPARE(reply.value(QLatin1String("negotiateVersion")).toInt(), 1);
        QVERIFY(!reply.value(QLatin1String("connectionId")).toString().isEmpty());
        // The WebSocket transport with text messages: no long polling, no server-sent events,
        // no binary protocol, none of which the server answers.
        const QJsonArray expected{QJsonObject{{QStringLiteral("transport"), QStringLiteral("WebSockets")},
                                              {QStringLiteral("transferFormats"), QJsonArray{QStringLiteral("Text")}}}};
        QCOMPARE(reply.value(QLatin1String("availableTransports")).toArray(), expected);
    }

    void connectionTokens_data()
    {
        QTest::addColumn<bool>("unsafeTokens");
        QTest::addColumn<bool>("encoded");
        QTest::addColumn<bool>("accepted");
        // Real servers' tokens: a client may put them into the address as they are.
        QTest::newRow("URL-safe, as it is") << false << false << true;
        QTest::newRow("URL-safe, encoded") << false << true << true;
        // A "+" in an address reads as a blank: such a token works only encoded.
        QTest::newRow("with +, / and =, as it is") << true << false << false;
        QTest::newRow("with +, / and =, encoded") << true << true << true;
    }

    void connectionTokens()
    {
        QFETCH(bool, unsafeTokens);
        QFETCH(bool, encoded);
        QFETCH(bool, accepted);
        server->setUnsafeTokens(unsafeTokens);
        for (int i = 0; i < 5; ++i) {
            const QJsonObject reply = negotiate(*server, QStringLiteral("chefHub"));
            const QString token = reply.value(QLatin1String("connectionToken")).toString();
            QVERIFY(!token.isEmpty());
            QCOMPARE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]+$")).match(token).hasMatch(), !unsafeTokens);
            QVERIFY(token != reply.value(QLatin1String("connectionId")).toString());
            const QString inAddress = encoded ? QString::fromLatin1(QUrl::toPercentEncoding(token)) : token;
            auto socket = openHub(*server, QStringLiteral("chefHub"), inAddress);
            QCOMPARE(bool(socket), accepted);
            if (!socket)
                continue;
            QStringList received;
            connect(socket.get(), &QWebSocket::textMessageReceived, this, [&](const QString &text) { received << text; });
            socket->sendTextMessage(QStringLiteral("{\"protocol\":\"json\",\"version\":1}") + recordSeparator);
            QTRY_COMPARE(received, QStringList{QStringLiteral("{}") + recordSeparator});
            QCOMPARE(server->connectionIds(QStringLiteral("chefHub")).size(), 1);
            // A token is good for one connection.
            QVERIFY(!openHub(*server, QStringLiteral("chefHub"), inAddress));
            socket->abort();
            QTRY_VERIFY(server->connectionIds(QStringLiteral("chefHub")).isEmpty());
        }
    }

    void pingsEveryConnection()
    {
        // As a real server does: every 15 s unless told otherwise.
        QCOMPARE(FakeHubServer::defaultPingIntervalMs, 15000);
        QCOMPARE(server->pingInterval(), FakeHubServer::defaultPingIntervalMs);
        server->setPingInterval(0);
        QCOMPARE(server->pingInterval(), 0);

        FakeHubServer fast(nullptr, 50);
        QVERIFY(fast.start());
        QCOMPARE(fast.pingInterval(), 50);
        const QString token = negotiate(fast, QStringLiteral("deviceHub")).value(QLatin1String("connectionToken")).toString();
        QVERIFY(!token.isEmpty());
        auto socket = openHub(fast, QStringLiteral("deviceHub"), token);
        QVERIFY(socket);
        QString received;
        connect(socket.get(), &QWebSocket::textMessageReceived, this, [&](const QString &text) { received += text; });
        socket->sendTextMessage(QStringLiteral("{\"protocol\":\"json\",\"version\":1}") + recordSeparator);
        const QString ping = QStringLiteral("{\"type\":6}") + recordSeparator;
        QTRY_VERIFY(received.count(ping) >= 3);
        QVERIFY(received.startsWith(QStringLiteral("{}") + recordSeparator));
        QVERIFY(fast.pingsSent() >= 3);
    }
};

QTEST_GUILESS_MAIN(TestFakeHubServer)
#include "tst_fakeHubServer.moc"
