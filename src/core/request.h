#pragma once

#include "enums.h"
#include "httpPeer.h"
#include "myResult.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

// The address of a call of the main service: the base address, the path, "?" and the query
// text, joined as they stand. The query text is built with queryOf(), which encodes each value.
QUrl myUrl(const QString &path, const QString &other = QString());

// "name=value&name=value" in the given order, each value percent-encoded on its own.
QString queryOf(const QList<QPair<QString, QString>> &items);

struct RequestOptions
{
    // The body, a JSON object or list; ignored by GET.
    QJsonValue data = QJsonValue(QJsonValue::Undefined);
    // False forbids the repeat after a new token (the repair passes false when it repeats).
    bool isTokenRefreshAgainRequestCall = true;
    HttpRequestType requestType = HttpRequestType::get;
    // True asks for the plain failure on status 401 instead of the token repair.
    bool returnError = false;
    // A call that pays or changes something: never sent a second time when its connection drops,
    // whatever its verb (HttpCall::sentOnce).
    bool sentOnce = false;
};

// Takes over a request of the main service refused with 401 (when the caller did not ask for
// the plain failure). The application root installs one into the application state
// (AppState::setTokenRepairer); without one, the refusal is the call's result.
class TokenRepairer
{
public:
    virtual ~TokenRepairer() = default;
    // The call's result, given the request and the refusal's description.
    virtual QCoro::Task<MyResult> repair(QUrl url, RequestOptions options, QString failure) = 0;
};

namespace Utils {
// The one door to the main service: sends the request with the bearer and language headers,
// reads a 200 reply into the envelope and turns every failure into a failed envelope.
QCoro::Task<MyResult> request(QUrl url, RequestOptions options = {});
} // namespace Utils

// The one client of the main service: every call to it goes through here (the request
// function, the password grant, the remote log). It follows no redirect, so the token and the
// language never reach another server.
class Connection
{
public:
    static Connection &instance();

    // A call with the service's headers: exactly "Authorization" (the token type, a blank and
    // the token, read now) and "lang", and the content type "application/json".
    QCoro::Task<HttpReply> send(QUrl url, HttpRequestType type, QJsonValue data, bool sentOnce = false);
    // A call with only its own headers (the grant, the remote log), with the smaller reply
    // limit of those calls.
    QCoro::Task<HttpReply> sendPlain(HttpCall call);

    // The failure of a reply in the words the program shows (a failed name lookup asks to check
    // the connection); nothing for a success status.
    static std::optional<Failure> failureOf(const HttpReply &reply);

    // The limits of the main service, from the settings.
    static HttpLimits limits();

private:
    Connection();
    HttpPeer *m_peer;
};

// The client of the downloads (update archive, pictures): its own connection, redirects only
// within the same origin.
HttpPeer &downloadPeer();
