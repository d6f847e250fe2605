/*
 * Sends commands to the card-reader plug-in and matches each answer event to the command waiting
 * for it. exchange files a PendingReaderAnswer under a slot, sends the command with a fresh id and
 * suspends; handleEvent reads the incoming events and completes the slot through completeSlot. A
 * time-out, a failed send or a lost socket finishes the same object, and the first result stands.
 * The link can be destroyed during a wait, so exchange and cardRead check a QPointer to it before
 * they touch its members again.
 */
#include "methodChannelDtbLink.h"

#include "cardlinkLogging.h"
#include "dtbLinkErrors.h"
#include "dtbLinkSettings.h"
#include "dtbLinkStorage.h"
#include "dtbSaleJournal.h"
#include "methodChannel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace {
const QString platformVersionCommand = QStringLiteral("system.platform_version");

QJsonObject msgObject(const QString &code, const QString &body)
{
    return {{QStringLiteral("code"), code}, {QStringLiteral("body"), body}};
}

// The platform instance as the call channel "dtb_link_method" for code that invokes commands
// by name: each invocation waits for its answer event as the platform's own calls do.
class PlatformMethodChannel final : public MethodChannel
{
public:
    explicit PlatformMethodChannel(MethodChannelDtbLink *link) : m_link(link) {}
    QString name() const override { return MethodChannelDtbLink::methodChannelName; }
    QCoro::Task<Answer> invokeMethod(QString method, QJsonValue arguments) override
    {
        const DtbLinkSettings &settings = DtbLinkSettings::instance();
        // The cancel counts as done once it is started: doCancelCardRead does not wait, and a send
        // that fails is only logged.
        if (method == QLatin1String("bluetooth.card_read_cancel")) {
            m_link->doCancelCardRead();
            co_return Answer{true, {}, {}};
        }
        // A search has no answer to wait for, so success means only that the command was sent; the
        // devices found reach the listeners as bluetooth.device_found events.
        if (method == QLatin1String("bluetooth.start_search")) {
            const bool sent = co_await m_link->bluetoothStartSearch();
            co_return Answer{sent, {}, sent ? QString() : QStringLiteral("the card-reader plug-in is not available")};
        }
        const bool reader = method.startsWith(QLatin1String("bluetooth."));
        // The slot must be the one handleEvent completes for this command: the shared reader slot
        // for "bluetooth." names, the command's own name otherwise. Under any other slot the
        // answer would be dropped and the wait would run into its time-out.
        const QString slot = reader ? MethodChannelDtbLink::readerSlot : method;
        const int timeout = method == QLatin1String("bluetooth.card_read") ? settings.cardReadTimeoutMs
                                                                            : settings.readerAnswerTimeoutMs;
        const ReaderAnswer answer = co_await m_link->call(slot, method, arguments, timeout);
        co_return Answer{answer.answered(), answer.value, answer.error};
    }

private:
    MethodChannelDtbLink *m_link;
};

// The built-in link's own channel, null until DtbLinkPlatform::instance() has made the link.
// sendCommand compares against it to tell that channel from one a plug-in registered.
PlatformMethodChannel *&adapter()
{
    static PlatformMethodChannel *channel = nullptr;
    return channel;
}

// The platform that stands in for the built-in one, or null for none. It is not owned here, so
// whoever sets it keeps it alive for as long as it is set.
DtbLinkPlatform *&replaced()
{
    static DtbLinkPlatform *platform = nullptr;
    return platform;
}
} // namespace

QJsonObject ReaderAnswer::failureMsg() const
{
    switch (outcome) {
    case Outcome::unavailable: return msgObject(QStringLiteral("300"), QStringLiteral("Картын уншигч холбогдоогүй байна."));
    case Outcome::timedOut: return msgObject(QStringLiteral("396"), QStringLiteral("Картын уншигч хариу өгсөнгүй."));
    case Outcome::busy:
        return msgObject(QStringLiteral("error"),
                         QStringLiteral("Картын уншигч өөр үйлдэл гүйцэтгэж байна. Түр хүлээгээд дахин оролдоно уу."));
    // An answered command has no fixed failure text, so it gets the code "error" with whatever
    // error holds.
    case Outcome::answered: break;
    }
    return msgObject(QStringLiteral("error"), error);
}

