/*
 * Holds the local-socket connection to the card-reader plug-in and exchanges lines of JSON over
 * it. send connects on demand and writes one line per command; readLines gathers incoming bytes in
 * m_buffer and emits each whole line as an event. A new server name or a reconnect replaces the
 * socket, so handlers and resumed code compare their socket with m_socket before acting.
 */
#include "readerSocket.h"

#include "cardlinkLogging.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedValueRollback>
#include <algorithm>
#include <qcoro/qcorolocalsocket.h>

namespace {
constexpr auto connectTimeout = std::chrono::milliseconds(2000);
}

ReaderSocket::ReaderSocket(QObject *parent) : QObject(parent) {}

void ReaderSocket::setServerName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    if (m_socket) {
        // Cut off before the abort, so that closing the old socket on purpose is not reported as a
        // lost connection.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
        m_buffer.clear();
    }
}

bool ReaderSocket::isConnected() const
{
    return m_socket && m_socket->state() == QLocalSocket::ConnectedState;
}

QCoro::Task<bool> ReaderSocket::ensureConnected(QString *why)
{
    if (isConnected())
        co_return true;
    if (m_name.isEmpty()) {
        if (why)
            *why = QStringLiteral("no card-reader socket is set");
        co_return false;
    }
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
    m_buffer.clear();
    auto *socket = new QLocalSocket(this);
    m_socket = socket;
    connect(socket, &QLocalSocket::readyRead, this, &ReaderSocket::readLines);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        if (socket != m_socket)
            return;
        m_buffer.clear();
        emit disconnected();
    });
    const QString name = m_name;
    const bool connected = co_await qCoro(socket).connectToServer(name, QIODevice::ReadWrite, connectTimeout);
    // The socket may have been replaced while this attempt was suspended, so its result no longer
    // counts.
    if (socket != m_socket)
        co_return false;
    if (!connected) {
        if (why)
            *why = QStringLiteral("the card-reader plug-in does not listen on \"%1\": %2").arg(name, socket->errorString());
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> ReaderSocket::send(QString method, QJsonValue arguments, qint64 id, QString *why)
{
    QString reason;
    const bool connected = co_await ensureConnected(&reason);
    if (!connected) {
        if (why)
            *why = reason;
        co_return false;
    }
    // An unfinished line that came before this command is not glued to its answer.
    dropUnfinishedLine();
    // Compact JSON escapes line breaks inside strings, so the newline added below is the only one
    // and marks the end of the command.
    QByteArray line = QJsonDocument(QJsonObject{{QStringLiteral("method"), method},
                                                {QStringLiteral("arguments"), arguments},
                                                {QStringLiteral("id"), id}})
                          .toJson(QJsonDocument::Compact);
    line += '\n';
    const qint64 written = m_socket->write(line);
    m_socket->flush();
    // The line may hold a PIN block: its bytes do not stay in memory.
    line.fill('\0');
    // fill keeps the length, so the comparison still holds. write counts buffered bytes: success
    // does not mean the plug-in has read them.
    if (written != line.size()) {
        if (why)
            *why = QStringLiteral("the command could not be written to the card-reader plug-in");
        co_return false;
    }
    co_return true;
}

void ReaderSocket::dropUnfinishedLine()
{
    // While lines are being handed on, the bytes after the last line end came with them: a
    // line on its way, not a stale one.
    if (m_reading)
        return;
    // With "a\nbc" end is 1, so "a\n" stays and "bc" goes. Without any line end it is -1 and the
    // whole buffer goes.
    const qsizetype end = m_buffer.lastIndexOf('\n');
    if (end + 1 < m_buffer.size())
        qCDebug(lcCardLink) << "an unfinished line from the card-reader plug-in was dropped";
    // The bytes may be card data: overwritten before they are let go.
    std::fill(m_buffer.begin() + (end + 1), m_buffer.end(), '\0');
    m_buffer.truncate(end + 1);
}

void ReaderSocket::readLines()
{
    if (!m_socket)
        return;
    m_buffer += m_socket->readAll();
    const QScopedValueRollback reading(m_reading, true);
    while (true) {
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0)
            break;
        const QByteArray line = m_buffer.left(end).trimmed();
        // Taken out before the event is emitted, because a receiver may send a command or change
        // the buffer.
        m_buffer.remove(0, end + 1);
        if (!line.isEmpty())
            emit eventReceived(line);
        // A receiver may have set another server name, which clears m_socket.
        if (!m_socket)
            return;
    }
    // Whole lines are already gone, so only the unfinished rest is measured.
    if (m_buffer.size() > maxLineBytes) {
        qCWarning(lcCardLink) << "the card-reader plug-in sent a line over" << maxLineBytes << "bytes; disconnecting";
        m_buffer.clear();
        m_socket->abort();
    }
}
