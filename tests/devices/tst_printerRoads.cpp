#include "appSettings.h"
#include "escPos.h"
#include "fakeTcpPrinter.h"
#include "folders.h"
#include "lang.h"
#include "localPrinters.h"
#include "networkPrinter.h"
#include "printerPdf.h"
#include "printerTestPage.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QPointer>
#include <QtTest>
#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

LocalPrinter printer(const char *name, LocalPrinter::Kind kind)
{
    LocalPrinter p;
    p.name = s(name);
    p.kind = kind;
    return p;
}

// The system's printers as a test sets them; raw jobs are recorded.
class FakeLocalPrinters final : public LocalPrinters
{
public:
    FakeLocalPrinters() { LocalPrinters::install(this); }
    ~FakeLocalPrinters() override { LocalPrinters::install(nullptr); }

    struct Job {
        QString printer;
        QByteArray bytes;
        QString name;
    };
    QList<LocalPrinter> printers;
    QList<Job> jobs;

    QList<LocalPrinter> list() override { return printers; }
    bool printRaw(const QString &name, const QByteArray &bytes, const QString &jobName) override
    {
        jobs.append({name, bytes, jobName});
        return true;
    }
};

// Whether the CUPS library is mapped into this process.
bool cupsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcups.so");
}

// The bytes of this process's memory that are resident, 0 when unknown.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

// A port on 127.0.0.1 where nothing listens (connections are refused at once).
quint16 closedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// The text a failed network print gives, for the reason's key.
QString notPrinted(const char *reasonKey)
{
    return Lang::getDynamic(s("receipt_not_printed"), Lang::get(s(reasonKey)));
}

// How a printer on 127.0.0.1 treats every connection it accepts.
enum class PrinterWay {
    closesBeforeReading, // ends the connection as soon as it is made
    closesMidPage,       // takes the first mebibyte, then ends the connection
    halfCloses,          // ends its own side (no more to send) and never reads
    floodsAndCloses,     // sends back without pause, never reads, and ends the connection
    readsEverything,     // takes every byte until the sender closes
};
} // namespace
Q_DECLARE_METATYPE(PrinterWay)

namespace {
// A network printer that treats each connection its own way (PrinterWay); it counts the bytes
// it took.
class WaywardPrinter
{
public:
    explicit WaywardPrinter(PrinterWay way)
        : m_way(way)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                accepted(socket);
            }
        });
    }

    bool start() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    qint64 taken() const { return m_taken; }

private:
    void accepted(QTcpSocket *socket)
    {
        switch (m_way) {
        case PrinterWay::closesBeforeReading:
            socket->abort();
            return;
        case PrinterWay::closesMidPage:
        case PrinterWay::readsEverything:
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_taken += socket->readAll().size();
                if (m_way == PrinterWay::closesMidPage && m_taken >= 1024 * 1024)
                    socket->abort();
            });
            return;
        case PrinterWay::halfCloses:
            // Nothing more will come from it; what it is sent stays unread.
            socket->setReadBufferSize(4096);
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
            return;
        case PrinterWay::floodsAndCloses: {
            socket->setReadBufferSize(4096);
            static const QByteArray chunk(64 * 1024, '\x15');
            const auto flood = [socket] {
                while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 2 * chunk.size())
                    socket->write(chunk);
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, flood](qint64 written) {
                m_flooded += written;
                if (m_flooded >= 8 * 1024 * 1024)
                    socket->abort();
                else
                    flood();
            });
            flood();
            return;
        }
        }
    }

    const PrinterWay m_way;
    QTcpServer m_server;
    qint64 m_taken = 0;
    qint64 m_flooded = 0;
};
} // namespace