QJsonObject ReaderAnswer::failureResult() const
{
    return {{QStringLiteral("status_code"), QStringLiteral("ng")}, {QStringLiteral("msg"), failureMsg()}};
}

DtbLinkPlatform &DtbLinkPlatform::instance()
{
    if (replaced())
        return *replaced();
    // Made once, on the first call that finds no replacement, and not deleted here, so the
    // adapter's plain pointer to the link stays valid.
    static MethodChannelDtbLink *builtIn = [] {
        auto *link = new MethodChannelDtbLink();
        // Code that names the call channel reaches the same instance, unless a plug-in of the
        // platform (or a test) registered its own.
        static PlatformMethodChannel channel(link);
        adapter() = &channel;
        if (!MethodChannel::isRegistered(MethodChannelDtbLink::methodChannelName))
            MethodChannel::registerChannel(MethodChannelDtbLink::methodChannelName, &channel);
        return link;
    }();
    return *builtIn;
}

void DtbLinkPlatform::setInstance(DtbLinkPlatform *platform)
{
    replaced() = platform;
}

PendingReaderAnswer::PendingReaderAnswer(QString command, QObject *parent) : QObject(parent), command(std::move(command))
{
    // The timer is only prepared here. The waiting code starts it once the command is out, and the
    // lambda reads the member command because the parameter of that name has been moved from.
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this] {
        finish(ReaderAnswer{ReaderAnswer::Outcome::timedOut, {}, QStringLiteral("no answer to %1 in time").arg(this->command)});
    });
}

// The first result wins: an answer that comes after the time-out, or a time-out after the answer,
// changes nothing. done is emitted last because it can resume the waiting coroutine, which reads
// answer straight away.
void PendingReaderAnswer::finish(ReaderAnswer result)
{
    if (finished)
        return;
    finished = true;
    timer.stop();
    answer = std::move(result);
    emit done();
}

MethodChannelDtbLink::MethodChannelDtbLink(QObject *parent) : QObject(parent)
{
    m_socket.setServerName(DtbLinkSettings::instance().readerSocketName);
    connect(&m_socket, &ReaderSocket::eventReceived, this, &MethodChannelDtbLink::handleEvent);
    // A lost connection ends every wait at once instead of leaving each to its time-out.
    connect(&m_socket, &ReaderSocket::disconnected, this,
            [this] { failReaderWaits(QStringLiteral("the card-reader plug-in went away")); });
    // A sale left waiting for the processor by a run that ended is in doubt from now on.
    DtbSaleJournal::instance().settleAbandoned(inDoubtBody);
}

MethodChannelDtbLink::~MethodChannelDtbLink()
{
    for (const QString &id : std::as_const(m_heldSales))
        DtbSaleJournal::instance().release(id);
}

QCoro::Task<bool> MethodChannelDtbLink::sendCommand(QString method, QJsonValue arguments, qint64 id, QString *why)
{
    // A plug-in registered on the call channel by the platform carries the commands; the
    // desktop's own is the local socket.
    if (MethodChannel::isRegistered(methodChannelName)) {
        MethodChannel &channel = MethodChannel::get(methodChannelName);
        // The link's own adapter must not be used here: it would call back into the link, which
        // would call the adapter again without end. For the adapter, or when nothing is
        // registered, the command goes to the socket.
        if (&channel != adapter()) {
            const MethodChannel::Answer answer = co_await channel.invokeMethod(method, arguments);
            if (!answer.ok && why)
                *why = answer.error;
            co_return answer.ok;
        }
    }
    co_return co_await m_socket.send(method, arguments, id, why);
}

double MethodChannelDtbLink::centsDown(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    // Read to the millionth first, so that a figure such as 0.29 (0.28999… in binary) keeps its
    // last cent; then cut toward zero, so that a card is never asked for a part of a cent that
    // is not due (0.005 is 0.00, not 0.01).
    return std::trunc(std::round(amount * 1e6) / 1e4) / 100;
}

