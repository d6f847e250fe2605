#pragma once

#include "enums.h"
#include "myResult.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <qcoro/qcorotask.h>

// The address of a call of the main service: the base address, the path, "?" and the query
// text, joined as they stand. The query text is built with queryOf(), which encodes each value.
QUrl myUrl(const QString &path, const QString &other = QString());

// "name=value&name=value" in the given order, each value percent-encoded on its own.
QString queryOf(const QList<QPair<QString, QString>> &items);

struct RequestOptions
{
    // The body, a JSON object or list; ignored by GET.
    QJsonValue data = QJsonValue(QJsonValue::Undefined);
    // False forbids the repeat after a new token (the repair passes false when it repeats).
    bool isTokenRefreshAgainRequestCall = true;
    HttpRequestType requestType = HttpRequestType::get;
    // True asks for the plain failure on status 401 instead of the token repair.
    bool returnError = false;
};

namespace Utils {
// The one door to the main service: sends the request with the bearer and language headers,
// reads a 200 reply into the envelope and turns every failure into a failed envelope.
QCoro::Task<MyResult> request(QUrl url, RequestOptions options = {});

// Takes over a 401 reply (when the caller did not ask for the plain failure). It receives the
// request and the failure's description and returns the call's result.
using TokenRepair = std::function<QCoro::Task<MyResult>(QUrl url, RequestOptions options, QString failure)>;
void setTokenRepair(TokenRepair repair);
} // namespace Utils

// The one shared HTTP client of the main service. Only Utils::request sends through it.
class Connection
{
public:
    struct Reply {
        bool transportOk = false;  // a reply with a status arrived
        int status = 0;            // HTTP status, 0 without a reply
        QByteArray reason;         // reason phrase of the status line
        QByteArray body;           // only read for status 200
        bool hostNotFound = false;
        QString description;       // the failure's description, empty on success
    };

    static Connection &instance();
    QCoro::Task<Reply> send(QUrl url, HttpRequestType type, QJsonValue data);

private:
    Connection();
};