// The printer test page's roads: to a network printer on a fake TCP printer, to a listed
// printer through a fake system list, and the printer list itself.
class TestPrinterRoads : public QObject
{
    Q_OBJECT

private:
    FakeTcpPrinter sink;
    TestSupport::RecordingDialogs dialogs;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(sink.start());
    }

    void init() { sink.clear(); }

    // The program does not link CUPS: the library comes in with the first printer call.
    void cupsLoadsOnTheFirstCall()
    {
        QVERIFY2(!cupsMapped(), "CUPS was loaded before any printer call");
        // Whatever the machine's CUPS server answers (none may run here), the call ends.
        (void)LocalPrinters::instance().list();
        QVERIFY2(cupsMapped(), "the first printer call did not load CUPS");
    }

    // Without the library, no printer is listed and no job is taken, and the log says why.
    void noCupsLibraryListsNothingAndTakesNoJob()
    {
        LocalPrinters::setCupsLibraryName(s("vurn-no-such-cups"));
        const auto restore = qScopeGuard([] { LocalPrinters::setCupsLibraryName(s("cups")); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(s("CUPS could not be loaded")));
        QVERIFY(LocalPrinters::instance().list().isEmpty());
        QVERIFY(!LocalPrinters::instance().printRaw(s("Kitchen"), QByteArray("x"), PrinterService::jobName));
    }

    void networkPrintReachesThePrinter()
    {
        const QByteArray bytes = EscPos::generateReceipt();
        const auto sent = await(NetworkPrinter::send(s("127.0.0.1"), QString::number(sink.port()), bytes));
        QVERIFY(sent.has_value());
        QVERIFY(sent->sent);
        QCOMPARE(sent->error, QString());
        // Connect, send, disconnect: one job with exactly the bytes, and the connection closed.
        QTRY_COMPARE(sink.closedJobs(), 1);
        QCOMPARE(sink.jobs(), QList<QByteArray>{bytes});
    }

    void silentPrinterTimesOut()
    {
        SilentPort silent;
        QVERIFY(silent.open());
        TestSupport::LoopTicker ticker;
        QElapsedTimer clock;
        clock.start();
        const auto sent = await(NetworkPrinter::send(s("127.0.0.1"), QString::number(silent.port()), QByteArray("x"), 300),
                                10000);
        QVERIFY(sent.has_value());
        QVERIFY(!sent->sent);
        QCOMPARE(sent->error, notPrinted("printer_no_answer"));
        QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        // The user interface kept turning while it waited.
        QVERIFY(ticker.ticks() > 3);
        // The page waits five seconds unless the settings say otherwise.
        QCOMPARE(AppSettings().networkPrinterTimeoutMs, 5000);
        QCOMPARE(NetworkPrinter(s("printer"), 9100).timeoutMs(), AppSettings::instance().networkPrinterTimeoutMs);
    }

    // A printer that sends back without end while it is sent a large page: what it sends is not
    // kept, so the program's memory stays flat, and the print still ends with an answer.
    void aFloodingPrinterCostsNoMemory_data()
    {
        QTest::addColumn<qint64>("readBytesPerTick");
        QTest::addColumn<bool>("printed");
        QTest::newRow("a printer that reads slowly") << qint64(32 * 1024) << true;
        QTest::newRow("a printer that never reads") << qint64(0) << false;
    }

    void aFloodingPrinterCostsNoMemory()
    {
        QFETCH(qint64, readBytesPerTick);
        QFETCH(bool, printed);
        const qint64 floodBytes = qint64(256) * 1024 * 1024;
        FloodingPrinter printer(readBytesPerTick, floodBytes);
        QVERIFY(printer.start());
        const QByteArray page(8 * 1024 * 1024, '\x1b');
        const qint64 before = residentBytes();
        QVERIFY(before > 0);
        qint64 peak = before;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&peak] { peak = std::max(peak, residentBytes()); });
        sampler.start(5);

        // A deadline long enough for the printer to send well past the bound on a busy machine.
        const auto sent = await(NetworkPrinter::send(s("127.0.0.1"), QString::number(printer.port()), page, 4000), 30000);
        sampler.stop();
        QVERIFY2(sent.has_value(), "the print did not end");
        QCOMPARE(sent->sent, printed);
        if (printed)
            QVERIFY(printer.taken() > 0);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps what was freed in its quarantine (up to 256 MB), so every chunk
        // read and dropped still counts as resident, and its slower printer may send less than the
        // bound before the time-out: the bound is held by the optimised build.
        Q_UNUSED(peak);
#else
        const qint64 bound = 48 * 1024 * 1024;
        QVERIFY2(peak - before < bound, qPrintable(s("grew by %1 bytes while %2 bytes came back")
                                                        .arg(peak - before)
                                                        .arg(printer.sent())));
        // The printer sent more than the bound while it was connected.
        QVERIFY2(printer.sent() > bound, qPrintable(QString::number(printer.sent())));
