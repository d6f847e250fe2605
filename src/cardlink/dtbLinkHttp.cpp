#include "dtbLinkHttp.h"

#include "httpPeer.h"

namespace {
// The limits of the call being started: the connection, the silence and the whole exchange all
// end within the call's time-out, and the reply is limited in size. The peer reads them as the
// call starts, before the call first waits.
struct CallLimits
{
    int timeoutMs = 0;
    qint64 maxBytes = 0;
};
CallLimits current;
} // namespace

QCoro::Task<DtbLinkHttp::Reply> DtbLinkHttp::post(QUrl url, DtbHeaders headers, QByteArray body, int timeoutMs,
                                                  qint64 maxBytes)
{
    // The processor's peer; a redirect is never followed (the request carries the terminal's
    // token and credentials, so a 3xx reply comes back as its status).
    static HttpPeer *processor = new HttpPeer(
        [] {
            return HttpLimits{.connectTimeoutMs = current.timeoutMs,
                              .idleTimeoutMs = current.timeoutMs,
                              .deadlineMs = current.timeoutMs,
                              .maxReplyBytes = current.maxBytes};
        },
        HttpPeer::Redirects::none);

    HttpCall call;
    call.url = url;
    call.verb = QByteArrayLiteral("POST");
    call.body = body;
    // An empty value is sent as an empty header (a null one would drop the header).
    for (const auto &[name, value] : headers)
        call.headers.append({name.toUtf8(), value.isEmpty() ? QByteArray("") : value.toUtf8()});
    // A refusal's envelope is read like any other.
    call.readErrorBody = true;
    call.maxReplyBytes = maxBytes;
    call.deadlineMs = timeoutMs;
    // The peer reads its limits as the call starts, before the first suspension.
    current = CallLimits{timeoutMs, maxBytes};
    const HttpReply reply = co_await processor->send(call);

    Reply out;
    switch (reply.outcome) {
    case HttpReply::Outcome::replied:
        out.status = reply.status;
        out.headers = reply.headers;
        out.body = reply.body;
        co_return out;
    case HttpReply::Outcome::connectTimeout:
    case HttpReply::Outcome::idleTimeout:
    case HttpReply::Outcome::deadline:
        out.failure = Reply::Failure::timeout;
        out.error = QStringLiteral("no reply within %1 ms").arg(timeoutMs);
        co_return out;
    case HttpReply::Outcome::refused:
    case HttpReply::Outcome::hostNotFound:
        out.mayHaveArrived = false;
        out.failure = Reply::Failure::connection;
        break;
    case HttpReply::Outcome::dropped:
    case HttpReply::Outcome::cutShort:
        out.failure = Reply::Failure::connection;
        break;
    case HttpReply::Outcome::tooLarge:
        out.failure = Reply::Failure::other;
        out.error = QStringLiteral("the reply is larger than %1 bytes").arg(maxBytes);
        co_return out;
    case HttpReply::Outcome::redirectRefused:
    case HttpReply::Outcome::sinkFailed:
    case HttpReply::Outcome::otherError:
        out.failure = Reply::Failure::other;
        break;
    }
    const std::optional<Failure> failure = HttpPeer::failureOf(reply);
    out.error = failure ? failure->message : reply.errorString;
    co_return out;
}
