#pragma once

#include "dtbLinkPlatform.h"
#include "readerSocket.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

// One command waiting for its answer event.
class PendingReaderAnswer : public QObject
{
    Q_OBJECT

public:
    PendingReaderAnswer(QString command, QObject *parent);
    void finish(ReaderAnswer answer);

    const QString command;
    // The command's id: its answer must carry it.
    qint64 id = 0;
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
// that asked for it: every command gets an id of its own (a number growing per link) that its
// answer event must carry; every "bluetooth." command shares the reader's pending-answer slot and
// each terminal command has its own; an answer event completes a slot only when the command
// waiting there is the one the event names, by name and id, so a late or repeated copy of an
// earlier answer is dropped. A second command for a slot that still waits is refused at once
// (busy) rather than taking the first one's answer. Every wait has a time-out.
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
    // The sale request went to the processor and its reply was lost (late, cut, too large,
    // redirected, unreadable): the card may have been charged. The sale is kept in doubt and
    // reported as unfinished with this message as its note.
    static inline const QString inDoubtCode = QStringLiteral("in_doubt");
    static inline const QString inDoubtBody = QStringLiteral(
        "Банкны хариу ирсэнгүй: картаас мөнгө хасагдсан байж магадгүй. Дахин төлүүлэхээсээ өмнө "
        "гүйлгээг банкаар шалгуулна уу.");
    // An amount that is not finite, not above zero or above the maximum (PaymentAmount) ends
    // the sale before the reader or the processor is asked.
    static inline const QString amountRefusedCode = QStringLiteral("amount");
    static inline const QString amountInvalidBody = QStringLiteral("Төлөх дүн буруу байна.");
    static inline const QString amountTooLargeBody =
        QStringLiteral("Төлөх дүн нэг гүйлгээний дээд хэмжээнээс их байна.");
    static constexpr double pinFreeLimit = 50000;

    explicit MethodChannelDtbLink(QObject *parent = nullptr);
    // Lets go of the sales it still waits for: as when the program ends, they are left pending
    // for the next start (or another link) to take as in doubt.
    ~MethodChannelDtbLink() override;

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
    // The amount cut toward zero to the cent (a figure that is not finite stays as it is).
    static double centsDown(double amount);
    // The amount as the reader and the processor get it: cut to the cent, exactly two decimals.
    static QString amountText(double amount);

    // Applies one event text as the dispatcher does (the socket's events come here).
    void handleEvent(const QByteArray &text);

    int listenerCount() const { return int(m_listeners.size()); }
    // The id the last command went out with (0 before the first).
    qint64 lastCommandId() const { return m_lastCommandId; }

private:
    QCoro::Task<bool> sendCommand(QString method, QJsonValue arguments, qint64 id, QString *why = nullptr);
    // A command and its wait; for a card read, the reader error its answer came with.
    QCoro::Task<ReaderAnswer> exchange(QString slot, QString command, QJsonValue arguments, int timeoutMs,
                                       std::optional<qint64> *cardReadError);
    void completeSlot(const QString &slot, const QString &command, std::optional<qint64> id, const QJsonValue &value);
    void failReaderWaits(const QString &why);
    QCoro::Task<ReaderAnswer> terminal(QString command, QJsonObject arguments);

    ReaderSocket m_socket;
    QHash<QString, QPointer<PendingReaderAnswer>> m_slots;
    QList<EventCallback> m_listeners;
    qint64 m_lastCommandId = 0;
    // The journal entries of the sales this link waits for.
    QSet<QString> m_heldSales;
};
