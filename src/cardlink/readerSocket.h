#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

// The desktop's link to the card-reader plug-in: a local socket (its name a setting) carrying
// one JSON object a line each way. Commands go out as {"method", "arguments", "id"}, the id a
// number that grows with every command of the link; everything the plug-in sends back arrives as
// an event line {"command", "ret", "success", "id"}: an answer carries the id of its command,
// an unsolicited event (a reader found or lost, download progress) none. Without a listening
// plug-in every command is refused at once. No line is ever written to a log: lines carry card
// data.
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
    QCoro::Task<bool> send(QString method, QJsonValue arguments, qint64 id, QString *why = nullptr);

    // Drops the bytes of a line whose end has not come (a line left unfinished when a command
    // ended unanswered, or before the next command goes out), so that they are never glued to
    // the next line. Bytes that came with the lines being handed on right now are kept.
    void dropUnfinishedLine();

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
    bool m_reading = false;
};
