#pragma once

#include "gadgetListModel.h"
#include "localPrinters.h"
#include "viewModel.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

// The printer test page (AndroidPrinter.qml): prints fixed sample receipts to a network printer
// given by address and port or to a USB printer the system lists, and saves a sample PDF.
//
// The roads: "Test network printer widget" sends the text receipt (EscPos::generateReceipt);
// "Test network printer" the sample receipt drawn off-screen as a raster image; a printer row's
// print button the PDF receipt as bit images. Results of the printers are not reported on the
// page; busy shows while a network print is on its way.
class PrinterTestPage : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ip READ ip WRITE setIp NOTIFY ipChanged)
    Q_PROPERTY(QString port READ port WRITE setPort NOTIFY portChanged)
    Q_PROPERTY(GadgetListModel *printers READ printers CONSTANT)
    // How many printer lists have arrived since the page opened.
    Q_PROPERTY(int listings READ listings NOTIFY listingsChanged)
    // The path of the last saved sample PDF ("" before the first).
    Q_PROPERTY(QString savedPdf READ savedPdf NOTIFY savedPdfChanged)

public:
    explicit PrinterTestPage(QObject *parent = nullptr);
    ~PrinterTestPage() override;

    QString ip() const { return m_ip; }
    void setIp(const QString &ip);
    QString port() const { return m_port; }
    void setPort(const QString &port);
    GadgetListModel *printers() const { return m_printers; }
    int listings() const { return m_listings; }
    QString savedPdf() const { return m_savedPdf; }

    // The page has shown its first frame, and "Get Printers": (re)starts the scan for USB
    // printers with one subscription to the service's list.
    Q_INVOKABLE void getPrinters();
    // "Stop Scan".
    Q_INVOKABLE void stopScan();
    // A tap on a row: a connected printer is disconnected, any other connected.
    Q_INVOKABLE void tapPrinter(int row);
    // The row's print button: the PDF receipt to that printer.
    Q_INVOKABLE void printTo(int row);
    // "Test network printer": the sample receipt drawn at the display's pixel ratio.
    Q_INVOKABLE void testNetworkPrinter(qreal pixelRatio);
    // "Test network printer widget": the text receipt.
    Q_INVOKABLE void testNetworkPrinterWidget();
    // "Generate pdf": the two-page sample saved as "my_invoice.pdf" in the documents folder.
    Q_INVOKABLE void generatePdf();

signals:
    void ipChanged();
    void portChanged();
    void listingsChanged();
    void savedPdfChanged();

private:
    void sendToNetwork(const QByteArray &bytes);
    void showSetupErrors(const QStringList &errors);
    LocalPrinter printerAt(int row) const;

    QString m_ip;
    QString m_port = QStringLiteral("9100");
    GadgetListModel *m_printers;
    QList<LocalPrinter> m_list;
    QMetaObject::Connection m_subscription;
    int m_listings = 0;
    QString m_savedPdf;
};

// The printer pages that logic opens by route.
namespace PrinterScreens {
// Routes::androidPrinter: the printer test page; empty for other routes.
QUrl forRoute(const QString &route);
} // namespace PrinterScreens
