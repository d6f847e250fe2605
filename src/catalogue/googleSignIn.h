#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLoggingCategory>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

Q_DECLARE_LOGGING_CATEGORY(lcDrive)

// The Google account of the Drive gallery: the installed-app sign-in (authorisation code with
// PKCE, S256) with a loopback redirect on 127.0.0.1, asked for the Drive read-only scope. The
// client id is the setting googleClientId; the program has no client secret and sends none. The
// system browser is opened through LinkOpener; Qt Network Authorization's loopback handler takes
// the redirect; the code exchange and every renewal go through the program's download peer.
//
// The tokens are kept enciphered (Utils::encrypt) under the preference "googleDriveAccount", so
// the account lasts between runs, and they are never written to the log. One instance serves
// every gallery (`instance()`); a gallery follows `accountChanged`.
class GoogleSignIn : public QObject
{
    Q_OBJECT

public:
    static inline const QString scope = QStringLiteral("https://www.googleapis.com/auth/drive.readonly");
    static inline const QString storeKey = QStringLiteral("googleDriveAccount");
    // How long the owner has to approve in the browser.
    static inline int approvalTimeoutMs = 5 * 60 * 1000;
    // The reason signIn gives when no browser could be opened for the approval.
    static inline const QString browserUnavailable = QStringLiteral("the browser could not be opened");

    using Headers = QMap<QByteArray, QByteArray>;
    // The headers, or the error's text.
    using HeadersResult = std::variant<Headers, QString>;

    static GoogleSignIn &instance();

    bool signedIn() const { return !m_refreshToken.isEmpty() || !m_accessToken.isEmpty(); }

    // Takes up the stored account without any window: true when there is one (renewed when its
    // access token has run out).
    QCoro::Task<bool> signInSilently();
    // The browser sign-in; none on success, otherwise the error's text.
    QCoro::Task<std::optional<QString>> signIn();
    // Forgets the account and its stored tokens.
    void signOut();
    // {"Authorization": "Bearer <access token>"}, renewed first when it has run out.
    QCoro::Task<HeadersResult> authorizationHeaders();

    // The PKCE pair: a verifier of 43 URL-safe characters and its S256 challenge.
    static QString makeVerifier();
    static QString challengeOf(const QString &verifier);

signals:
    // Every change of the account: signed in or not.
    void accountChanged(bool signedIn);

private:
    explicit GoogleSignIn(QObject *parent = nullptr);

    // Reads a token answer; none on success, otherwise the error's text.
    std::optional<QString> takeTokens(const QByteArray &body);
    QCoro::Task<std::optional<QString>> tokenCall(QByteArray form);
    QCoro::Task<std::optional<QString>> renew();
    void load();
    void store();
    void setAccount(bool wasSignedIn);

    QString m_accessToken;
    QString m_refreshToken;
    QDateTime m_expiresAt;
    bool m_loaded = false;
};
