#include "httpPeer.h"

#include "logText.h"
#include "oneShotBody.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

Q_LOGGING_CATEGORY(lcHttpPeer, "vurn.platform.http")

namespace {
// What the client holds of a reply between two reads; the rest waits in the socket.
constexpr qint64 readBufferBytes = 64 * 1024;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString seconds(int ms)
{
    return QString::number(ms / 1000.0);
}

// A time-out, deadline or size limit that is not above 0 would turn its guard off (or end every
// call at once): the fallback holds instead, and the log says so.
template <typename T>
T aboveZero(T value, T fallback, const char *what)
{
    if (value > 0)
        return value;
    qCWarning(lcHttpPeer).noquote() << QStringLiteral("A call's %1 of %2 is not above 0; %3 holds.")
                                           .arg(QLatin1String(what))
                                           .arg(value)
                                           .arg(fallback);
    return fallback;
}

HttpLimits heldLimits(const HttpLimits &asked)
{
    const HttpLimits defaults;
    return {.connectTimeoutMs = aboveZero(asked.connectTimeoutMs, defaults.connectTimeoutMs, "connect time-out (ms)"),
            .idleTimeoutMs = aboveZero(asked.idleTimeoutMs, defaults.idleTimeoutMs, "receive time-out (ms)"),
            .deadlineMs = aboveZero(asked.deadlineMs, defaults.deadlineMs, "deadline (ms)"),
            .maxReplyBytes = aboveZero(asked.maxReplyBytes, defaults.maxReplyBytes, "reply size limit (bytes)")};
}
} // namespace

HttpPeer::HttpPeer(std::function<HttpLimits()> limits, Redirects redirects, QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_limits(std::move(limits))
    , m_redirects(redirects)
{
    // Qt's own transfer time-out stays off: the time-outs of this class replace it.
    m_network->setTransferTimeout(0);
    m_network->setRedirectPolicy(redirects == Redirects::none ? QNetworkRequest::ManualRedirectPolicy
                                                              : QNetworkRequest::UserVerifiedRedirectPolicy);
}

HttpPeer::~HttpPeer()
{
    abortAll();
}

void HttpPeer::abortAll()
{
    const QSet<QNetworkReply *> replies = m_inFlight;
    for (QNetworkReply *reply : replies)
        reply->abort();
}

bool HttpPeer::sameOrigin(const QUrl &a, const QUrl &b)
{
    const QString scheme = a.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return scheme == b.scheme().toLower() && a.host().toLower() == b.host().toLower()
        && a.port(defaultPort) == b.port(defaultPort);
}

QString HttpPeer::statusText(int status, const QByteArray &reason)
{
    return QStringLiteral("The server answered with status %1%2.")
        .arg(status)
        .arg(reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromLatin1(reason)));
}

std::optional<Failure> HttpPeer::failureOf(const HttpReply &reply)
{
    using O = HttpReply::Outcome;
    switch (reply.outcome) {
    case O::replied:
        if (reply.status >= 200 && reply.status < 300)
            return std::nullopt;
        return Failure{reply.status == 401 ? FailureKind::unauthorised : FailureKind::serverStatus,
                       statusText(reply.status, reply.reason)};
    case O::refused:
    case O::hostNotFound:
        return Failure{FailureKind::noConnection, reply.errorString};
    case O::dropped:
        return Failure{FailureKind::noConnection, QStringLiteral("The connection was closed before the server answered.")};
    case O::cutShort:
        return Failure{FailureKind::noConnection,
                       QStringLiteral("The connection broke before the whole reply arrived (status %1, %2 bytes received).")
                           .arg(reply.status)
                           .arg(reply.bytesReceived)};
    case O::connectTimeout:
        return Failure{FailureKind::timeout,
                       QStringLiteral("The connection timed out: the server did not answer within %1 s.").arg(seconds(reply.timeoutMs))};
    case O::idleTimeout:
        return Failure{FailureKind::timeout,
                       QStringLiteral("The reply timed out: the server sent nothing for %1 s.").arg(seconds(reply.timeoutMs))};
    case O::deadline:
        return Failure{FailureKind::timeout,
                       QStringLiteral("The call timed out: it did not end within %1 s.").arg(seconds(reply.timeoutMs))};
    case O::tooLarge:
        return Failure{FailureKind::unreadableReply,
                       QStringLiteral("The reply is larger than the allowed %1 bytes and was not read.").arg(reply.limitBytes)};
    case O::redirectRefused:
        return Failure{FailureKind::serverStatus,
                       QStringLiteral("The server sent the call to another address, which is not followed (status %1).")
                           .arg(reply.status)};
    case O::sinkFailed:
        return Failure{FailureKind::unreadableReply, QStringLiteral("The reply could not be stored.")};
    case O::otherError:
        break;
    }
    return Failure{FailureKind::noConnection, reply.errorString.isEmpty() ? QStringLiteral("null") : reply.errorString};
}

