#pragma once

#include "fakeMainService.h"
#include "linkOpener.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// A fake of Google's authorisation server for installed apps on 127.0.0.1, every request
// recorded:
//   GET auth?response_type=code&client_id=..&redirect_uri=..&scope=..&state=..
//       &code_challenge=..&code_challenge_method=S256   the owner approves at once: a redirect to
//       the loopback address with "code" and "state" (or "error=access_denied" after deny())
//   POST token (form)   grant_type "authorization_code" (code, redirect_uri, client_id,
//       code_verifier, checked against the challenge) or "refresh_token"; a JSON token answer
// Anything else is refused: an unknown client, a redirect that is not the loopback, a missing
// or "plain" challenge, a wrong verifier, a used code, and any "client_secret" at all (an
// installed app has none).
class FakeGoogleAuth : public RecordingHttpServer
{
    Q_OBJECT

public:
    explicit FakeGoogleAuth(QObject *parent = nullptr);

    quint16 start(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString baseUrl() const;
    QString authUrl() const { return baseUrl() + QStringLiteral("auth"); }
    QString tokenUrl() const { return baseUrl() + QStringLiteral("token"); }

    void setClientId(const QString &id) { m_clientId = id; }
    QString clientId() const { return m_clientId; }
    // Access tokens live this many seconds (3600 by default).
    void setLifetime(int seconds) { m_lifetime = seconds; }
    // The owner refuses the next approvals.
    void deny(bool on = true) { m_deny = on; }

    bool isAccessToken(const QString &token) const { return m_access.contains(token); }
    QStringList issuedAccessTokens() const { return m_issuedAccess; }
    QStringList issuedRefreshTokens() const { return m_issuedRefresh; }
    // Every refusal's reason, in order.
    QStringList refusals() const { return m_refusals; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Grant
    {
        QString challenge;
        QString redirect;
        QString clientId;
    };

    FakeReply answer(const RecordedRequest &r);
    FakeReply refuse(const QString &error, const QString &why, int status = 400);
    FakeReply tokens(bool withRefresh);

    quint16 m_port = 0;
    QString m_clientId = QStringLiteral("vurn-demo.apps.googleusercontent.com");
    int m_lifetime = 3600;
    bool m_deny = false;
    int m_serial = 0;
    QHash<QString, Grant> m_codes;
    QSet<QString> m_access;
    QSet<QString> m_refresh;
    QStringList m_issuedAccess;
    QStringList m_issuedRefresh;
    QStringList m_refusals;
};

// The owner at the browser: opens the authorisation address and follows its one redirect to the
// loopback address, as a browser would. Installed for its lifetime; it records the addresses
// it was given.
class ApprovingLinkOpener : public LinkOpener
{
public:
    ApprovingLinkOpener();
    ~ApprovingLinkOpener() override;

    QCoro::Task<bool> openUrl(QUrl url) override;

    QList<QUrl> opened;
    // The loopback's answer to the redirect (the page the browser would show).
    QByteArray lastPage;

private:
    QNetworkAccessManager *m_network;
};
