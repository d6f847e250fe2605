/*
 * Collects eight digits from a keypad, asks for the customer's profile with them, and then
 * registers a receipt to the login found. addKey starts lookUp by itself when the text is full;
 * agreeTask relies on the login that lookUp stored and on the QR data set from outside.
 */
#include "ebarimtApproval.h"

#include "lang.h"
#include "member.h"
#include "paymentRoads.h"

#include <QJsonObject>

void EbarimtApprovalModel::setMode(int mode)
{
    if (mode == m_mode || mode < 0 || mode > 1)
        return;
    m_mode = mode;
    m_text = placeholder;
    emit changed();
}

void EbarimtApprovalModel::addKey(const QString &key)
{
    if (key == QStringLiteral("backspace")) {
        if (m_text.isEmpty() || m_text == placeholder)
            return;
        m_text.chop(1);
        if (m_text.isEmpty())
            m_text = placeholder;
        emit changed();
        return;
    }
    if (key == QStringLiteral("."))
        return;
    // The placeholder is as long as a full number; unless it is cleared first, no key would fit
    // and the look-up would start on asterisks.
    if (m_text == placeholder)
        m_text.clear();
    if (m_text.size() < length)
        m_text += key;
    emit changed();
    if (m_text.size() == length)
        lookUp();
}

QCoro::Task<bool> EbarimtApprovalModel::lookUp()
{
    const QString typed = m_text;
    // The typed text fills one of the two arguments and the other stays empty: in mode 0
    // "12345678" is sent as the phone number.
    const QString customerNo = m_mode == 1 ? typed : QString();
    const QString phoneNum = m_mode == 0 ? typed : QString();
    RequestCall call = [customerNo, phoneNum]() { return Member::ebarimtGetProfile(customerNo, phoneNum); };
    auto asking = whileBusy(PaymentPrompts::instance().request(std::move(call), LoadingRequestOptions{true, true, QString()}));
    const std::optional<std::optional<MyResult>> reply = co_await std::move(asking);
    // Either layer of the optional may be empty; the earlier login and email then stay.
    if (!reply || !*reply)
        co_return false;
    const QJsonObject data = (*reply)->data.toObject();
    m_loginName = data.value(QStringLiteral("loginName")).toString();
    m_email = data.value(QStringLiteral("email")).toString();
    emit changed();
    emit profileFound();
    co_return true;
}

void EbarimtApprovalModel::agree() { agreeTask(); }

QCoro::Task<bool> EbarimtApprovalModel::agreeTask()
{
    Ebarimt ebarimt;
    // The login from the profile, not the typed text, which in mode 0 is a phone number.
    ebarimt.customerNo = m_loginName;
    ebarimt.qrData = m_qrData;
    RequestCall call = [ebarimt]() { return Member::ebarimtApproveQr(ebarimt); };
    auto asking = whileBusy(PaymentPrompts::instance().request(std::move(call), LoadingRequestOptions{true, true, QString()}));
    const std::optional<std::optional<MyResult>> reply = co_await std::move(asking);
    if (!reply || !*reply)
        co_return false;
    emit approved();
    auto shown = PaymentPrompts::instance().info(Lang::get(QStringLiteral("success")), Lang::get(QStringLiteral("e-barimt-registered")));
    co_await std::move(shown);
    co_return true;
}
