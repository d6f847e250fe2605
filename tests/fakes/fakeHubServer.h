#pragma once

#include <QAbstractHttpServer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

class QWebSocket;

// One invocation that a client sent to the fake hub server.
struct HubInvocation
{
    QString hub;            // "deviceHub"
    QString connectionId;
    QString method;
    QJsonArray arguments;
    QString invocationId;   // empty when the client did not wait for a completion
};
Q_DECLARE_METATYPE(HubInvocation)

// A fake SignalR server on 127.0.0.1 for every hub path at once: negotiation over HTTP
// (POST "/<hub>/negotiate"), the hub itself over a WebSocket on "/<hub>?id=<token>" with the
// JSON hub protocol. It records negotiations, handshakes and invocations, answers invocations
// with a scripted completion (a null result unless told otherwise), pushes server calls, and
// on demand drops connections, refuses negotiations, fails handshakes or sends raw text.
//
// It behaves as a real server does towards any client: the negotiation offers only what it
// serves (the WebSockets transport with text), connection tokens are URL-safe (letters, digits,
// "-" and "_", so a client may put them into the address as they are), and every connection is
// pinged every 15 s, so a client's standard 30 s server time-out never ends an idle one.
class FakeHubServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    static constexpr int defaultPingIntervalMs = 15000;

    // pingIntervalMs: how often every connection is pinged (0: never).
    explicit FakeHubServer(QObject *parent = nullptr, int pingIntervalMs = defaultPingIntervalMs);
    ~FakeHubServer() override;

    // Listens on a free port of 127.0.0.1 (or the given port); returns the port, 0 on failure.
    quint16 start(quint16 port = 0);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;
    // baseUrl() + hub
    QUrl hubUrl(const QString &hub) const;

    // How invocations of a method are answered: a completion with this result, a completion with
    // this error, or no completion at all.
    void setResult(const QString &method, const QJsonValue &result);
    void setError(const QString &method, const QString &error);
    void setNoAnswer(const QString &method);

    // The next count negotiations (-1: every one until allowNegotiation()) answer 503.
    void refuseNegotiation(int count = -1);
    void allowNegotiation();
    // 1 (default): the reply carries a connection token; 0: only the connection id.
    void setNegotiateVersion(int version) { m_negotiateVersion = version; }
    // Handshakes are answered with this error and the connection closed ("" accepts them).
    void setHandshakeError(const QString &error) { m_handshakeError = error; }
    // The record that accepts a handshake (default: the empty object).
    void setHandshakeResponse(const QJsonObject &response) { m_handshakeResponse = response; }
    // Tokens that carry "+", "/" and "=" (which a client must encode in the address), as some
    // servers' Base64 tokens do; off by default.
    void setUnsafeTokens(bool unsafe) { m_unsafeTokens = unsafe; }
    // Pings every connection this often (0: never).
    void setPingInterval(int ms);
    int pingInterval() const { return m_pingTimer.isActive() ? m_pingTimer.interval() : 0; }

    // What the server received.
    QList<QUrl> negotiations() const { return m_negotiations; }   // path and query, in order
    QList<QJsonObject> handshakes() const { return m_handshakes; }
    QList<HubInvocation> invocations() const { return m_invocations; }
    QList<HubInvocation> invocationsOf(const QString &method) const;
    int pingsReceived() const { return m_pings; }
    int pingsSent() const { return m_pingsSent; }
    int closesReceived() const { return m_closes; }
    void clearRecords();

    // The open connections past their handshake, of one hub or of all (empty hub).
    QStringList connectionIds(const QString &hub = QString()) const;

    // Server calls to every connection of a hub (empty: of all hubs), or to one connection.
    void push(const QString &method, const QJsonArray &arguments, const QString &hub = QString());
    void pushTo(const QString &connectionId, const QString &method, const QJsonArray &arguments);
    // Sends the text as it stands, as one WebSocket text message.
    void sendRaw(const QString &text, const QString &hub = QString());
    // A close message, then the server closes the connection.
    void sendClose(const QString &error, bool allowReconnect, const QString &hub = QString());
    // Cuts connections without any closing handshake, as a lost network does.
    void dropAll(const QString &hub = QString());
    void drop(const QString &connectionId);

signals:
    void invoked(const HubInvocation &invocation);
    void clientConnected(const QString &connectionId);
    void clientDisconnected(const QString &connectionId);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Answer
    {
        enum Kind { Result, Error, None } kind = Result;
        QJsonValue result;
        QString error;
    };
    struct Ticket
    {
        QString connectionId;
        QString hub;
    };
    struct Connection
    {
        QString id;
        QString hub;
        QPointer<QWebSocket> socket;
        QString buffer;
        bool handshaken = false;
    };

    void acceptWebSockets();
    void onText(const QString &id, const QString &text);
    void onRecord(Connection &connection, const QString &record);
    static void sendTo(QWebSocket *socket, const QJsonObject &message);
    // The sockets of the open connections past their handshake (copies: sending may close one).
    QList<QPointer<QWebSocket>> sockets(const QString &hub) const;

    quint16 m_port = 0;
    int m_negotiateVersion = 1;
    int m_refusals = 0;
    bool m_refuseAll = false;
    QString m_handshakeError;
    QJsonObject m_handshakeResponse;
    bool m_unsafeTokens = false;
    int m_nextConnection = 0;
    QHash<QString, Answer> m_answers;
    QHash<QString, Ticket> m_tickets;     // tokens handed out and not used yet
    QHash<QString, Connection> m_connections;
    QList<QUrl> m_negotiations;
    QList<QJsonObject> m_handshakes;
    QList<HubInvocation> m_invocations;
    int m_pings = 0;
    int m_pingsSent = 0;
    int m_closes = 0;
    QTimer m_pingTimer;
};
