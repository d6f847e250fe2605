#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <functional>

// One request as the fake received it.
struct RecordedRequest
{
    QByteArray method;                       // "GET", "POST", ...
    QString path;                            // without the leading "/": "branch/menu"
    QString rawQuery;                        // as sent, still encoded
    bool hasQueryMark = false;               // the address ended in or contained "?"
    QList<QPair<QString, QString>> query;    // decoded, in the order sent
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case, in the order sent
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QString queryValue(const QString &name) const;
    QJsonValue json() const;                 // the body read as JSON (Undefined when it is not)
    QList<QPair<QString, QString>> form() const; // the body read as a form
};

// What the fake answers with.
struct FakeReply
{
    int status = 200;
    QByteArray reason;                       // empty: the usual phrase of the status
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;                         // wait before answering
    bool drop = false;                       // close the connection without an answer
    bool stall = false;                      // never answer, keep the connection open
    int dripBytes = 0;                       // send the body this many bytes at a time ...
    int dripIntervalMs = 0;                  // ... with this pause between pieces
    qsizetype resetAfterBytes = -1;          // reset the connection after this many bytes
    bool noLength = false;                   // no Content-Length: the body ends when the connection closes
    // A body of this many bytes ("x"), made piece by piece as the socket drains, so that a
    // huge reply costs the fake no memory (replaces body).
    qint64 streamBytes = 0;

    static FakeReply json(const QJsonValue &body, int status = 200);
    // The service's envelope {"status", "message", "data"}.
    static FakeReply envelope(const QJsonValue &data = QJsonValue(QJsonValue::Null), bool status = true,
                              const QJsonValue &message = QJsonValue(QJsonValue::Null));
    static FakeReply failure(const QString &message);
    static FakeReply raw(int status, const QByteArray &body, const QByteArray &contentType = "text/plain");
    // A redirect to the address.
    static FakeReply redirect(const QString &location, int status = 302);
};

Q_DECLARE_METATYPE(FakeReply)
Q_DECLARE_METATYPE(RecordedRequest)

// The part every fake HTTP peer shares: it records each request as it arrived, in order, and
// tells of it.
class RecordingHttpServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    using QAbstractHttpServer::QAbstractHttpServer;

    QList<RecordedRequest> requests() const { return m_requests; }
    RecordedRequest last() const { return m_requests.isEmpty() ? RecordedRequest() : m_requests.last(); }
    int count() const { return m_requests.size(); }
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const RecordedRequest &request);

protected:
    // Records the request (the method, the decoded path without its leading "/", the query as
    // sent and decoded, the headers with lower-case names, the body), tells of it and gives it.
    RecordedRequest record(const QHttpServerRequest &request);

private:
    QList<RecordedRequest> m_requests;
};

// A fake of the main REST service on 127.0.0.1. It records every request and answers from
// scripted replies (used once each, in order), from handlers, or from its defaults: the
// password grant "token" and a small in-memory JSON store that other fakes' handlers use.
class FakeMainService : public RecordingHttpServer
{
    Q_OBJECT

public:
    using Handler = std::function<FakeReply(const RecordedRequest &)>;

    explicit FakeMainService(QObject *parent = nullptr);

    // Listens on a free port of 127.0.0.1 (or the given port); returns the port, 0 on failure.
    quint16 start(quint16 port = 0);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;

    // The next request for the method and path gets this reply (queued; each used once).
    void script(const QByteArray &method, const QString &path, const FakeReply &reply);
    // Every request gets this reply once, whatever its path (queued before path scripts).
    void scriptAny(const FakeReply &reply);
    // A lasting handler for the method and path; "*" as method matches every method.
    void on(const QByteArray &method, const QString &path, Handler handler);

    QList<RecordedRequest> requestsTo(const QString &path) const;

    // The password grant: accounts by phone and their password.
    void addAccount(const QString &username, const QString &password);
    // The token that the next successful grant hands out ("token-1", "token-2", ... by default).
    QString lastIssuedToken() const { return m_lastToken; }
    // The text before the number of every token granted from now on ("token-" by default).
    void setTokenPrefix(const QString &prefix) { m_tokenPrefix = prefix; }
    // The account (user name) a token was granted to; empty for a token this fake never issued.
    QString accountOfToken(const QString &token) const { return m_tokenAccounts.value(token); }

    // The in-memory store: named lists of JSON objects that handlers read and write.
    QJsonArray &collection(const QString &name) { return m_store[name]; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    FakeReply answer(const RecordedRequest &request);
    FakeReply grant(const RecordedRequest &request);
public:
    // Writes the reply on the socket as scripted (delay, drop, stall, drip, reset); shared by
    // every fake HTTP peer.
    static void send(QTcpSocket *socket, const FakeReply &reply);

private:

    quint16 m_port = 0;
    QList<FakeReply> m_any;
    QHash<QString, QList<FakeReply>> m_scripts;
    QHash<QString, Handler> m_handlers;
    QHash<QString, QString> m_accounts;
    QHash<QString, QJsonArray> m_store;
    QString m_lastToken;
    QString m_tokenPrefix = QStringLiteral("token-");
    QHash<QString, QString> m_tokenAccounts;
    int m_tokens = 0;
};
