/*
 * Turns each HTTP request into a RecordedRequest, picks a FakeReply for it and writes that reply
 * on the socket by hand, which is what lets a reply stall, drip, break off or leave out its
 * length. handleRequest() records first, then chooses, then sends, so a request is already in the
 * list when its handler runs. The reply comes from the queue for any request, then the queue of
 * the method and path, then a handler, and last a 404 envelope. The token grant is an ordinary
 * handler set up in the constructor.
 */
#include "fakeMainService.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {
QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "UNKNOWN";
    }
}

QByteArray phrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Keeps order, repeats and empty parts: "a&&b=" gives the names "a", "" and "b", each with an
// empty value. Only the first "=" separates, so "a=b=c" has the value "b=c".
QList<QPair<QString, QString>> decodePairs(const QString &text)
{
    QList<QPair<QString, QString>> out;
    if (text.isEmpty())
        return out;
    for (const QString &part : text.split(QLatin1Char('&'))) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        QString name = eq < 0 ? part : part.left(eq);
        QString value = eq < 0 ? QString() : part.mid(eq + 1);
        // Plus signs become spaces before percent-decoding; the other way round an encoded plus
        // would be lost. "1%2B2+3" reads as "1+2 3".
        name.replace(QLatin1Char('+'), QLatin1Char(' '));
        value.replace(QLatin1Char('+'), QLatin1Char(' '));
        out.append({QUrl::fromPercentEncoding(name.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8())});
    }
    return out;
}

// Queues and handlers share this form, for example "POST token". Lookups are exact, so the method
// must be in upper case and the path without its leading slash, as record() stores them.
QString key(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}
} // namespace

// Only the asked name is lowered here, since record() has lowered the stored ones. The first match
// wins; a missing header and an empty one look the same, and hasHeader() tells them apart.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    const QByteArray lower = name.toLower();
    for (const auto &[n, v] : headers) {
        if (n == lower)
            return v;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    const QByteArray lower = name.toLower();
    for (const auto &h : headers) {
        if (h.first == lower)
            return true;
    }
    return false;
}

QString RecordedRequest::queryValue(const QString &name) const
{
    for (const auto &[n, v] : query) {
        if (n == name)
            return v;
    }
    return {};
}

