#pragma once

#include "methodChannel.h"

#include <QJsonObject>
#include <QStringList>
#include <optional>

// A fake of the Android payment-terminal app behind the call channel "fl_droid_connection"
// (the desktop has no such app, so there is no wire): registered while it lives, it records
// each request text and answers with its answer text, an empty answer, a failure of the
// platform call, or never.
class FakeAndroidTerminal final : public MethodChannel
{
public:
    FakeAndroidTerminal();
    ~FakeAndroidTerminal() override;

    QString name() const override;
    QCoro::Task<Answer> invokeMethod(QString method, QJsonValue arguments) override;

    // The answer of an approved sale for the amount text.
    static QJsonObject approved(const QString &amount);

    QStringList methods;
    QList<QJsonValue> requests;
    // The answer; none gives an empty answer.
    std::optional<QString> answer;
    bool fail = false;
    bool never = false;
};