QString MethodChannelDtbLink::amountText(double amount)
{
    // The cut comes before the formatting because two-decimal formatting rounds: 12.349 would
    // become "12.35" instead of "12.34". A whole 1500 gives "1500.00".
    return QString::number(centsDown(amount), 'f', 2);
}

bool MethodChannelDtbLink::needsPin(qint64 detectType, double amount)
{
    // The limit itself is still free: 50000 asks for no PIN, 50000.01 does. Type 3 asks for one at
    // any amount.
    return detectType == 3 || amount > pinFreeLimit;
}

QString MethodChannelDtbLink::traceNo()
{
    return DtbLinkStorage::instance().traceNo();
}

std::optional<QString> MethodChannelDtbLink::tranErrorMsg(const QString &code) const
{
    return DtbLinkErrors::message(code);
}

void MethodChannelDtbLink::onEvent(EventCallback callback)
{
    // An empty callback is not kept, because forwarding calls each listener without checking it.
    // The list has no removal here, so a callback must stay callable for as long as the link
    // lives.
    if (callback)
        m_listeners.append(std::move(callback));
}

QCoro::Task<ReaderAnswer> MethodChannelDtbLink::call(QString slot, QString command, QJsonValue arguments, int timeoutMs)
{
    co_return co_await exchange(std::move(slot), std::move(command), std::move(arguments), timeoutMs, nullptr);
}

// Runs one command from filing to clean-up. The slot is taken before the send, released after the
// wait, and the result is copied out before the pending object is deleted. cardReadError may be
// null; when given, it receives the reader error recorded for this very command.
QCoro::Task<ReaderAnswer> MethodChannelDtbLink::exchange(QString slot, QString command, QJsonValue arguments, int timeoutMs,
                                                         std::optional<qint64> *cardReadError)
{
    // A slot whose command has finished but not yet been cleaned up does not count as held, so a
    // new command may take it over.
    if (const auto &held = m_slots.value(slot); held && !held->finished) {
        qCInfo(lcCardLink) << command << "refused: the reader still waits for" << held->command;
        co_return ReaderAnswer{ReaderAnswer::Outcome::busy, {}, QStringLiteral("%1 still waits").arg(held->command)};
    }
    const QPointer<MethodChannelDtbLink> self(this);
    auto *pending = new PendingReaderAnswer(command, this);
    pending->id = ++m_lastCommandId;
    // Filed before the send, since the answer or a disconnect can arrive while sendCommand is
    // still suspended.
    m_slots.insert(slot, pending);
    QString why;
    const bool sent = co_await sendCommand(command, arguments, pending->id, &why);
    // The pending object is a child of the link and is gone with it, so neither may be touched
    // from here on.
    if (!self)
        co_return ReaderAnswer{ReaderAnswer::Outcome::unavailable, {}, QStringLiteral("the card link ended")};
    // Has no effect when a disconnect or an answer finished the wait during the send.
    if (!sent)
        pending->finish(ReaderAnswer{ReaderAnswer::Outcome::unavailable, {}, why});
    // The time-out starts after the send, so the time spent connecting is not taken from it. A
    // command finished during the send skips the wait, as its done signal has already gone out and
    // would not come again.
    if (!pending->finished) {
        pending->timer.start(timeoutMs);
        QPointer<PendingReaderAnswer> waiting(pending);
        co_await qCoro(pending, &PendingReaderAnswer::done);
        if (!self || !waiting)
            co_return ReaderAnswer{ReaderAnswer::Outcome::unavailable, {}, QStringLiteral("the card link ended")};
    }
    ReaderAnswer answer = pending->answer;
    if (cardReadError)
        *cardReadError = pending->cardReadError;
    // Only this command's own entry is removed: a newer command may have taken the slot since this
    // one finished, and removing by name alone would lose its wait.
    if (m_slots.value(slot) == pending)
        m_slots.remove(slot);
    pending->deleteLater();
    if (!answer.answered()) {
        qCInfo(lcCardLink) << command << "ended without an answer:" << answer.error;
        // Whatever part of a line came before the wait ended is not glued to the next line.
        m_socket.dropUnfinishedLine();
    }
    co_return answer;
}

