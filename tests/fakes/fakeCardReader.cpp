/*
 * Connected sockets feed read(), which gathers bytes per socket, cuts them into lines, records
 * each as a command and looks up what to send back. Outgoing events end in sendRaw(), which writes
 * to every connected client, so with two clients both see the answer to either one's command. The
 * answer tables are read when a command arrives, so a test fills them beforehand, or leaves the
 * method silent and calls answer() later.
 */
#include "fakeCardReader.h"

#include <QJsonDocument>
#include <QUuid>

FakeCardReader::FakeCardReader(QObject *parent) : QObject(parent)
{
    // The loop empties the queue of pending connections, so clients that arrived together are all
    // taken up.
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            m_clients.append(socket);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
            // The socket deletes itself after disconnecting. The entries of m_clients are
            // QPointers and turn null then, which is why the senders test each one before use.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

const QSet<QString> &FakeCardReader::unanswered()
{
    static const QSet<QString> methods{QStringLiteral("bluetooth.start_search"), QStringLiteral("bluetooth.card_read_cancel")};
    return methods;
}

QString FakeCardReader::start(const QString &wanted)
{
    // A random UUID in the name keeps test runs going on at the same time from listening on the
    // same socket.
    const QString name =
        wanted.isEmpty() ? QStringLiteral("vurn-fake-reader-") + QUuid::createUuid().toString(QUuid::Id128) : wanted;
    // On Unix a crashed run can leave its socket file behind, and listen() would then fail with
    // the address in use.
    QLocalServer::removeServer(name);
    return m_server.listen(name) ? m_server.serverName() : QString();
}

QStringList FakeCardReader::methods() const
{
    QStringList out;
    for (const Command &c : m_commands)
        out << c.method;
    return out;
}

int FakeCardReader::count(const QString &method) const
{
    return int(methods().count(method));
}

std::optional<FakeCardReader::Command> FakeCardReader::last(const QString &method) const
{
    // The search runs from the newest command backwards. It returns a copy, which stays valid when
    // later commands make the list grow.
    for (auto it = m_commands.crbegin(); it != m_commands.crend(); ++it) {
        if (it->method == method)
            return *it;
    }
    return std::nullopt;
}

QJsonObject FakeCardReader::event(const QString &command, const QJsonValue &ret, std::optional<qint64> id)
{
    QJsonObject out{{QStringLiteral("command"), command}, {QStringLiteral("ret"), ret}, {QStringLiteral("success"), true}};
    // Without an id the key is left out rather than set to null, so read() can tell that a queued
    // event still needs one.
    if (id)
        out.insert(QStringLiteral("id"), *id);
    return out;
}

void FakeCardReader::answer(const QString &method, const QJsonValue &ret)
{
    // Only the newest command of the method counts: after two with ids 4 and 9, the answer carries
    // 9. Both can be answered by building the event with the older id and passing it to
    // sendEvent().
    const auto command = last(method);
    sendEvent(event(method, ret, command ? command->id : std::nullopt));
}

void FakeCardReader::sendPartial(const QByteArray &bytes)
{
    // The receiver has to hold these bytes until a newline comes, and the next sendRaw() or
    // sendEvent() completes that same line. The flush hands them over now, so the half line can
    // arrive on its own.
    for (const auto &client : m_clients) {
        if (client && client->state() == QLocalSocket::ConnectedState) {
            client->write(bytes);
            client->flush();
        }
    }
}

void FakeCardReader::sendRaw(const QByteArray &line)
{
    for (const auto &client : m_clients) {
        if (client && client->state() == QLocalSocket::ConnectedState) {
            client->write(line + '\n');
            client->flush();
        }
    }
}

void FakeCardReader::sendEvent(const QJsonObject &event)
{
    // The compact form is required: indented JSON contains line breaks and would reach the client
    // as several broken lines. Line breaks inside strings are escaped and do no harm.
    sendRaw(QJsonDocument(event).toJson(QJsonDocument::Compact));
}

void FakeCardReader::dropClients()
{
    // abort() closes at once and discards unsent data. The deletion it sets off is deferred, so
    // the pointers remain usable throughout this loop.
    for (const auto &client : m_clients) {
        if (client)
            client->abort();
    }
    m_clients.clear();
}

void FakeCardReader::read(QLocalSocket *socket)
{
    // What follows the last newline stays in the buffer for the next call. If one complete line
    // and the start of a second arrive together, one command is recorded now and the other once
    // its newline comes.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    while (true) {
        const qsizetype end = buffer.indexOf('\n');
        if (end < 0)
            return;
        // A line that is not a JSON object becomes an empty object. It is still recorded, with an
        // empty method and no id, and normally answered with null.
        const QJsonObject line = QJsonDocument::fromJson(buffer.left(end)).object();
        buffer.remove(0, end + 1);
        const QString method = line.value(QStringLiteral("method")).toString();
        const QJsonValue idValue = line.value(QStringLiteral("id"));
        // JSON numbers pass through a double, so ids are exact up to 2^53. An id sent as a string
        // counts as none.
        const std::optional<qint64> id = idValue.isDouble() ? std::optional<qint64>(qint64(idValue.toDouble())) : std::nullopt;
        m_commands.append(Command{method, line.value(QStringLiteral("arguments")), id});
        // The command is already recorded and the tables not yet consulted, so a directly
        // connected slot can still change the answer to this very command.
        emit commandReceived(method);
        if (silent.contains(method) || unanswered().contains(method))
            continue;
        // An id the event already has is kept, which lets a test send an event bearing an older
        // command's id.
        const auto stamped = [id](QJsonObject e) {
            if (!e.contains(QStringLiteral("id")) && id)
                e.insert(QStringLiteral("id"), *id);
            return e;
        };
        // take() removes the list, so a second command of this method finds nothing queued.
        // Unanswered commands have left the loop body before this point and leave their queued
        // events in place.
        for (const QJsonObject &e : before.take(method))
            sendEvent(stamped(e));
        sendEvent(event(method, answers.value(method, QJsonValue(QJsonValue::Null)), id));
        for (const QJsonObject &e : after.take(method))
            sendEvent(stamped(e));
    }
}