#endif
    }

    // A print is sent only when every byte of the page went to a connection that still stood: a
    // printer that ends the connection, or its own side of it, before it took a large page fails
    // the print at once with the reason, however quickly the socket let go of what it held.
    void aPrinterThatDoesNotTakeThePageFailsThePrint_data()
    {
        QTest::addColumn<PrinterWay>("way");
        QTest::addColumn<QString>("error");
        QTest::newRow("closes before reading") << PrinterWay::closesBeforeReading << notPrinted("printer_closed");
        QTest::newRow("closes mid-page") << PrinterWay::closesMidPage << notPrinted("printer_closed");
        QTest::newRow("half-closes") << PrinterWay::halfCloses << notPrinted("printer_closed");
        QTest::newRow("floods back and closes") << PrinterWay::floodsAndCloses << notPrinted("printer_closed");
        QTest::newRow("reads everything") << PrinterWay::readsEverything << QString();
    }

    void aPrinterThatDoesNotTakeThePageFailsThePrint()
    {
        QFETCH(PrinterWay, way);
        QFETCH(QString, error);
        QVERIFY(!error.contains(s("#key")));
        QVERIFY(error != Lang::missingText);
        WaywardPrinter printer(way);
        QVERIFY(printer.start());
        const QByteArray page(32 * 1024 * 1024, '\x1b');
        const int timeoutMs = 4000;
        QElapsedTimer clock;
        clock.start();
        const auto sent = await(NetworkPrinter::send(s("127.0.0.1"), QString::number(printer.port()), page, timeoutMs), 30000);
        QVERIFY2(sent.has_value(), "the print did not end");
        QCOMPARE(sent->error, error);
        QCOMPARE(sent->sent, error.isEmpty());
        if (sent->sent) {
            QTRY_COMPARE(printer.taken(), qint64(page.size()));
        } else {
            // Failed by the printer's end of the connection, not by the time-out.
            QVERIFY2(clock.elapsed() < timeoutMs, qPrintable(QString::number(clock.elapsed())));
        }
    }

    void portThatIsNoNumberPrintsNothing_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("letters") << s("abc");
        QTest::newRow("empty") << QString();
        QTest::newRow("trailing letters") << s("91x");
        QTest::newRow("fraction") << s("9100.5");
        QTest::newRow("zero") << s("0");
        QTest::newRow("too large") << s("70000");
    }

    void portThatIsNoNumberPrintsNothing()
    {
        QFETCH(QString, port);
        QVERIFY(!NetworkPrinter::portOf(port));
        const auto sent = await(NetworkPrinter::send(s("127.0.0.1"), port, QByteArray("x")));
        QVERIFY(sent.has_value());
        QVERIFY(!sent->sent);
        QCOMPARE(sent->error, notPrinted("printer_port_not_valid"));
        PrinterTestPage page;
        page.setIp(s("127.0.0.1"));
        page.setPort(port);
        page.testNetworkPrinterWidget();
        QTRY_VERIFY(!page.busy());
        // Then a good port: only that job reaches the printer.
        page.setPort(QString::number(sink.port()));
        page.testNetworkPrinterWidget();
        QTRY_COMPARE(sink.closedJobs(), 1);
        QCOMPARE(sink.jobs().size(), 1);
        QVERIFY(page.error().isEmpty());
        QVERIFY(dialogs.infos.isEmpty());
    }

    void pageRoadsToTheNetworkPrinter()
    {
        PrinterTestPage page;
        QCOMPARE(page.ip(), AppSettings::instance().printerTestAddress);
        QCOMPARE(page.port(), s("9100"));
        page.setIp(s("127.0.0.1"));
        page.setPort(QString::number(sink.port()));

        // "Test network printer widget": the text receipt.
        page.testNetworkPrinterWidget();
        QVERIFY(page.busy());
        QTRY_COMPARE(sink.closedJobs(), 1);
        QCOMPARE(sink.jobs().at(0), EscPos::generateReceipt());
        QTRY_VERIFY(!page.busy());

        // "Test network printer": the sample receipt as raster strips, then the cut.
        page.testNetworkPrinter(1.0);
        QTRY_COMPARE(sink.closedJobs(), 2);
        const QByteArray job = sink.jobs().at(1);
        QVERIFY(job.startsWith(QByteArray("\x1d\x76\x30\x00", 4)));
        QVERIFY(job.endsWith(QByteArray("\n\n\n\n\n\x1d\x56\x30")));
        // 380 dots across: 48 bytes a row; strips of 30 rows.
        QCOMPARE(quint8(job.at(4)), quint8(48));
        QCOMPARE(quint8(job.at(6)), quint8(30));
    }

    void unreachablePrinterLeavesThePageAsItWas()
    {
        const quint16 port = closedPort();
        QVERIFY(port != 0);
        const auto sent = await(NetworkPrinter::send(s("127.0.0.1"), QString::number(port), QByteArray("x")));
        QVERIFY(sent.has_value());
        QVERIFY(!sent->sent);
        QCOMPARE(sent->error, notPrinted("printer_unreachable"));
        PrinterTestPage page;
        page.setIp(s("127.0.0.1"));
        page.setPort(QString::number(port));
        page.testNetworkPrinterWidget();
        QTRY_VERIFY(!page.busy());
        QVERIFY(page.error().isEmpty());
        QVERIFY(dialogs.infos.isEmpty());
        QCOMPARE(sink.jobs().size(), 0);
    }

    void printerListHasOneSubscription()
    {
        FakeLocalPrinters system;
        system.printers = {printer("Receipt-80", LocalPrinter::Kind::usb), printer("", LocalPrinter::Kind::usb),
                           printer("Office", LocalPrinter::Kind::network)};
        PrinterTestPage page;
        QAbstractItemModelTester tester(page.printers(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.getPrinters();
        page.getPrinters();
        // Only USB printers with a name, in one list.
        QTRY_COMPARE(page.listings(), 1);
        QCOMPARE(page.printers()->count(), 1);
        const auto first = page.printers()->get(0).value<LocalPrinter>();
        QCOMPARE(first.name, s("Receipt-80"));
        QCOMPARE(first.subtitle(), s("Connected: false"));

        // A printer plugged in: the next list arrives once, not once per press.
        system.printers.append(printer("Kitchen", LocalPrinter::Kind::usb));
        PrinterService::instance()->poll();
        QTRY_COMPARE(page.printers()->count(), 2);
        QCOMPARE(page.listings(), 2);

        // A tap connects; the row shows it with the next list; a second tap disconnects.
        page.tapPrinter(0);
        QCOMPARE(page.printers()->get(0).value<LocalPrinter>().connected, false);
        PrinterService::instance()->poll();
        QTRY_COMPARE(page.printers()->get(0).value<LocalPrinter>().subtitle(), s("Connected: true"));
        page.tapPrinter(0);
        PrinterService::instance()->poll();
        QTRY_COMPARE(page.printers()->get(0).value<LocalPrinter>().subtitle(), s("Connected: false"));
        QCOMPARE(page.listings(), 4);

        // "Stop Scan" stops the looking.
        page.stopScan();
        QVERIFY(!PrinterService::instance()->scanning());
    }

    void printButtonSendsThePdfReceipt()
    {
        FakeLocalPrinters system;
        system.printers = {printer("Receipt-80", LocalPrinter::Kind::usb)};
        PrinterTestPage page;
        page.getPrinters();
        QTRY_COMPARE(page.printers()->count(), 1);
        page.printTo(0);
        QCOMPARE(system.jobs.size(), 1);
        QCOMPARE(system.jobs.at(0).printer, s("Receipt-80"));
        QCOMPARE(system.jobs.at(0).name, s("ESC/POS Print Job"));
        QCOMPARE(system.jobs.at(0).bytes, PrinterPdf::generateReceiptPdf(PrinterPdf::buildDocument()));
        // A row that is not there prints nothing.
        page.printTo(5);
        QCOMPARE(system.jobs.size(), 1);
        page.stopScan();
    }

    void generatePdfSavesOneFile()
    {
        PrinterTestPage page;
        page.generatePdf();
        const QString path = Folders::documents() + s("/my_invoice.pdf");
        QCOMPARE(page.savedPdf(), path);
        QVERIFY(QFile::exists(path));
        page.generatePdf();
        QCOMPARE(page.savedPdf(), path);
        QVERIFY(dialogs.infos.isEmpty());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestPrinterRoads test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printerRoads.moc"
