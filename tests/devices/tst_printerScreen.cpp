/*
 * Drives the printer test page in a real QML window, with a fake list of system printers and a
 * fake TCP printer in place of devices. The first test opens the page from the settings and leaves
 * it on the stack; the later ones work on that same page. Qt Test runs the slots in the order they
 * are declared, so moving or removing the first breaks the rest. Printer, sink, navigator and
 * window are shared by all tests and are not reset between them.
 */
#include "fakeTcpPrinter.h"
#include "localPrinters.h"
#include "navigator.h"
#include "printerTestPage.h"
#include "recordingNavigator.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The window starts on the settings page. A test calls openPage itself, because the recording
// navigator only notes the route asked for.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 520,
    .height = 900,
    .imports = "import Vurn.Account",
    .items = R"(    // What the root navigator does with a page's address.
    function openPage(url) {
        stack.push(url, {}, StackView.Immediate)
    }
)",
    .initialItem = R"(Settings {})",
    .overlayFollowsStack = false,
});

// Stands in as the system's printer list for as long as it exists. The network printer is there to
// be filtered out: three are listed, two rows should appear.
class TwoUsbPrinters final : public LocalPrinters
{
public:
    TwoUsbPrinters() { LocalPrinters::install(this); }
    ~TwoUsbPrinters() override { LocalPrinters::install(nullptr); }
    QList<LocalPrinter> list() override
    {
        LocalPrinter a;
        a.name = QStringLiteral("XP-80C");
        a.kind = LocalPrinter::Kind::usb;
        LocalPrinter b;
        b.name = QStringLiteral("TM-T20III");
        b.kind = LocalPrinter::Kind::usb;
        LocalPrinter lan;
        lan.name = QStringLiteral("Office laser");
        lan.kind = LocalPrinter::Kind::network;
        return {a, b, lan};
    }
    bool printRaw(const QString &, const QByteArray &, const QString &) override { return true; }
};
} // namespace

// The printer test page on screen: reached by a long press on the settings' language row, the
// network fields, the USB printer list and a network print through its buttons, light and dark.
class TestPrinterScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestPrinterScreen()
        : ScreenHarness({.pictures = s("printer")})
    {
    }

private:
    // Installs itself when the test object is built, so the fake list is in place before the
    // window opens and the page starts its scan.
    TwoUsbPrinters printers;
    FakeTcpPrinter sink;
    RecordingNavigator navigator;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        // The printer page's entry is a staff device's: a kiosk here.
        Utils::state().setAppMode(AppMode::kiosk);
        QVERIFY(sink.start());
        QVERIFY2(open(windowQml, s("tst_printer")), qPrintable(failure()));
    }

    void cleanupTestCase()
    {
        // The printer service is shared and not owned by the page, so the scan is ended here,
        // while the fake list is still installed.
        PrinterService::instance()->stopScan();
        closeWindow();
    }

    void longPressOnTheLanguageRowOpensThePage()
    {
        QQuickItem *languageRow = waitFor(s("languageRow"));
        QVERIFY(languageRow);
        longPress(languageRow);
        QTRY_COMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.first().route, Routes::androidPrinter);
        const QUrl page = PrinterScreens::forRoute(navigator.opened.first().route);
        QCOMPARE(page, QUrl(s("qrc:/Vurn/Devices/qml/AndroidPrinter.qml")));
        QVERIFY(PrinterScreens::forRoute(s("Other")).isEmpty());
        // A QML function with untyped parameters takes QVariant arguments, hence the URL wrapped
        // in one.
        QVERIFY(QMetaObject::invokeMethod(window, "openPage", Q_ARG(QVariant, QVariant(page))));
        QVERIFY(waitFor(s("androidPrinter")));
    }

    void pageShowsItsFieldsAndTheUsbPrinters()
    {
        QVERIFY(waitFor(s("androidPrinter")));
        QCOMPARE(textOf(s("appBarTitleText")), s("Plugin example app"));
        QCOMPARE(textOf(s("networkHeading")), s("NETWORK"));
        QCOMPARE(textOf(s("usbHeading")), s("USB/BLE"));
        QCOMPARE(textOf(s("portField")), s("9100"));
        QCOMPARE(textOf(s("testNetworkButton")), s("Test network printer"));
        QCOMPARE(textOf(s("testNetworkWidgetButton")), s("Test network printer widget"));
        QCOMPARE(textOf(s("getPrintersButton")), s("Get Printers"));
        QCOMPARE(textOf(s("stopScanButton")), s("Stop Scan"));
        QCOMPARE(textOf(s("generatePdfButton")), s("Generate pdf"));
        // The scan started by itself: the two USB printers, not the network one.
        QQuickItem *second = waitFor(s("printerRow_1"));
        QVERIFY(second);
        // Rows count from 0, so a third printer would be printerRow_2. Looking without waiting is
        // enough once printerRow_1 is there.
        QVERIFY(!find(s("printerRow_2")));
        QQuickItem *first = find(s("printerRow_0"));
        QVERIFY(first);
        // Object names repeat in each row, so the search is kept inside the first one.
        QQuickItem *name = find(s("printerName"), first);
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), s("XP-80C"));
        QQuickItem *subtitle = find(s("printerSubtitle"), first);
        QVERIFY(subtitle);
        QCOMPARE(subtitle->property("text").toString(), s("Connected: false"));
        QVERIFY(find(s("printButton"), first));
        save(s("page"));
        Theme::instance()->setDark(true);
        // The dark picture needs a frame drawn after the theme changed.
        QVERIFY(waitForFrame());
        save(s("page-dark"));
        // Back to light, as the theme is shared and the picture after the print comes later.
        Theme::instance()->setDark(false);
    }

    void networkButtonPrintsToTheAddressTyped()
    {
        QQuickItem *page = waitFor(s("androidPrinter"));
        QVERIFY(page);
        QQuickItem *ipField = find(s("ipField"));
        QVERIFY(ipField);
        QQuickItem *portField = find(s("portField"));
        QVERIFY(portField);
        // Typed into the fields as a person would.
        click(ipField);
        QTRY_VERIFY(ipField->hasActiveFocus());
        ipField->setProperty("text", QString());
        type(s("127.0.0.1"));
        click(portField);
        QTRY_VERIFY(portField->hasActiveFocus());
        // The field starts with 9100. Left in place, typing 40001 after it would give 910040001,
        // which is no valid port.
        portField->setProperty("text", QString());
        type(QString::number(sink.port()));
        auto *model = page->property("model").value<PrinterTestPage *>();
        QVERIFY(model);
        // The print uses the model's address and port, so both must have arrived there before the
        // button is clicked.
        QTRY_COMPARE(model->ip(), s("127.0.0.1"));
        QTRY_COMPARE(model->port(), QString::number(sink.port()));

        QQuickItem *button = find(s("testNetworkWidgetButton"));
        QVERIFY(button);
        click(button);
        // The sink is never cleared here, so this count holds only while this is the first print
        // of the run.
        QTRY_COMPARE(sink.closedJobs(), 1);
        QVERIFY(sink.jobs().at(0).contains("Teste Network print"));
        QTRY_VERIFY(!model->busy());
        save(s("after-print"));
    }
};

QTEST_MAIN(TestPrinterScreen)
#include "tst_printerScreen.moc"
