#pragma once

#include "hubDeferred.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class HttpPeer;
class QWebSocket;

// The answer to start() and invoke(): ok, the completion's result, or the error's text.
struct HubResult
{
    bool ok = false;
    QJsonValue result;   // invoke: the completion's "result" (Undefined when it had none)
    QString error;       // when not ok

    static HubResult success(const QJsonValue &result = QJsonValue()) { return {true, result, {}}; }
    static HubResult failure(const QString &error) { return {false, QJsonValue(), error}; }
};

// A connection to one hub of a SignalR server, speaking the JSON hub protocol over the
// WebSocket transport.
//
// start() negotiates (POST "<hub>/negotiate?negotiateVersion=1"), opens the WebSocket
// "<hub>?id=<connection token>" and completes the handshake. Messages are JSON records ended
// by the record separator 0x1E; a WebSocket message holds one or more whole records.
// invoke() sends an invocation and waits for its completion; on() registers handlers for the
// methods that the server calls. Pings keep the connection alive in both directions: the
// client pings when it sent nothing for the keep-alive interval, and a server silent for the
// server time-out counts as a lost connection.
//
// A lost connection (not one ended by stop()) is re-established after each of the reconnect
// delays in turn: reconnecting() when the loss is noticed, reconnected() with the new connection
// id after a successful attempt, closed() when the last delay's attempt failed too. The
// connection then stays closed until start() runs again, unless it keeps reconnecting
// (setKeepReconnecting): then the last delay repeats until an attempt succeeds or stop() runs.
// Without delays a lost connection closes at once. A server close message without
// "allowReconnect" closes for good.
//
// The replies are read as the official clients read them: a handshake response or a completion
// whose "type" or "error" is null, false, 0 or "" (as some servers send beside a result) has none.
// A message the official clients cannot read is a protocol error that ends the connection (the
// reconnect rules apply) and fails its pending invocations: a WebSocket message that does not
// end with a record separator, a record that is not a JSON object, one without a numeric
// "type", an invocation without a target (or with an empty invocation id), a completion without
// an invocation id or with both a result and an error (each as the official clients count a
// member as given). Every record of a message is read before any is handled, so none of such a
// message's records is handled. Records of types this client does not know are skipped.
// Why a connection ended ("message over the limit of N bytes", "server closed: <error>",
// "handshake failed: ...", "protocol error: ...", the server time-out, the WebSocket's close) is
// logged as a warning in the category vurn.signalr.
//
// Every waiting coroutine survives the object's destruction: it ends with a failure.
class HubConnection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    enum class State { Disconnected, Connecting, Connected, Disconnecting, Reconnecting };
    Q_ENUM(State)

    // Calls fire once, after delayMs, unless context is destroyed first. The default uses a
    // single-shot QTimer; tests hand in a faster one to run reconnect sequences in milliseconds.
    using Scheduler = std::function<void(int delayMs, QObject *context, std::function<void()> fire)>;
    using Handler = std::function<void(const QJsonArray &arguments)>;

    // hubUrl: the hub's address, "http(s)://host/<hub>"; reconnectDelaysMs: the waits before
    // each reconnect attempt (empty: no automatic reconnect).
    explicit HubConnection(const QUrl &hubUrl, QList<int> reconnectDelaysMs = {}, QObject *parent = nullptr);
    ~HubConnection() override;

    QUrl url() const { return m_url; }
    State state() const { return m_state; }
    // "Disconnected", "Connecting", "Connected", "Disconnecting" or "Reconnecting".
    static QString stateName(State state);
    QString stateName() const { return stateName(m_state); }
    // The address of the hub at path (such as "/chefHub") under a hub server's base address.
    static QUrl addressUnder(QString base, const QString &path);
    // The argument list of a call that takes one text. (Built outside coroutines: GCC 12 cannot
    // build a braced QJsonArray inside one.)
    static QJsonArray oneArgument(const QString &text);
    // The connection's id after the last successful start or reconnect.
    QString connectionId() const { return m_connectionId; }

    // Connects. Refused (a failure, nothing else changes) unless the state is Disconnected.
    QCoro::Task<HubResult> start();
    // Ends the connection (or a start or reconnect under way) and waits until it is closed.
    // No reconnect follows.
    QCoro::Task<> stop();
    // Calls a method of the server and waits for its completion. Fails at once unless Connected;
    // fails when the connection is lost before the completion arrives.
    QCoro::Task<HubResult> invoke(QString method, QJsonArray arguments);

    // Handlers for a method that the server calls (names compare without regard to case); every
    // handler registered for it runs, in the order registered.
    void on(const QString &method, Handler handler);
    void off(const QString &method);

    QList<int> reconnectDelays() const { return m_reconnectDelays; }
    void setReconnectDelays(QList<int> delaysMs) { m_reconnectDelays = std::move(delaysMs); }
    // After the last delay's attempt failed: true repeats the last delay for as long as the
    // connection is not stopped (an unattended screen comes back after any outage); false
    // (default) closes.
    bool keepReconnecting() const { return m_keepReconnecting; }
    void setKeepReconnecting(bool keep) { m_keepReconnecting = keep; }
    // Defaults: ping after 15 s without sending, a server silent for 30 s is lost, 15 s for each
    // of negotiation, the WebSocket's opening, the handshake and the closing. 0 turns the
    // ping or the server time-out off.
    void setKeepAliveInterval(int ms) { m_keepAliveMs = ms; }
    void setServerTimeout(int ms) { m_serverTimeoutMs = ms; }
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    void setHandshakeTimeout(int ms) { m_handshakeTimeoutMs = ms; }
    void setScheduler(Scheduler scheduler);
    // Runs fire once after delayMs through the scheduler (skipped when this connection is gone
    // first): the owners of a connection time their own retries of start() with it, so a test's
    // scheduler speeds them up too.
    void schedule(int delayMs, std::function<void()> fire);

    // The largest message the hub takes, in bytes: the WebSocket's limit for one message and one
    // frame, and the most text the client holds waiting for a record separator. A message or
    // an unfinished record past it ends the connection with an error (lost: the reconnect
    // delays apply; during start: the start fails). Connections start with the default, which
    // the program sets from its settings (AppSettings::hubMessageLimitBytes) at start-up.
    // The default takes the largest push a busy kitchen sends (3,000 paid orders are about
    // 6 MiB) with room, as large as the main service's replies may be (32 MiB).
    static constexpr qint64 builtInMessageLimit = 32 * 1024 * 1024;
    static qint64 defaultMessageLimit();
    static void setDefaultMessageLimit(qint64 bytes);
    qint64 messageLimit() const { return m_messageLimit; }
    void setMessageLimit(qint64 bytes);

    // Takes text as if the current transport had delivered it as one message: its records are
    // handled in order (the handshake response first); text after the last separator is a
    // protocol error. Tests and the framing fuzz target feed messages through it without a
    // socket.
    void receiveText(const QString &text);

