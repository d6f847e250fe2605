/*
 * Provides three loopback peers for printer code: one stores what it is sent, one floods the
 * sender while reading slowly or not at all, and one leaves connection requests unanswered. The
 * first two work through Qt signals and need a running event loop. SilentPort uses plain POSIX
 * sockets and has its queue set up by the time open() succeeds.
 */
#include "fakeTcpPrinter.h"

#include <QTcpSocket>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

FakeTcpPrinter::FakeTcpPrinter(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // The index ties the connection to its entry, so jobs stay apart when connections
            // overlap.
            const qsizetype job = m_jobs.size();
            m_jobs.append(QByteArray());
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, job] { m_jobs[job] += socket->readAll(); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket, job] {
                // Takes any remaining bytes before counting and signalling, so the job is complete
                // when jobClosed() arrives.
                m_jobs[job] += socket->readAll();
                ++m_closed;
                socket->deleteLater();
                emit jobClosed();
            });
        }
    });
}

bool FakeTcpPrinter::start()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QByteArray FakeTcpPrinter::received() const
{
    QByteArray all;
    for (const QByteArray &job : m_jobs)
        all += job;
    return all;
}

// Call it with no connection open, since open ones still write to their job by index.
void FakeTcpPrinter::clear()
{
    m_jobs.clear();
    m_closed = 0;
}

FloodingPrinter::FloodingPrinter(qint64 readBytesPerTick, qint64 floodBytes, QObject *parent)
    : QObject(parent)
    , m_readBytesPerTick(readBytesPerTick)
    , m_floodBytes(floodBytes)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            // Never reading, it still takes a little into its buffer before the system's window
            // closes on the sender.
            socket->setReadBufferSize(m_readBytesPerTick > 0 ? m_readBytesPerTick : 4096);
            m_sockets.append(socket);
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { flood(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_flooded.remove(socket);
                socket->deleteLater();
            });
            // Must precede flood(), which sends only to sockets listed here; removal on disconnect
            // stops it again.
            m_flooded.insert(socket, 0);
            flood(socket);
        }
    });
    connect(&m_reader, &QTimer::timeout, this, [this] {
        // Closed sockets stay in the list as null pointers, hence the test.
        for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets)) {
            if (socket && socket->isReadable())
                m_taken += socket->read(m_readBytesPerTick).size();
        }
    });
}

bool FloodingPrinter::start()
{
    // With 0 the timer never starts, so no job bytes are taken.
    if (m_readBytesPerTick > 0)
        m_reader.start(10);
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void FloodingPrinter::flood(QTcpSocket *socket)
{
    static const QByteArray chunk(64 * 1024, '\x15');
    // The limit is checked before each whole chunk, so totals round up to 64 KiB: a floodBytes of
    // 100000 sends 131072.
    while (socket->state() == QAbstractSocket::ConnectedState && m_flooded.contains(socket)
           && socket->bytesToWrite() < 2 * chunk.size() && m_flooded.value(socket) < m_floodBytes) {
        if (socket->write(chunk) != chunk.size())
            return;
        m_flooded[socket] += chunk.size();
        m_sent += chunk.size();
    }
}

SilentPort::~SilentPort()
{
    // Also cleans up after an open() that failed halfway, as descriptors are stored once created.
    for (int fd : m_fillers)
        ::close(fd);
    if (m_listener >= 0)
        ::close(m_listener);
}

bool SilentPort::open()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return false;
    // A queue of no connection: the first one fills it.
    if (::listen(m_listener, 0) != 0)
        return false;
    socklen_t length = sizeof address;
    // Port 0 let the system choose; this puts the real port into address, which the connects below
    // use.
    if (::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    // Connections that are never accepted fill the queue; wait until the first is in it.
    for (int i = 0; i < 2; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        m_fillers.append(fd);
        const int r = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        // The sockets are non-blocking, so a connect still under way is normal, not a failure.
        if (r != 0 && errno != EINPROGRESS)
            return false;
        // Only the first must complete, within 2 seconds; the second may stay pending.
        if (i == 0) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 2000) != 1)
                return false;
        }
    }
    return true;
}
