#pragma once

#include "peerResult.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkReply;

// The limits of one call; a peer reads them as each call starts, so a changed setting applies
// to the next call. None can be turned off: a limit that is not above 0 (the peer's, or a call's
// own) gives way to the one below it (a call's to its peer's, the peer's to the default here),
// and the log says so.
struct HttpLimits
{
    int connectTimeoutMs = 60000;   // until the request went out
    int idleTimeoutMs = 30000;      // silence of the peer; every piece of the reply restarts it
    int deadlineMs = 120000;        // the whole call, whatever arrives
    qint64 maxReplyBytes = 32 * 1024 * 1024; // the reply body, announced or received
};

// One call to a peer.
struct HttpCall
{
    QUrl url;
    QByteArray verb = QByteArrayLiteral("GET");
    QByteArray body;                 // sent with every verb but GET and HEAD
    QByteArray contentType;          // empty: no Content-Type header
    QList<QPair<QByteArray, QByteArray>> headers; // exactly these, besides Content-Type
    // Sent once only, whatever the verb: a call that pays or changes something is never sent a
    // second time when its connection drops before the reply (the HTTP client sends a GET again
    // by itself). Every verb but GET and HEAD is always sent once; a HEAD never pays.
    bool sentOnce = false;
    // Read the body of a reply whose status is not a success as well (by default it is dropped).
    bool readErrorBody = false;
    // Overrides the peer's reply limit for this call.
    std::optional<qint64> maxReplyBytes;
    std::optional<int> deadlineMs;
    // Receives the body piece by piece instead of keeping it (a download to a file); a false
    // answer ends the call as failed.
    std::function<bool(const QByteArray &)> sink;
    // Received and announced size (-1 when not announced) as the body arrives.
    std::function<void(qint64, qint64)> progress;
};

// How a call ended, as the transport saw it.
struct HttpReply
{
    enum class Outcome {
        replied,          // a whole reply with a status arrived (any status)
        refused,          // the peer refused the connection
        hostNotFound,     // the name did not resolve
        dropped,          // the connection closed before a reply arrived
        cutShort,         // the connection broke in the middle of the reply
        connectTimeout,
        idleTimeout,
        deadline,
        tooLarge,         // the reply is larger than the call's limit
        redirectRefused,  // a redirect to another origin, which is never followed
        sinkFailed,       // the receiver of a streamed body refused a piece
        otherError,
    };

    Outcome outcome = Outcome::otherError;
    int status = 0;             // HTTP status, 0 without one
    QByteArray reason;          // reason phrase of the status line
    QByteArray body;            // success replies; error replies when the call asked for them
    QList<QPair<QByteArray, QByteArray>> headers; // the reply's headers, names in lower case
    QString errorString;        // the HTTP client's description of a transport failure
    QUrl redirectTarget;        // the refused redirect's address
    qint64 bytesReceived = 0;   // body bytes that arrived
    qint64 peakBuffered = 0;    // the most body bytes held at one time
    int timeoutMs = 0;          // the time-out or deadline that ended the call
    qint64 limitBytes = 0;      // the size limit that ended the call

    bool replied() const { return outcome == Outcome::replied; }
    bool success() const { return replied() && status >= 200 && status < 300; }
};

// A client of one HTTP peer: one network access manager, the connect, idle and whole-call
// time-outs, a reply size limit, a redirect policy and a closed failure kind for every
// outcome. A request that changes something (every verb but GET and HEAD, and a call marked
// sentOnce whatever its verb) is sent once only: it goes with a body that can be read once (empty for a GET),
// so the HTTP client cannot send it again when a connection drops.
class HttpPeer : public QObject
{
    Q_OBJECT

public:
    enum class Redirects {
        none,        // a redirect is a reply like any other status (3xx)
        sameOrigin,  // followed within the same scheme, host and port; refused elsewhere
    };

    HttpPeer(std::function<HttpLimits()> limits, Redirects redirects, QObject *parent = nullptr);
    ~HttpPeer() override;

    QCoro::Task<HttpReply> send(HttpCall call);

    // Ends every call in flight (each ends as dropped).
    void abortAll();

    // The one place that turns a transport outcome into a failure kind and its message;
    // nothing for a reply with a success status.
    static std::optional<Failure> failureOf(const HttpReply &reply);
    // "The server answered with status 500 (Internal Server Error)."
    static QString statusText(int status, const QByteArray &reason);

    static bool sameOrigin(const QUrl &a, const QUrl &b);

    HttpLimits limits() const { return m_limits(); }

private:
    QNetworkAccessManager *m_network;
    std::function<HttpLimits()> m_limits;
    Redirects m_redirects;
    QSet<QNetworkReply *> m_inFlight;
};
