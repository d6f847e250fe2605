#include "printerTestPage.h"

#include "appSettings.h"
#include "devicesLogging.h"
#include "dialogs.h"
#include "escPos.h"
#include "navigator.h"
#include "networkPrinter.h"
#include "printerPdf.h"
#include "printerTestPageReceipt.h"

PrinterTestPage::PrinterTestPage(QObject *parent)
    : ViewModel(parent)
    , m_ip(AppSettings::instance().printerTestAddress)
    , m_printers(GadgetListModel::of<LocalPrinter>(this))
{
}

PrinterTestPage::~PrinterTestPage()
{
    QObject::disconnect(m_subscription);
}

void PrinterTestPage::setIp(const QString &ip)
{
    if (ip == m_ip)
        return;
    m_ip = ip;
    emit ipChanged();
}

void PrinterTestPage::setPort(const QString &port)
{
    if (port == m_port)
        return;
    m_port = port;
    emit portChanged();
}

void PrinterTestPage::getPrinters()
{
    QObject::disconnect(m_subscription);
    PrinterService *service = PrinterService::instance();
    service->startScan(LocalPrinter::Kind::usb);
    m_subscription = connect(service, &PrinterService::printersFound, this, [this](const QList<LocalPrinter> &found) {
        QStringList names;
        for (const LocalPrinter &p : found)
            names << p.name;
        qCInfo(lcDevices) << "printers:" << names;
        m_list.clear();
        for (const LocalPrinter &p : found)
            if (!p.name.isEmpty())
                m_list.append(p);
        m_printers->setRecords(m_list);
        ++m_listings;
        emit listingsChanged();
    });
}

void PrinterTestPage::stopScan()
{
    PrinterService::instance()->stopScan();
}

LocalPrinter PrinterTestPage::printerAt(int row) const
{
    return row >= 0 && row < m_list.size() ? m_list.at(row) : LocalPrinter();
}

void PrinterTestPage::tapPrinter(int row)
{
    const LocalPrinter printer = printerAt(row);
    if (printer.name.isEmpty())
        return;
    if (printer.connected)
        PrinterService::instance()->disconnectPrinter(printer.name);
    else
        PrinterService::instance()->connectPrinter(printer.name);
}

void PrinterTestPage::printTo(int row)
{
    const LocalPrinter printer = printerAt(row);
    if (printer.name.isEmpty())
        return;
    const ReceiptDocument document = PrinterPdf::buildDocument();
    showSetupErrors(document.errors());
    const QByteArray bytes = PrinterPdf::generateReceiptPdf(document);
    PrinterService *service = PrinterService::instance();
    service->connectPrinter(printer.name);
    service->printRaw(printer.name, bytes);
}

void PrinterTestPage::testNetworkPrinter(qreal pixelRatio)
{
    EscPosGenerator generator;
    QByteArray bytes = generator.imageRaster(SampleReceipt::render(pixelRatio));
    bytes += generator.cut();
    sendToNetwork(bytes);
}

void PrinterTestPage::testNetworkPrinterWidget()
{
    sendToNetwork(EscPos::generateReceipt());
}

void PrinterTestPage::sendToNetwork(const QByteArray &bytes)
{
    // The page reports no printer's result (the log tells it).
    auto sending = whileBusy(NetworkPrinter::send(m_ip, m_port, bytes));
    Lifetime::deliver(std::move(sending), this, [](const std::optional<NetworkPrinter::Sent> &) {});
}

void PrinterTestPage::generatePdf()
{
    const ReceiptDocument document = PrinterPdf::buildDocument1();
    showSetupErrors(document.errors());
    const QString path = PdfApi::saveDocument(document);
    if (!path.isEmpty() && path != m_savedPdf) {
        m_savedPdf = path;
        emit savedPdfChanged();
    }
}

void PrinterTestPage::showSetupErrors(const QStringList &errors)
{
    if (errors.isEmpty())
        return;
    Lifetime::deliver(Dialogs::instance().showInfo({.title = QStringLiteral("Error"), .note = errors.join(QLatin1Char('\n'))}),
                      this, [](DialogAnswer) {});
}

QUrl PrinterScreens::forRoute(const QString &route)
{
    if (route == Routes::androidPrinter)
        return QUrl(QStringLiteral("qrc:/Vurn/Devices/qml/AndroidPrinter.qml"));
    return QUrl();
}
