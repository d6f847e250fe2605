#include "demoCardReader.h"
#include "demoService.h"
#include "folders.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Runs the fake peers with demo data on 127.0.0.1 and prints their addresses, one
// NAME=value line each, for scripts/run. Addresses and pace come from the environment
// (DemoServiceSettings); SIGTERM, SIGINT and SIGHUP stop it as a normal end does.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"),
                                  QStringLiteral("Port of the main service (0: any free one; default: VURN_DEMO_PORT or %1).")
                                      .arg(DemoServiceSettings::defaultPort),
                                  QStringLiteral("port"));
    parser.addOption(portOption);
    QCommandLineOption dataOption(QStringLiteral("data-dir"),
                                  QStringLiteral("The program's data folder (VURN_DATA_DIR): the demo card terminal's "
                                                 "initialisation is written into its preferences."),
                                  QStringLiteral("folder"));
    parser.addOption(dataOption);
    parser.process(app);

    QString error;
    std::optional<DemoServiceSettings> settings = DemoServiceSettings::fromEnvironment(&error);
    if (!settings) {
        QTextStream(stderr) << "demo-service: " << error << "\n";
        return 2;
    }
    if (parser.isSet(portOption)) {
        bool ok = false;
        const uint port = parser.value(portOption).toUInt(&ok);
        if (!ok || port > 65535) {
            QTextStream(stderr) << "demo-service: --port is not a port number (0 to 65535)\n";
            return 2;
        }
        settings->port = quint16(port);
    }
    if (!DemoService::quitOnTerminationSignals()) {
        QTextStream(stderr) << "demo-service: cannot catch the termination signals\n";
        return 1;
    }

    DemoService demo;
    if (!demo.start(*settings, &error)) {
        QTextStream(stderr) << "demo-service: " << error << "\n";
        return 1;
    }
    // The card terminal's initialisation goes into the program's preferences when its data
    // folder is given.
    if (parser.isSet(dataOption)) {
        Folders::setRoot(parser.value(dataOption));
        if (!DemoCardReader::storeTerminal(demo.card())) {
            QTextStream(stderr) << "demo-service: cannot write the card terminal into the program's preferences\n";
            return 2;
        }
    }

    QTextStream out(stdout);
    for (const QString &line : demo.environment())
        out << line << "\n";
    out << "READY\n";
    out.flush();
    return app.exec();
}