QJsonValue RecordedRequest::json() const
{
    QJsonParseError error;
    // Wrap the body so that scalars read too.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &error);
    // A blank body becomes a valid empty array inside the brackets, so the parser reports no error
    // and it needs its own test.
    if (error.error != QJsonParseError::NoError || body.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    return doc.array().at(0);
}

QList<QPair<QString, QString>> RecordedRequest::form() const
{
    return decodePairs(QString::fromUtf8(body));
}

FakeReply FakeReply::json(const QJsonValue &body, int status)
{
    FakeReply r;
    r.status = status;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    QJsonDocument doc = body.isArray() ? QJsonDocument(body.toArray()) : QJsonDocument(body.toObject());
    r.body = doc.toJson(QJsonDocument::Compact);
    return r;
}

FakeReply FakeReply::envelope(const QJsonValue &data, bool status, const QJsonValue &message)
{
    return json(QJsonObject{{QStringLiteral("status"), status},
                            {QStringLiteral("message"), message},
                            {QStringLiteral("data"), data}});
}

// The HTTP status stays 200 and only the envelope's false status tells of the failure. A caller
// that wants another code sets it afterwards, as answer() does with 404.
FakeReply FakeReply::failure(const QString &message)
{
    return envelope(QJsonValue(QJsonValue::Null), false, message);
}

FakeReply FakeReply::raw(int status, const QByteArray &body, const QByteArray &contentType)
{
    FakeReply r;
    r.status = status;
    r.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    r.body = body;
    return r;
}

FakeReply FakeReply::redirect(const QString &location, int status)
{
    FakeReply r;
    r.status = status;
    r.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    return r;
}

FakeMainService::FakeMainService(QObject *parent)
    : RecordingHttpServer(parent)
{
    // Being a normal handler, the grant gives way to scripted replies, and a later on() for the
    // same method and path replaces it.
    on("POST", QStringLiteral("token"), [this](const RecordedRequest &r) { return grant(r); });
}

quint16 FakeMainService::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

// Needs a successful start() first; until then the port in the address is 0.
QString FakeMainService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

void FakeMainService::script(const QByteArray &method, const QString &path, const FakeReply &reply)
{
    m_scripts[key(method, path)].append(reply);
}

void FakeMainService::scriptAny(const FakeReply &reply)
{
    m_any.append(reply);
}

void FakeMainService::on(const QByteArray &method, const QString &path, Handler handler)
{
    m_handlers.insert(key(method, path), std::move(handler));
}

QList<RecordedRequest> FakeMainService::requestsTo(const QString &path) const
{
    QList<RecordedRequest> out;
    const auto all = requests();
    for (const auto &r : all) {
        if (r.path == path)
            out.append(r);
    }
    return out;
}

void FakeMainService::addAccount(const QString &username, const QString &password)
{
    m_accounts.insert(username, password);
}

FakeReply FakeMainService::grant(const RecordedRequest &request)
{
    QString user, password, grantType;
    for (const auto &[n, v] : request.form()) {
        if (n == QLatin1String("username"))
            user = v;
        else if (n == QLatin1String("password"))
            password = v;
        else if (n == QLatin1String("grant_type"))
            grantType = v;
    }
    // Another grant type, an unknown user and a wrong password all get the same 400 answer, and
    // the last issued token stays as it was.
    if (grantType != QLatin1String("password") || !m_accounts.contains(user) || m_accounts.value(user) != password) {
        return FakeReply::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid_grant")},
                                           {QStringLiteral("error_description"),
                                            QStringLiteral("Утасны дугаар эсвэл нууц үг буруу байна.")}},
                               400);
    }
    // The number keeps counting when the prefix changes: after "token-1", a prefix of "b-" gives
    // "b-2". Earlier tokens stay mapped to their accounts.
    m_lastToken = m_tokenPrefix + QString::number(++m_tokens);
    m_tokenAccounts.insert(m_lastToken, user);
    return FakeReply::json(QJsonObject{{QStringLiteral("access_token"), m_lastToken},
                                       {QStringLiteral("token_type"), QStringLiteral("bearer")},
                                       {QStringLiteral("expires_in"), 86400}});
}

FakeReply FakeMainService::answer(const RecordedRequest &request)
{
    if (!m_any.isEmpty())
        return m_any.takeFirst();
    auto scripted = m_scripts.find(key(request.method, request.path));
    // A used-up queue stays in the hash as an empty list, so finding the key is not enough; an
    // empty queue falls through to the handlers.
    if (scripted != m_scripts.end() && !scripted->isEmpty())
        return scripted->takeFirst();
    auto handler = m_handlers.constFind(key(request.method, request.path));
    // "*" is tried only when the exact method has no handler, so a specific handler overrides the
    // general one for its path.
    if (handler == m_handlers.constEnd())
        handler = m_handlers.constFind(key("*", request.path));
    if (handler != m_handlers.constEnd()) {
        // A copy: the handler may replace itself (or others) while it runs.
        const Handler call = *handler;
        return call(request);
    }
    FakeReply notFound = FakeReply::failure(QStringLiteral("no such call: %1 %2")
                                                .arg(QString::fromLatin1(request.method), request.path));
    notFound.status = 404;
    return notFound;
}

RecordedRequest RecordingHttpServer::record(const QHttpServerRequest &request)
{
    RecordedRequest r;
    r.method = methodName(request.method());
    const QUrl url = request.url();
    r.path = url.path(QUrl::FullyEncoded);
    // One slash goes while the path is still encoded, and decoding follows once. "/branch/menu"
    // becomes "branch/menu", and "/" becomes the empty path.
    if (r.path.startsWith(QLatin1Char('/')))
        r.path.remove(0, 1);
    r.path = QUrl::fromPercentEncoding(r.path.toUtf8());
    // Tells "menu?" from "menu", since the raw query is empty for both.
    r.hasQueryMark = url.hasQuery();
    r.rawQuery = url.query(QUrl::FullyEncoded);
    // Splits the encoded text, so an encoded "&" stays inside its value: "x=a%26b" is one pair
    // with the value "a&b".
    r.query = decodePairs(r.rawQuery);
    for (const auto &[n, v] : request.headers())
        r.headers.append({n.toLower(), v});
    r.body = request.body();
    m_requests.append(r);
    // Emitted after the append, so a directly connected slot finds the request in the list. The
    // reply is not chosen yet, so such a slot can still script the answer to this very request.
    emit requestReceived(r);
    return r;
}

