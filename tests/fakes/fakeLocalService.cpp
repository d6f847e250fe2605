/*
 * Answers HTTP requests on localhost, telling the operation by which known header a request
 * carries. Each handled request is recorded first, then answered from the first source that has
 * something: the queue for any operation, the operation's own queue, its handler, or a default.
 * The port obtained by start() is kept, so that useInSettings() can publish it and resume() can
 * take it again after refuse().
 */
#include "fakeLocalService.h"

#include "appSettings.h"

#include <QHttpServerRequest>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// The order matters to operationOf: a request carrying two of these headers counts as the earlier
// one.
QList<QByteArray> FakeLocalService::operations()
{
    return {getVersion, print, purchaseGolomt, purchaseKhaan, settlementGolomt};
}

FakeLocalService::FakeLocalService(QObject *parent)
    : RecordingHttpServer(parent)
{
}

quint16 FakeLocalService::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

// Call after start(), since it copies the port kept there into the shared settings instance.
void FakeLocalService::useInSettings() const
{
    AppSettings::instance().localServicePort = m_port;
}

// Closes the listening sockets but keeps m_port for resume(); connections already accepted are not
// cut by this.
void FakeLocalService::refuse()
{
    for (QTcpServer *server : servers())
        server->close();
}

bool FakeLocalService::resume()
{
    // Port 0 is ruled out first because listening on it would take any free port, not the one
    // callers already know.
    return m_port != 0 && listen(QHostAddress::LocalHost, m_port) == m_port;
}

void FakeLocalService::script(const QByteArray &operation, const FakeReply &reply)
{
    m_scripts[operation].append(reply);
}

void FakeLocalService::scriptAny(const FakeReply &reply)
{
    m_any.append(reply);
}

void FakeLocalService::on(const QByteArray &operation, Handler handler)
{
    m_handlers.insert(operation, std::move(handler));
}

// Only the header's presence counts, not its value; without a known header the result is empty.
QByteArray FakeLocalService::operationOf(const RecordedRequest &request)
{
    for (const QByteArray &operation : operations()) {
        if (request.hasHeader(operation))
            return operation;
    }
    return {};
}

QList<RecordedRequest> FakeLocalService::requestsFor(const QByteArray &operation) const
{
    QList<RecordedRequest> out;
    const auto all = requests();
    for (const auto &r : all) {
        if (operationOf(r) == operation)
            out.append(r);
    }
    return out;
}

FakeReply FakeLocalService::byDefault(const QByteArray &operation) const
{
    if (operation == getVersion)
        return FakeReply::envelope(version);
    if (operation == print)
        return FakeReply::raw(200, QByteArray());
    if (operation == purchaseGolomt || operation == purchaseKhaan || operation == settlementGolomt)
        return FakeReply::envelope(QJsonObject{}, true, QStringLiteral("success"));
    FakeReply unknown = FakeReply::failure(QStringLiteral("no operation header"));
    // Replaces the status set by failure(), so a request without a known operation gets HTTP 400.
    unknown.status = 400;
    return unknown;
}

// Scripted replies are used up one per request: with one reply scripted for print and a handler
// set, the first print gets the script and the second reaches the handler.
FakeReply FakeLocalService::answer(const RecordedRequest &request)
{
    if (!m_any.isEmpty())
        return m_any.takeFirst();
    const QByteArray operation = operationOf(request);
    auto scripted = m_scripts.find(operation);
    // A used-up queue stays in the hash, and takeFirst() on an empty list is not allowed, hence
    // the second check.
    if (scripted != m_scripts.end() && !scripted->isEmpty())
        return scripted->takeFirst();
    if (auto handler = m_handlers.constFind(operation); handler != m_handlers.constEnd()) {
        // A copy: the handler may replace itself (or others) while it runs.
        const Handler call = *handler;
        return call(request);
    }
    return byDefault(operation);
}

bool FakeLocalService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Recording comes before answering, so a handler that looks at the recorded requests already
    // finds the current one.
    send(socket, answer(record(request)));
    return true;
}

void FakeLocalService::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    send(socket, FakeReply::raw(404, "not found"));
}

void FakeLocalService::send(QTcpSocket *socket, const FakeReply &reply)
{
    FakeMainService::send(socket, reply);
}
