#include "dtbLink.h"

#include "cardlinkLogging.h"
#include "methodChannel.h"

#include <qcoro/qcorotask.h>

namespace {
QCoro::Task<> sendDetached(QString method, QJsonObject arguments)
{
    const auto answer = co_await MethodChannel::get(DtbLink::methodChannelName).invokeMethod(method, arguments);
    if (!answer.ok)
        qCDebug(lcCardLink) << method << "was not carried out:" << answer.error;
}
} // namespace

QJsonObject DtbLink::doCancelCardRead()
{
    sendDetached(QStringLiteral("bluetooth.card_read_cancel"), QJsonObject{});
    return QJsonObject{{QStringLiteral("status_code"), QStringLiteral("ok")}, {QStringLiteral("ret"), QString()}};
}
