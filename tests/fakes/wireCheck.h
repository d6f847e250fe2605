#pragma once

#include "fakeMainService.h"
#include "myResult.h"
#include "testSupport.h"

#include <QtTest>
#include <algorithm>
#include <functional>

namespace TestSupport {

using Query = QList<QPair<QString, QString>>;

// The query as it must cross the wire: "name=value" pairs joined by "&", each value's UTF-8
// bytes percent-encoded except the unreserved characters A-Z a-z 0-9 "-" "." "_" "~" (so a
// space is "%20", never "+" or a raw space). Written out here rather than taken from Qt, so the
// comparison does not restate the code under test.
inline QString encodedQuery(const Query &query)
{
    QStringList parts;
    for (const auto &[name, value] : query) {
        QString encoded;
        for (const char byte : value.toUtf8()) {
            const auto c = static_cast<unsigned char>(byte);
            const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                || c == '-' || c == '.' || c == '_' || c == '~';
            if (unreserved)
                encoded += QLatin1Char(char(c));
            else
                encoded += QStringLiteral("%%1").arg(uint(c), 2, 16, QLatin1Char('0')).toUpper();
        }
        parts << name + QLatin1Char('=') + encoded;
    }
    return parts.join(QLatin1Char('&'));
}

// Runs one server call against the fake, which answers it with the reply (a plain success by
// default), and checks the one request it received: the method, the path, the "?" mark, the
// decoded query in order, the exact percent-encoded query text
// and the JSON body (Undefined: no body at all). A failed check reports itself and gives false.
inline bool verifyCall(FakeMainService &service, const std::function<QCoro::Task<MyResult>()> &call,
                       const QByteArray &method, const QString &path, const Query &query, const QJsonValue &body,
                       const FakeReply &reply = FakeReply::envelope(QJsonObject{{QStringLiteral("ok"), true}}))
{
#define VURN_CHECK(actual, expected)                                                                   \
    if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__))                    \
        return false;
    service.script(method, path, reply);
    const auto result = await(call());
    if (!QTest::qVerify(result.has_value(), "result", "the call did not finish", __FILE__, __LINE__))
        return false;
    if (!QTest::qVerify(result->status, "result->status", qPrintable(result->messageWS()), __FILE__, __LINE__))
        return false;
    VURN_CHECK(service.count(), 1)
    const RecordedRequest r = service.last();
    VURN_CHECK(r.method, method)
    VURN_CHECK(r.path, path)
    VURN_CHECK(r.hasQueryMark, true)
    VURN_CHECK(r.query, query)
    VURN_CHECK(r.rawQuery, encodedQuery(query))
    if (body.isUndefined()) {
        VURN_CHECK(r.body, QByteArray())
    } else {
        VURN_CHECK(r.json(), body)
    }
#undef VURN_CHECK
    return true;
}

} // namespace TestSupport
