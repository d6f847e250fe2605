#pragma once

#include "lang.h"
#include "myResult.h"
#include "peerResult.h"
#include "request.h"

#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

// Calls whose reply is read into a record. A record declares such a call once, beside the
// call, with its reader (a converter: the envelope to the record, or nothing and the reason),
// and its caller gets the record or a failure of a closed kind.
namespace Utils {

// The failure of a reply whose data does not read: "server_reply_unreadable (reason)".
inline Failure unreadableData(const QString &why)
{
    return {FailureKind::unreadableReply,
            Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + why + QLatin1Char(')')};
}

// The record of a succeeded envelope, read by the reader; a failed envelope keeps its kind and
// the text the screens show.
template <typename T, typename Reader>
Result<T> readRecord(const MyResult &result, Reader read)
{
    if (!result.status)
        return result.failure();
    QString why;
    std::optional<T> value = read(result, &why);
    if (!value)
        return unreadableData(why);
    return std::move(*value);
}

// Sends the request (Utils::request) and reads the reply's data with the reader.
template <typename T, typename Reader>
QCoro::Task<Result<T>> requestRecord(QUrl url, RequestOptions options, Reader read)
{
    const MyResult result = co_await request(std::move(url), std::move(options));
    co_return readRecord<T>(result, read);
}

// The envelope of a typed result, for callers that hand an envelope on (the loading overlay):
// a success without a message, or a failure with its kind and text.
template <typename T>
MyResult envelopeOf(const Result<T> &result)
{
    return result.ok() ? MyResult::success() : MyResult::failed(result.failure());
}

} // namespace Utils
