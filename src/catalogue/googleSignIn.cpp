/*
 * Holds one Google account: it gains tokens through an approval in the browser, keeps them
 * enciphered in the preferences and hands out a bearer header. Both signIn and renew post a form
 * through tokenCall, and a good answer goes on to takeTokens, which changes only the members;
 * storing and notifying are left to the callers. Holding either token counts as being signed in.
 * Errors travel as text, with an empty optional meaning success. The stored account is loaded on
 * the first call of instance, before anyone can ask for its state.
 */
#include "googleSignIn.h"

#include "appSettings.h"
#include "cipher.h"
#include "clock.h"
#include "lifetime.h"
#include "linkOpener.h"
#include "preferences.h"
#include "request.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QOAuthHttpServerReplyHandler>
#include <QPointer>
#include <memory>
#include <qcoro/qcorosignal.h>

Q_LOGGING_CATEGORY(lcDrive, "vurn.drive")

namespace {
// Encodes everything but letters, digits and "-._~", so a "&" or "=" inside a value cannot be
// taken for a separator; "://" becomes "%3A%2F%2F".
QByteArray formValue(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

// Serves both the token request's body and the browser address's query. The fields a=1 and b="x y"
// give "a=1&b=x%20y", in the order given.
QByteArray form(const QList<QPair<QString, QString>> &fields)
{
    QByteArray out;
    for (const auto &[key, value] : fields) {
        if (!out.isEmpty())
            out.append('&');
        out.append(formValue(key)).append('=').append(formValue(value));
    }
    return out;
}

QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Carries the loopback's answer to the waiting sign-in.
class Approval : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // Wakes the waiting coroutine; the values themselves are read from the shared `arrived`, not
    // from this signal.
    void answered(const QVariantMap &values);
};
} // namespace

GoogleSignIn::GoogleSignIn(QObject *parent) : QObject(parent) {}

GoogleSignIn &GoogleSignIn::instance()
{
    // Created once and never deleted; load returns at once on later calls.
    static GoogleSignIn *signIn = new GoogleSignIn();
    signIn->load();
    return *signIn;
}

// 32 bytes are 256 bits, which at 6 bits a character make 43 characters without padding. An empty
// result means no random bytes were available, and signIn stops on it.
QString GoogleSignIn::makeVerifier()
{
    const std::optional<QByteArray> bytes = Cipher::randomBytes(32);
    return bytes ? base64Url(*bytes) : QString();
}

// The hash is taken over the verifier's characters, not over the 32 bytes they encode, as PKCE
// defines S256.
QString GoogleSignIn::challengeOf(const QString &verifier)
{
    return base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
}

void GoogleSignIn::load()
{
    if (m_loaded)
        return;
    // Set before reading, so an unreadable record is tried and logged once and not at each call of
    // instance.
    m_loaded = true;
    const QString sealed = Preferences::instance().getString(storeKey);
    if (sealed.isEmpty())
        return;
    QString why;
    const std::optional<QString> plain = Utils::decrypt(sealed, &why);
    // A failed deciphering, a text that is not JSON and an empty object all end as an empty
    // object, so one test below covers them.
    const QJsonObject stored = plain ? QJsonDocument::fromJson(plain->toUtf8()).object() : QJsonObject();
    if (stored.isEmpty()) {
        qCWarning(lcDrive).noquote() << "the stored Google account cannot be read:" << (why.isEmpty() ? QStringLiteral("not a record") : why);
        return;
    }
    m_accessToken = stored.value(QStringLiteral("access")).toString();
    m_refreshToken = stored.value(QStringLiteral("refresh")).toString();
    // The time is kept in milliseconds as a JSON number. A missing value reads as 0, a time in
    // 1970, so the token counts as expired and is renewed before use.
    m_expiresAt = QDateTime::fromMSecsSinceEpoch(qint64(stored.value(QStringLiteral("expiresAt")).toDouble()), Qt::UTC);
}

// Follows the members as they stand: with no token left it removes the record, otherwise it
// replaces it. Change the tokens first, then call this.
void GoogleSignIn::store()
{
    if (!signedIn()) {
        if (Preferences::instance().contains(storeKey) && !Preferences::instance().remove(storeKey))
            qCWarning(lcDrive) << "the stored Google account cannot be removed";
        return;
    }
    const QJsonObject record{{QStringLiteral("access"), m_accessToken},
                             {QStringLiteral("refresh"), m_refreshToken},
                             {QStringLiteral("expiresAt"), double(m_expiresAt.toMSecsSinceEpoch())}};
    QString why;
    const std::optional<QString> sealed = Utils::encrypt(QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)), &why);
    if (!sealed) {
        qCWarning(lcDrive).noquote() << "the Google account cannot be enciphered:" << why;
        // The members stay as they are, so the account still works during this run; the tokens are
        // not written in plain form instead.
        return;
    }
    if (!Preferences::instance().setString(storeKey, *sealed))
        qCWarning(lcDrive) << "the Google account cannot be stored";
}