signals:
    void stateChanged(HubConnection::State state);
    // An established connection was lost; attempts to reconnect follow.
    void reconnecting(const QString &error);
    // A reconnect attempt succeeded: the connection has a new id.
    void reconnected(const QString &connectionId);
    // The connection is closed: stopped (empty error), lost without reconnect, or lost and every
    // reconnect attempt failed.
    void closed(const QString &error);

private:
    QCoro::Task<HubResult> connectOnce(quint64 generation);
    QCoro::Task<> reconnectLoop(quint64 generation, QString error);
    void setState(State state);
    void armTimeout(const Signalr::Deferred<QString> &step, int ms, const QString &error);

    QWebSocket *openSocket();
    void dropSocket();
    void onText(QWebSocket *socket, const QString &text);
    void onSocketClosed(QWebSocket *socket);
    void handleHandshake(const QString &record);
    QString overLimitText() const;
    void failOversizedMessage();
    // A record as the official clients read it: a JSON object with a numeric "type"; an
    // invocation with a target (and an invocation id, when it has one, that is not empty), a
    // completion with an invocation id and not both a result and an error. Nothing (and why)
    // otherwise.
    static std::optional<QJsonObject> readRecord(const QByteArray &bytes, QString *why);
    // Handles one record that was read; false once the connection ended or closes.
    bool handleMessage(const QJsonObject &message, int size);
    bool handleInvocation(const QJsonObject &message, int size);
    bool handleCompletion(const QJsonObject &message, int size);
    void protocolError(const QString &why, int size);
    void connectionLost(const QString &error, bool allowReconnect = true);
    bool sendRecord(const QJsonObject &message);
    void failPending(const QString &error);
    void startTimers();
    void stopTimers();

    QUrl m_url;
    QList<int> m_reconnectDelays;
    bool m_keepReconnecting = false;
    int m_keepAliveMs = 15000;
    int m_serverTimeoutMs = 30000;
    int m_connectTimeoutMs = 15000;
    int m_handshakeTimeoutMs = 15000;
    Scheduler m_scheduler;
    qint64 m_messageLimit = builtInMessageLimit;

    State m_state = State::Disconnected;
    QString m_connectionId;
    // Bumped by every start() and stop(): a coroutine that finds another value on waking was
    // overtaken and leaves everything alone.
    quint64 m_generation = 0;
    HttpPeer *m_peer = nullptr;  // the negotiation's HTTP client
    QPointer<QWebSocket> m_socket;
    QString m_socketError;       // the current socket's first error text
    bool m_handshakeDone = false;
    Signalr::Deferred<QString> m_step;      // the start step under way: "" on success, else the error
    Signalr::Deferred<QString> m_wait;      // the reconnect delay under way
    Signalr::Deferred<QString> m_closing;   // stop(): the server's end of the closing
    QList<Signalr::Deferred<bool>> m_stopWaiters;
    QHash<QString, Signalr::Deferred<HubResult>> m_pending;
    quint64 m_nextInvocationId = 0;
    QHash<QString, QList<Handler>> m_handlers;
    QTimer m_pingTimer;
    QTimer m_serverTimer;
};
