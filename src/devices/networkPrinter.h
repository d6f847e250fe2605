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
//
// A print is sent only when every byte was handed over while the connection stood: a printer
// that closes, half-closes or resets it before it took the whole page fails the print, however
// quickly the socket let go of what it still held.
class NetworkPrinter
{
public:
    // How a print to a network printer ended: sent, or why not (a text of the translations, in
    // the user's language).
    struct Sent
    {
        bool sent = false;
        QString error;
    };

    // The time-out is AppSettings::networkPrinterTimeoutMs when not given.
    NetworkPrinter(QString host, quint16 port, std::optional<int> timeoutMs = std::nullopt);
    ~NetworkPrinter();
    NetworkPrinter(const NetworkPrinter &) = delete;
    NetworkPrinter &operator=(const NetworkPrinter &) = delete;

    // Connects; false when the printer did not accept in time (the attempt is then given up).
    QCoro::Task<bool> connect();
    // Sends the bytes and waits until every one of them was handed over while the connection
    // stood; false when not connected, when the printer closed or reset the connection first
    // (what was left is dropped and the connection ended), or when it took nothing for the
    // time-out.
    QCoro::Task<bool> printBytes(QByteArray bytes);
    // Closes the connection, waiting at most the time-out for the rest to go out.
    QCoro::Task<> disconnect();

    int timeoutMs() const { return m_timeoutMs; }
    // Why the last step failed, in the user's language; "" when none did.
    QString error() const { return m_error; }

    // The test page's road to a network printer: the port text read as a whole number (when it
    // is not one, nothing is done); then connect, send and disconnect, in that order, whatever
    // each step reports. Answers whether the bytes went out, or why not.
    static QCoro::Task<Sent> send(QString host, QString portText, QByteArray bytes,
                                  std::optional<int> timeoutMs = std::nullopt);
    // A port text as a port number (1 to 65535), or none.
    static std::optional<quint16> portOf(const QString &text);

private:
    // Records why a step failed (the receipt was not printed, for the reason given) and logs
    // the socket's own word on it.
    void fail(const QString &reason, const QString &logged);

    QString m_host;
    quint16 m_port;
    int m_timeoutMs;
    std::unique_ptr<QTcpSocket> m_socket;
    QString m_error;
};