// The argument must be read before the tokens change. Listeners are told of a sign-out and of
// every state that ends signed in, even if it was so before, since the account may be another one;
// signed out before and after stays silent.
void GoogleSignIn::setAccount(bool wasSignedIn)
{
    store();
    if (wasSignedIn != signedIn() || signedIn())
        emit accountChanged(signedIn());
}

std::optional<QString> GoogleSignIn::takeTokens(const QByteArray &body)
{
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    const QString access = answer.value(QStringLiteral("access_token")).toString();
    // Nothing has been assigned yet, so an unusable answer leaves the earlier tokens in place.
    if (access.isEmpty())
        return QStringLiteral("the token answer holds no access token");
    m_accessToken = access;
    const QString refresh = answer.value(QStringLiteral("refresh_token")).toString();
    // A renewal's answer may leave out the refresh token; the one already held then stays in use.
    if (!refresh.isEmpty())
        m_refreshToken = refresh;
    const double seconds = answer.value(QStringLiteral("expires_in")).toDouble(3600);
    // 3599 is taken as it is; zero, a negative number, or 366 days and more fall back to 3600
    // seconds, as does a value that is missing or not a number.
    const qint64 lifetime = seconds > 0 && seconds < 366.0 * 24 * 3600 ? qint64(seconds) : 3600;
    m_expiresAt = Clock::now().toUTC().addSecs(lifetime);
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> GoogleSignIn::tokenCall(QByteArray body)
{
    HttpCall call;
    call.url = QUrl(AppSettings::instance().googleTokenUrl);
    call.verb = QByteArrayLiteral("POST");
    call.contentType = QByteArrayLiteral("application/x-www-form-urlencoded");
    call.body = std::move(body);
    call.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    // The error code read further down comes from the body of a refused request.
    call.readErrorBody = true;
    auto sending = downloadPeer().send(std::move(call));
    const HttpReply reply = co_await std::move(sending);
    if (!reply.success()) {
        const std::optional<Failure> failure = HttpPeer::failureOf(reply);
        // The answer's "error" code says why (never a token); the body is not logged.
        const QString code = QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("error")).toString();
        QString text = failure ? failure->message : QStringLiteral("status %1").arg(reply.status);
        // The code is appended in brackets, as in "(invalid_grant)"; renew searches the text for
        // it, so it must stay part of the result.
        if (!code.isEmpty())
            text += QStringLiteral(" (") + code + QStringLiteral(")");
        co_return text;
    }
    co_return takeTokens(reply.body);
}

QCoro::Task<std::optional<QString>> GoogleSignIn::renew()
{
    if (m_refreshToken.isEmpty())
        co_return QStringLiteral("the account has no renewal token");
    const bool was = signedIn();
    QPointer<GoogleSignIn> self(this);
    auto calling = tokenCall(form({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                   {QStringLiteral("refresh_token"), m_refreshToken},
                                   {QStringLiteral("client_id"), AppSettings::instance().googleClientId}}));
    std::optional<QString> error = co_await std::move(calling);
    // The object may have gone during the wait, so no member is touched before this test.
    if (!self)
        co_return error;
    // Only this code drops the account. Other errors, such as a lost connection, keep the tokens
    // so that a later call can try again.
    if (error && error->contains(QLatin1String("invalid_grant"))) {
        // The account was withdrawn at Google: forget it.
        m_accessToken.clear();
        m_refreshToken.clear();
        setAccount(was);
    } else if (!error) {
        // Stored without a notification: the account is still signed in, and a notification would
        // make every connected gallery list its root folder again.
        store();
    }
    co_return error;
}

QCoro::Task<bool> GoogleSignIn::signInSilently()
{
    if (!signedIn())
        co_return false;
    // The 60 seconds keep a token from running out on its way: one that expires at 12:00:00 is
    // renewed from 11:59:00 on.
    if (m_accessToken.isEmpty() || Clock::now().toUTC().addSecs(60) >= m_expiresAt) {
        auto renewing = renew();
        const std::optional<QString> error = co_await std::move(renewing);
        if (error)
            qCWarning(lcDrive).noquote() << "the Google account cannot be renewed:" << *error;
    }
    // A failed renewal still ends in true if it left a token behind; after invalid_grant both are
    // gone and renew has already told the listeners.
    if (signedIn())
        emit accountChanged(true);
    co_return signedIn();
}

