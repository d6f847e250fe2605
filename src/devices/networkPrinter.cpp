#include "networkPrinter.h"

#include "appSettings.h"
#include "devicesLogging.h"
#include "lang.h"

#include <QDeadlineTimer>
#include <QObject>
#include <algorithm>
#include <chrono>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcoroabstractsocket.h>

namespace {
// The most a printer's answer holds in the program at a time.
constexpr qint64 readBufferBytes = 64 * 1024;

// Follows one page on its way out of the socket: whether its last byte was handed over while the
// connection stood, or the connection ended first (the printer closed, half-closed or reset it,
// or the network broke it). Once the connection ends, the socket lets go of what it still held,
// so that nothing is left to write says nothing by itself. It wakes the waiting print at every
// news.
class PageWatch : public QObject
{
    Q_OBJECT

public:
    explicit PageWatch(QTcpSocket *socket)
        : m_socket(socket)
    {
        connect(socket, &QAbstractSocket::bytesWritten, this, [this](qint64 written) {
            m_written += written;
            if (!m_ended && m_socket->bytesToWrite() == 0 && m_socket->state() == QAbstractSocket::ConnectedState)
                m_handedOver = true;
            emit news();
        });
        connect(socket, &QAbstractSocket::errorOccurred, this, [this] { end(); });
        connect(socket, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
            if (state != QAbstractSocket::ConnectedState)
                end();
        });
    }

    bool handedOver() const { return m_handedOver; }
    bool ended() const { return m_ended; }
    // Bytes handed over so far.
    qint64 written() const { return m_written; }
    // The socket's word on how the connection ended.
    QString why() const { return m_why; }

signals:
    void news();

private:
    void end()
    {
        if (!m_handedOver && !m_ended) {
            m_ended = true;
            m_why = m_socket->error() == QAbstractSocket::UnknownSocketError ? QStringLiteral("the connection ended")
                                                                             : m_socket->errorString();
        }
        emit news();
    }

    QTcpSocket *m_socket;
    bool m_handedOver = false;
    bool m_ended = false;
    qint64 m_written = 0;
    QString m_why;
};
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
    // A printer may end the connection as soon as it took it, before this wait wakes: it was
    // connected all the same (the print then tells what became of it).
    bool reached = false;
    const QMetaObject::Connection watch =
        QObject::connect(socket, &QAbstractSocket::connected, socket, [&reached] { reached = true; });
    socket->connectToHost(m_host, m_port);
    // Until it is connected, refused (back to unconnected) or the time is up.
    while (!reached && socket->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()) {
        const std::chrono::milliseconds left(std::max<qint64>(1, deadline.remainingTime()));
        co_await qCoro(socket, &QAbstractSocket::stateChanged, left);
    }
    QObject::disconnect(watch);
    const bool connected = reached;
    if (!connected) {
        if (deadline.hasExpired())
            fail(Lang::get(QStringLiteral("printer_no_answer")), QStringLiteral("did not connect: no answer in time"));
        else
            fail(Lang::get(QStringLiteral("printer_unreachable")), QStringLiteral("did not connect: ") + socket->errorString());
        socket->abort();
    } else {
        m_error.clear();
    }
    co_return connected;
}

QCoro::Task<bool> NetworkPrinter::printBytes(QByteArray bytes)
{
    if (!m_socket) {
        fail(Lang::get(QStringLiteral("printer_unreachable")), QStringLiteral("was not connected"));
        co_return false;
    }
    QTcpSocket *socket = m_socket.get();
    if (socket->state() != QAbstractSocket::ConnectedState) {
        // A connection that did not come about was told of already.
        if (m_error.isEmpty())
            fail(Lang::get(QStringLiteral("printer_closed")), QStringLiteral("closed the connection before the page: ")
                                                                 + socket->errorString());
        co_return false;
    }
    PageWatch page(socket);
    if (socket->write(bytes) != bytes.size()) {
        fail(Lang::get(QStringLiteral("printer_closed")), QStringLiteral("took no page: ") + socket->errorString());
        socket->abort();
        co_return false;
    }
    // Every piece handed over gives the printer the time-out again.
    QDeadlineTimer quiet(m_timeoutMs);
    qint64 seen = 0;
    while (!bytes.isEmpty() && !page.handedOver() && !page.ended()) {
        if (quiet.hasExpired()) {
            fail(Lang::get(QStringLiteral("printer_no_answer")),
                 QStringLiteral("took no bytes in time (%1 of %2 handed over)").arg(page.written()).arg(bytes.size()));
            socket->abort();
            co_return false;
        }
        co_await qCoro(&page, &PageWatch::news, std::chrono::milliseconds(std::max<qint64>(1, quiet.remainingTime())));
        if (page.written() != seen) {
            seen = page.written();
            quiet.setRemainingTime(m_timeoutMs);
        }
    }
    if (page.ended()) {
        // What the socket still held is worth nothing without the rest of the page.
        fail(Lang::get(QStringLiteral("printer_closed")), QStringLiteral("closed the connection after %1 of %2 bytes: %3")
                                                             .arg(page.written())
                                                             .arg(bytes.size())
                                                             .arg(page.why()));
        socket->abort();
        co_return false;
    }
    m_error.clear();
    co_return true;
}

void NetworkPrinter::fail(const QString &reason, const QString &logged)
{
    m_error = Lang::getDynamic(QStringLiteral("receipt_not_printed"), reason);
    qCInfo(lcDevices).noquote() << QStringLiteral("network printer %1:%2 %3").arg(m_host).arg(m_port).arg(logged);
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

QCoro::Task<NetworkPrinter::Sent> NetworkPrinter::send(QString host, QString portText, QByteArray bytes,
                                                       std::optional<int> timeoutMs)
{
    const std::optional<quint16> port = portOf(portText);
    if (!port)
        co_return Sent{.sent = false,
                       .error = Lang::getDynamic(QStringLiteral("receipt_not_printed"),
                                                 Lang::get(QStringLiteral("printer_port_not_valid")))};
    NetworkPrinter printer(host, *port, timeoutMs);
    const bool connected = co_await printer.connect();
    const bool printed = co_await printer.printBytes(bytes);
    co_await printer.disconnect();
    qCInfo(lcDevices) << "network print to" << host << *port << (connected ? "connected" : "not connected")
                      << (printed ? "sent" : "not sent");
    co_return Sent{.sent = printed, .error = printed ? QString() : printer.error()};
}

#include "networkPrinter.moc"
