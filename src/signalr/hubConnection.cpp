/*
 * Speaks the JSON form of the SignalR hub protocol over a QWebSocket. start() and each round of
 * reconnectLoop() run connectOnce(), which negotiates over HTTP, opens the socket and exchanges
 * the handshake, waiting on m_step at each stage. Once connected, incoming text passes through
 * receiveText() to handleMessage(), which calls handlers or resolves entries of m_pending.
 * m_generation ties the waiting coroutines together: start(), stop() and the destructor raise it,
 * and a coroutine that wakes with an older number gives up. Signals and handlers can run code that
 * stops or deletes the object, hence the QPointer and socket comparisons after them.
 */
#include "hubConnection.h"

#include "signalrLogging.h"

#include "httpPeer.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>
#include <cmath>
#include <utility>

using Signalr::Deferred;

namespace {

// Ends a record in both directions. One WebSocket message may carry several records.
constexpr QChar recordSeparator(0x1E);

// The numbers are the protocol's wire values, so they cannot be renumbered.
enum MessageType {
    InvocationMessage = 1,
    StreamItemMessage = 2,
    CompletionMessage = 3,
    StreamInvocationMessage = 4,
    CancelInvocationMessage = 5,
    PingMessage = 6,
    CloseMessage = 7,
};

QString stoppedText() { return QStringLiteral("The connection was stopped."); }
QString destroyedText() { return QStringLiteral("The connection was destroyed."); }
QString canceledText()
{
    return QStringLiteral("Invocation canceled due to the underlying connection being closed.");
}

// Whether a member counts as given, as the official clients read one ("if (message.error)"):
// missing, null, false, 0 and "" do not.
bool isGiven(const QJsonValue &value)
{
    // The rule is JavaScript's truthiness, so an empty list or object still counts as given:
    // "error": [] is an error, "error": "" is not.
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: return value.toDouble() != 0 && !std::isnan(value.toDouble());
    case QJsonValue::String: return !value.toString().isEmpty();
    case QJsonValue::Array:
    case QJsonValue::Object: return true;
    default: return false;
    }
}

// A given error member as text: a text as it is, anything else as its JSON.
QString errorText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    // The callers pass only values that isGiven() accepted, so a bool that gets here is true.
    if (value.isBool())
        return QStringLiteral("true");
    return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// The connection that a negotiation hands out.
struct Negotiation
{
    // Empty when the reply can be used. It has to be tested before the ids, which are already
    // filled when the transport check fails.
    QString error;
    QString connectionId;   // the connection's public id
    QString token;          // what the WebSocket address carries as "id"
};

// A negotiation reply is a small JSON object.
constexpr qint64 maxNegotiationBytes = 1024 * 1024;

// Sends the negotiation and hands its reply to the step (a start that was stopped resolves the
// step first, and this late reply is then ignored).
QCoro::Task<> negotiate(QPointer<HttpPeer> peer, HttpCall call, Deferred<QString> step,
                        std::shared_ptr<HttpReply> out)
{
    if (!peer) {
        step.resolve(stoppedText());
        co_return;
    }
    *out = co_await peer->send(std::move(call));
    // The reply is stored before the step resolves, because connectOnce() reads it once it wakes.
    // The shared pointer keeps the target valid even when connectOnce() has already ended.
    step.resolve(QString());
}

// Turns the reply into ids or into one error text. The checks go from the outside in: the step's
// own error, the HTTP outcome, the JSON shape, then the members. With a step error the reply may
// still be default-built, so it is not looked at.
Negotiation readNegotiation(const HttpReply &reply, const QString &stepError)
{
    Negotiation n;
    const QString prefix = QStringLiteral("Failed to complete negotiation with the server: ");
    if (!stepError.isEmpty()) {
        n.error = prefix + stepError;
        return n;
    }
    if (!reply.success()) {
        // An answered call gives its status, such as "status 404". Otherwise the text is the
        // reply's errorString when the call was refused or failureOf() has nothing, and the
        // failure's message in the remaining case; the !failure test also guards the dereference.
        const auto failure = HttpPeer::failureOf(reply);
        n.error = prefix
            + (reply.replied() ? QStringLiteral("status %1").arg(reply.status)
               : reply.outcome == HttpReply::Outcome::refused || !failure ? reply.errorString
                                                                          : failure->message);
        return n;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        n.error = prefix + QStringLiteral("the reply is not a JSON object");
        return n;
    }
    const QJsonObject o = doc.object();
    if (o.contains(QLatin1String("error"))) {
        n.error = prefix + o.value(QLatin1String("error")).toString();
        return n;
    }
    if (o.contains(QLatin1String("url"))) {
        n.error = prefix + QStringLiteral("the server redirects to another service, which this client does not follow");
        return n;
    }
    // Version 1 separates the public id from the token. With "negotiateVersion": 1, id "a" and
    // token "b" the socket connects with id=b; without a version toInt(0) gives 0 and "a" serves
    // as both.
    const int version = o.value(QLatin1String("negotiateVersion")).toInt(0);
    n.connectionId = o.value(QLatin1String("connectionId")).toString();
    n.token = version >= 1 ? o.value(QLatin1String("connectionToken")).toString() : n.connectionId;
    if (n.connectionId.isEmpty() || n.token.isEmpty()) {
        n.error = prefix + QStringLiteral("the reply has no connection id");
        return n;
    }
    bool webSockets = false;
    for (const QJsonValue &t : o.value(QLatin1String("availableTransports")).toArray()) {
        const QJsonObject transport = t.toObject();
        // Both conditions must hold for the same transport entry: this client writes its records
        // as text messages, so WebSockets with a binary format alone is no use to it.
        if (transport.value(QLatin1String("transport")).toString() == QLatin1String("WebSockets")
            && transport.value(QLatin1String("transferFormats")).toArray().contains(QStringLiteral("Text")))
            webSockets = true;
    }
    if (!webSockets)
        n.error = prefix + QStringLiteral("the server does not offer the WebSockets transport with text");
    return n;
}

} // namespace