void MethodChannelDtbLink::completeSlot(const QString &slot, const QString &command, std::optional<qint64> id,
                                        const QJsonValue &value)
{
    PendingReaderAnswer *pending = m_slots.value(slot);
    // Name and id must both fit. If command 7 timed out and the same command now waits as 8, a
    // late answer with id 7 is dropped instead of completing 8; an answer without a usable id
    // completes nothing.
    if (!pending || pending->finished || pending->command != command || !id || *id != pending->id) {
        qCDebug(lcCardLink) << "an answer to" << command << "that no command waits for was dropped";
        return;
    }
    pending->finish(ReaderAnswer{ReaderAnswer::Outcome::answered, value, {}});
}

void MethodChannelDtbLink::failReaderWaits(const QString &why)
{
    // A copy is walked because finish emits done, and the code resumed by it may add or remove
    // slots.
    const auto waiting = m_slots;
    for (const auto &pending : waiting) {
        if (pending && !pending->finished)
            pending->finish(ReaderAnswer{ReaderAnswer::Outcome::unavailable, {}, why});
    }
}

// Sorts one event by its command name: answers complete a slot, device and progress notices go to
// the listeners, and a read error is stored on the waiting card read. A name that fits no branch
// is ignored.
void MethodChannelDtbLink::handleEvent(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // The text itself is not printed: events carry card data.
        qCDebug(lcCardLink) << "an event that is not a JSON object was ignored";
        return;
    }
    const QJsonObject event = doc.object();
    const QString command = event.value(QStringLiteral("command")).toString();
    const QJsonValue ret = event.value(QStringLiteral("ret"));
    // The id of the command an answer belongs to; an event without a whole number there
    // answers no command.
    std::optional<qint64> id;
    if (const QJsonValue idValue = event.value(QStringLiteral("id")); idValue.isDouble()) {
        const double number = idValue.toDouble();
        // Up to 9007199254740992 (2 to the 53rd) a double holds each whole number exactly, so the
        // cast loses nothing. 0, 7.5, a larger number or the text "7" leaves id empty.
        if (number >= 1 && number <= 9007199254740992.0 && number == std::floor(number))
            id = static_cast<qint64>(number);
    }
    const auto forward = [this, &text] {
        const QString eventText = QString::fromUtf8(text);
        // Copied so that a listener may add another one while the list is being walked.
        const auto listeners = m_listeners;
        for (const auto &listener : listeners)
            listener(eventText);
    };
    // Reads the value as a typed record and writes it back as JSON. A value that is not an object
    // or that the reader rejects becomes Undefined, yet the slot still completes as answered, so
    // the caller has to check the value.
    const auto readRecord = [&](auto reader, const QJsonValue &value) -> QJsonValue {
        QString why;
        const auto record = reader(value.toObject(), &why);
        return value.isObject() && record ? QJsonValue(record->toJson()) : QJsonValue(QJsonValue::Undefined);
    };

    if (command == platformVersionCommand) {
        completeSlot(platformVersionCommand, command, id, ret);
    } else if (command == QLatin1String("bluetooth.isConnected")) {
        completeSlot(readerSlot, command, id, ret);
    } else if (command == QLatin1String("bluetooth.disconnect")) {
        // The disconnect answer reaches the caller as text whatever its JSON type: true gives
        // "true", 1 gives "1", and null or a missing ret gives "null".
        const QString asText = ret.isString() ? ret.toString()
            : ret.isBool()                    ? (ret.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
            : ret.isDouble()                  ? QString::number(ret.toDouble())
            : ret.isObject()                  ? QString::fromUtf8(QJsonDocument(ret.toObject()).toJson(QJsonDocument::Compact))
            : ret.isArray()                   ? QString::fromUtf8(QJsonDocument(ret.toArray()).toJson(QJsonDocument::Compact))
                                              : QStringLiteral("null");
        completeSlot(readerSlot, command, id, asText);
    } else if (command == QLatin1String("bluetooth.device_found")) {
        const QJsonObject device = ret.toObject();
        // Listeners get a found device only when its id and name are both text.
        if (device.value(QStringLiteral("device_id")).isString() && device.value(QStringLiteral("device_name")).isString())
            forward();
    } else if (command == QLatin1String("bluetooth.connect_device")) {
        completeSlot(readerSlot, command, id, ret);
    } else if (command == QLatin1String("bluetooth.device_disconnected")) {
        forward();
    } else if (command == QLatin1String("bluetooth.serial_no")) {
        completeSlot(readerSlot, command, id, ret);
    } else if (command == QLatin1String("dtb_terminal.sync_key_build") || command == QLatin1String("dtb_terminal.echo_build")) {
        completeSlot(command, command, id, readRecord(&SyncKeyBuild::fromJson, ret));
    } else if (command == QLatin1String("dtb_terminal.sync_key_parse")) {
        // The key record lies one level deeper than in the other answers, in a ret inside ret.
        completeSlot(command, command, id, readRecord(&DownloadKeyRet::fromJson, ret.toObject().value(QStringLiteral("ret"))));
    } else if (command == QLatin1String("dtb_terminal.echo_parse")) {
        completeSlot(command, command, id, ret);
    } else if (command == QLatin1String("bluetooth.download_file")) {
        completeSlot(readerSlot, command, id, ret);
    } else if (command == QLatin1String("bluetooth.download_file.pregress")) {
        forward();
    } else if (command == QLatin1String("bluetooth.download_file.stopDownload")) {
    } else if (command == QLatin1String("bluetooth.battery_info")) {
        completeSlot(readerSlot, command, id, ret);
    } else if (command == QLatin1String("bluetooth.device_data")) {
        completeSlot(readerSlot, command, id, readRecord(&DeviceData::fromJson, ret));
    } else if (command == QLatin1String("bluetooth.card_read") || command == QLatin1String("bluetooth.card_finish")) {
        completeSlot(readerSlot, command, id, ret);
    } else if (command.startsWith(QLatin1String("dtb_terminal."))
               && (command.endsWith(QLatin1String("_build")) || command.endsWith(QLatin1String("_parse")))
               && !command.startsWith(QLatin1String("dtb_terminal.do_void"))) {
        // The other terminal commands wait in a slot named after themselves, as terminal files
        // them. Names starting with "dtb_terminal.do_void" are left out and complete nothing.
        completeSlot(command, command, id, ret);
    } else if (command == QLatin1String("card_read_error")) {
        // A reader error counts only for the card read that waits and that it names.
        PendingReaderAnswer *pending = m_slots.value(readerSlot);
        if (pending && !pending->finished && pending->command == QLatin1String("bluetooth.card_read") && id
            && *id == pending->id) {
            // The error must come before the answer, since a finished read takes none. With read
            // 12 waiting, an error event for 12 with ret 5 stores 5, and the answer to 12 then
            // makes cardRead try again. A ret that is not a number clears an error stored earlier.
            if (ret.isDouble())
                pending->cardReadError = static_cast<qint64>(ret.toDouble());
            else
                pending->cardReadError.reset();
        }
    }
}