// Returning true tells the server that the request is dealt with, even when the answer is a 404,
// so missingHandler() is not called for it.
bool FakeMainService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    send(socket, answer(record(request)));
    return true;
}

void FakeMainService::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    send(socket, FakeReply::raw(404, "not found"));
}

void FakeMainService::send(QTcpSocket *socket, const FakeReply &reply)
{
    // The client may be gone before a delayed or dripped write runs; the guard then turns null and
    // the write does nothing.
    QPointer<QTcpSocket> guard(socket);
    // Comes before everything else, so a stalled reply ignores its delay and drop settings and the
    // socket stays open.
    if (reply.stall)
        return;
    // Captures a copy of the reply, because a delayed write runs after send() has returned.
    auto write = [guard, reply] {
        if (!guard)
            return;
        if (reply.drop) {
            guard->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
            + (reply.reason.isEmpty() ? phrase(reply.status) : reply.reason) + "\r\n";
        bool hasType = false;
        for (const auto &[n, v] : reply.headers) {
            hasType = hasType || n.toLower() == "content-type";
            out += n + ": " + v + "\r\n";
        }
        if (!hasType && !reply.body.isEmpty())
            out += "Content-Type: application/json\r\n";
        // Announces the full length even when resetAfterBytes will cut the reply short, so the
        // client can notice that bytes are missing.
        const qint64 length = reply.streamBytes > 0 ? reply.streamBytes : reply.body.size();
        if (!reply.noLength)
            out += "Content-Length: " + QByteArray::number(length) + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (reply.streamBytes > 0) {
            guard->write(out);
            // Shared, because the lambda is copied into the connection and also called directly;
            // both copies must count down the same number.
            auto left = std::make_shared<qint64>(reply.streamBytes);
            auto more = [guard, left] {
                if (!guard)
                    return;
                static const QByteArray piece(64 * 1024, 'x');
                // Tops up until 256 KiB (four pieces) wait unsent, then leaves the rest to the
                // next bytesWritten. A stream of 100000 bytes goes out as 65536 and 34464.
                while (*left > 0 && guard->bytesToWrite() < 4 * piece.size()) {
                    const qint64 n = std::min<qint64>(*left, piece.size());
                    guard->write(piece.constData(), n);
                    *left -= n;
                }
                if (*left <= 0 && guard->bytesToWrite() == 0)
                    guard->disconnectFromHost();
            };
            QObject::connect(guard, &QTcpSocket::bytesWritten, guard, more);
            more();
            return;
        }
        out += reply.body;
        // Counts from the start of the status line, not of the body. Zero sends nothing before the
        // reset, and a negative value turns it off.
        if (reply.resetAfterBytes >= 0) {
            guard->write(out.left(reply.resetAfterBytes));
            // abort() throws away what is still buffered, so the bytes must be handed to the
            // system first.
            guard->flush();
            guard->abort();
            return;
        }
        if (reply.dripBytes <= 0) {
            guard->write(out);
            // Closes only after the pending bytes are written, so the reply is not cut off.
            guard->disconnectFromHost();
            return;
        }
        // Sends the head at once, then the body in small pieces with pauses in between.
        const qsizetype head = out.size() - reply.body.size();
        guard->write(out.left(head));
        // Offsets count within the whole reply. With a head of 120 bytes, a body of 10 and steps
        // of 4, the ticks write 4, 4 and 2 bytes, and the offset of 132 then ends the drip.
        auto offset = std::make_shared<qsizetype>(head);
        // A child of the socket, so it goes away with it if the client leaves in the middle of the
        // body.
        auto *timer = new QTimer(guard);
        QObject::connect(timer, &QTimer::timeout, guard, [guard, timer, out, offset, step = reply.dripBytes] {
            if (!guard)
                return;
            guard->write(out.mid(*offset, step));
            *offset += step;
            if (*offset >= out.size()) {
                timer->stop();
                guard->disconnectFromHost();
            }
        });
        timer->start(reply.dripIntervalMs);
    };
    // The socket is the timer's context, so a destroyed socket cancels the write. Without a delay
    // the reply is written before send() returns.
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, write);
    else
        write();
}