HubConnection::HubConnection(const QUrl &hubUrl, QList<int> reconnectDelaysMs, QObject *parent)
    : QObject(parent)
    , m_url(hubUrl)
    , m_reconnectDelays(std::move(reconnectDelaysMs))
    , m_messageLimit(defaultMessageLimit())
    , m_peer(new HttpPeer(
          [this] {
              // The start step's own time-out (armTimeout) ends a slow negotiation first; these
              // only end the call if nobody waits for it any more.
              const int ms = 2 * m_connectTimeoutMs;
              // With a connect time-out of 100 ms the waiting step ends at 100 ms, while the
              // call's own limits stand at 200 ms.
              return HttpLimits{.connectTimeoutMs = ms, .idleTimeoutMs = ms, .deadlineMs = ms,
                                .maxReplyBytes = maxNegotiationBytes};
          },
          HttpPeer::Redirects::sameOrigin, this))
{
    // An empty scheduler selects the QTimer one, so m_scheduler can be called from here on.
    setScheduler({});
    // Both timers fire once and rely on being started again: sendRecord() restarts the ping timer,
    // also after a ping, and receiveText() restarts the server timer. Without the restart in
    // sendRecord() an idle connection would ping just once.
    m_pingTimer.setSingleShot(true);
    m_serverTimer.setSingleShot(true);
    connect(&m_pingTimer, &QTimer::timeout, this, [this] {
        if (m_state == State::Connected)
            sendRecord(QJsonObject{{QStringLiteral("type"), PingMessage}});
    });
    connect(&m_serverTimer, &QTimer::timeout, this, [this] {
        connectionLost(QStringLiteral("Server timeout elapsed without receiving a message from the server."));
    });
}

