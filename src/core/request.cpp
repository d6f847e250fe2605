#include "request.h"

#include "appSettings.h"
#include "lang.h"
#include "logging.h"
#include "oneShotBody.h"
#include "requestLog.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

QUrl myUrl(const QString &path, const QString &other)
{
    return QUrl(AppSettings::instance().baseUrl + path + QLatin1Char('?') + other, QUrl::TolerantMode);
}

QString queryOf(const QList<QPair<QString, QString>> &items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (const auto &[name, value] : items)
        parts << name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    return parts.join(QLatin1Char('&'));
}

namespace {
Utils::TokenRepair &tokenRepair()
{
    static Utils::TokenRepair repair;
    return repair;
}

QByteArray verbOf(HttpRequestType type)
{
    switch (type) {
    case HttpRequestType::get: return QByteArrayLiteral("GET");
    case HttpRequestType::post: return QByteArrayLiteral("POST");
    case HttpRequestType::put: return QByteArrayLiteral("PUT");
    case HttpRequestType::delete_: return QByteArrayLiteral("DELETE");
    }
    return QByteArrayLiteral("GET");
}

QByteArray encodeBody(const QJsonValue &data)
{
    if (data.isObject())
        return QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
    if (data.isArray())
        return QJsonDocument(data.toArray()).toJson(QJsonDocument::Compact);
    if (data.isUndefined())
        return {};
    // A scalar body: encode it as a one-element list and strip the brackets.
    QByteArray text = QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

QString describe(QNetworkReply::NetworkError error, const QString &errorString, int status, const QByteArray &reason)
{
    if (status > 0) {
        return QStringLiteral("The server answered with status %1%2.")
            .arg(status)
            .arg(reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromLatin1(reason)));
    }
    Q_UNUSED(error)
    return errorString.isEmpty() ? QStringLiteral("null") : errorString;
}
} // namespace

Connection::Connection() = default;

Connection &Connection::instance()
{
    static Connection c;
    Utils::state().setTokenType(QStringLiteral("Bearer"));
    return c;
}

QCoro::Task<Connection::Reply> Connection::send(QUrl url, HttpRequestType type, QJsonValue data)
{
    static QNetworkAccessManager *nam = new QNetworkAccessManager;

    QNetworkRequest request(url);
    // Exactly these headers; the token and the language are read as each request is sent.
    request.setRawHeader("Authorization", (Utils::state().tokenType() + QLatin1Char(' ') + Utils::state().userToken()).toUtf8());
    request.setRawHeader("lang", Utils::state().langCode().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    const AppSettings &settings = AppSettings::instance();
    QNetworkReply *raw = nullptr;
    if (type == HttpRequestType::get) {
        raw = nam->get(request);
    } else {
        // The body can be read once only: when a connection drops after the request went out,
        // the client cannot send it a second time, so an order or a payment never goes twice.
        const QByteArray bytes = encodeBody(data);
        request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *body = new OneShotBody(bytes);
        raw = nam->sendCustomRequest(request, verbOf(type), body);
        body->setParent(raw);
    }
    std::unique_ptr<QNetworkReply> reply(raw);

    // Qt has one transfer time-out only: the connect and the receive time-outs are timed here.
    enum class TimedOut { no, connect, receive };
    auto timedOut = std::make_shared<TimedOut>(TimedOut::no);
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QTimer receiveTimer;
    receiveTimer.setSingleShot(true);
    QObject::connect(&connectTimer, &QTimer::timeout, raw, [raw, timedOut] {
        *timedOut = TimedOut::connect;
        raw->abort();
    });
    QObject::connect(&receiveTimer, &QTimer::timeout, raw, [raw, timedOut] {
        *timedOut = TimedOut::receive;
        raw->abort();
    });
    auto connected = [&connectTimer, &receiveTimer, ms = settings.receiveTimeoutMs] {
        connectTimer.stop();
        receiveTimer.start(ms);
    };
    QObject::connect(raw, &QNetworkReply::requestSent, raw, connected);
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, connected);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, connected);
    // A long upload shows the connection stands; the receive time-out starts once it is sent.
    QObject::connect(raw, &QNetworkReply::uploadProgress, raw, [&connectTimer](qint64 sent, qint64) {
        if (sent > 0)
            connectTimer.stop();
    });
    connectTimer.start(settings.connectTimeoutMs);

    co_await qCoro(raw).waitForFinished();
    connectTimer.stop();
    receiveTimer.stop();

    Reply out;
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    out.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();

    if (*timedOut == TimedOut::connect) {
        out.status = 0;
        out.description = QStringLiteral("The connection timed out: the server did not answer within %1 s.")
                              .arg(settings.connectTimeoutMs / 1000.0);
        co_return out;
    }
    if (*timedOut == TimedOut::receive) {
        out.status = 0;
        out.description = QStringLiteral("The reply timed out: the server sent nothing for %1 s.")
                              .arg(settings.receiveTimeoutMs / 1000.0);
        co_return out;
    }

    if (out.status >= 200 && out.status < 300 && reply->error() == QNetworkReply::NoError) {
        out.transportOk = true;
        if (out.status == 200)
            out.body = reply->readAll();
        co_return out;
    }
    out.hostNotFound = reply->error() == QNetworkReply::HostNotFoundError;
    out.description = describe(reply->error(), reply->errorString(), out.status, out.reason);
    co_return out;
}

namespace Utils {
void setTokenRepair(TokenRepair repair)
{
    tokenRepair() = std::move(repair);
}

QCoro::Task<MyResult> request(QUrl url, RequestOptions options)
{
    const Connection::Reply reply = co_await Connection::instance().send(url, options.requestType, options.data);

    if (reply.transportOk) {
        if (reply.status != 200)
            co_return MyResult::error(QString::fromLatin1(reply.reason));
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            qCWarning(lcRequest) << "unreadable reply from" << url.path() << parseError.errorString();
            co_return MyResult::error(Lang::get(QStringLiteral("server_reply_unreadable")));
        }
        co_return MyResult::fromJson(doc.object());
    }

    qCDebug(lcRequest) << "request to" << url.path() << "failed:" << reply.description;
    if (reply.status == 401 && !options.returnError && tokenRepair())
        co_return co_await tokenRepair()(url, options, reply.description);
    if (reply.hostNotFound)
        co_return MyResult::error(Lang::get(QStringLiteral("check_your_internet_connection")));
    co_return MyResult::error(reply.description);
}
} // namespace Utils

QJsonObject RequestLog::toMap() const
{
    return {{QStringLiteral("username"), username}, {QStringLiteral("note"), note}, {QStringLiteral("url"), url}};
}

QCoro::Task<> RequestLog::requestLogCreate() const
{
    static QNetworkAccessManager *plain = new QNetworkAccessManager;
    QNetworkRequest request(myUrl(QStringLiteral("log")));
    request.setRawHeader("Content-Type", "application/json; charset=UTF-8");
    std::unique_ptr<QNetworkReply> reply(plain->post(request, QJsonDocument(toMap()).toJson(QJsonDocument::Compact)));
    co_await qCoro(reply.get()).waitForFinished();
    if (reply->error() == QNetworkReply::NoError || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        qCInfo(lcRequest) << "Log request sent successfully.";
    else
        qCInfo(lcRequest).noquote() << "Failed to send log, error: " + reply->errorString();
}
