/*
 * Carries one sale request to the Android payment terminal over a method channel and turns the
 * result into an Answer. sale checks the amount inside the request text, starts the channel call,
 * then waits on a PendingReaderAnswer that either the call's reply or its timer finishes. The
 * outcome recorded there is translated at the end, so a refusal, a failed call and a time-out all
 * come back as a value.
 */
#include "flDroidConnection.h"

#include "cardlinkLogging.h"
#include "dtbLinkSettings.h"
#include "methodChannel.h"
#include "methodChannelDtbLink.h"
#include "paymentAmount.h"

#include <QJsonDocument>
#include <qcoro/qcorosignal.h>

QString FlDroidConnectionRequest::toRawJson() const
{
    return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}

QCoro::Task<FlDroidConnection::Answer> FlDroidConnection::sale(QString requestJson)
{
    // The amount is checked before the app is asked: a sale for an amount nobody can pay is
    // never handed to the terminal.
    {
        const QJsonValue amount = QJsonDocument::fromJson(requestJson.toUtf8()).object().value(QStringLiteral("amount"));
        bool number = false;
        // The amount may be text or a JSON number: "15000", " 15000 " and 15000 all read as 15000.
        // Text such as "abc", a missing amount or a request that is not a JSON object leaves
        // number false and is refused.
        const double value = amount.isString() ? amount.toString().trimmed().toDouble(&number) : amount.toDouble();
        if (amount.isDouble())
            number = true;
        if (!number || !PaymentAmount::payable(value)) {
            qCInfo(lcCardLink) << "a terminal sale for an amount that is not payable was refused";
            Answer refused;
            refused.outcome = Answer::Outcome::unavailable;
            refused.error = QStringLiteral("the sale's amount is not payable");
            co_return refused;
        }
    }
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
    // A channel that replies at once has already emitted done, and waiting for it now would miss
    // the signal.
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
        // Text is passed on as it came and an object as compact JSON; an empty string, null,
        // number or array leaves text unset although the outcome is answered.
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
