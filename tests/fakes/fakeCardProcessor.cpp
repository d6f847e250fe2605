/*
 * Adds a card processor's POST paths to the fake main service: one grants tokens against the
 * expected credentials, the other three approve whatever they receive, without looking at a token.
 * Their replies share the shape built by envelope(), with the outcome in "status_code" and "msg"
 * and any data in "ret".
 */
#include "fakeCardProcessor.h"

#include <QJsonObject>

FakeCardProcessor::FakeCardProcessor(QObject *parent)
    : FakeMainService(parent)
{
    // Captures `this`, so the credentials and `expiresIn` are read at each request and a test can
    // change them after construction.
    on("POST", QStringLiteral("v1/access_token"), [this](const RecordedRequest &r) { return grantToken(r); });
    for (const QString &path : {QStringLiteral("v1/sale"), QStringLiteral("v1/register"), QStringLiteral("v1/complete")}) {
        // `path` is captured by copy because the loop's variable is gone when a request arrives.
        // It returns in the data, as in "iso:v1/sale", which shows which path answered.
        on("POST", path, [path](const RecordedRequest &) {
            return envelope(QStringLiteral("ok"), QStringLiteral("000"), QStringLiteral("approved"),
                            QJsonObject{{QStringLiteral("iso_data_1"), QStringLiteral("iso:") + path}});
        });
    }
}

QString FakeCardProcessor::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

// An empty `ret` is left out of the reply altogether, so refusals carry no "ret" key.
FakeReply FakeCardProcessor::envelope(const QString &statusCode, const QString &code, const QString &body,
                                      const QJsonObject &ret, int status)
{
    QJsonObject out{{QStringLiteral("status_code"), statusCode},
                    {QStringLiteral("msg"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("body"), body}}}};
    if (!ret.isEmpty())
        out.insert(QStringLiteral("ret"), ret);
    return FakeReply::json(out, status);
}

// All five form values must match; a missing one reads as an empty string, and of a repeated name
// the last value counts. A refusal puts 401 in the message's code, while the HTTP status stays at
// envelope()'s default.
FakeReply FakeCardProcessor::grantToken(const RecordedRequest &request)
{
    QHash<QString, QString> form;
    for (const auto &[name, value] : request.form())
        form.insert(name, value);
    const bool accepted = form.value(QStringLiteral("grant_type")) == QStringLiteral("password")
        && form.value(QStringLiteral("username")) == username && form.value(QStringLiteral("password")) == password
        && form.value(QStringLiteral("client_id")) == clientId
        && form.value(QStringLiteral("client_secret")) == clientSecret;
    if (!accepted)
        return envelope(QStringLiteral("ng"), QStringLiteral("401"), QStringLiteral("invalid grant"));
    // Numbers each granted token, so a renewed one differs from the one before; refused requests
    // do not advance the count.
    m_last = QStringLiteral("proc-token-%1").arg(++m_tokens);
    QJsonObject ret{{QStringLiteral("access_token"), m_last},
                    {QStringLiteral("token_type"), QStringLiteral("bearer")},
                    {QStringLiteral("scope"), QStringLiteral("terminal")},
                    {QStringLiteral("refresh_token"), QStringLiteral("refresh-") + m_last}};
    // Without a set lifetime the key is absent, which lets a test cover a reply that names no
    // expiry.
    if (expiresIn)
        ret.insert(QStringLiteral("expires_in"), *expiresIn);
    return envelope(QStringLiteral("ok"), QStringLiteral("000"), QStringLiteral("granted"), ret);
}
