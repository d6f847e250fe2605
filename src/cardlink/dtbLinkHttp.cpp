#include "dtbLinkHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace {
bool isConnectionFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}
} // namespace

QCoro::Task<DtbLinkHttp::Reply> DtbLinkHttp::post(QUrl url, DtbHeaders headers, QByteArray body, int timeoutMs,
                                                  qint64 maxBytes)
{
    static QNetworkAccessManager *network = new QNetworkAccessManager;

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name.toUtf8(), value.toUtf8());

    std::unique_ptr<QNetworkReply> reply(network->post(request, body));
    QNetworkReply *raw = reply.get();

    enum class Stop { no, deadline, tooLarge };
    auto stop = std::make_shared<Stop>(Stop::no);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, raw, [raw, stop] {
        *stop = Stop::deadline;
        raw->abort();
    });
    auto checkSize = [raw, stop, maxBytes] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (raw->bytesAvailable() > maxBytes || (length.isValid() && length.toLongLong() > maxBytes)) {
            *stop = Stop::tooLarge;
            raw->abort();
        }
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, checkSize);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, checkSize);
    deadline.start(timeoutMs);

    co_await qCoro(raw).waitForFinished();
    deadline.stop();

    Reply out;
    if (*stop == Stop::deadline) {
        out.failure = Reply::Failure::timeout;
        out.error = QStringLiteral("no reply within %1 ms").arg(timeoutMs);
        co_return out;
    }
    if (*stop == Stop::tooLarge) {
        out.failure = Reply::Failure::other;
        out.error = QStringLiteral("the reply is larger than %1 bytes").arg(maxBytes);
        co_return out;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        out.status = status.toInt();
        for (const auto &[name, value] : reply->rawHeaderPairs())
            out.headers.append({name.toLower(), value});
        out.body = reply->read(maxBytes + 1);
        if (out.body.size() > maxBytes) {
            out = Reply{};
            out.failure = Reply::Failure::other;
            out.error = QStringLiteral("the reply is larger than %1 bytes").arg(maxBytes);
        }
        co_return out;
    }
    out.failure = isConnectionFailure(reply->error()) ? Reply::Failure::connection : Reply::Failure::other;
    out.error = reply->errorString();
    co_return out;
}
