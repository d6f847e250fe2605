#include "paymentHub.h"

#include "paymentsLogging.h"

#include <QQmlEngine>

PaymentHub::PaymentHub(QObject *parent)
    : QObject(parent)
{
}

PaymentHub *PaymentHub::instance()
{
    static PaymentHub *hub = new PaymentHub;
    return hub;
}

PaymentHub *PaymentHub::create(QQmlEngine *, QJSEngine *)
{
    PaymentHub *hub = instance();
    QQmlEngine::setObjectOwnership(hub, QQmlEngine::CppOwnership);
    return hub;
}

QString PaymentHub::stateName() const
{
    return HubConnection::stateName(m_state);
}

void PaymentHub::setState(State state)
{
    m_state = state;
}

void PaymentHub::setSaleId(std::optional<QString> id)
{
    m_saleId = std::move(id);
}

QCoro::Task<> PaymentHub::stopConnection()
{
    setState(State::Disconnected);
    co_return;
}

QCoro::Task<> PaymentHub::leaveAndStop()
{
    if (m_state == State::Connected) {
        co_await stopConnection();
        qCInfo(lcPaymentHub) << "PaymentHub stopped.";
    }
    m_saleId.reset();
    emit changed();
}
