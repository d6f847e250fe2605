#pragma once

#include "demoCardReader.h"
#include "fakeHubServer.h"
#include "fakeInventoryService.h"
#include "fakeLocalService.h"
#include "fakeMainService.h"
#include "fakeTileServer.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// Where the demo service's peers listen, and its pace. The addresses have fixed defaults, so a
// program left running finds a restarted demo where it was; each can be changed through the
// environment:
//   VURN_DEMO_PORT            main service port of 127.0.0.1 (default 47880; 0: any free one)
//   VURN_DEMO_HUB_PORT        hub server port (default 47881)
//   VURN_DEMO_PROCESSOR_PORT  card processor port (default 47882)
//   VURN_DEMO_READER_SOCKET   card-reader plug-in's local socket name (default "vurn-demo-card-reader")
//   VURN_DEMO_TILE_PORT       map tile server port (default 47886): the demo's drawn town
//   VURN_DEMO_INVENTORY_PORT  inventory service port (default 47889): DemoInventory's stock
//   VURN_LOCAL_SERVICE_PORT   the local service program's port (default 47884), the program's
//                             own setting: the demo serves it there and hands it to the program
//   VURN_DEMO_PAIR_AFTER_MS, VURN_DEMO_KITCHEN_MS, VURN_DEMO_QR_PAID_MS: see DemoService::start.
//   VURN_DEMO_PROCESSOR_SILENT "1": the card processor takes every sale and never answers it
//                             (the connection stays open), so a card sale ends in doubt; "0"
//                             or empty: it approves (the default)
struct DemoServiceSettings
{
    static constexpr quint16 defaultPort = 47880;
    static constexpr quint16 defaultHubPort = 47881;
    static constexpr quint16 defaultProcessorPort = 47882;
    static constexpr quint16 defaultTilePort = 47886;
    static constexpr quint16 defaultInventoryPort = 47889;
    static constexpr quint16 defaultLocalServicePort = 47884;
    static QString defaultReaderSocket() { return QStringLiteral("vurn-demo-card-reader"); }

    quint16 port = defaultPort;
    quint16 hubPort = defaultHubPort;
    quint16 processorPort = defaultProcessorPort;
    quint16 tilePort = defaultTilePort;
    quint16 inventoryPort = defaultInventoryPort;
    quint16 localServicePort = defaultLocalServicePort;
    QString readerSocket = defaultReaderSocket();
    int pairAfterMs = 0;
    int kitchenMs = 20000;
    int qrPaidMs = 4000;
    bool processorSilent = false;

    // The defaults with the environment's values over them; nothing, with the reason in
    // `error`, when a value is not a port number (0 to 65535), an empty socket name, a
    // negative or unreadable interval, or a switch other than "0" or "1".
    static std::optional<DemoServiceSettings> fromEnvironment(QString *error);
    // A test's own demo: every server on a free port, the card reader on a socket named after the
    // prefix and the test's process.
    static DemoServiceSettings onFreePorts(const QString &socketPrefix);
};

// The demo service: the fake main service filled with the demo data (DemoData), the hub server
// with the device hub's live role changes, the live kitchen and the payment hub, and the card
// terminal (reader plug-in and card processor), the map's tiles and the local service program
// (receipts printed to the error output), each on its address of the settings.
class DemoService : public QObject
{
public:
    explicit DemoService(QObject *parent = nullptr);

    // Starts every peer; false, with the reason in `error`, when one cannot listen or the demo
    // data refuses VURN_DEMO_ROLES.
    bool start(const DemoServiceSettings &settings, QString *error);

    // The settings that point the program at the peers, "NAME=value" each.
    QStringList environment() const;

    FakeMainService &service() { return m_service; }
    FakeHubServer &hubs() { return m_hubs; }
    DemoCardReader::Terminal &card() { return m_card; }
    FakeTileServer &tiles() { return m_tiles; }
    FakeInventoryService &inventory() { return m_inventory; }
    FakeLocalService &localService() { return m_localService; }

    // Makes SIGTERM, SIGINT and SIGHUP quit the application's event loop, so that the service
    // stops as it does at a normal end (its socket file removed). Call once, from the thread of
    // the event loop; false when the signals cannot be caught.
    static bool quitOnTerminationSignals();

private:
    FakeMainService m_service;
    FakeHubServer m_hubs;
    DemoCardReader::Terminal m_card;
    FakeTileServer m_tiles;
    FakeInventoryService m_inventory;
    FakeLocalService m_localService;
};