HubConnection::~HubConnection()
{
    // Every coroutine still waiting wakes up, finds the object gone, and ends with a failure.
    ++m_generation;
    m_step.resolve(destroyedText());
    m_wait.resolve(destroyedText());
    m_closing.resolve(destroyedText());
    failPending(destroyedText());
    // std::exchange empties the member before the first waiter is resolved, so the loop walks its
    // own list whatever a woken coroutine does.
    for (const auto &waiter : std::exchange(m_stopWaiters, {}))
        waiter.resolve(true);
    if (m_socket) {
        // The signals are cut first, so abort() cannot call onSocketClosed() on an object that is
        // being destroyed. The socket itself is a child and is deleted with its parent.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QUrl HubConnection::addressUnder(QString base, const QString &path)
{
    // Slashes are taken off base but none is added to path: "a//" with "/hub" gives "a/hub", while
    // "a//" with "hub" gives "ahub".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}

QJsonArray HubConnection::oneArgument(const QString &text)
{
    QJsonArray arguments;
    arguments.append(text);
    return arguments;
}

QString HubConnection::stateName(State state)
{
    switch (state) {
    case State::Disconnected: return QStringLiteral("Disconnected");
    case State::Connecting: return QStringLiteral("Connecting");
    case State::Connected: return QStringLiteral("Connected");
    case State::Disconnecting: return QStringLiteral("Disconnecting");
    case State::Reconnecting: return QStringLiteral("Reconnecting");
    }
    return QStringLiteral("Disconnected");
}

void HubConnection::setScheduler(Scheduler scheduler)
{
    if (scheduler) {
        m_scheduler = std::move(scheduler);
        return;
    }
    // The context object makes Qt drop a call that is still due when the connection is destroyed,
    // so a replacement scheduler has to respect its context argument too.
    m_scheduler = [](int delayMs, QObject *context, std::function<void()> fire) {
        QTimer::singleShot(delayMs, context, std::move(fire));
    };
}

void HubConnection::schedule(int delayMs, std::function<void()> fire)
{
    m_scheduler(delayMs, this, std::move(fire));
}

void HubConnection::on(const QString &method, Handler handler)
{
    // Names are lower-cased here, in off() and in handleInvocation(), so they match without regard
    // to case. Handlers of one name run in the order they were added. An empty handler is not
    // stored, because the stored ones are called without a test.
    if (handler)
        m_handlers[method.toLower()].append(std::move(handler));
}

void HubConnection::off(const QString &method)
{
    m_handlers.remove(method.toLower());
}

void HubConnection::setState(State state)
{
    if (m_state == state)
        return;
    qCDebug(lcSignalr).noquote() << m_url.path() << stateName(m_state) << "->" << stateName(state);
    // The state is written before the signal, so a slot sees the new one. A slot may also call
    // start() or stop() or delete the object, so a caller that goes on using members has to check
    // again after this call.
    m_state = state;
    emit stateChanged(state);
}

void HubConnection::armTimeout(const Deferred<QString> &step, int ms, const QString &error)
{
    // The timer holds its own copy of the step instead of reading m_step: one left over from an
    // earlier stage hits a step already resolved and cannot end a later stage. Zero or less means
    // no time limit. This is a real timer even when setScheduler() has replaced the reconnect
    // waits.
    if (ms > 0)
        QTimer::singleShot(ms, this, [step, error] { step.resolve(error); });
}

QCoro::Task<HubResult> HubConnection::start()
{
    if (m_state != State::Disconnected) {
        qCDebug(lcSignalr).noquote() << m_url.path() << "start refused in state" << stateName();
        co_return HubResult::failure(
            QStringLiteral("Cannot start a connection that is not in the 'Disconnected' state (it is %1).")
                .arg(stateName()));
    }
    QPointer<HubConnection> self(this);
    // Makes this run the current one. A stop() during the wait below raises the number again,
    // which is how the run learns that it was overtaken.
    const quint64 generation = ++m_generation;
    setState(State::Connecting);
    const HubResult result = co_await connectOnce(generation);
    if (!self)
        co_return HubResult::failure(destroyedText());
    // stop() has already dropped the socket and set the state, and a newer start() may be under
    // way, so an overtaken run only returns a result and touches no member.
    if (generation != m_generation)
        co_return HubResult::failure(result.ok ? stoppedText() : result.error);
    if (!result.ok) {
        qCInfo(lcSignalr).noquote() << m_url.path() << "start failed:" << result.error;
        // connectOnce() can fail with a socket still opening or halfway through the handshake. It
        // has to go before the state says that a new start is allowed.
        dropSocket();
        setState(State::Disconnected);
        co_return result;
    }
    qCInfo(lcSignalr).noquote() << m_url.path() << "connected";
    // The timers start before the signal: a slot that calls stop() on Connected also stops them,
    // whereas timers started afterwards would run on a stopped connection.
    startTimers();
    setState(State::Connected);
    co_return result;
}

// Makes one attempt for start() or for a round of reconnectLoop(). It leaves the state alone and
// may leave a socket behind on failure, so both callers drop the socket. After each wait
// overtaken() comes first, because until then nothing says that the object still exists.
QCoro::Task<HubResult> HubConnection::connectOnce(quint64 generation)
{
    QPointer<HubConnection> self(this);
    // The order of the two tests matters: m_generation is a member and may be read only while the
    // object lives.
    auto overtaken = [&] { return !self || generation != m_generation; };
    if (overtaken())
        co_return HubResult::failure(stoppedText());

    // Negotiation: which connection, over which transports.
    QUrl negotiateUrl = m_url;
    // The hub's own query is kept: /chat?a=1 is negotiated at
    // /chat/negotiate?a=1&negotiateVersion=1. A path that already ends with a slash does not get a
    // second one.
    QString path = negotiateUrl.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    negotiateUrl.setPath(path + QStringLiteral("negotiate"));
    QUrlQuery negotiateQuery(negotiateUrl);
    negotiateQuery.addQueryItem(QStringLiteral("negotiateVersion"), QStringLiteral("1"));
    negotiateUrl.setQuery(negotiateQuery);
    HttpCall call;
    call.url = negotiateUrl;
    call.verb = QByteArrayLiteral("POST");
    call.contentType = QByteArrayLiteral("text/plain;charset=UTF-8");
    Deferred<QString> step;
    // The member and the local variable are handles on the same step. Through m_step the
    // destructor, stop() and the socket's events can end the wait; the local one can still be
    // awaited when the object is gone.
    m_step = step;
    auto reply = std::make_shared<HttpReply>();
    // The task is not awaited itself. The coroutine waits on the step instead, so that a time-out
    // or a stop can end the wait before any reply has come.
    [[maybe_unused]] auto sending = negotiate(QPointer<HttpPeer>(m_peer), std::move(call), step, reply);
    armTimeout(step, m_connectTimeoutMs, QStringLiteral("timed out"));
    QString error = co_await step;
    if (overtaken()) {
        if (self)
            m_peer->abortAll();
        co_return HubResult::failure(stoppedText());
    }
    // A step that ended by its time-out leaves its request running, so the request is aborted
    // here.
    if (!error.isEmpty())
        m_peer->abortAll();
    const Negotiation negotiation = readNegotiation(*reply, error);
    if (!negotiation.error.isEmpty())
        co_return HubResult::failure(negotiation.error);

    // The WebSocket transport on the hub's own address.
    QUrl socketUrl = m_url;
    const QString scheme = m_url.scheme().toLower();
    // A secure hub address gives a secure socket: https and wss become wss, and any other scheme
    // becomes ws.
    socketUrl.setScheme(scheme == QLatin1String("https") || scheme == QLatin1String("wss") ? QStringLiteral("wss")
                                                                                             : QStringLiteral("ws"));
    QString query = m_url.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        query += QLatin1Char('&');
    // The token may hold characters with a meaning in a query: "a+b/c" is sent as id=a%2Bb%2Fc.
    // StrictMode below takes the text as already encoded, so the escapes are not touched again.
    query += QStringLiteral("id=") + QString::fromLatin1(QUrl::toPercentEncoding(negotiation.token));
    socketUrl.setQuery(query, QUrl::StrictMode);

    QWebSocket *socket = openSocket();
    step = Deferred<QString>();
    m_step = step;
    // This reports success only. A failed connect comes through onSocketClosed(), which resolves
    // m_step with the reason as long as the handshake is not done.
    connect(socket, &QWebSocket::connected, this, [step] { step.resolve(QString()); });
    armTimeout(step, m_connectTimeoutMs, QStringLiteral("timed out"));
    socket->open(socketUrl);
    error = co_await step;
    if (overtaken())
        co_return HubResult::failure(stoppedText());
    // An empty error is not enough, because the socket may have closed between the resolve and
    // this wake-up. The pointer comparison must stand before state(): a socket that is no longer
    // m_socket may already be deleted.
    if (!error.isEmpty() || socket != m_socket || socket->state() != QAbstractSocket::ConnectedState) {
        co_return HubResult::failure(QStringLiteral("Unable to connect to the server with the WebSockets transport: ")
                                     + (error.isEmpty() ? QStringLiteral("the connection closed") : error));
    }

    // The handshake: the first record each way.
    step = Deferred<QString>();
    // The new step must be in place before the request goes out. handleHandshake() resolves
    // whatever m_step holds, and with the old, already resolved step there this wait would run
    // into its time-out.
    m_step = step;
    armTimeout(step, m_handshakeTimeoutMs, QStringLiteral("timed out"));
    socket->sendTextMessage(
        QStringLiteral("{\"protocol\":\"json\",\"version\":1}") + recordSeparator);
    error = co_await step;
    if (overtaken())
        co_return HubResult::failure(stoppedText());
    if (!error.isEmpty() || socket != m_socket || socket->state() != QAbstractSocket::ConnectedState) {
        co_return HubResult::failure(QStringLiteral("Unable to complete handshake with the server: ")
                                     + (error.isEmpty() ? QStringLiteral("the connection closed") : error));
    }
    // Stored only after a complete handshake; reconnectLoop() hands it out with reconnected().
    m_connectionId = negotiation.connectionId;
    co_return HubResult::success();
}

// Runs under the generation of the connection that was lost and does not raise it. start() refuses
// while the state is Reconnecting, so what can overtake the loop is stop() or the destructor, and
// each wait and signal is followed by a check for that.
QCoro::Task<> HubConnection::reconnectLoop(quint64 generation, QString error)
{
    QPointer<HubConnection> self(this);
    auto overtaken = [&] { return !self || generation != m_generation; };
    const QList<int> delays = m_reconnectDelays;
    setState(State::Reconnecting);
    if (overtaken())
        co_return;
    emit reconnecting(error);
    // With keepReconnecting the last delay repeats: the loop ends only on success or stop().
    for (int i = 0; i < delays.size() || (m_keepReconnecting && !delays.isEmpty()); ++i) {
        if (overtaken())
            co_return;
        // With delays 0, 2000 and 10000 the first three attempts use them in turn. When
        // m_keepReconnecting is set, the fourth has i = 3, min(3, 2) = 2 and waits 10000 ms again.
        const int delay = delays.at(std::min<qsizetype>(i, delays.size() - 1));
        if (i < delays.size())
            qCInfo(lcSignalr).noquote() << m_url.path() << QStringLiteral("reconnect attempt %1 of %2 in %3 ms")
                                                               .arg(i + 1)
                                                               .arg(delays.size())
                                                               .arg(delay);
        else
            qCInfo(lcSignalr).noquote() << m_url.path()
                                        << QStringLiteral("reconnect attempt %1 in %2 ms (still trying)").arg(i + 1).arg(delay);
        Deferred<QString> wait;
        m_wait = wait;
        // The callback holds its own copy of the wait. After stop() has resolved m_wait, a
        // scheduler that fires late resolves the same finished wait and wakes nobody a second
        // time.
        m_scheduler(delay, this, [wait] { wait.resolve(QString()); });
        co_await wait;
        if (overtaken())
            co_return;
        const HubResult attempt = co_await connectOnce(generation);
        if (overtaken())
            co_return;
        if (attempt.ok) {
            qCInfo(lcSignalr).noquote() << m_url.path() << "reconnected";
            startTimers();
            // Copied before the state signal, whose slots may change or delete the connection.
            const QString id = m_connectionId;
            setState(State::Connected);
            if (overtaken())
                co_return;
            emit reconnected(id);
            co_return;
        }
        qCInfo(lcSignalr).noquote() << m_url.path() << "reconnect attempt failed:" << attempt.error;
        dropSocket();
        // The latest failure replaces the reason of the original loss, and closed() reports it
        // when the attempts run out.
        error = attempt.error;
    }
    qCInfo(lcSignalr).noquote() << m_url.path() << "gave up reconnecting";
    setState(State::Disconnected);
    if (self)
        emit closed(error);
}

// What happens depends on the state: nothing when disconnected, a wait for the running stop when
// disconnecting, an immediate drop while an attempt is under way, and an orderly close when
// connected.
QCoro::Task<> HubConnection::stop()
{
    QPointer<HubConnection> self(this);
    switch (m_state) {
    case State::Disconnected:
        co_return;
    case State::Disconnecting: {
        Deferred<bool> done;
        // Resolved by the stop() that is already running once it has finished, or by the
        // destructor.
        m_stopWaiters.append(done);
        co_await done;
        co_return;
    }
    case State::Connecting:
    case State::Reconnecting: {
        // The start or the reconnect loop wakes up overtaken and gives up.
        const bool reconnecting = m_state == State::Reconnecting;
        // The number must rise before the steps are resolved: a coroutine that wakes must already
        // see itself overtaken, or it would take the stop for an ordinary failed attempt and go
        // on.
        ++m_generation;
        m_step.resolve(stoppedText());
        m_wait.resolve(stoppedText());
        dropSocket();
        setState(State::Disconnected);
        // A start that is stopped midway reports through its own result. closed() is for a
        // connection that had been up, which is the case when it was reconnecting; the empty text
        // marks a wanted end.
        if (reconnecting && self)
            emit closed(QString());
        co_return;
    }
    case State::Connected:
        break;
    }

    // Matters when a slot calls stop() on the change to Connected after a reconnect: the loop then
    // sees itself overtaken and does not emit reconnected().
    ++m_generation;
    stopTimers();
    setState(State::Disconnecting);
    if (!self)
        co_return;
    // Comes after the state change: invoke() refuses in Disconnecting, so no new entry can follow
    // into the emptied table.
    failPending(canceledText());
    if (m_socket) {
        Deferred<QString> closing;
        // Set before close(), because the socket may report its end from within that call. The
        // wait ends with the socket's close, a Close record from the server or the time-out,
        // whichever comes first.
        m_closing = closing;
        sendRecord(QJsonObject{{QStringLiteral("type"), CloseMessage}});
        armTimeout(closing, m_connectTimeoutMs, QStringLiteral("timed out"));
        m_socket->close();
        co_await closing;
        if (!self)
            co_return;
    }
    dropSocket();
    setState(State::Disconnected);
    for (const auto &waiter : std::exchange(m_stopWaiters, {}))
        waiter.resolve(true);
    if (self) {
        qCInfo(lcSignalr).noquote() << m_url.path() << "stopped";
        emit closed(QString());
    }
}

// The parameters are taken by value because the coroutine keeps them beyond the caller's
// expression. There is no time limit: the result comes from the server's completion or from
// failPending() when the connection ends.
QCoro::Task<HubResult> HubConnection::invoke(QString method, QJsonArray arguments)
{
    if (m_state != State::Connected || !m_socket) {
        co_return HubResult::failure(
            QStringLiteral("Cannot send data if the connection is not in the 'Connected' state (it is %1).")
                .arg(stateName()));
    }
    const QString id = QString::number(m_nextInvocationId++);
    Deferred<HubResult> done;
    // The entry is made before sending and taken back if sending fails, so an entry that stays has
    // a request behind it.
    m_pending.insert(id, done);
    const QJsonObject message{{QStringLiteral("type"), InvocationMessage},
                              {QStringLiteral("invocationId"), id},
                              {QStringLiteral("target"), method},
                              {QStringLiteral("arguments"), arguments}};
    if (!sendRecord(message)) {
        m_pending.remove(id);
        co_return HubResult::failure(QStringLiteral("The invocation could not be sent."));
    }
    qCDebug(lcSignalr).noquote() << m_url.path() << "invoke" << method << "as" << id;
    // Only the local result is used after waking: the object may be gone.
    co_return co_await done;
}

namespace {
qint64 &processMessageLimit()
{
    static qint64 limit = HubConnection::builtInMessageLimit;
    return limit;
}
} // namespace

qint64 HubConnection::defaultMessageLimit()
{
    return processMessageLimit();
}

void HubConnection::setDefaultMessageLimit(qint64 bytes)
{
    // Zero or less restores the built-in limit. The constructor copies the value, so a change
    // reaches connections created later and not those that exist.
    processMessageLimit() = bytes > 0 ? bytes : builtInMessageLimit;
}

void HubConnection::setMessageLimit(qint64 bytes)
{
    m_messageLimit = bytes > 0 ? bytes : builtInMessageLimit;
    if (m_socket) {
        // Applies at once to a socket in use; openSocket() gives the limit to later ones. Message
        // and frame are limited separately because one message can be split over several frames.
        m_socket->setMaxAllowedIncomingMessageSize(quint64(m_messageLimit));
        m_socket->setMaxAllowedIncomingFrameSize(quint64(m_messageLimit));
    }
}

QWebSocket *HubConnection::openSocket()
{
    dropSocket();
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Without these the socket takes messages of up to about 2 GB.
    socket->setMaxAllowedIncomingMessageSize(quint64(m_messageLimit));
    socket->setMaxAllowedIncomingFrameSize(quint64(m_messageLimit));
    // m_socket names the one socket whose events count. The callbacks below carry their own
    // socket, and a difference from m_socket tells a late event of an old one.
    m_socket = socket;
    m_socketError.clear();
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString &text) { onText(socket, text); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray &data) {
        if (socket != m_socket)
            return;
        // Binary data is no part of the text form used here. It ends nothing, and it does not
        // restart the server timer either.
        qCWarning(lcSignalr).noquote() << "Hub message ignored: binary message of" << data.size() << "bytes on"
                                       << m_url.path();
    });
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this, socket](QAbstractSocket::SocketError) {
                // The first error is kept, as later ones may only be its consequences.
                // onSocketClosed() puts it into the reason.
                if (socket == m_socket && m_socketError.isEmpty())
                    m_socketError = socket->errorString();
            });
    // A connect that fails changes the state without a disconnected signal, so both are watched.
    // When both arrive, the second finds the socket dropped or the step already resolved.
    connect(socket, &QWebSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            onSocketClosed(socket);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { onSocketClosed(socket); });
    return socket;
}

