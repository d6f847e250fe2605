/*
 * Builds reply envelopes by two routes: parsing a JSON body or making one locally. fromJson wraps
 * tryFromJson and passes its reason to failed(), which starts from error() and adds the kind. A
 * parsed envelope never gets a failureKind, so a false status there counts as the service's
 * refusal.
 */
#include "myResult.h"

#include "lang.h"

std::optional<MyResult> MyResult::tryFromJson(const QJsonObject &json, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<MyResult> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QJsonValue status = json.value(QStringLiteral("status"));
    if (!status.isBool())
        return fail(QStringLiteral("\"status\" is missing or not a boolean"));
    const QJsonValue err = json.value(QStringLiteral("error"));
    if (!err.isUndefined() && !err.isNull() && !err.isString())
        return fail(QStringLiteral("\"error\" is not text"));
    const QJsonValue message = json.value(QStringLiteral("message"));
    if (!message.isUndefined() && !message.isNull() && !message.isString())
        return fail(QStringLiteral("\"message\" is not text"));

    MyResult r;
    r.status = status.toBool();
    // Set even when status is false: {"status": false} without a message reads as "200-статустай
    // алдаа гарлаа." in messageWS.
    r.code = 200;
    if (message.isString())
        r.message = message.toString();
    r.data = json.value(QStringLiteral("data"));
    return r;
}

MyResult MyResult::fromJson(const QJsonObject &json)
{
    QString why;
    if (auto r = tryFromJson(json, &why))
        return *r;
    return failed({FailureKind::unreadableReply,
                   Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + why + QLatin1Char(')')});
}

MyResult MyResult::failed(const Failure &failure)
{
    MyResult r = error(failure.message);
    r.failureKind = failure.kind;
    return r;
}

MyResult MyResult::success(const QString &message)
{
    MyResult r;
    r.status = true;
    r.code = 200;
    // A null text becomes an empty one, so message is set and messageWS never falls back to the
    // code text for a success.
    r.message = message.isNull() ? QString(QLatin1String("")) : message;
    return r;
}

MyResult MyResult::error(const QString &message)
{
    MyResult r;
    r.status = false;
    r.code = 0;
    // Null leaves message unset, so messageWS shows code 0; an empty but non-null text is kept and
    // shown as it is.
    if (!message.isNull())
        r.message = message;
    return r;
}

QString MyResult::messageWS() const
{
    if (message)
        return *message;
    return QString::number(code) + QStringLiteral("-статустай алдаа гарлаа.");
}
