#pragma once

#include "peerResult.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// The envelope of every reply of the main and the inventory service.
struct MyResult
{
    bool status = false;
    // 200 for an envelope read from a reply or made by success(); 0 for one made by error().
    int code = 0;
    std::optional<QString> message;
    // The payload; Undefined or Null when there is none.
    QJsonValue data = QJsonValue(QJsonValue::Undefined);
    // Why a failed envelope failed, when the request function or the grant made it; a failed
    // envelope without it was refused by the service.
    std::optional<FailureKind> failureKind;

    FailureKind kind() const { return failureKind.value_or(FailureKind::refusedByService); }
    // The failure of a failed envelope: its kind and the text the screens show (messageWS).
    Failure failure() const { return {kind(), messageWS()}; }

    // Reads {"status", "error", "message", "data"}: "status" must be a boolean, "message" and
    // "error" text or null ("error" is then dropped). A body of another shape gives a failed
    // envelope whose message says the reply could not be read.
    static MyResult fromJson(const QJsonObject &json);
    // Same, but reports the reading error instead of turning it into an envelope.
    static std::optional<MyResult> tryFromJson(const QJsonObject &json, QString *error = nullptr);

    static MyResult success(const QString &message = QString());
    // A failed envelope; a null text gives an envelope without a message.
    static MyResult error(const QString &message);
    // A failed envelope of the given kind with the failure's message.
    static MyResult failed(const Failure &failure);

    bool hasData() const { return !data.isUndefined() && !data.isNull(); }

    // The message, or the code followed by "-статустай алдаа гарлаа." when there is none.
    QString messageWS() const;
};
