#pragma once

#include "fakeMainService.h"
#include "myResult.h"
#include "testSupport.h"

#include <QtTest>
#include <algorithm>
#include <functional>

namespace TestSupport {

using Query = QList<QPair<QString, QString>>;

// Runs one server call against the fake, which answers it with the reply (a plain success by
// default), and checks the one request it received: the method, the path, the "?" mark, the
// decoded query in order, every query value percent-encoded (no raw space, no stray separator)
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
    if (!QTest::qVerify(!r.rawQuery.contains(QLatin1Char(' ')), "no raw space", qPrintable(r.rawQuery), __FILE__, __LINE__))
        return false;
    VURN_CHECK(r.rawQuery.count(QLatin1Char('&')), std::max<qsizetype>(0, query.size() - 1))
    if (body.isUndefined()) {
        VURN_CHECK(r.body, QByteArray())
    } else {
        VURN_CHECK(r.json(), body)
    }
#undef VURN_CHECK
    return true;
}

} // namespace TestSupport
