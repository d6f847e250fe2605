#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <qcoro/qcorotask.h>

class PaymentHub;
struct MemberSale;

// The record of receipts the local service program confirmed printed, by order id, kept in the
// installation's preferences so that a receipt is not printed again after the program restarts.
// It keeps the latest `limit` orders.
class PrintedReceipts
{
public:
    static inline const QString key = QStringLiteral("printedReceipts");
    static constexpr int limit = 500;

    static QStringList ids();
    static bool contains(const QString &saleId);
    // False when the preferences could not be written.
    static bool add(const QString &saleId);
};

// Prints the receipts the payment hub asks for: through the local service program, on the
// printer of the kiosk settings of the device's current role. A receipt counts as printed
// (in the hub and in the kept record) only once the program confirmed it; a failure goes back
// to the hub, which reports it once (the next run of the program prints it again).
class ReceiptPrinting : public QObject
{
    Q_OBJECT

public:
    // The printer's name; by default `printerName` of the kiosk settings of
    // DeviceHub::currentDeviceMember.
    using PrinterName = std::function<QString()>;

    explicit ReceiptPrinting(PaymentHub *hub, PrinterName printerName = {}, QObject *parent = nullptr);

    static QString currentPrinterName();

signals:
    // A receipt's print ended (after the hub was told).
    void finished(const QString &saleId, bool ok);

private:
    QCoro::Task<> print(MemberSale order);

    QPointer<PaymentHub> m_hub;
    PrinterName m_printerName;
};