QCoro::Task<HttpReply> HttpPeer::send(HttpCall call)
{
    const HttpLimits limits = heldLimits(m_limits());
    const qint64 maxBytes = aboveZero(call.maxReplyBytes.value_or(limits.maxReplyBytes), limits.maxReplyBytes,
                                      "reply size limit (bytes)");
    const int deadlineMs = aboveZero(call.deadlineMs.value_or(limits.deadlineMs), limits.deadlineMs, "deadline (ms)");

    QNetworkRequest request(call.url);
    for (const auto &[name, value] : call.headers)
        request.setRawHeader(name, value);
    if (!call.contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, call.contentType);
    request.setMaximumRedirectsAllowed(5);

    QNetworkReply *raw = nullptr;
    if (call.verb == "GET" && call.sentOnce) {
        // The HTTP client sends a GET again by itself when its connection closes before the
        // reply, even as a verb of the caller's own; an empty body that can be read once only
        // makes it give up instead.
        request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *body = new OneShotBody(QByteArray());
        raw = m_network->sendCustomRequest(request, call.verb, body);
        body->setParent(raw);
    } else if (call.verb == "GET") {
        raw = m_network->get(request);
    } else if (call.verb == "HEAD") {
        raw = m_network->head(request);
    } else {
        // Read once only: when a connection drops after the request went out, the client
        // cannot send it a second time, so an order or a payment never goes twice.
        request.setHeader(QNetworkRequest::ContentLengthHeader, call.body.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *body = new OneShotBody(call.body);
        raw = m_network->sendCustomRequest(request, call.verb, body);
        body->setParent(raw);
    }
    std::unique_ptr<QNetworkReply> reply(raw);
    m_inFlight.insert(raw);
    raw->setReadBufferSize(readBufferBytes);

    HttpReply out;
    // Set when this class ends the call; otherwise the client's error decides.
    std::optional<HttpReply::Outcome> ended;
    bool statusOnly = false;
    auto end = [&ended, raw](HttpReply::Outcome why) {
        if (raw->isFinished())
            return;
        if (!ended)
            ended = why;
        raw->abort();
    };

    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QTimer idleTimer;
    idleTimer.setSingleShot(true);
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    // The call is given its whole deadline: a coarse timer may end it up to a twentieth early.
    deadlineTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&connectTimer, &QTimer::timeout, raw, [&] {
        out.timeoutMs = limits.connectTimeoutMs;
        end(HttpReply::Outcome::connectTimeout);
    });
    QObject::connect(&idleTimer, &QTimer::timeout, raw, [&] {
        out.timeoutMs = limits.idleTimeoutMs;
        end(HttpReply::Outcome::idleTimeout);
    });
    QObject::connect(&deadlineTimer, &QTimer::timeout, raw, [&] {
        out.timeoutMs = deadlineMs;
        end(HttpReply::Outcome::deadline);
    });
    auto alive = [&] {
        connectTimer.stop();
        idleTimer.start(limits.idleTimeoutMs);
    };
    QObject::connect(raw, &QNetworkReply::requestSent, raw, alive);
    // A long upload shows the connection stands; the idle time-out starts once it is sent.
    QObject::connect(raw, &QNetworkReply::uploadProgress, raw, [&](qint64 sent, qint64) {
        if (sent > 0)
            connectTimer.stop();
    });

    auto statusNow = [raw] {
        const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() ? status.toInt() : 0;
    };
    auto keepsBody = [&](int status) { return (status >= 200 && status < 300) || call.readErrorBody; };

    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [&] {
        alive();
        const int status = statusNow();
        if (status == 0 || (m_redirects == Redirects::sameOrigin && isRedirect(status)))
            return;
        if (!keepsBody(status)) {
            // The body of a refusal is read past and dropped: the status says all.
            statusOnly = true;
            out.status = status;
            out.reason = raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
            return;
        }
        const QVariant announced = raw->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > maxBytes) {
            out.limitBytes = maxBytes;
            end(HttpReply::Outcome::tooLarge);
        }
    });
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [&] {
        alive();
        if (ended)
            return;
        const QByteArray piece = raw->readAll();
        out.bytesReceived += piece.size();
        if (out.bytesReceived > maxBytes) {
            // A refusal with a huge body is still the refusal.
            out.limitBytes = maxBytes;
            end(statusOnly ? HttpReply::Outcome::replied : HttpReply::Outcome::tooLarge);
            return;
        }
        if (statusOnly)
            return;
        if (call.sink) {
            if (!call.sink(piece))
                end(HttpReply::Outcome::sinkFailed);
        } else if (keepsBody(statusNow())) {
            out.body += piece;
            out.peakBuffered = std::max(out.peakBuffered, qint64(out.body.size()));
        }
        if (call.progress) {
            const QVariant announced = raw->header(QNetworkRequest::ContentLengthHeader);
            call.progress(out.bytesReceived, announced.isValid() ? announced.toLongLong() : -1);
        }
    });
    if (m_redirects == Redirects::sameOrigin) {
        // Headers (a token among them) go with a followed redirect: only the same origin gets them.
        QObject::connect(raw, &QNetworkReply::redirected, raw, [&, raw](const QUrl &target) {
            if (sameOrigin(call.url, target)) {
                emit raw->redirectAllowed();
                return;
            }
            out.status = statusNow();
            out.redirectTarget = target;
            end(HttpReply::Outcome::redirectRefused);
        });
    }

    connectTimer.start(limits.connectTimeoutMs);
    deadlineTimer.start(deadlineMs);

    co_await qCoro(raw).waitForFinished();
    connectTimer.stop();
    idleTimer.stop();
    deadlineTimer.stop();
    m_inFlight.remove(raw);

    if (!ended && !statusOnly && raw->bytesAvailable() > 0) {
        const QByteArray rest = raw->readAll();
        out.bytesReceived += rest.size();
        if (out.bytesReceived > maxBytes) {
            out.limitBytes = maxBytes;
            ended = HttpReply::Outcome::tooLarge;
        } else if (call.sink) {
            if (!call.sink(rest))
                ended = HttpReply::Outcome::sinkFailed;
        } else if (keepsBody(statusNow())) {
            out.body += rest;
            out.peakBuffered = std::max(out.peakBuffered, qint64(out.body.size()));
        }
    }

    for (const auto &[name, value] : raw->rawHeaderPairs())
        out.headers.append({name.toLower(), value});
    if (!statusOnly) {
        out.status = out.status ? out.status : statusNow();
        out.reason = raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    }
    out.errorString = LogText::withoutSecrets(raw->errorString());
    if (ended) {
        out.outcome = *ended;
        if (out.outcome != HttpReply::Outcome::replied)
            out.body.clear();
        co_return out;
    }

    const QNetworkReply::NetworkError error = raw->error();
    const bool hasStatus = out.status > 0;
    using E = QNetworkReply;
    // The HTTP client may end a reply whose connection closed as complete even when fewer bytes
    // arrived than its Content-Length announced (which of the two it sees first is a matter of
    // timing): such a body is cut short, never a whole answer. A compressed body is counted after
    // unpacking, so its announced length says nothing here.
    auto shorterThanAnnounced = [&] {
        if (statusOnly || error != E::NoError || call.verb == "HEAD" || out.status == 204 || out.status == 304)
            return false;
        const QByteArray encoding = raw->rawHeader("Content-Encoding").trimmed().toLower();
        if (!encoding.isEmpty() && encoding != "identity")
            return false;
        const QVariant announced = raw->header(QNetworkRequest::ContentLengthHeader);
        return announced.isValid() && out.bytesReceived < announced.toLongLong();
    };
    // The client gives up sending a one-shot request again once its connection broke, after a
    // status arrived as well: that too is a broken transport, not the peer's answer.
    const bool transportBroke = error != E::NoError && (error <= E::UnknownNetworkError || error == E::ContentReSendError);
    if (hasStatus && !transportBroke && !shorterThanAnnounced()) {
        // A status arrived and the body with it; a status that is not a success is the peer's
        // answer, not a broken transport.
        out.outcome = HttpReply::Outcome::replied;
    } else if (hasStatus) {
        out.outcome = HttpReply::Outcome::cutShort;
        out.body.clear();
    } else {
        switch (error) {
        case E::ConnectionRefusedError: out.outcome = HttpReply::Outcome::refused; break;
        case E::HostNotFoundError: out.outcome = HttpReply::Outcome::hostNotFound; break;
        case E::RemoteHostClosedError:
        // The connection broke after a one-shot body went out; it is never sent again.
        case E::ContentReSendError:
        case E::UnknownNetworkError:
        case E::OperationCanceledError:
        case E::TemporaryNetworkFailureError:
        case E::NetworkSessionFailedError:
            out.outcome = HttpReply::Outcome::dropped;
            break;
        case E::TimeoutError:
            out.outcome = HttpReply::Outcome::idleTimeout;
            out.timeoutMs = limits.idleTimeoutMs;
            break;
        default: out.outcome = HttpReply::Outcome::otherError; break;
        }
    }
    if (out.outcome != HttpReply::Outcome::replied || !keepsBody(out.status))
        out.body.clear();
    if (out.outcome != HttpReply::Outcome::replied)
        qCDebug(lcHttpPeer) << "a call to" << call.url.host() << "ended:" << int(out.outcome) << out.errorString;
    co_return out;
}
