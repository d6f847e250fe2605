#pragma once

#include "dtbLinkPlatform.h"
#include "readerSocket.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

// One command waiting for its answer event.
class PendingReaderAnswer : public QObject
{
    Q_OBJECT

public:
    PendingReaderAnswer(QString command, QObject *parent);
    void finish(ReaderAnswer answer);

    const QString command;
    ReaderAnswer answer;
    bool finished = false;
    // For a card read: the reader error recorded when its answer came.
    std::optional<qint64> cardReadError;
    QTimer timer;

signals:
    void done();
};

// The card link's platform over the card-reader plug-in's channels: commands go out on the
// call channel "dtb_link_method", answers and events come back on "dtb_link_event" (on the
// desktop both are the plug-in's local socket, ReaderSocket). Each answer goes to the command
// that asked for it: every "bluetooth." command shares the reader's pending-answer slot and
// each terminal command has its own; an answer event completes a slot only when the command
// waiting there is the one the event names. A second command for a slot that still waits is
// refused at once (busy) rather than taking the first one's answer. Every wait has a time-out.
class MethodChannelDtbLink : public QObject, public DtbLinkPlatform
{
    Q_OBJECT

public:
    static inline const QString methodChannelName = QStringLiteral("dtb_link_method");
    static inline const QString eventChannelName = QStringLiteral("dtb_link_event");
    static inline const QString readerSlot = QStringLiteral("bluetooth");

    // The PIN pad's refusal and its message.
    static inline const QString pinRefusedCode = QStringLiteral("126");
    static inline const QString pinRefusedBody = QStringLiteral("ПИН боловсруулахад алдаа гарлаа.");
    static inline const QString cardNotRead = QStringLiteral("Card not read");
    // A sale the terminal store cannot carry (no keys, no init data, no reader id, no
    // environment) ends before the card is read with this code.
    static inline const QString notReadyCode = QStringLiteral("error");
    // The processor approved the sale but the terminal could not finish it.
    static inline const QString unfinishedCode = QStringLiteral("unfinished");
    static constexpr double pinFreeLimit = 50000;

    explicit MethodChannelDtbLink(QObject *parent = nullptr);

    ReaderSocket &socket() { return m_socket; }

    QCoro::Task<QJsonObject> doSale(DtbSaleRequest request) override;
    QCoro::Task<ReaderAnswer> cardRead(QString amount, QString traceNo) override;
    void doCancelCardRead() override;
    QCoro::Task<ReaderAnswer> bluetoothIsConnected() override;
    QCoro::Task<bool> bluetoothStartSearch() override;
    QCoro::Task<ReaderAnswer> bluetoothConnectDevice(BluetoothDevice device) override;
    QCoro::Task<ReaderAnswer> getPlatformVersion() override;
    void onEvent(EventCallback callback) override;
    QString traceNo() override;
    std::optional<QString> tranErrorMsg(const QString &code) const override;

    // A command and its answer: the slot it waits in and its time-out.
    QCoro::Task<ReaderAnswer> call(QString slot, QString command, QJsonValue arguments, int timeoutMs);
    // Whether a PIN is asked: a chip read, or an amount above the PIN-free limit.
    static bool needsPin(qint64 detectType, double amount);
    // The amount with exactly two decimals.
    static QString amountText(double amount);

    // Applies one event text as the dispatcher does (the socket's events come here).
    void handleEvent(const QByteArray &text);

private:
    QCoro::Task<bool> sendCommand(QString method, QJsonValue arguments, QString *why = nullptr);
    void completeSlot(const QString &slot, const QString &command, const QJsonValue &value);
    void failReaderWaits(const QString &why);
    QCoro::Task<ReaderAnswer> terminal(QString command, QJsonObject arguments);

    ReaderSocket m_socket;
    QHash<QString, QPointer<PendingReaderAnswer>> m_slots;
    std::optional<qint64> m_cardReadError;
    QList<EventCallback> m_listeners;
};
