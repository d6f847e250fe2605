#pragma once

#include "fakeMainService.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

// A fake of the local service program on 127.0.0.1: plain HTTP on "/" (recorded as the empty
// path, as the main service's fake records paths), each request naming its operation by a
// request header ("getVersion", "Print", "purchaseGolomt", "purchaseKhaan", "settlementGolomt").
// It records every request and answers from scripted replies (used once each, in order), from
// handlers, or from its defaults. It can refuse connections and stall.
class FakeLocalService : public RecordingHttpServer
{
    Q_OBJECT

public:
    using Handler = std::function<FakeReply(const RecordedRequest &)>;

    static inline const QByteArray getVersion = "getVersion";
    static inline const QByteArray print = "Print";
    static inline const QByteArray purchaseGolomt = "purchaseGolomt";
    static inline const QByteArray purchaseKhaan = "purchaseKhaan";
    static inline const QByteArray settlementGolomt = "settlementGolomt";
    static QList<QByteArray> operations();

    explicit FakeLocalService(QObject *parent = nullptr);

    // Listens on 127.0.0.1 at the given port (0: a free one); returns the port, 0 on failure.
    quint16 start(quint16 port = 0);
    quint16 port() const { return m_port; }
    // Points the program's settings (localServicePort) at this fake.
    void useInSettings() const;
    // Stops listening: connections to the port are refused until resume().
    void refuse();
    bool resume();

    // The version the default answer of "getVersion" carries.
    QString version = QStringLiteral("2.4.1");

    // The next request naming the operation gets this reply (queued; each used once).
    void script(const QByteArray &operation, const FakeReply &reply);
    // Every request gets this reply once, whatever it names (queued before operation scripts).
    void scriptAny(const FakeReply &reply);
    // A lasting handler for an operation.
    void on(const QByteArray &operation, Handler handler);

    // The operation a request names: the first known operation header it carries, or empty.
    static QByteArray operationOf(const RecordedRequest &request);

    QList<RecordedRequest> requestsFor(const QByteArray &operation) const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    FakeReply answer(const RecordedRequest &request);
    FakeReply byDefault(const QByteArray &operation) const;
    void send(QTcpSocket *socket, const FakeReply &reply);

    quint16 m_port = 0;
    QList<FakeReply> m_any;
    QHash<QByteArray, QList<FakeReply>> m_scripts;
    QHash<QByteArray, Handler> m_handlers;
};
