/*
 * Sends the calls of the main service and turns their replies into result envelopes.
 * Utils::request() goes through Connection::send(), which adds the token and language headers and
 * hands the call to one shared HttpPeer; the reply becomes a parsed envelope or a Failure with
 * translated text. A refusal for lack of authorisation can pass to the installed TokenRepairer,
 * whose result then replaces the call's own. The remote log uses the same peer through
 * sendPlain(), without the service's headers, while downloads have a peer of their own.
 */
#include "request.h"

#include "appSettings.h"
#include "failureText.h"
#include "lang.h"
#include "logging.h"
#include "requestLog.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonDocument>

// No slash is added between base and path, so one of them must bring it. The "?" stays even
// without a query: myUrl("log") ends in "log?".
QUrl myUrl(const QString &path, const QString &other)
{
    return QUrl(AppSettings::instance().baseUrl + path + QLatin1Char('?') + other, QUrl::TolerantMode);
}

// Names go in unencoded, so they must hold no character that has a meaning in a query. A value may
// hold one: the name q with the value a&b gives q=a%26b.
QString queryOf(const QList<QPair<QString, QString>> &items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (const auto &[name, value] : items)
        parts << name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    return parts.join(QLatin1Char('&'));
}

namespace {
QByteArray verbOf(HttpRequestType type)
{
    switch (type) {
    case HttpRequestType::get: return QByteArrayLiteral("GET");
    case HttpRequestType::post: return QByteArrayLiteral("POST");
    case HttpRequestType::put: return QByteArrayLiteral("PUT");
    case HttpRequestType::delete_: return QByteArrayLiteral("DELETE");
    }
    return QByteArrayLiteral("GET");
}

QByteArray encodeBody(const QJsonValue &data)
{
    if (data.isObject())
        return QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
    if (data.isArray())
        return QJsonDocument(data.toArray()).toJson(QJsonDocument::Compact);
    if (data.isUndefined())
        return {};
    // A scalar body: encode it as a one-element list and strip the brackets.
    QByteArray text = QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact);
    // The text a becomes ["a"], five bytes; taking three from index 1 leaves "a" with its quotes.
    return text.mid(1, text.size() - 2);
}

} // namespace

Connection::Connection()
    : m_peer(new HttpPeer(&Connection::limits, HttpPeer::Redirects::none))
{
    // Lives as long as the program: calls may be in flight until the very end.
}

Connection &Connection::instance()
{
    static Connection c;
    return c;
}

HttpLimits Connection::limits()
{
    const AppSettings &settings = AppSettings::instance();
    return {.connectTimeoutMs = settings.connectTimeoutMs,
            .idleTimeoutMs = settings.receiveTimeoutMs,
            .deadlineMs = settings.callDeadlineMs,
            .maxReplyBytes = settings.maxReplyBytes};
}

// Not a coroutine itself: it fills the call and returns the peer's task, so token and language are
// read when send() is called, not when the task is awaited. Data passed along with a GET is
// dropped.
QCoro::Task<HttpReply> Connection::send(QUrl url, HttpRequestType type, QJsonValue data, bool sentOnce)
{
    HttpCall call;
    call.url = url;
    call.verb = verbOf(type);
    call.sentOnce = sentOnce;
    // Exactly these headers; the token and the language are read as each request is sent.
    call.headers = {{QByteArrayLiteral("Authorization"), (Utils::state().tokenType() + QLatin1Char(' ') + Utils::state().userToken()).toUtf8()},
                    {QByteArrayLiteral("lang"), Utils::state().langCode().toUtf8()}};
    call.contentType = QByteArrayLiteral("application/json");
    if (type != HttpRequestType::get)
        call.body = encodeBody(data);
    return m_peer->send(std::move(call));
}

QCoro::Task<HttpReply> Connection::sendPlain(HttpCall call)
{
    const AppSettings &settings = AppSettings::instance();
    if (!call.maxReplyBytes)
        call.maxReplyBytes = settings.maxGrantReplyBytes;
    return m_peer->send(std::move(call));
}

// The HTTP client's description of the failure goes to the log; the screens get the translated
// text of its kind.
std::optional<Failure> Connection::failureOf(const HttpReply &reply)
{
    // The kind stays as the HTTP client found it, because request() decides on the token repair by
    // it; only the message is replaced.
    std::optional<Failure> failure = HttpPeer::failureOf(reply);
    if (!failure)
        return failure;
    qCInfo(lcRequest).noquote() << "a call to the service failed:" << failure->message;
    // A status is shown only for a reply or a refused redirect. Otherwise 0 is passed, which keeps
    // failureText() from adding a number.
    const bool statusFailure = reply.replied() || reply.outcome == HttpReply::Outcome::redirectRefused;
    failure->message = reply.outcome == HttpReply::Outcome::hostNotFound
        ? Lang::get(QStringLiteral("check_your_internet_connection"))
        : Utils::failureText(failure->kind, statusFailure ? reply.status : 0);
    return failure;
}