QCoro::Task<std::optional<QString>> GoogleSignIn::signIn()
{
    const AppSettings &settings = AppSettings::instance();
    if (settings.googleClientId.isEmpty())
        co_return QStringLiteral("no Google client id is set (VURN_GOOGLE_CLIENT_ID)");
    const QString verifier = makeVerifier();
    // The state ties the redirect to this attempt, while the verifier ties the code exchange to
    // it; they are drawn separately because the state travels through the browser in the open.
    const QString state = makeVerifier();
    if (verifier.isEmpty() || state.isEmpty())
        co_return QStringLiteral("no random value could be drawn");

    QPointer<GoogleSignIn> self(this);
    // Port 0 lets the system pick a free port, so the redirect address is known only once the
    // handler listens.
    auto *handler = new QOAuthHttpServerReplyHandler(QHostAddress::LocalHost, 0, this);
    if (!handler->isListening()) {
        handler->deleteLater();
        co_return QStringLiteral("the loopback address cannot be listened on");
    }
    handler->setCallbackText(QStringLiteral("Vurn: you may close this page."));
    auto *approval = new Approval(handler);
    // The answer is kept as it comes, even while the browser is still being opened.
    auto arrived = std::make_shared<std::optional<QVariantMap>>();
    connect(handler, &QAbstractOAuthReplyHandler::callbackReceived, approval, [approval, arrived](const QVariantMap &values) {
        // The first answer counts; a page loaded again must not replace it.
        if (*arrived)
            return;
        *arrived = values;
        emit approval->answered(values);
    });
    // Kept for the exchange below, which has to name the same redirect address as the approval
    // request.
    const QString redirect = handler->callback();

    QUrl address(settings.googleAuthUrl);
    const QByteArray asked = form({{QStringLiteral("response_type"), QStringLiteral("code")},
                                   {QStringLiteral("client_id"), settings.googleClientId},
                                   {QStringLiteral("redirect_uri"), redirect},
                                   {QStringLiteral("scope"), scope},
                                   {QStringLiteral("state"), state},
                                   {QStringLiteral("code_challenge"), challengeOf(verifier)},
                                   {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
                                   {QStringLiteral("access_type"), QStringLiteral("offline")}});
    const QString before = address.query(QUrl::FullyEncoded);
    // A query already in the configured address is kept: "a=1" becomes "a=1&response_type=code"
    // and so on.
    address.setQuery((before.isEmpty() ? QString() : before + QLatin1Char('&')) + QString::fromLatin1(asked), QUrl::StrictMode);

    auto opening = LinkOpener::instance().openUrl(address);
    const bool opened = co_await std::move(opening);
    // An answer that came while the browser was opening has already sent its signal, and waiting
    // for it now would last until the timeout.
    if (opened && self && !*arrived) {
        auto waiting = qCoro(approval, &Approval::answered, std::chrono::milliseconds(approvalTimeoutMs));
        co_await std::move(waiting);
    }
    // Still empty when the wait timed out.
    const std::optional<QVariantMap> answer = *arrived;
    if (!self)
        co_return QStringLiteral("the sign-in ended");
    // Closed before the checks, so no outcome below leaves the port open.
    handler->close();
    handler->deleteLater();
    if (!opened)
        co_return browserUnavailable;
    if (!answer)
        co_return QStringLiteral("no approval arrived in time");
    // Checked before any other value is used, since another page could also call the loopback
    // address.
    if (answer->value(QStringLiteral("state")).toString() != state)
        co_return QStringLiteral("the approval does not belong to this sign-in");
    const QString refused = answer->value(QStringLiteral("error")).toString();
    if (!refused.isEmpty())
        co_return QStringLiteral("refused: ") + refused;
    const QString code = answer->value(QStringLiteral("code")).toString();
    if (code.isEmpty())
        co_return QStringLiteral("the approval holds no code");

    const bool was = signedIn();
    auto exchanging = tokenCall(form({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                      {QStringLiteral("code"), code},
                                      {QStringLiteral("redirect_uri"), redirect},
                                      {QStringLiteral("client_id"), settings.googleClientId},
                                      {QStringLiteral("code_verifier"), verifier}}));
    const std::optional<QString> error = co_await std::move(exchanging);
    if (!self)
        co_return QStringLiteral("the sign-in ended");
    if (error)
        co_return error;
    // Stores and notifies before the caller resumes, so a connected gallery already knows it is
    // signed in.
    setAccount(was);
    co_return std::nullopt;
}

void GoogleSignIn::signOut()
{
    const bool was = signedIn();
    m_accessToken.clear();
    m_refreshToken.clear();
    m_expiresAt = QDateTime();
    // Both tokens are empty by now, which makes this remove the stored record.
    store();
    emit accountChanged(false);
    Q_UNUSED(was);
}

QCoro::Task<GoogleSignIn::HeadersResult> GoogleSignIn::authorizationHeaders()
{
    if (!signedIn())
        co_return QStringLiteral("nobody is signed in");
    if (m_accessToken.isEmpty() || Clock::now().toUTC().addSecs(60) >= m_expiresAt) {
        auto renewing = renew();
        const std::optional<QString> error = co_await std::move(renewing);
        // Unlike signInSilently, this passes the renewal's error on, so no request goes out with a
        // token that is about to expire.
        if (error)
            co_return *error;
    }
    // The token is read from the member after the renewal, so a renewed one is used.
    co_return Headers{{QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + m_accessToken.toUtf8()}};
}

#include "googleSignIn.moc"
