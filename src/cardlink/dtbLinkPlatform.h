#pragma once

#include "dtbLinkRecords.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class CardPinEntry;

// How a command to the card-reader plug-in ended. Every wait ends: with the plug-in's answer,
// at once when no plug-in is there or another command of the same kind still waits, or after
// the command's time-out.
struct ReaderAnswer
{
    enum class Outcome {
        answered,     // value holds the plug-in's answer
        unavailable,  // no plug-in listens, or it went away before answering
        timedOut,     // no answer within the time-out
        busy,         // another command of the same kind still waits for its answer
    };
    Outcome outcome = Outcome::unavailable;
    QJsonValue value;
    // Why it was not answered (for diagnostics; never holds card data).
    QString error;

    bool answered() const { return outcome == Outcome::answered; }
    // The card link's message for a command that was not answered: {"code", "body"}.
    QJsonObject failureMsg() const;
    // {"status_code": "ng", "msg": failureMsg()}.
    QJsonObject failureResult() const;
};

// One card sale as its caller asks for it.
struct DtbSaleRequest
{
    // Asks for the PIN when the card or the amount requires one; none: a sale that needs a
    // PIN ends as a refused PIN.
    CardPinEntry *pinEntry = nullptr;
    // The amount in the main currency unit.
    double amount = 0;
    // The trace number; none takes the next one from the terminal store.
    std::optional<QString> traceNo;
    // Whom the sale pays for (the order's id): kept with an approved sale until it is reported.
    QString reference;
};

// The card link's platform: the card-reader plug-in and the card-scheme steps it carries out.
// One instance serves the whole application (instance()); tests may replace it.
class DtbLinkPlatform
{
public:
    using EventCallback = std::function<void(const QString &eventText)>;

    virtual ~DtbLinkPlatform() = default;

    static DtbLinkPlatform &instance();
    // Replaces the instance (not owned); null goes back to the built-in one.
    static void setInstance(DtbLinkPlatform *platform);

    // One card sale, end to end; the result maps of the card sale.
    virtual QCoro::Task<QJsonObject> doSale(DtbSaleRequest request) = 0;
    // The card read with its retry after a reader error.
    virtual QCoro::Task<ReaderAnswer> cardRead(QString amount, QString traceNo) = 0;
    // Sends "bluetooth.card_read_cancel" without waiting.
    virtual void doCancelCardRead() = 0;
    virtual QCoro::Task<ReaderAnswer> bluetoothIsConnected() = 0;
    // Done when the command was handed to the plug-in (false when it could not be).
    virtual QCoro::Task<bool> bluetoothStartSearch() = 0;
    virtual QCoro::Task<ReaderAnswer> bluetoothConnectDevice(BluetoothDevice device) = 0;
    virtual QCoro::Task<ReaderAnswer> getPlatformVersion() = 0;
    // Adds a listener for the plug-in's unsolicited events (found and lost readers, download
    // progress); it receives each event's raw text.
    virtual void onEvent(EventCallback callback) = 0;
    // The next trace number from the terminal store.
    virtual QString traceNo() = 0;
    // The message of a processor response code; none outside the table.
    virtual std::optional<QString> tranErrorMsg(const QString &code) const = 0;
};