HttpPeer &downloadPeer()
{
    // Allocated once and never deleted, so no destructor runs at program exit while a download may
    // still be using it.
    static HttpPeer *peer = new HttpPeer(
        [] {
            const AppSettings &settings = AppSettings::instance();
            return HttpLimits{.connectTimeoutMs = settings.connectTimeoutMs,
                              .idleTimeoutMs = settings.receiveTimeoutMs,
                              .deadlineMs = settings.callDeadlineMs,
                              .maxReplyBytes = settings.maxPictureBytes};
        },
        HttpPeer::Redirects::sameOrigin);
    return *peer;
}

namespace Utils {
QString failureText(FailureKind kind, int status)
{
    switch (kind) {
    case FailureKind::noConnection: return Lang::get(QStringLiteral("failure_no_connection"));
    case FailureKind::timeout: return Lang::get(QStringLiteral("failure_timeout"));
    case FailureKind::refusedSignIn: return Lang::get(QStringLiteral("failure_refused_sign_in"));
    case FailureKind::unauthorised: return Lang::get(QStringLiteral("failure_unauthorised"));
    case FailureKind::serverStatus: {
        const QString text = Lang::get(QStringLiteral("failure_server_status"));
        // Status 503 adds " (503)" to the text; 0 stands for no status and leaves the text bare.
        return status > 0 ? text + QStringLiteral(" (") + QString::number(status) + QLatin1Char(')') : text;
    }
    case FailureKind::refusedByService: return Lang::get(QStringLiteral("error_occurred"));
    case FailureKind::unreadableReply: return Lang::get(QStringLiteral("server_reply_unreadable"));
    }
    return Lang::get(QStringLiteral("error_occurred"));
}

QCoro::Task<MyResult> request(QUrl url, RequestOptions options)
{
    // Address and options are taken by value, so they live in the coroutine and can still be used
    // after this suspension.
    const HttpReply reply = co_await Connection::instance().send(url, options.requestType, options.data, options.sentOnce);

    if (reply.success()) {
        // Only 200 carries an envelope. Another success status, such as 204, becomes a
        // serverStatus failure and its body is not parsed.
        if (reply.status != 200) {
            qCInfo(lcRequest).noquote() << "a call to" << url.path() << "answered with status" << reply.status
                                        << QString::fromLatin1(reply.reason);
            co_return MyResult::failed({FailureKind::serverStatus, failureText(FailureKind::serverStatus, reply.status)});
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            qCWarning(lcRequest) << "unreadable reply from" << url.path() << parseError.errorString();
            co_return MyResult::failed({FailureKind::unreadableReply, Lang::get(QStringLiteral("server_reply_unreadable"))});
        }
        co_return MyResult::fromJson(doc.object());
    }

    qCDebug(lcRequest) << "request to" << url.path() << "failed";
    const Failure failure = Connection::failureOf(reply).value_or(Failure{});
    TokenRepairer *repairer = Utils::state().tokenRepairer();
    // The repair needs three things: the unauthorised kind, a caller that did not ask for the
    // plain failure, and an installed repairer. The options go along whole, so the repairer sees
    // isTokenRefreshAgainRequestCall, which is not checked here.
    if (failure.kind == FailureKind::unauthorised && !options.returnError && repairer) {
        QCoro::Task<MyResult> repairing = repairer->repair(url, options, failure.message);
        MyResult repaired = co_await std::move(repairing);
        co_return repaired;
    }
    co_return MyResult::failed(failure);
}
} // namespace Utils

QJsonObject RequestLog::toMap() const
{
    return {{QStringLiteral("username"), username}, {QStringLiteral("note"), note}, {QStringLiteral("url"), url}};
}

QCoro::Task<> RequestLog::requestLogCreate() const
{
    // Through the service's connection, with its time-outs, but without its headers; a POST,
    // so it is never sent twice.
    HttpCall call;
    call.url = myUrl(QStringLiteral("log"));
    call.verb = QByteArrayLiteral("POST");
    call.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json; charset=UTF-8")}};
    call.body = QJsonDocument(toMap()).toJson(QJsonDocument::Compact);
    // The record's fields have been copied into the body by now, and nothing after the wait
    // touches the record.
    const HttpReply reply = co_await Connection::instance().sendPlain(std::move(call));
    if (reply.replied())
        qCInfo(lcRequest) << "Log request sent successfully.";
    else
        qCInfo(lcRequest).noquote() << "Failed to send log, error: " + HttpPeer::failureOf(reply).value_or(Failure{}).message;
}