void MethodChannelDtbLink::doCancelCardRead()
{
    // Sent without a slot: the card read it cancels still holds the reader's slot, so going
    // through call would be refused as busy. It takes an id of its own, but nothing waits for an
    // answer.
    QCoro::Task<bool> task = sendCommand(QStringLiteral("bluetooth.card_read_cancel"), QJsonObject{}, ++m_lastCommandId);
    QCoro::connect(std::move(task), this, [](bool sent) {
        if (!sent)
            qCDebug(lcCardLink) << "the card read's cancel could not be sent";
    });
}

QCoro::Task<ReaderAnswer> MethodChannelDtbLink::bluetoothIsConnected()
{
    co_return co_await call(readerSlot, QStringLiteral("bluetooth.isConnected"), QJsonValue(QJsonValue::Null),
                            DtbLinkSettings::instance().readerAnswerTimeoutMs);
}

QCoro::Task<bool> MethodChannelDtbLink::bluetoothStartSearch()
{
    QString why;
    // Takes no slot either, so a search can start while another reader command waits.
    const bool sent =
        co_await sendCommand(QStringLiteral("bluetooth.start_search"), QJsonValue(QJsonValue::Null), ++m_lastCommandId, &why);
    if (!sent)
        qCInfo(lcCardLink) << "the reader search was not started:" << why;
    co_return sent;
}

