#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

// Request headers in the order they are sent.
using DtbHeaders = QList<QPair<QString, QString>>;

// The one place where the card processor client sends HTTP. Only DtbLinkNet uses it.
//
// Policy: a redirect is never followed (the request carries the terminal's token and
// credentials; a 3xx reply comes back as its status), the reply body is limited in size, and
// the whole exchange has a deadline.
class DtbLinkHttp
{
public:
    struct Reply
    {
        enum class Failure {
            none,        // a reply with an HTTP status arrived
            timeout,     // no complete reply before the deadline
            connection,  // the connection could not be made or broke
            other,       // any other failure (too large a reply, a TLS failure, ...)
        };
        Failure failure = Failure::none;
        int status = 0;
        // Reply headers, names in lower case.
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // The failure's description.
        QString error;
        // False only when the request surely never reached the peer (the connection was
        // refused or the name did not resolve); any other failure, a time-out included, may
        // have come after the peer had the whole request.
        bool mayHaveArrived = true;
    };

    static QCoro::Task<Reply> post(QUrl url, DtbHeaders headers, QByteArray body, int timeoutMs, qint64 maxBytes);
};
