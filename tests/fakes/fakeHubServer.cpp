/*
 * Plays the server side of a SignalR hub inside the test process. Control runs in stages:
 * handleRequest() answers a negotiation and stores a ticket, acceptWebSockets() spends that ticket
 * on a socket, and onText() cuts the arriving text into records for onRecord(). Connections live
 * in one table keyed by connection id, and broadcasts, pings and the listing take in only those
 * past their handshake. Slots connected to the signals may drop connections in the middle of
 * processing, so the code finds a connection again by its id after emitting.
 */
#include "fakeHubServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QWebSocket>

namespace {

// This character ends each JSON record. Records and WebSocket messages are independent: one
// message may hold several records or only a part of one.
constexpr QChar recordSeparator(0x1E);

QString recordOf(const QJsonObject &message)
{
    // Qt's JSON writer escapes control characters inside strings, so the separator cannot turn up
    // within a record.
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)) + recordSeparator;
}

// A query value decoded as a web server does it: "+" is a blank, then percent-decoding.
QString queryValue(const QUrl &url, const QString &name)
{
    // The fully encoded form keeps an escaped "&" or "=" inside a value escaped, so the splitting
    // below cuts only at real delimiters.
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString &pair : query.split(QLatin1Char('&'))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // A pair without "=" is skipped, and the first pair with the name wins.
        if (eq < 0 || pair.left(eq) != name)
            continue;
        QString value = pair.mid(eq + 1);
        // This must come before the percent-decoding: "token%2B1" then gives "token+1", while a
        // bare "token+1" gives "token 1" and matches no ticket.
        value.replace(QLatin1Char('+'), QLatin1Char(' '));
        return QUrl::fromPercentEncoding(value.toUtf8());
    }
    return {};
}

// A connection token as a real server makes it: 16 random bytes in URL-safe Base64 without
// padding.
QString urlSafeToken()
{
    QByteArray bytes(16, Qt::Uninitialized);
    // fillRange() counts 32-bit words, so 16 bytes are 4 words. Encoded without padding they make
    // 22 characters.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

FakeHubServer::FakeHubServer(QObject *parent, int pingIntervalMs)
    : QAbstractHttpServer(parent)
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &FakeHubServer::acceptWebSockets);
    connect(&m_pingTimer, &QTimer::timeout, this, [this] {
        // The empty hub selects all hubs. A socket that is destroyed while the loop runs turns
        // null in its QPointer and is neither sent to nor counted.
        for (const auto &socket : sockets(QString())) {
            if (socket) {
                sendTo(socket, QJsonObject{{QStringLiteral("type"), 6}});
                ++m_pingsSent;
            }
        }
    });
    setPingInterval(pingIntervalMs);
}

FakeHubServer::~FakeHubServer()
{
    for (auto &c : m_connections) {
        if (c.socket) {
            // abort() emits disconnected(), whose handler erases the entry from m_connections.
            // Without this disconnect the loop would lose the entry it stands on.
            c.socket->disconnect(this);
            c.socket->abort();
        }
    }
}

