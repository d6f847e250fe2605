/*
 * Answers the payment screen's questions about this device by passing them on to the device hub
 * and the local service program. Role and reader flag are read afresh from the hub at each call,
 * so two calls may give different answers. The slow questions are coroutines that finish when the
 * task they wrap does. The one thing kept here is the card-reader service.
 */
#include "paymentDeviceLink.h"

#include "branchMember.h"
#include "deviceHub.h"
#include "localService.h"

// No role comes back only when id and username are both empty; a username alone is enough.
std::optional<PaymentRole> PaymentDeviceLink::roleOf(const BranchMember &member)
{
    if (member.id.isEmpty() && member.username.isEmpty())
        return std::nullopt;
    PaymentRole role;
    role.username = member.username;
    role.password = member.password;
    role.pin = member.pin;
    role.hasPin = member.hasPin;
    role.keyUnreadable = member.keyUnreadable;
    role.terminalId = member.kiosk.terminalId;
    role.devport = member.kiosk.devport;
    role.printerName = member.kiosk.printerName;
    role.isCashDesk = member.kiosk.isKass;
    return role;
}

std::optional<PaymentRole> PaymentDeviceLink::role() const { return roleOf(DeviceHub::instance()->currentDeviceMember()); }

bool PaymentDeviceLink::readerConnected() const { return DeviceHub::instance()->cardReaderConnected(); }

QCoro::Task<bool> PaymentDeviceLink::isConnected()
{
    auto asking = DeviceHub::instance()->isConnected();
    const bool connected = co_await std::move(asking);
    co_return connected;
}

bool PaymentDeviceLink::refreshReaderFlag()
{
    // The hub's flag follows the reader's answer when it comes.
    DeviceHub::instance()->isConnected();
    // Read without waiting for the question above, so this may still be the flag from before the
    // reader's answer.
    return DeviceHub::instance()->cardReaderConnected();
}

void PaymentDeviceLink::startReader()
{
    // Repeated calls do nothing while the service lives; the QPointer turns null if it is
    // destroyed, and the next call then makes a new one.
    if (m_reader)
        return;
    m_reader = new DataBankService(DeviceHub::instance());
    m_reader->init(this);
}

QCoro::Task<bool> PaymentDeviceLink::localServiceRunning()
{
    auto asking = LocalService::isRunning();
    const bool running = co_await std::move(asking);
    co_return running;
}

QCoro::Task<> PaymentDeviceLink::restartLocalService()
{
    auto restarting = LocalService::restart();
    co_await std::move(restarting);
}

QCoro::Task<MyResult> PaymentDeviceLink::localServicePay(Headers headers)
{
    auto paying = LocalService::pay(headers);
    co_return co_await std::move(paying);
}

QCoro::Task<MyResult> PaymentDeviceLink::print(MemberSale order, QString printerName)
{
    auto printing = LocalService::print(order, printerName);
    co_return co_await std::move(printing);
}
