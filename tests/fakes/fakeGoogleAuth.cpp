/*
 * An approval at "auth" stores the challenge and redirect under a new code, and a POST to "token"
 * trades that code for tokens if both still fit. Refusals pass through refuse(), which also notes
 * the reason for the test to read. The link opener at the end plays the browser: it fetches the
 * authorisation page and then the address it redirects to, so the code reaches the application
 * over real HTTP.
 */
#include "fakeGoogleAuth.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrlQuery>
#include <qcoro/qcorosignal.h>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// The first pair of that name wins. The flag tells a parameter sent empty from one not sent, which
// the returned string alone cannot.
QString valueOf(const QList<QPair<QString, QString>> &pairs, const QString &name, bool *present = nullptr)
{
    for (const auto &[key, value] : pairs) {
        if (key == name) {
            if (present)
                *present = true;
            return value;
        }
    }
    if (present)
        *present = false;
    return QString();
}

bool isLoopback(const QString &address)
{
    const QUrl url(address);
    return url.isValid() && url.scheme() == QLatin1String("http")
        && (url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost")) && url.port() > 0;
}

// This is the S256 transformation of PKCE. The 32 bytes of the hash always give 43 characters once
// the padding is left off.
QString s256(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
} // namespace

FakeGoogleAuth::FakeGoogleAuth(QObject *parent) : RecordingHttpServer(parent) {}

quint16 FakeGoogleAuth::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString FakeGoogleAuth::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

// Many refusals share an error code such as "invalid_request", so the reason is what tells them
// apart in refusals().
FakeReply FakeGoogleAuth::refuse(const QString &error, const QString &why, int status)
{
    m_refusals.append(why);
    return FakeReply::json(QJsonObject{{s("error"), error}, {s("error_description"), why}}, status);
}

FakeReply FakeGoogleAuth::tokens(bool withRefresh)
{
    // Codes and tokens draw on one counter. A first approval takes 1, its exchange gives
    // ya29.fake-access-2 and 1//fake-refresh-2, and a renewal after that gives ya29.fake-access-3.
    ++m_serial;
    const QString access = s("ya29.fake-access-%1").arg(m_serial);
    // Tokens are not taken out of this set again: the lifetime is only reported to the client, and
    // isAccessToken() still accepts a token after that time.
    m_access.insert(access);
    m_issuedAccess.append(access);
    QJsonObject body{{s("access_token"), access},
                     {s("expires_in"), m_lifetime},
                     {s("token_type"), s("Bearer")},
                     {s("scope"), s("https://www.googleapis.com/auth/drive.readonly")}};
    if (withRefresh) {
        const QString refresh = s("1//fake-refresh-%1").arg(m_serial);
        m_refresh.insert(refresh);
        m_issuedRefresh.append(refresh);
        body.insert(s("refresh_token"), refresh);
    }
    return FakeReply::json(body);
}

FakeReply FakeGoogleAuth::answer(const RecordedRequest &r)
{
    if (r.method == "GET" && r.path == QLatin1String("auth")) {
        const auto &q = r.query;
        bool secret = false;
        valueOf(q, s("client_secret"), &secret);
        // Presence alone is refused, even with an empty value.
        if (secret)
            return refuse(s("invalid_request"), s("an installed app sends no client secret"));
        if (valueOf(q, s("response_type")) != QLatin1String("code"))
            return refuse(s("unsupported_response_type"), s("response_type is not code"));
        if (valueOf(q, s("client_id")) != m_clientId)
            return refuse(s("invalid_client"), s("unknown client"), 401);
        const QString redirect = valueOf(q, s("redirect_uri"));
        if (!isLoopback(redirect))
            return refuse(s("invalid_request"), s("the redirect is not a loopback address"));
        const QString challenge = valueOf(q, s("code_challenge"));
        // An S256 challenge has 43 characters, so a missing or cut one fails on length, and a
        // "plain" one fails on its method.
        if (challenge.size() < 43 || valueOf(q, s("code_challenge_method")) != QLatin1String("S256"))
            return refuse(s("invalid_request"), s("no S256 code challenge"));
        if (!valueOf(q, s("scope")).contains(QLatin1String("drive.readonly")))
            return refuse(s("invalid_scope"), s("the Drive read-only scope is not asked for"));
        QUrl back(redirect);
        // Starting from the redirect's own query keeps parameters the application put there.
        QUrlQuery answer(back);
        // Denial comes after all the checks, so a malformed request is still refused directly and
        // never reaches the loopback address. It is not added to refusals().
        if (m_deny) {
            answer.addQueryItem(s("error"), s("access_denied"));
        } else {
            // The slash is replaced, so the first code reads 4_fake-code-1.
            const QString code = s("4/fake-code-%1").arg(++m_serial).replace(QLatin1Char('/'), QLatin1Char('_'));
            m_codes.insert(code, Grant{challenge, redirect, m_clientId});
            answer.addQueryItem(s("code"), code);
        }
        // The state goes back unchanged on approval and denial alike, so the application can match
        // either answer to its request.
        answer.addQueryItem(s("state"), valueOf(q, s("state")));
        back.setQuery(answer);
        return FakeReply::redirect(back.toString(QUrl::FullyEncoded));
    }
    if (r.method == "POST" && r.path == QLatin1String("token")) {
        const auto form = r.form();
        bool secret = false;
        valueOf(form, s("client_secret"), &secret);
        if (secret)
            return refuse(s("invalid_request"), s("an installed app sends no client secret"));
        if (valueOf(form, s("client_id")) != m_clientId)
            return refuse(s("invalid_client"), s("unknown client"), 401);
        const QString grant = valueOf(form, s("grant_type"));
        if (grant == QLatin1String("authorization_code")) {
            const QString code = valueOf(form, s("code"));
            const auto it = m_codes.constFind(code);
            if (it == m_codes.constEnd())
                return refuse(s("invalid_grant"), s("unknown or used code"));
            // The grant is copied because removing the code invalidates the iterator. The code is
            // used up before the checks below, so after a wrong redirect or verifier a second try
            // with the right values is refused as well, and a new approval is needed.
            const Grant g = *it;
            m_codes.remove(code);
            if (valueOf(form, s("redirect_uri")) != g.redirect)
                return refuse(s("invalid_grant"), s("the redirect differs from the approval's"));
            if (s256(valueOf(form, s("code_verifier"))) != g.challenge)
                return refuse(s("invalid_grant"), s("the code verifier does not match the challenge"));
            return tokens(true);
        }
        if (grant == QLatin1String("refresh_token")) {
            // A renewal token stays valid and can be used again. The answer brings no new one, so
            // the client has to keep the one it has.
            if (!m_refresh.contains(valueOf(form, s("refresh_token"))))
                return refuse(s("invalid_grant"), s("unknown renewal token"));
            return tokens(false);
        }
        return refuse(s("unsupported_grant_type"), s("unknown grant type"));
    }
    return FakeReply::raw(404, "not found");
}

bool FakeGoogleAuth::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const RecordedRequest r = record(request);
    FakeMainService::send(socket, answer(r));
    return true;
}

