#pragma once

#include "fakeMainService.h"

#include <QJsonObject>
#include <QString>

// A fake of the card processor's backend on 127.0.0.1 (plain HTTP). It records every request
// and answers from scripts and handlers as the fake main service does. Its default answers: the
// password grant "v1/access_token" hands out "proc-token-1", "proc-token-2", ... to the one
// account it knows (username, password, client id and secret all matching), and refuses the
// rest with {"status_code": "ng"}; "v1/sale", "v1/register" and "v1/complete" answer "ok"
// with an "iso_data_1" of their own.
class FakeCardProcessor : public FakeMainService
{
public:
    explicit FakeCardProcessor(QObject *parent = nullptr);

    // "127.0.0.1:<port>", the form of the link's host settings.
    QString host() const;

    QString username = QStringLiteral("terminal-user");
    QString password = QStringLiteral("terminal-pass");
    QString clientId;
    QString clientSecret;
    // The lifetime the grant gives its tokens (none: the grant omits "expires_in").
    std::optional<qint64> expiresIn = 3600;
    int tokensIssued() const { return m_tokens; }
    QString lastToken() const { return m_last; }

    // The processor's envelope {"status_code", "msg": {"code", "body"}, "ret"}; ret is left
    // out when empty.
    static FakeReply envelope(const QString &statusCode, const QString &code, const QString &body,
                              const QJsonObject &ret = QJsonObject(), int status = 200);

private:
    FakeReply grantToken(const RecordedRequest &request);
    int m_tokens = 0;
    QString m_last;
};
