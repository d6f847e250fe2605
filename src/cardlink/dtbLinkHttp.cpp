#include "dtbLinkHttp.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>

#include <cstring>
#include <memory>

namespace {
// A request body that can be read once only: when a connection drops after the request went
// out, the HTTP client cannot send it again, so a sale is never sent twice by accident.
class OneShotBody final : public QIODevice
{
public:
    explicit OneShotBody(QByteArray bytes, QObject *parent = nullptr)
        : QIODevice(parent)
        , m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_pos + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = qMin(max, qint64(m_bytes.size()) - m_pos);
        if (n <= 0)
            return m_pos >= m_bytes.size() ? -1 : 0;
        memcpy(out, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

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
    // The connection broke after the body went out; it is never sent a second time.
    case QNetworkReply::ContentReSendError:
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

    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *upload = new OneShotBody(body);
    std::unique_ptr<QNetworkReply> reply(network->post(request, upload));
    QNetworkReply *raw = reply.get();
    upload->setParent(raw);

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