void HubConnection::dropSocket()
{
    // Reset even without a socket, so that the next connection's first record is read as a
    // handshake response.
    m_handshakeDone = false;
    if (!m_socket)
        return;
    QWebSocket *socket = m_socket;
    // The member is cleared and the signals are cut before abort(), so closing cannot lead back
    // into onSocketClosed(). deleteLater() is needed because this often runs inside a signal of
    // that same socket.
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void HubConnection::onSocketClosed(QWebSocket *socket)
{
    if (socket != m_socket)
        return;
    QString reason;
    if (socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData) {
        // The socket refused a message or a frame past the limit and closed (this client's own
        // messages are small: a server has no cause to close with this code).
        reason = overLimitText()
            + (socket->closeReason().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(socket->closeReason()));
    } else if (!m_socketError.isEmpty()) {
        reason = QStringLiteral("WebSocket closed with an error: ") + m_socketError;
    } else {
        // Gives, for example, "WebSocket closed with status code: 1000 (no reason given)."
        reason = QStringLiteral("WebSocket closed with status code: %1 (%2).")
                     .arg(int(socket->closeCode()))
                     .arg(socket->closeReason().isEmpty() ? QStringLiteral("no reason given") : socket->closeReason());
    }
    // Until the handshake is done connectOnce() is the one waiting, so the reason goes to its
    // step; start() or the reconnect loop then drops the socket.
    if (!m_handshakeDone) {
        m_step.resolve(reason);
        return;
    }
    switch (m_state) {
    case State::Disconnecting:
        m_closing.resolve(QString());
        return;
    case State::Connected:
        connectionLost(reason);
        return;
    default:
        // A start that has not finished yet finds the socket closed when it wakes.
        return;
    }
}

void HubConnection::onText(QWebSocket *socket, const QString &text)
{
    if (socket != m_socket)
        return;
    receiveText(text);
}

void HubConnection::receiveText(const QString &text)
{
    // A handler may drop the socket (or open a new one): the records left belong to the old one.
    QWebSocket *const socket = m_socket;
    // Any text counts as a sign of life, even before it is read, and starts the server's time
    // afresh.
    if (m_state == State::Connected && m_serverTimeoutMs > 0)
        m_serverTimer.start(m_serverTimeoutMs);
    // Every character is at least one byte on the wire, so a message of more characters than
    // the limit is past it (the socket refuses larger ones on the wire already).
    if (text.size() > m_messageLimit) {
        failOversizedMessage();
        return;
    }
    // A message holds whole records only, as the official clients require: one that does not end
    // with a separator cannot be read.
    if (!text.endsWith(recordSeparator)) {
        protocolError(QStringLiteral("Message is incomplete."), int(text.size()));
        return;
    }
    QPointer<HubConnection> self(this);
    qsizetype from = 0;
    if (!m_handshakeDone) {
        // The response may share its message with records. For "{}" and a separator followed by a
        // ping, end is 2 and from becomes 3, so the ping is read by the loop below.
        const qsizetype end = text.indexOf(recordSeparator);
        handleHandshake(text.left(end));
        from = end + 1;
        if (!self || socket != m_socket || !m_handshakeDone)
            return;
    }
    // Every record of the message is read before any is handled, as the official clients do:
    // one that cannot be read ends the connection, and none of the message's records is handled.
    QList<QPair<QJsonObject, int>> records;
    while (from < text.size()) {
        // Finds a separator in every round, because the message was checked to end with one; a
        // trailing part can therefore not be cut off unnoticed.
        const qsizetype end = text.indexOf(recordSeparator, from);
        const QByteArray bytes = text.mid(from, end - from).toUtf8();
        from = end + 1;
        QString why;
        const std::optional<QJsonObject> message = readRecord(bytes, &why);
        if (!message) {
            protocolError(why, int(bytes.size()));
            return;
        }
        records.append({*message, int(bytes.size())});
    }
    for (const auto &[message, size] : std::as_const(records)) {
        // The order of the tests matters. A handler may delete the object, so self is tested right
        // after handleMessage() and before the next round reads m_socket. The list is local and
        // outlives the object.
        if (socket != m_socket || !handleMessage(message, size) || !self)
            return;
    }
}

QString HubConnection::overLimitText() const
{
    return QStringLiteral("message over the limit of %1 bytes").arg(m_messageLimit);
}

void HubConnection::failOversizedMessage()
{
    const QString error = overLimitText();
    // Both conditions are needed. Between the handshake and the wake-up of start() the state is
    // still Connecting, where connectionLost() would do nothing and the failure would be lost.
    if (m_handshakeDone && m_state == State::Connected) {
        connectionLost(error);
        return;
    }
    // During start or a reconnect: that attempt fails.
    qCWarning(lcSignalr).noquote() << m_url.path() << "connection ended:" << error;
    m_step.resolve(error);
    dropSocket();
}

void HubConnection::handleHandshake(const QString &record)
{
    // Members past "error" are allowed, and so are a "type" and an "error" that are not given
    // (some servers answer {"type":0} or {"error":null}): only a message of a real type in
    // place of the response, or an error, fails the handshake.
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(record.toUtf8(), &parseError);
    QString error;
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        error = QStringLiteral("the handshake response is not a JSON object");
    } else if (isGiven(doc.object().value(QLatin1String("type")))) {
        // For example {"type":6}, a ping sent in place of the response, ends here because 6 counts
        // as given.
        error = QStringLiteral("expected a handshake response from the server");
    } else if (isGiven(doc.object().value(QLatin1String("error")))) {
        error = QStringLiteral("Server returned handshake error: ")
            + errorText(doc.object().value(QLatin1String("error")));
    }
    if (!error.isEmpty()) {
        qCWarning(lcSignalr).noquote() << m_url.path() << "connection ended: handshake failed:" << error;
        // The step gets the precise reason before the socket goes; otherwise the attempt would end
        // with a general one or with its time-out.
        m_step.resolve(error);
        dropSocket();
        return;
    }
    // receiveText() reads this flag on return to decide whether the rest of the message may be
    // handled as records.
    m_handshakeDone = true;
    m_step.resolve(QString());
}

