#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A network receipt printer on 127.0.0.1 (an ephemeral port): it accepts connections and
// records every byte it is sent, one job per connection.
class FakeTcpPrinter : public QObject
{
    Q_OBJECT

public:
    explicit FakeTcpPrinter(QObject *parent = nullptr);

    bool start();
    quint16 port() const { return m_server.serverPort(); }

    // The bytes of each connection, in the order they came; a job is complete once its
    // connection closed.
    QList<QByteArray> jobs() const { return m_jobs; }
    int closedJobs() const { return m_closed; }
    // Every byte received, all connections together.
    QByteArray received() const;
    void clear();

signals:
    void jobClosed();

private:
    QTcpServer m_server;
    QList<QByteArray> m_jobs;
    int m_closed = 0;
};

// A network printer on 127.0.0.1 that sends bytes back without pause to every connection (up
// to floodBytes each) and takes the job's bytes slowly, readBytesPerTick every 10 ms, or never
// (0). It holds little itself: it sends more only once most of what it sent went out, and reads
// at most a tick's bytes at a time.
class FloodingPrinter : public QObject
{
    Q_OBJECT

public:
    FloodingPrinter(qint64 readBytesPerTick, qint64 floodBytes, QObject *parent = nullptr);

    bool start();
    quint16 port() const { return m_server.serverPort(); }
    // Bytes sent back and bytes of jobs taken, all connections together.
    qint64 sent() const { return m_sent; }
    qint64 taken() const { return m_taken; }

private:
    void flood(QTcpSocket *socket);

    const qint64 m_readBytesPerTick;
    const qint64 m_floodBytes;
    QTcpServer m_server;
    QTimer m_reader;
    QList<QPointer<QTcpSocket>> m_sockets;
    QHash<QTcpSocket *, qint64> m_flooded;  // bytes sent back on each open connection
    qint64 m_sent = 0;
    qint64 m_taken = 0;
};

// A port on 127.0.0.1 that never answers a connection request: a listening socket whose queue
// of connections not yet accepted is full, so the system drops new requests unanswered (a
// printer that is switched off behind a router behaves the same).
class SilentPort
{
public:
    SilentPort() = default;
    ~SilentPort();
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;

    // False when the port could not be set up.
    bool open();
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    QList<int> m_fillers;
    quint16 m_port = 0;
};
