#include "networkPrinter.h"

#include "appSettings.h"
#include "devicesLogging.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <chrono>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcoroabstractsocket.h>
#include <qcoro/qcoroiodevice.h>

namespace {
// The most a printer's answer holds in the program at a time.
constexpr qint64 readBufferBytes = 64 * 1024;
} // namespace

NetworkPrinter::NetworkPrinter(QString host, quint16 port, std::optional<int> timeoutMs)
    : m_host(std::move(host))
    , m_port(port)
    , m_timeoutMs(timeoutMs.value_or(AppSettings::instance().networkPrinterTimeoutMs))
{
}

NetworkPrinter::~NetworkPrinter()
{
    if (m_socket)
        m_socket->abort();
}

QCoro::Task<bool> NetworkPrinter::connect()
{
    if (m_socket)
        m_socket->abort();
    m_socket = std::make_unique<QTcpSocket>();
    QTcpSocket *socket = m_socket.get();
    // What a printer sends back (status bytes, or a stream without end) is never read here: it
    // is let go as it comes, a small buffer at a time.
    socket->setReadBufferSize(readBufferBytes);
    QObject::connect(socket, &QIODevice::readyRead, socket, [socket] { socket->readAll(); });
    QDeadlineTimer deadline(m_timeoutMs);
    socket->connectToHost(m_host, m_port);
    // Until it is connected, refused (back to unconnected) or the time is up.
    while (socket->state() != QAbstractSocket::ConnectedState && socket->state() != QAbstractSocket::UnconnectedState
           && !deadline.hasExpired()) {
        const std::chrono::milliseconds left(std::max<qint64>(1, deadline.remainingTime()));
        co_await qCoro(socket, &QAbstractSocket::stateChanged, left);
    }
    const bool connected = socket->state() == QAbstractSocket::ConnectedState;
    if (!connected) {
        qCInfo(lcDevices) << "network printer" << m_host << m_port << "did not connect:"
                          << (deadline.hasExpired() ? QStringLiteral("no answer in time") : socket->errorString());
        socket->abort();
    }
    co_return connected;
}

QCoro::Task<bool> NetworkPrinter::printBytes(QByteArray bytes)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        co_return false;
    QTcpSocket *socket = m_socket.get();
    if (socket->write(bytes) != bytes.size())
        co_return false;
    const std::chrono::milliseconds timeout(m_timeoutMs);
    while (socket->bytesToWrite() > 0) {
        const std::optional<qint64> written = co_await qCoro(socket).waitForBytesWritten(timeout);
        if (!written) {
            qCInfo(lcDevices) << "network printer" << m_host << m_port << "took no bytes in time";
            co_return false;
        }
    }
    co_return true;
}

QCoro::Task<> NetworkPrinter::disconnect()
{
    if (!m_socket)
        co_return;
    QTcpSocket *socket = m_socket.get();
    if (socket->state() != QAbstractSocket::UnconnectedState) {
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            const std::chrono::milliseconds timeout(m_timeoutMs);
            const bool closed = co_await qCoro(socket).waitForDisconnected(timeout);
            if (!closed)
                socket->abort();
        }
    }
    co_return;
}

std::optional<quint16> NetworkPrinter::portOf(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

QCoro::Task<bool> NetworkPrinter::send(QString host, QString portText, QByteArray bytes, std::optional<int> timeoutMs)
{
    const std::optional<quint16> port = portOf(portText);
    if (!port)
        co_return false;
    NetworkPrinter printer(host, *port, timeoutMs);
    const bool connected = co_await printer.connect();
    const bool printed = co_await printer.printBytes(bytes);
    co_await printer.disconnect();
    qCInfo(lcDevices) << "network print to" << host << *port << (connected ? "connected" : "not connected")
                      << (printed ? "sent" : "not sent");
    co_return printed;
}