void HubConnection::protocolError(const QString &why, int size)
{
    const QString error = QStringLiteral("protocol error: ") + why;
    if (m_handshakeDone && m_state == State::Connected) {
        // The log gets the size of the record and not its content.
        qCWarning(lcSignalr).noquote() << "Hub message not readable" << QStringLiteral("(%1 bytes) on").arg(size)
                                       << m_url.path();
        connectionLost(error);
        return;
    }
    // During start or a reconnect: that attempt fails.
    qCWarning(lcSignalr).noquote() << m_url.path() << "connection ended:" << error;
    // The step may already be resolved when the handshake has just succeeded. Dropping the socket
    // then still fails the attempt, because connectOnce() finds that its socket is no longer
    // m_socket.
    m_step.resolve(error);
    dropSocket();
}

// Checks the shape of one record without acting on it, so that receiveText() can reject a whole
// message before any handler has run. Without a value, the reason is in why.
std::optional<QJsonObject> HubConnection::readRecord(const QByteArray &bytes, QString *why)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        *why = QStringLiteral("a record is not a JSON object");
        return std::nullopt;
    }
    const QJsonObject message = doc.object();
    const QJsonValue type = message.value(QLatin1String("type"));
    // The type must be a JSON number: {"type":"1"} is refused here. An unknown number such as 99
    // passes and is skipped later by handleMessage().
    if (!type.isDouble()) {
        *why = QStringLiteral("a record has no message type");
        return std::nullopt;
    }
    const auto nonEmptyText = [](const QJsonValue &value) { return value.isString() && !value.toString().isEmpty(); };
    if (type.toDouble() == double(InvocationMessage)) {
        const QJsonValue id = message.value(QLatin1String("invocationId"));
        if (!nonEmptyText(message.value(QLatin1String("target")))) {
            *why = QStringLiteral("an invocation has no target");
            return std::nullopt;
        }
        // A missing id is fine and means that the server expects no answer. An id that is present
        // must be a text with content, so null and "" are both refused.
        if (!id.isUndefined() && !nonEmptyText(id)) {
            *why = QStringLiteral("an invocation has an empty invocation id");
            return std::nullopt;
        }
    } else if (type.toDouble() == double(CompletionMessage)) {
        if (!nonEmptyText(message.value(QLatin1String("invocationId")))) {
            *why = QStringLiteral("a completion has no invocation id");
            return std::nullopt;
        }
        // A completion answers with a result or an error, never both.
        if (isGiven(message.value(QLatin1String("result"))) && isGiven(message.value(QLatin1String("error")))) {
            *why = QStringLiteral("a completion has both a result and an error");
            return std::nullopt;
        }
    }
    return message;
}