QCoro::Task<ReaderAnswer> MethodChannelDtbLink::bluetoothConnectDevice(BluetoothDevice device)
{
    // A missing id or name is sent as the text "null"; the key is not left out.
    const QJsonObject arguments{{QStringLiteral("device_id"), device.deviceId.value_or(QStringLiteral("null"))},
                                {QStringLiteral("device_name"), device.deviceName.value_or(QStringLiteral("null"))}};
    co_return co_await call(readerSlot, QStringLiteral("bluetooth.connect_device"), arguments,
                            DtbLinkSettings::instance().readerAnswerTimeoutMs);
}

QCoro::Task<ReaderAnswer> MethodChannelDtbLink::getPlatformVersion()
{
    // Has a slot of its own, so it can be asked while the reader is busy.
    co_return co_await call(platformVersionCommand, platformVersionCommand, QJsonValue(QJsonValue::Null),
                            DtbLinkSettings::instance().readerAnswerTimeoutMs);
}

// Reads a card in at most two tries, the first with read_type "4" and the second with "2". Each
// try is a full exchange with its own id and its own time-out.
QCoro::Task<ReaderAnswer> MethodChannelDtbLink::cardRead(QString amount, QString traceNo)
{
    const DtbLinkSettings &settings = DtbLinkSettings::instance();
    const QPointer<MethodChannelDtbLink> self(this);
    QJsonObject arguments{{QStringLiteral("amount"), amount},
                          {QStringLiteral("tran_type"), 1},
                          {QStringLiteral("trace_no"), traceNo},
                          {QStringLiteral("read_type"), QStringLiteral("4")}};
    // No part of an earlier line stays to be glued to the card's answer.
    m_socket.dropUnfinishedLine();
    // The error is the one that came with the answer, for this read.
    std::optional<qint64> errorAtAnswer;
    const ReaderAnswer first = co_await exchange(readerSlot, QStringLiteral("bluetooth.card_read"), arguments,
                                                 settings.cardReadTimeoutMs, &errorAtAnswer);
    if (!self)
        co_return first;
    if (first.outcome == ReaderAnswer::Outcome::timedOut) {
        // The reader is told to stop, so a card presented later is not read for nothing.
        doCancelCardRead();
    }
    // Only an answer that came with a reader error is worth a second try; a time-out, a busy
    // reader or a missing plug-in goes back to the caller as it is.
    if (!first.answered() || !errorAtAnswer)
        co_return first;
    qCInfo(lcCardLink) << "the reader reported a read error; reading again";
    // The reader's slot is free during this pause, so another command may take it; the second read
    // then ends as busy.
    co_await QCoro::sleepFor(std::chrono::milliseconds(settings.cardReadRetryDelayMs));
    if (!self)
        co_return ReaderAnswer{ReaderAnswer::Outcome::unavailable, {}, QStringLiteral("the card link ended")};
    arguments.insert(QStringLiteral("read_type"), QStringLiteral("2"));
    m_socket.dropUnfinishedLine();
    // No error is asked for this time, so there is no third try and the second result stands.
    const ReaderAnswer second =
        co_await exchange(readerSlot, QStringLiteral("bluetooth.card_read"), arguments, settings.cardReadTimeoutMs, nullptr);
    if (self && second.outcome == ReaderAnswer::Outcome::timedOut)
        doCancelCardRead();
    co_return second;
}

// The command's name is also its slot, which is how handleEvent files the answers to terminal
// commands.
QCoro::Task<ReaderAnswer> MethodChannelDtbLink::terminal(QString command, QJsonObject arguments)
{
    co_return co_await call(command, command, arguments, DtbLinkSettings::instance().readerAnswerTimeoutMs);
}
