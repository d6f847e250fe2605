/*
 * Takes print requests from the payment hub, sends each order to the local service and reports the
 * outcome back to the hub. Confirmed order ids are kept as one comma-separated preference string,
 * which is given to the hub at construction.
 */
#include "receiptPrinting.h"

#include "deviceHub.h"
#include "devicesLogging.h"
#include "localService.h"
#include "memberSale.h"
#include "paymentHub.h"
#include "preferences.h"

#include <QPointer>

QStringList PrintedReceipts::ids()
{
    return Preferences::instance().getString(key).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool PrintedReceipts::contains(const QString &saleId)
{
    return ids().contains(saleId);
}

bool PrintedReceipts::add(const QString &saleId)
{
    // Such an id would not survive the split in ids(): an empty one is skipped and "a,b" would
    // come back as two.
    if (saleId.isEmpty() || saleId.contains(QLatin1Char(',')))
        return false;
    QStringList list = ids();
    // A known id counts as success and keeps its place in the order of age.
    if (list.contains(saleId))
        return true;
    list.append(saleId);
    // The oldest ids are at the front: with 500 held, adding one drops the first.
    while (list.size() > limit)
        list.removeFirst();
    return Preferences::instance().setString(key, list.join(QLatin1Char(',')));
}

ReceiptPrinting::ReceiptPrinting(PaymentHub *hub, PrinterName printerName, QObject *parent)
    : QObject(parent), m_hub(hub), m_printerName(printerName ? std::move(printerName) : PrinterName(&currentPrinterName))
{
    if (!hub)
        return;
    // The hub gets the stored ids before its print signal is connected.
    hub->setPrinted(PrintedReceipts::ids());
    connect(hub, &PaymentHub::printReceipt, this, [this](const MemberSale &order) { print(order); });
}

QString ReceiptPrinting::currentPrinterName()
{
    return DeviceHub::instance()->currentDeviceMember().kiosk.printerName;
}

QCoro::Task<> ReceiptPrinting::print(MemberSale order)
{
    // The object may be destroyed during the wait, so this pointer is checked before a member is
    // used again.
    QPointer<ReceiptPrinting> self(this);
    // Copied here because the order is moved into the print call.
    const QString id = order.id;
    const MyResult result = co_await LocalService::print(std::move(order), m_printerName());
    if (!self)
        co_return;
    // A failed record is only logged; the hub still hears that the print succeeded.
    if (result.status && !PrintedReceipts::add(id))
        qCWarning(lcLocalService) << "the printed receipt of order" << id << "could not be recorded";
    if (m_hub)
        m_hub->printFinished(id, result.status, result.messageWS());
    emit finished(id, result.status);
}