// Returns false when the remaining records of the same message must not be handled, and true when
// the connection goes on, also after a record that was merely skipped.
bool HubConnection::handleMessage(const QJsonObject &message, int size)
{
    const QJsonValue type = message.value(QLatin1String("type"));
    // A type that is not a whole number is no type this client knows: skipped below.
    const double typeNumber = type.toDouble();
    // 1.0 gives 1, and 1.5 gives -1 and so the default branch. The bound comes before the
    // conversion because a double outside the range of int has no defined result there.
    const int typeIndex = typeNumber == std::floor(typeNumber) && std::abs(typeNumber) < 1e9 ? int(typeNumber) : -1;
    switch (typeIndex) {
    case InvocationMessage:
        return handleInvocation(message, size);
    case CompletionMessage:
        return handleCompletion(message, size);
    case PingMessage:
        // Nothing is left to do: receiveText() has already restarted the server timer.
        return true;
    case CloseMessage: {
        const QJsonValue error = message.value(QLatin1String("error"));
        const bool allowReconnect = message.value(QLatin1String("allowReconnect")).toBool(false);
        // While stopping, the server's Close answers this client's own, so it only ends the wait
        // in stop(), which does the rest.
        if (m_state == State::Disconnecting) {
            m_closing.resolve(QString());
            return false;
        }
        // Without "allowReconnect": true in the record the flag is false, and the connection is
        // closed for good even when reconnect delays are set.
        connectionLost(isGiven(error) ? QStringLiteral("server closed: ") + errorText(error)
                                      : QStringLiteral("server closed the connection"),
                       allowReconnect);
        return false;
    }
    case StreamItemMessage:
    case StreamInvocationMessage:
    case CancelInvocationMessage:
        qCWarning(lcSignalr).noquote() << "Hub message ignored: streams are not supported"
                                       << QStringLiteral("(type %1, %2 bytes) on").arg(typeIndex).arg(size) << m_url.path();
        return true;
    default:
        // Newer servers may send types this client does not know; they are skipped.
        qCDebug(lcSignalr).noquote() << m_url.path() << "message of unknown type" << typeNumber << "skipped";
        return true;
    }
}

