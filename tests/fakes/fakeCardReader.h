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
// ({"method", "arguments", "id"}), records it, and answers with event lines
// {"command", "ret", "success", "id"} from its answer table, the id the command's. Tests change
// the table, keep commands unanswered (silent), answer late, repeat old answers, put events
// before an answer (a reader error) and send events of their own (found and lost readers) and
// bytes of their own (half a line).
class FakeCardReader : public QObject
{
    Q_OBJECT

public:
    struct Command
    {
        QString method;
        QJsonValue arguments;
        // The command's id; none when the command carried no number there.
        std::optional<qint64> id;
    };

    explicit FakeCardReader(QObject *parent = nullptr);

    // Listens on a fresh socket name, or on the one given (a stale socket of that name is
    // removed first); the name, empty on failure.
    QString start(const QString &name = QString());
    QString name() const { return m_server.serverName(); }

    QList<Command> commands() const { return m_commands; }
    QStringList methods() const;
    int count(const QString &method) const;
    std::optional<Command> last(const QString &method) const;

    // The answer ("ret") to a command; a command without one is answered with null.
    QHash<QString, QJsonValue> answers;
    // Commands that get no answer.
    QSet<QString> silent;
    // Events sent just before the answer to a command (each used once); one without an "id"
    // gets the command's.
    QHash<QString, QList<QJsonObject>> before;
    // Events sent just after the answer to a command (each used once); one without an "id"
    // gets the command's.
    QHash<QString, QList<QJsonObject>> after;
    // Commands that are never answered (the plug-in gives none): "bluetooth.start_search",
    // "bluetooth.card_read_cancel".
    static const QSet<QString> &unanswered();

    // An event line to every connected client.
    void sendEvent(const QJsonObject &event);
    void sendRaw(const QByteArray &line);
    // An event without an id (an unsolicited one), or the answer to the command with the id.
    static QJsonObject event(const QString &command, const QJsonValue &ret, std::optional<qint64> id = std::nullopt);
    // Answers the last command of the method later, as the plug-in would (with its id; without
    // an id when no such command came).
    void answer(const QString &method, const QJsonValue &ret);
    // Bytes without a line end (half a line).
    void sendPartial(const QByteArray &bytes);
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
