#pragma once

#include "dtbLinkHttp.h"
#include "dtbLinkRecords.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The client of the card processor's backend. It obtains and renews the terminal's access
// token by a password grant, builds the headers every processor request carries, sends one JSON
// request and reads the reply envelope {"status_code", "msg", "ret"}. Every failure comes back
// as a "ng" envelope with a message of its own, never as an exception:
//   "396" "Сервер хариу өгсөнгүй"    no reply in time (20 s; 10 s for the token grant)
//   "300" "No Internet connection"   the connection failed or broke
//   "005" the failure's text          another failure (an HTTP client failure, a reply that is not JSON)
//   "error" the failure's text        another error (a reply without "msg", a non-text "status_code")
// It keeps no state: the token, the terminal data and the environment flag live in the
// terminal store (DtbLinkStorage).
class DtbLinkNet
{
public:
    using Response = ApiResponse<EncApiRet>;
    using ResponseHeaders = QList<QPair<QByteArray, QByteArray>>;

    static inline const QString dateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    static inline const QString tranDateFormat = QStringLiteral("yyyyMMddHHmmss");
    static inline const QString tokenPath = QStringLiteral("v1/access_token");
    // Without a stored environment nothing is sent to the processor; every request, a card
    // sale among them, ends "ng" with this code and message.
    static inline const QString noEnvironmentCode = QStringLiteral("error");
    static inline const QString noEnvironmentMessage =
        QStringLiteral("Картын терминалын орчин тохируулагдаагүй байна. Картаар төлөх боломжгүй.");
    // A token's lifetime when the processor gives none.
    static constexpr qint64 defaultExpiresIn = 36000;

    // Whether the processor may have carried out a request: it was never sent, the processor's
    // readable envelope came back, or the reply was lost (late, cut, too large, redirected, or
    // not a readable envelope) after the request may have reached it.
    enum class Delivery { notSent, answered, unknown };

    struct Options
    {
        // Replaces the default headers (buildAuthHeader).
        std::optional<DtbHeaders> headers;
        // Given the reply's headers (names in lower case) after a successful reply.
        std::function<void(const ResponseHeaders &)> onRespHeader;
        // Reads the reply's "ret" object; without it only "status_code" and "msg" are read.
        Response::Reader fromJson;
        // Told how the request ended (see Delivery), once or more, the last time right before
        // the request's result is given. An "ok" envelope whose "ret" does not read, or an
        // envelope that is neither a 200 "ok" nor an "ng", counts as unknown.
        std::function<void(Delivery)> delivered;
    };

    // The result of a token renewal: a token, none (no init data, or the processor refused),
    // or a failure of the exchange itself.
    struct TokenOutcome
    {
        std::optional<AuthResp> token;
        std::optional<Msg> failure;
    };

    static DtbLinkNet &instance();

    // POSTs the body (JSON text, sent as UTF-8) to the path ("/v1/sale") of the selected host.
    // title labels the request in diagnostics ("sale tran").
    QCoro::Task<Response> request(QString body, QString path, QString title, Options options = {});

    // The default headers: defaultHeader applied to buildHeader. A failure to renew the token
    // on the way is left in *failure.
    QCoro::Task<DtbHeaders> buildAuthHeader(std::optional<Msg> *failure = nullptr);
    // The terminal's descriptive headers, in order.
    DtbHeaders buildHeader() const;
    // Adds "content-type", and "authorization" and "Terminal-Id" when both a valid token and
    // init data exist, each only when missing.
    QCoro::Task<DtbHeaders> defaultHeader(DtbHeaders headers, std::optional<Msg> *failure = nullptr);

    // The stored token while its age is below its lifetime, else a renewed one.
    QCoro::Task<TokenOutcome> validToken();
    // Renews the token with the stored init data's credentials; none without init data.
    QCoro::Task<TokenOutcome> refreshToken();
    // The password grant; on success the token gets its receipt time and is stored.
    QCoro::Task<TokenOutcome> newToken(QString password, QString username);

    // The address of a path on the host that the stored environment flag selects.
    QUrl url(const QString &path) const;
    QString backendHost() const;
    // "<system name>(<version>)/<kernel>)/<device name>/<marketing name>" as the user-agent
    // headers end.
    static QString deviceSuffix();
    // The user-agent header of a request that brings its own headers.
    static QString requestUserAgent();

    // The clock; tests set a fixed one.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

private:
    DtbLinkNet() = default;
};