namespace {
// Whether a member is a text that is not empty, as the official clients require of a target
// and an invocation id.
bool isNonEmptyText(const QJsonValue &value)
{
    return value.isString() && !value.toString().isEmpty();
}
} // namespace

bool HubConnection::handleInvocation(const QJsonObject &message, int size)
{
    const QJsonValue target = message.value(QLatin1String("target"));
    const QJsonValue arguments = message.value(QLatin1String("arguments"));
    const QJsonValue invocationIdValue = message.value(QLatin1String("invocationId"));
    if (!isNonEmptyText(target)) {
        protocolError(QStringLiteral("an invocation has no target"), size);
        return false;
    }
    if (!invocationIdValue.isUndefined() && !isNonEmptyText(invocationIdValue)) {
        protocolError(QStringLiteral("an invocation has an empty invocation id"), size);
        return false;
    }
    const QString method = target.toString();
    // Missing or null arguments become an empty list below. Any other value that is not a list
    // skips this call only and keeps the connection.
    if (!arguments.isUndefined() && !arguments.isNull() && !arguments.isArray()) {
        qCWarning(lcSignalr).noquote() << "Hub message ignored: arguments of" << method << "are not a list"
                                       << QStringLiteral("(%1 bytes) on").arg(size) << m_url.path();
        return true;
    }
    qCDebug(lcSignalr).noquote() << m_url.path() << "server calls" << method << QStringLiteral("(%1 bytes)").arg(size);
    // The list is the loop's own copy, so a handler may call on() or off() for the same name
    // without disturbing the calls that follow.
    const QList<Handler> handlers = m_handlers.value(method.toLower());
    if (handlers.isEmpty())
        qCWarning(lcSignalr).noquote() << m_url.path() << "no handler for the server's call of" << method;
    QPointer<HubConnection> self(this);
    // Remembered so that the refusal below goes out only on the connection that the call came in
    // on; a handler may have replaced the socket, and an invocation id means nothing on another
    // connection.
    QWebSocket *socket = m_socket;
    const QJsonArray list = arguments.toArray();
    for (const Handler &handler : handlers) {
        handler(list);
        if (!self)
            return false;
    }
    // A server that waits for a result gets a refusal: handlers give none.
    const QString invocationId = invocationIdValue.toString();
    if (!invocationId.isEmpty() && socket == m_socket) {
        sendRecord(QJsonObject{{QStringLiteral("type"), CompletionMessage},
                               {QStringLiteral("invocationId"), invocationId},
                               {QStringLiteral("error"), QStringLiteral("Client did not provide a result.")}});
    }
    return true;
}

