#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

// A fake card-reader plug-in on a local socket: it reads one JSON command a line
// ({"method", "arguments"}), records it, and answers with event lines
// {"command", "ret", "success"} from its answer table. Tests change the table, keep commands
// unanswered (silent), answer late, put events before an answer (a reader error) and send
// events of their own (found and lost readers).
class FakeCardReader : public QObject
{
    Q_OBJECT

public:
    struct Command
    {
        QString method;
        QJsonValue arguments;
    };

    explicit FakeCardReader(QObject *parent = nullptr);

    // Listens on a fresh socket name; the name, empty on failure.
    QString start();
    QString name() const { return m_server.serverName(); }

    QList<Command> commands() const { return m_commands; }
    QStringList methods() const;
    int count(const QString &method) const;
    std::optional<Command> last(const QString &method) const;

    // The answer ("ret") to a command; a command without one is answered with null.
    QHash<QString, QJsonValue> answers;
    // Commands that get no answer.
    QSet<QString> silent;
    // Events sent just before the answer to a command (each used once).
    QHash<QString, QList<QJsonObject>> before;
    // Events sent just after the answer to a command (each used once).
    QHash<QString, QList<QJsonObject>> after;
    // Commands that are never answered (the plug-in gives none): "bluetooth.start_search",
    // "bluetooth.card_read_cancel".
    static const QSet<QString> &unanswered();

    // An event line to every connected client.
    void sendEvent(const QJsonObject &event);
    void sendRaw(const QByteArray &line);
    static QJsonObject event(const QString &command, const QJsonValue &ret);
    // Answers a command later, as the plug-in would.
    void answer(const QString &method, const QJsonValue &ret) { sendEvent(event(method, ret)); }
    // Drops every connection.
    void dropClients();

    // The table of a reader that carries out an approved sale.
    void answerApprovedSale();

signals:
    void commandReceived(const QString &method);

private:
    void read(QLocalSocket *socket);

    QLocalServer m_server;
    QList<QPointer<QLocalSocket>> m_clients;
    QHash<QLocalSocket *, QByteArray> m_buffers;
    QList<Command> m_commands;
};
