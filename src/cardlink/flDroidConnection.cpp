#include "flDroidConnection.h"

#include "cardlinkLogging.h"
#include "dtbLinkSettings.h"
#include "methodChannel.h"
#include "methodChannelDtbLink.h"

#include <QJsonDocument>
#include <qcoro/qcorosignal.h>

QString FlDroidConnectionRequest::toRawJson() const
{
    return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}

QCoro::Task<FlDroidConnection::Answer> FlDroidConnection::sale(QString requestJson)
{
    // The invocation and the time-out race; the first to end decides, the other is ignored.
    auto *pending = new PendingReaderAnswer(saleMethod, nullptr);
    QCoro::Task<MethodChannel::Answer> call = MethodChannel::get(channelName).invokeMethod(saleMethod, QJsonValue(requestJson));
    QCoro::connect(std::move(call), pending, [pending](const MethodChannel::Answer &answer) {
        if (!answer.ok) {
            pending->finish(ReaderAnswer{ReaderAnswer::Outcome::unavailable, {}, answer.error});
            return;
        }
        pending->finish(ReaderAnswer{ReaderAnswer::Outcome::answered, answer.value, {}});
    });
    if (!pending->finished) {
        pending->timer.start(DtbLinkSettings::instance().terminalSaleTimeoutMs);
        co_await qCoro(pending, &PendingReaderAnswer::done);
    }
    const ReaderAnswer result = pending->answer;
    pending->deleteLater();
    Answer out;
    out.error = result.error;
    switch (result.outcome) {
    case ReaderAnswer::Outcome::answered:
        out.outcome = Answer::Outcome::answered;
        if (result.value.isString() && !result.value.toString().isEmpty())
            out.text = result.value.toString();
        else if (result.value.isObject())
            out.text = QString::fromUtf8(QJsonDocument(result.value.toObject()).toJson(QJsonDocument::Compact));
        break;
    case ReaderAnswer::Outcome::timedOut:
        out.outcome = Answer::Outcome::timedOut;
        qCWarning(lcCardLink) << "the payment terminal did not answer the sale in time";
        break;
    case ReaderAnswer::Outcome::unavailable:
    case ReaderAnswer::Outcome::busy:
        out.outcome = Answer::Outcome::unavailable;
        qCInfo(lcCardLink) << "the payment terminal is not available:" << result.error;
        break;
    }
    co_return out;
}