bool HubConnection::handleCompletion(const QJsonObject &message, int size)
{
    const QJsonValue idValue = message.value(QLatin1String("invocationId"));
    if (!isNonEmptyText(idValue)) {
        protocolError(QStringLiteral("a completion has no invocation id"), size);
        return false;
    }
    const QString id = idValue.toString();
    // An id may be unknown because failPending() has already answered its call; such a completion
    // is skipped and the connection stays.
    if (!m_pending.contains(id)) {
        qCWarning(lcSignalr).noquote() << "Hub message ignored: completion of an unknown invocation"
                                       << QStringLiteral("(%1 bytes) on").arg(size) << m_url.path();
        return true;
    }
    // The entry leaves the table before it is resolved, so no later completion or failPending()
    // can answer the same call again.
    const Deferred<HubResult> done = m_pending.take(id);
    qCDebug(lcSignalr).noquote() << m_url.path() << "completion of" << id << QStringLiteral("(%1 bytes)").arg(size);
    // An error that is not given ("error": null or "", as some servers send beside a result)
    // is no error.
    const QJsonValue error = message.value(QLatin1String("error"));
    if (isGiven(error)) {
        done.resolve(HubResult::failure(errorText(error)));
        return true;
    }
    // A method without a result sends no such member; the call then succeeds with an undefined
    // value.
    done.resolve(HubResult::success(message.value(QLatin1String("result"))));
    return true;
}

// The common road for the end of a live connection: server time-out, socket close, unreadable or
// oversized message, and the server's Close. It either begins reconnecting or ends in Disconnected
// with closed().
void HubConnection::connectionLost(const QString &error, bool allowReconnect)
{
    // One loss can be reported from several places. The first report moves the state on, and the
    // later ones stop here.
    if (m_state != State::Connected)
        return;
    // An empty delay list turns reconnecting off, even with m_keepReconnecting set.
    const bool reconnect = allowReconnect && !m_reconnectDelays.isEmpty();
    qCWarning(lcSignalr).noquote() << m_url.path() << "connection ended:" << error
                                   << (reconnect ? "(reconnecting)" : "(closed)");
    stopTimers();
    dropSocket();
    // Open calls fail even when a reconnect follows: they are not sent again on the new
    // connection, so their callers must decide whether to repeat them.
    failPending(canceledText());
    if (reconnect) {
        // Not awaited: the loop goes on by itself. It sets Reconnecting before its first wait, so
        // the state has already changed when this function returns.
        reconnectLoop(m_generation, error);
        return;
    }
    setState(State::Disconnected);
    emit closed(error);
}

// Returns true when the record was handed to the socket, which says nothing about its arrival at
// the server.
bool HubConnection::sendRecord(const QJsonObject &message)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact))
                              + recordSeparator);
    // Each record sent puts off the next ping, so pings go out only on a quiet connection. With
    // 15000 ms, a call sent 10000 ms after the last record moves the ping from 15000 to 25000.
    if (m_state == State::Connected && m_keepAliveMs > 0)
        m_pingTimer.start(m_keepAliveMs);
    return true;
}

void HubConnection::failPending(const QString &error)
{
    // The table is emptied before the first caller wakes, so a call made by a woken caller cannot
    // change the list being walked.
    for (const auto &done : std::exchange(m_pending, {}))
        done.resolve(HubResult::failure(error));
}

void HubConnection::startTimers()
{
    // Zero or less leaves the timer off: no pings are sent, or a silent server is not noticed.
    if (m_keepAliveMs > 0)
        m_pingTimer.start(m_keepAliveMs);
    if (m_serverTimeoutMs > 0)
        m_serverTimer.start(m_serverTimeoutMs);
}

void HubConnection::stopTimers()
{
    m_pingTimer.stop();
    m_serverTimer.stop();
}
