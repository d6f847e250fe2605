#pragma once

#include <QJsonValue>
#include <QString>
#include <qcoro/qcorotask.h>

// A named call channel to a native plug-in (the card reader's "dtb_link_method", the Android
// terminal bridge "fl_droid_connection"). The platform's plug-in answers each call with a JSON
// value; where no plug-in exists the channel answers with an error text.
class MethodChannel
{
public:
    struct Answer {
        bool ok = false;
        QJsonValue value;
        QString error;
    };

    virtual ~MethodChannel() = default;
    virtual QString name() const = 0;
    virtual QCoro::Task<Answer> invokeMethod(QString method, QJsonValue arguments) = 0;

    // The channel registered under the name; a channel that answers "not available" when
    // nothing is registered.
    static MethodChannel &get(const QString &name);
    // Whether a channel is registered under the name.
    static bool isRegistered(const QString &name);
    // Registers a channel (the platform's plug-in or a test fake); null removes it.
    static void registerChannel(const QString &name, MethodChannel *channel);
};
