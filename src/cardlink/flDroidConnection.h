#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The request handed to the Android payment terminal: the amount as a whole number in the
// main currency unit ("15000").
struct FlDroidConnectionRequest
{
    QString amount;

    QJsonObject toJson() const { return {{QStringLiteral("amount"), amount}}; }
    QString toRawJson() const;
};

// The bridge to the card processor's Android payment-terminal app: one sale over the call
// channel "fl_droid_connection". The desktop has no such app: there the channel answers
// "unavailable" at once. A sale that the app does not answer in time ends as timed out.
class FlDroidConnection
{
public:
    static inline const QString channelName = QStringLiteral("fl_droid_connection");
    static inline const QString saleMethod = QStringLiteral("mn.databank.ac.SALE");

    struct Answer
    {
        enum class Outcome {
            answered,     // text holds the app's answer (none: an empty answer)
            unavailable,  // no terminal app, or the platform call failed
            timedOut,     // no answer in time: the sale's outcome is unknown
        };
        Outcome outcome = Outcome::unavailable;
        std::optional<QString> text;
        QString error;
    };

    // Hands the request's JSON text to the app (the text itself is the argument) and gives
    // its answer text. A request whose "amount" is not a payable number (PaymentAmount) is
    // refused at once (unavailable) and never reaches the app.
    QCoro::Task<Answer> sale(QString requestJson);
};