quint16 FakeHubServer::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString FakeHubServer::baseUrl() const
{
    // The port is 0 until start() has succeeded, so the address is of use only after that.
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

QUrl FakeHubServer::hubUrl(const QString &hub) const
{
    // The hub is given without a leading slash, because the base address already ends with one.
    return QUrl(baseUrl() + hub);
}

void FakeHubServer::setResult(const QString &method, const QJsonValue &result)
{
    // Answers are keyed by the method's name alone: they hold for all hubs, and a later call for
    // the same method replaces the earlier one.
    m_answers.insert(method, Answer{Answer::Result, result, {}});
}

void FakeHubServer::setError(const QString &method, const QString &error)
{
    m_answers.insert(method, Answer{Answer::Error, {}, error});
}

void FakeHubServer::setNoAnswer(const QString &method)
{
    m_answers.insert(method, Answer{Answer::None, {}, {}});
}

void FakeHubServer::refuseNegotiation(int count)
{
    // A negative count switches to refusing without end and clears the countdown, so the two modes
    // are not active together.
    m_refuseAll = count < 0;
    m_refusals = count < 0 ? 0 : count;
}

void FakeHubServer::allowNegotiation()
{
    m_refuseAll = false;
    m_refusals = 0;
}

void FakeHubServer::setPingInterval(int ms)
{
    if (ms > 0)
        m_pingTimer.start(ms);
    else
        m_pingTimer.stop();
}

QList<HubInvocation> FakeHubServer::invocationsOf(const QString &method) const
{
    QList<HubInvocation> out;
    for (const auto &i : m_invocations) {
        if (i.method == method)
            out.append(i);
    }
    return out;
}

void FakeHubServer::clearRecords()
{
    // Only the records are cleared. Open connections, unused tickets, scripted answers and the
    // connection counter stay, so new connection ids do not repeat old ones.
    m_negotiations.clear();
    m_handshakes.clear();
    m_invocations.clear();
    m_pings = 0;
    m_pingsSent = 0;
    m_closes = 0;
}

QStringList FakeHubServer::connectionIds(const QString &hub) const
{
    QStringList ids;
    for (const auto &c : m_connections) {
        if (c.handshaken && c.socket && (hub.isEmpty() || c.hub == hub))
            ids.append(c.id);
    }
    // QHash has no fixed order, so sorting makes the result repeatable. It sorts as text:
    // "connection-10" comes before "connection-2".
    ids.sort();
    return ids;
}

QList<QPointer<QWebSocket>> FakeHubServer::sockets(const QString &hub) const
{
    QList<QPointer<QWebSocket>> out;
    for (const auto &c : m_connections) {
        if (c.handshaken && c.socket && (hub.isEmpty() || c.hub == hub))
            out.append(c.socket);
    }
    return out;
}

void FakeHubServer::push(const QString &method, const QJsonArray &arguments, const QString &hub)
{
    // There is no "invocationId", so the client is not asked for a completion.
    const QJsonObject message{{QStringLiteral("type"), 1},
                              {QStringLiteral("target"), method},
                              {QStringLiteral("arguments"), arguments}};
    for (const auto &socket : sockets(hub))
        sendTo(socket, message);
}

void FakeHubServer::pushTo(const QString &connectionId, const QString &method, const QJsonArray &arguments)
{
    const auto it = m_connections.constFind(connectionId);
    if (it == m_connections.constEnd())
        return;
    sendTo(it->socket, QJsonObject{{QStringLiteral("type"), 1},
                            {QStringLiteral("target"), method},
                            {QStringLiteral("arguments"), arguments}});
}

void FakeHubServer::sendRaw(const QString &text, const QString &hub)
{
    // No record separator is added. The caller includes it to complete a record, or leaves it out
    // to send a fragment.
    for (const auto &socket : sockets(hub)) {
        if (socket)
            socket->sendTextMessage(text);
    }
}

void FakeHubServer::sendClose(const QString &error, bool allowReconnect, const QString &hub)
{
    QJsonObject message{{QStringLiteral("type"), 7}, {QStringLiteral("allowReconnect"), allowReconnect}};
    if (!error.isEmpty())
        message.insert(QStringLiteral("error"), error);
    for (const auto &socket : sockets(hub)) {
        sendTo(socket, message);
        if (socket)
            socket->close();
    }
}

void FakeHubServer::dropAll(const QString &hub)
{
    // The loop runs over a copy, because abort() leads to the disconnected handler, which erases
    // from m_connections.
    for (const auto &socket : sockets(hub)) {
        if (socket)
            socket->abort();
    }
}

void FakeHubServer::drop(const QString &connectionId)
{
    const auto it = m_connections.constFind(connectionId);
    if (it != m_connections.constEnd() && it->socket)
        it->socket->abort();
}

bool FakeHubServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QUrl url = request.url();
    QString path = url.path();
    if (request.value(QByteArrayLiteral("upgrade")).compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) == 0) {
        // A WebSocket upgrade goes on to the WebSocket server only when it carries a token that
        // a negotiation handed out for this hub; others are answered 404.
        const auto ticket = m_tickets.constFind(queryValue(url, QStringLiteral("id")));
        return ticket != m_tickets.constEnd() && path == QLatin1Char('/') + ticket->hub;
    }
    const QString suffix = QStringLiteral("/negotiate");
    // Returning false hands the request to missingHandler(), which answers 404.
    if (request.method() != QHttpServerRequest::Method::Post || !path.endsWith(suffix))
        return false;
    // The request is recorded before the refusal check, so refused attempts show up in
    // negotiations() too. StrictMode takes the query as already encoded and does not encode it
    // again.
    QUrl recorded;
    recorded.setPath(path);
    recorded.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    m_negotiations.append(recorded);

    auto responder = makeResponder(request, socket);
    if (m_refuseAll || m_refusals > 0) {
        if (m_refusals > 0)
            --m_refusals;
        responder.write(QByteArray("hub unavailable"), "text/plain",
                        QHttpServerResponder::StatusCode::ServiceUnavailable);
        return true;
    }
    // Cuts the leading slash and the suffix: "/deviceHub/negotiate" has 20 characters, and 20 - 1
    // - 10 leaves the 9 of "deviceHub".
    const QString hub = path.mid(1, path.size() - 1 - suffix.size());
    const int n = ++m_nextConnection;
    const QString connectionId = QStringLiteral("connection-%1").arg(n);
    const QString token = m_unsafeTokens ? QStringLiteral("token+%1/a=").arg(n) : urlSafeToken();
    // The ticket's key is what the client must send back as "id": the token from version 1 on, the
    // connection id with version 0.
    const QString ticket = m_negotiateVersion >= 1 ? token : connectionId;
    m_tickets.insert(ticket, Ticket{connectionId, hub});
    // Only what is served: the WebSocket transport, with the JSON protocol's text messages.
    QJsonObject reply{{QStringLiteral("connectionId"), connectionId},
                      {QStringLiteral("availableTransports"),
                       QJsonArray{QJsonObject{{QStringLiteral("transport"), QStringLiteral("WebSockets")},
                                              {QStringLiteral("transferFormats"),
                                               QJsonArray{QStringLiteral("Text")}}}}}};
    if (m_negotiateVersion >= 1) {
        reply.insert(QStringLiteral("negotiateVersion"), m_negotiateVersion);
        reply.insert(QStringLiteral("connectionToken"), token);
    }
    responder.write(QJsonDocument(reply));
    return true;
}

void FakeHubServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

void FakeHubServer::acceptWebSockets()
{
    while (hasPendingWebSocketConnections()) {
        // The server gives up ownership here; setParent() below makes this object the owner.
        QWebSocket *socket = nextPendingWebSocketConnection().release();
        if (!socket)
            return;
        socket->setParent(this);
        const QUrl url = socket->requestUrl();
        const QString token = queryValue(url, QStringLiteral("id"));
        const auto ticket = m_tickets.constFind(token);
        // Checked again because handleRequest() does not use up the ticket: two upgrades with the
        // same token can both pass there, and the second finds it gone here.
        if (ticket == m_tickets.constEnd() || url.path() != QLatin1Char('/') + ticket->hub) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown connection"));
            socket->deleteLater();
            continue;
        }
        // Copied, since removing the ticket invalidates the iterator.
        const Ticket t = *ticket;
        m_tickets.remove(token);
        m_connections.insert(t.connectionId, Connection{t.connectionId, t.hub, socket, {}, false});
        const QString id = t.connectionId;
        // The handlers capture the id and not the entry, because QHash may move its entries when
        // it grows.
        connect(socket, &QWebSocket::textMessageReceived, this, [this, id](const QString &text) { onText(id, text); });
        connect(socket, &QWebSocket::disconnected, this, [this, id] {
            auto it = m_connections.find(id);
            if (it == m_connections.end())
                return;
            // The socket is still emitting this signal, so its deletion has to wait for the event
            // loop.
            if (it->socket)
                it->socket->deleteLater();
            const bool handshaken = it->handshaken;
            m_connections.erase(it);
            // Emitted after the erase, so slots no longer find the connection, and only for
            // connections that clientConnected() had announced.
            if (handshaken)
                emit clientDisconnected(id);
        });
    }
}

void FakeHubServer::onText(const QString &id, const QString &text)
{
    auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    it->buffer += text;
    qsizetype end;
    while ((end = it->buffer.indexOf(recordSeparator)) >= 0) {
        const QString record = it->buffer.left(end);
        // The record leaves the buffer before it is handled; an unfinished rest stays there until
        // more text arrives.
        it->buffer.remove(0, end + 1);
        onRecord(*it, record);
        // onRecord() may emit signals whose slots end this connection, so the old iterator cannot
        // be trusted.
        it = m_connections.find(id);
        if (it == m_connections.end() || !it->socket)
            return;
    }
}

void FakeHubServer::onRecord(Connection &connection, const QString &record)
{
    // Text that is not a JSON object gives an empty object. As the first record it still counts as
    // a handshake; later its type reads as 0 and it is ignored.
    const QJsonObject message = QJsonDocument::fromJson(record.toUtf8()).object();
    if (!connection.handshaken) {
        m_handshakes.append(message);
        if (!m_handshakeError.isEmpty()) {
            connection.socket->sendTextMessage(recordOf(QJsonObject{{QStringLiteral("error"), m_handshakeError}}));
            connection.socket->close();
            return;
        }
        // The flag is set and the reply sent before the signal, so a slot may push to the new
        // client at once and the handshake reply still comes first.
        connection.handshaken = true;
        connection.socket->sendTextMessage(recordOf(m_handshakeResponse));
        emit clientConnected(connection.id);
        return;
    }
    const int type = message.value(QLatin1String("type")).toInt();
    if (type == 6) {
        ++m_pings;
        return;
    }
    if (type == 7) {
        ++m_closes;
        connection.socket->close();
        return;
    }
    if (type != 1)
        return;
    HubInvocation invocation{connection.hub, connection.id, message.value(QLatin1String("target")).toString(),
                             message.value(QLatin1String("arguments")).toArray(),
                             message.value(QLatin1String("invocationId")).toString()};
    m_invocations.append(invocation);
    // Copied because a slot of invoked() may drop the connection and leave the reference dangling.
    const QString id = connection.id;
    // Emitted before the answer is looked up, so a directly connected slot can still script it
    // with setResult() or setError().
    emit invoked(invocation);
    auto it = m_connections.find(id);
    if (invocation.invocationId.isEmpty() || it == m_connections.end() || !it->socket)
        return;
    // An unscripted method gives a default Answer, which is a completion with a null result.
    const Answer answer = m_answers.value(invocation.method);
    if (answer.kind == Answer::None)
        return;
    QJsonObject completion{{QStringLiteral("type"), 3}, {QStringLiteral("invocationId"), invocation.invocationId}};
    if (answer.kind == Answer::Error)
        completion.insert(QStringLiteral("error"), answer.error);
    else
        completion.insert(QStringLiteral("result"), answer.result);
    sendTo(it->socket, completion);
}

void FakeHubServer::sendTo(QWebSocket *socket, const QJsonObject &message)
{
    if (socket)
        socket->sendTextMessage(recordOf(message));
}