void FakeGoogleAuth::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    FakeMainService::send(socket, FakeReply::raw(404, "not found"));
}

ApprovingLinkOpener::ApprovingLinkOpener()
    : m_network(new QNetworkAccessManager())
{
    // Qt would otherwise follow the redirect by itself, and openUrl() could not read its target
    // from the first reply.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    LinkOpener::install(this);
}

ApprovingLinkOpener::~ApprovingLinkOpener()
{
    // This installs null rather than an opener that was there before, so tests should keep only
    // one of these alive at a time.
    LinkOpener::install(nullptr);
    delete m_network;
}

// The address is taken by value because the coroutine suspends and uses it again afterwards, when
// a caller's reference might be gone.
QCoro::Task<bool> ApprovingLinkOpener::openUrl(QUrl url)
{
    opened.append(url);
    QPointer<QNetworkAccessManager> network(m_network);
    QNetworkReply *page = m_network->get(QNetworkRequest(url));
    co_await qCoro(page, &QNetworkReply::finished);
    page->deleteLater();
    const QUrl next = page->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // Without a redirect the page itself decides the result. A refused authorisation (400 or 401)
    // counts as a network error in Qt and gives false, with lastPage left as it was.
    if (!network || next.isEmpty())
        co_return page->error() == QNetworkReply::NoError;
    // Resolving against the first address also copes with a relative redirect; an absolute one is
    // used as it is.
    QNetworkReply *back = network->get(QNetworkRequest(url.resolved(next)));
    co_await qCoro(back, &QNetworkReply::finished);
    back->deleteLater();
    lastPage = back->readAll();
    // The result is true whatever the loopback answered, even if it could not be reached, so a
    // test looks at lastPage to learn how that went.
    co_return true;
}
