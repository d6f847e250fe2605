#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

// The desktop's link to the card-reader plug-in: a local socket (its name a setting) carrying
// one JSON object a line each way. Commands go out as {"method", "arguments"}; everything the
// plug-in sends back (answers and unsolicited events) arrives as an event line
// {"command", "ret", "success"}. Without a listening plug-in every command is refused at once.
// No line is ever written to a log: lines carry card data.
class ReaderSocket : public QObject
{
    Q_OBJECT

public:
    // A line longer than this ends the connection.
    static constexpr qsizetype maxLineBytes = 1024 * 1024;

    explicit ReaderSocket(QObject *parent = nullptr);

    // The socket's name; a change drops the current connection.
    void setServerName(const QString &name);
    QString serverName() const { return m_name; }
    bool isConnected() const;

    // Connects when needed and writes the command. False (with the reason) when no plug-in
    // listens or the line could not be written; the command was then not sent.
    QCoro::Task<bool> send(QString method, QJsonValue arguments, QString *why = nullptr);

signals:
    // One event text, as the plug-in sent it.
    void eventReceived(const QByteArray &text);
    void disconnected();

private:
    void readLines();
    QCoro::Task<bool> ensureConnected(QString *why);

    QString m_name;
    QLocalSocket *m_socket = nullptr;
    QByteArray m_buffer;
};