// Entries of the same name are replaced and others kept, so a test calls this first and then
// overrides single answers. The values agree with each other: masked_pan keeps the first six and
// last four digits of the number in track2, and both sale answers name terminal T-100.
void FakeCardReader::answerApprovedSale()
{
    answers.insert(QStringLiteral("bluetooth.isConnected"), true);
    answers.insert(QStringLiteral("bluetooth.connect_device"), QJsonObject{{QStringLiteral("status_code"), QStringLiteral("ok")}});
    answers.insert(QStringLiteral("system.platform_version"), QStringLiteral("fake-reader 1.0"));
    answers.insert(QStringLiteral("bluetooth.card_read"),
                   QJsonObject{{QStringLiteral("code"), 0},
                               {QStringLiteral("emv"), QStringLiteral("9F2608AABBCCDD")},
                               {QStringLiteral("track2"), QStringLiteral("4000000000000001=2912")},
                               {QStringLiteral("detect_type"), 2}});
    answers.insert(QStringLiteral("bluetooth.card_finish"), QJsonObject{});
    answers.insert(QStringLiteral("dtb_terminal.sale_build"),
                   QJsonObject{{QStringLiteral("db_ref_no"), QStringLiteral("DB-77")},
                               {QStringLiteral("service_data"), QStringLiteral("SALE-SD")},
                               {QStringLiteral("terminal_id"), QStringLiteral("T-100")},
                               {QStringLiteral("entry_mode"), QStringLiteral("swipe")},
                               {QStringLiteral("entry_mode_text"), QStringLiteral("Swipe")}});
    answers.insert(QStringLiteral("dtb_terminal.sale_parse"),
                   QJsonObject{{QStringLiteral("resp_code"), QStringLiteral("000")},
                               {QStringLiteral("amount"), QStringLiteral("150000")},
                               {QStringLiteral("trace_no"), QStringLiteral("000042")},
                               {QStringLiteral("rrn"), QStringLiteral("RRN-1")},
                               {QStringLiteral("auth_code"), QStringLiteral("AUTH-1")},
                               {QStringLiteral("masked_pan"), QStringLiteral("400000******0001")},
                               {QStringLiteral("mongo_id"), QStringLiteral("MONGO-1")},
                               {QStringLiteral("terminal_id"), QStringLiteral("T-100")},
                               {QStringLiteral("merchant_id"), QStringLiteral("M-1")},
                               {QStringLiteral("date"), QStringLiteral("20261215")},
                               {QStringLiteral("time"), QStringLiteral("101500")}});
    answers.insert(QStringLiteral("dtb_terminal.register_build"), QJsonObject{{QStringLiteral("register"), QStringLiteral("REG-BODY")}});
    answers.insert(QStringLiteral("dtb_terminal.register_parse"), QJsonObject{});
    answers.insert(QStringLiteral("dtb_terminal.complete_build"), QJsonObject{{QStringLiteral("service_data"), QStringLiteral("COMPLETE-SD")}});
    answers.insert(QStringLiteral("dtb_terminal.complete_parse"), QJsonObject{});
}
