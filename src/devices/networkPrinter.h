#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// A receipt printer on the network, reached directly by address and port (raw TCP, usually port
// 9100). Every step waits at most the time-out; no step throws. Whatever the printer sends back
// is discarded as it arrives, so a printer that answers without end costs no memory.
class NetworkPrinter
{
public:
    // The time-out is AppSettings::networkPrinterTimeoutMs when not given.
    NetworkPrinter(QString host, quint16 port, std::optional<int> timeoutMs = std::nullopt);
    ~NetworkPrinter();
    NetworkPrinter(const NetworkPrinter &) = delete;
    NetworkPrinter &operator=(const NetworkPrinter &) = delete;

    // Connects; false when the printer did not accept in time (the attempt is then given up).
    QCoro::Task<bool> connect();
    // Sends the bytes and waits until they are written; false when not connected or not written
    // in time.
    QCoro::Task<bool> printBytes(QByteArray bytes);
    // Closes the connection, waiting at most the time-out for the rest to go out.
    QCoro::Task<> disconnect();

    int timeoutMs() const { return m_timeoutMs; }

    // The test page's road to a network printer: the port text read as a whole number (when it
    // is not one, nothing is done and false answered); then connect, send and disconnect, in
    // that order, whatever each step reports. Answers whether the bytes went out.
    static QCoro::Task<bool> send(QString host, QString portText, QByteArray bytes,
                                  std::optional<int> timeoutMs = std::nullopt);
    // A port text as a port number (1 to 65535), or none.
    static std::optional<quint16> portOf(const QString &text);

private:
    QString m_host;
    quint16 m_port;
    int m_timeoutMs;
    std::unique_ptr<QTcpSocket> m_socket;
};
