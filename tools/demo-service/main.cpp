#include "demoCardReader.h"
#include "demoData.h"
#include "demoDevices.h"
#include "demoKitchen.h"
#include "demoPayments.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"
#include "folders.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Runs the fake peers with demo data on 127.0.0.1 and prints their addresses, one
// NAME=value line each, for scripts/run.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port of the main service (0: any free one)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    parser.addOption(portOption);
    QCommandLineOption dataOption(QStringLiteral("data-dir"),
                                  QStringLiteral("The program's data folder (VURN_DATA_DIR): the demo card terminal's "
                                                 "initialisation is written into its preferences."),
                                  QStringLiteral("folder"));
    parser.addOption(dataOption);
    parser.process(app);

    FakeMainService service;
    if (!service.start(parser.value(portOption).toUShort())) {
        QTextStream(stderr) << "demo-service: cannot listen on 127.0.0.1\n";
        return 1;
    }
    QString error;
    if (!DemoData::install(service, &error)) {
        QTextStream(stderr) << "demo-service: " << error << "\n";
        return 2;
    }

    // The hub server of the device, kitchen and payment hubs; invocations ("Join", ...) are
    // answered with an empty completion.
    FakeHubServer hubs;
    if (!hubs.start()) {
        QTextStream(stderr) << "demo-service: cannot listen on 127.0.0.1 for the hubs\n";
        return 1;
    }
    // Role changes reach the device live on its device hub. VURN_DEMO_PAIR_AFTER_MS: an unpaired
    // device that joins is given a kiosk role that many milliseconds later.
    DemoDevices::pushRoleChanges(service, hubs, qEnvironmentVariableIntValue("VURN_DEMO_PAIR_AFTER_MS"));

    // The live kitchen: the kitchen calls, and a new paid order pushed on the kitchen hub every
    // VURN_DEMO_KITCHEN_MS milliseconds (20 s when not set).
    DemoKitchen::install(service, &hubs);
    const int kitchenMs = qEnvironmentVariableIntValue("VURN_DEMO_KITCHEN_MS");
    DemoKitchen::startLiveKitchen(service, hubs, kitchenMs > 0 ? kitchenMs : 20000, &app);

    // The payment roads: QR invoices are paid by the demo VURN_DEMO_QR_PAID_MS milliseconds
    // after they were made (4 s when not set); every payment is announced on the payment hub.
    const int qrPaidMs = qEnvironmentVariableIntValue("VURN_DEMO_QR_PAID_MS");
    DemoPayments::install(service, &hubs, qrPaidMs > 0 ? qrPaidMs : 4000, &app);

    // The card terminal: the reader's plug-in and the card processor; the terminal's
    // initialisation goes into the program's preferences when its data folder is given.
    DemoCardReader::Terminal card;
    if (!card.start(&error)) {
        QTextStream(stderr) << "demo-service: " << error << "\n";
        return 1;
    }
    if (parser.isSet(dataOption)) {
        Folders::setRoot(parser.value(dataOption));
        if (!DemoCardReader::storeTerminal(card)) {
            QTextStream(stderr) << "demo-service: cannot write the card terminal into the program's preferences\n";
            return 2;
        }
    }

    QTextStream out(stdout);
    for (const QString &line : card.environment())
        out << line << "\n";
    out << "VURN_BASE_URL=" << service.baseUrl() << "\n";
    out << "VURN_HUB_URL=" << hubs.baseUrl() << "\n";
    // Table codes of the demo read as addresses of this web menu.
    out << "VURN_WEB_MENU_URL=https://menu.vurn.demo/\n";
    out << "READY\n";
    out.flush();
    return app.exec();
}
