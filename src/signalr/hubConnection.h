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
// by the record separator 0x1E; a WebSocket message may hold several records, or part of one.
// invoke() sends an invocation and waits for its completion; on() registers handlers for the
// methods that the server calls. Pings keep the connection alive in both directions: the
// client pings when it sent nothing for the keep-alive interval, and a server silent for the
// server time-out counts as a lost connection.
//
// A lost connection (not one ended by stop()) is re-established after each of the reconnect
// delays in turn: reconnecting() when the loss is noticed, reconnected() with the new connection
// id after a successful attempt, closed() when the last delay's attempt failed too. The
// connection then stays closed until start() runs again. Without delays a lost connection
// closes at once. A server close message without "allowReconnect" closes for good.
//
// The replies are read as the official clients read them: a handshake response or a completion
// whose "type" or "error" is null, false, 0 or "" (as some servers send beside a result) has none.
// Why a connection ended ("message over the limit of N bytes", "server closed: <error>",
// "handshake failed: ...", the server time-out, the WebSocket's close) is logged as a warning in
// the category vurn.signalr.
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
    // Defaults: ping after 15 s without sending, a server silent for 30 s is lost, 15 s for each
    // of negotiation, the WebSocket's opening, the handshake and the closing. 0 turns the
    // ping or the server time-out off.
    void setKeepAliveInterval(int ms) { m_keepAliveMs = ms; }
    void setServerTimeout(int ms) { m_serverTimeoutMs = ms; }
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    void setHandshakeTimeout(int ms) { m_handshakeTimeoutMs = ms; }
    void setScheduler(Scheduler scheduler);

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

    // Takes text as if the current transport had delivered it: the records it completes are
    // handled in order (the handshake response first), the rest waits for more text. Tests and
    // the framing fuzz target feed messages through it without a socket.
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
    void handleMessage(const QString &record);
    void handleInvocation(const QJsonObject &message, int size);
    void handleCompletion(const QJsonObject &message, int size);
    void connectionLost(const QString &error, bool allowReconnect = true);
    bool sendRecord(const QJsonObject &message);
    void failPending(const QString &error);
    void startTimers();
    void stopTimers();

    QUrl m_url;
    QList<int> m_reconnectDelays;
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
    QString m_buffer;            // the unfinished record of the last WebSocket message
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
