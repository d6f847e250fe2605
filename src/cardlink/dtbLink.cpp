/*
 * Passes the application's card calls on to the shared platform and turns the answers into plain
 * Qt values. Sales, cancelling a card read, Bluetooth and events go through m_platform; the
 * environment and the terminal's data go straight to DtbLinkStorage, and connectDevice() uses
 * both.
 */
#include "dtbLink.h"

#include "dtbLinkStorage.h"

DtbLink::DtbLink() : m_platform(DtbLinkPlatform::instance()) {}

QCoro::Task<QJsonObject> DtbLink::doSale(CardPinEntry *context, double amount, std::optional<QString> traceNo, QString reference)
{
    DtbSaleRequest request;
    request.pinEntry = context;
    request.amount = amount;
    request.traceNo = std::move(traceNo);
    request.reference = std::move(reference);
    co_return co_await m_platform.doSale(std::move(request));
}

QJsonObject DtbLink::doCancelCardRead()
{
    m_platform.doCancelCardRead();
    return QJsonObject{{QStringLiteral("status_code"), QStringLiteral("ok")}, {QStringLiteral("ret"), QString()}};
}

std::optional<QString> DtbLink::tranErrorMsg(const QString &code) const
{
    return m_platform.tranErrorMsg(code);
}

QCoro::Task<std::optional<bool>> DtbLink::bluetoothIsConnected()
{
    const ReaderAnswer answer = co_await m_platform.bluetoothIsConnected();
    // Two cases become none: no answer at all, and an answer whose value is not a boolean. A
    // caller can so tell "not connected" (false) from "not known".
    if (!answer.answered() || !answer.value.isBool())
        co_return std::nullopt;
    co_return answer.value.toBool();
}

QCoro::Task<bool> DtbLink::bluetoothStartSearch()
{
    co_return co_await m_platform.bluetoothStartSearch();
}

QCoro::Task<ReaderAnswer> DtbLink::connectDevice(BluetoothDevice device)
{
    // Saved before connecting, so the reader is remembered even when the connection then fails.
    // The save must also stay ahead of std::move, which gives the device away.
    DtbLinkStorage::instance().saveLastConnectedDevice(device);
    co_return co_await m_platform.bluetoothConnectDevice(std::move(device));
}

std::optional<DataInitRet> DtbLink::terminalInitData() const
{
    return DtbLinkStorage::instance().initData();
}

void DtbLink::dtbLibInit(InitType type)
{
    DtbLinkStorage::instance().saveDtbInitType(type);
}

QCoro::Task<std::optional<QString>> DtbLink::getPlatformVersion()
{
    const ReaderAnswer answer = co_await m_platform.getPlatformVersion();
    if (!answer.answered() || !answer.value.isString())
        co_return std::nullopt;
    co_return answer.value.toString();
}

void DtbLink::onEvent(DtbLinkPlatform::EventCallback callback)
{
    m_platform.onEvent(std::move(callback));
}
