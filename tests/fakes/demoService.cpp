#include "demoService.h"

#include "clock.h"
#include "demoBoard.h"
#include "demoBranches.h"
#include "demoCatalogue.h"
#include "demoAccount.h"
#include "demoData.h"
#include "demoInventory.h"
#include "demoDevices.h"
#include "demoDrive.h"
#include "demoKitchen.h"
#include "demoLoyalty.h"
#include "demoManager.h"
#include "demoOwner.h"
#include "demoNotifications.h"
#include "demoPayments.h"
#include "demoRestaurantSettings.h"
#include "demoSales.h"
#include "demoSaleDetail.h"
#include "demoStaff.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// Reads a port from the environment variable over `value`; false when it is set but not one.
bool readPort(const char *name, quint16 *value, QString *error)
{
    if (!qEnvironmentVariableIsSet(name))
        return true;
    bool ok = false;
    const uint port = qEnvironmentVariable(name).trimmed().toUInt(&ok);
    if (!ok || port > 65535) {
        *error = s("%1 is not a port number (0 to 65535): \"%2\"").arg(s(name), qEnvironmentVariable(name));
        return false;
    }
    *value = quint16(port);
    return true;
}

// Reads milliseconds from the environment variable over `value` (0 or unset keeps it).
bool readInterval(const char *name, int *value, bool zeroKeeps, QString *error)
{
    if (!qEnvironmentVariableIsSet(name) || qEnvironmentVariable(name).trimmed().isEmpty())
        return true;
    bool ok = false;
    const int ms = qEnvironmentVariable(name).trimmed().toInt(&ok);
    if (!ok || ms < 0) {
        *error = s("%1 is not a number of milliseconds: \"%2\"").arg(s(name), qEnvironmentVariable(name));
        return false;
    }
    if (ms > 0 || !zeroKeeps)
        *value = ms;
    return true;
}

// Reads a switch ("1" on, "0" or empty off) from the environment variable over `value`.
bool readSwitch(const char *name, bool *value, QString *error)
{
    if (!qEnvironmentVariableIsSet(name))
        return true;
    const QString text = qEnvironmentVariable(name).trimmed();
    if (text.isEmpty() || text == QLatin1String("0")) {
        *value = false;
        return true;
    }
    if (text == QLatin1String("1")) {
        *value = true;
        return true;
    }
    *error = s("%1 is neither 1 (on) nor 0 (off): \"%2\"").arg(s(name), qEnvironmentVariable(name));
    return false;
}

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Nothing else is safe in a signal handler; a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}
} // namespace

DemoServiceSettings DemoServiceSettings::onFreePorts(const QString &socketPrefix)
{
    DemoServiceSettings settings;
    settings.port = 0;
    settings.hubPort = 0;
    settings.processorPort = 0;
    settings.tilePort = 0;
    settings.inventoryPort = 0;
    settings.localServicePort = 0;
    settings.readerSocket = socketPrefix + QString::number(QCoreApplication::applicationPid());
    return settings;
}

std::optional<DemoServiceSettings> DemoServiceSettings::fromEnvironment(QString *error)
{
    DemoServiceSettings settings;
    if (!readPort("VURN_DEMO_PORT", &settings.port, error) || !readPort("VURN_DEMO_HUB_PORT", &settings.hubPort, error)
        || !readPort("VURN_DEMO_PROCESSOR_PORT", &settings.processorPort, error)
        || !readPort("VURN_DEMO_TILE_PORT", &settings.tilePort, error)
        || !readPort("VURN_DEMO_INVENTORY_PORT", &settings.inventoryPort, error)
        || !readPort("VURN_LOCAL_SERVICE_PORT", &settings.localServicePort, error))
        return std::nullopt;
    if (qEnvironmentVariableIsSet("VURN_DEMO_READER_SOCKET")) {
        settings.readerSocket = qEnvironmentVariable("VURN_DEMO_READER_SOCKET").trimmed();
        if (settings.readerSocket.isEmpty()) {
            *error = s("VURN_DEMO_READER_SOCKET is empty: it names the card reader's local socket");
            return std::nullopt;
        }
    }
    if (!readInterval("VURN_DEMO_PAIR_AFTER_MS", &settings.pairAfterMs, false, error)
        || !readInterval("VURN_DEMO_KITCHEN_MS", &settings.kitchenMs, true, error)
        || !readInterval("VURN_DEMO_QR_PAID_MS", &settings.qrPaidMs, true, error)
        || !readSwitch("VURN_DEMO_PROCESSOR_SILENT", &settings.processorSilent, error))
        return std::nullopt;
    return settings;
}

DemoService::DemoService(QObject *parent) : QObject(parent) {}

bool DemoService::start(const DemoServiceSettings &settings, QString *error)
{
    if (!m_service.start(settings.port)) {
        *error = s("cannot listen on 127.0.0.1:%1 for the main service").arg(settings.port);
        return false;
    }
    // The hub server of the device, kitchen and payment hubs; invocations ("Join", ...) are
    // answered with an empty completion.
    if (!m_hubs.start(settings.hubPort)) {
        *error = s("cannot listen on 127.0.0.1:%1 for the hubs").arg(settings.hubPort);
        return false;
    }
    // The map's tiles: a drawn town (DemoTiles), so the map picker works without the internet.
    if (!m_tiles.start(settings.tilePort)) {
        *error = s("cannot listen on 127.0.0.1:%1 for the map tiles").arg(settings.tilePort);
        return false;
    }
    // The inventory service, with its own sign-in and a small stock (DemoInventory).
    if (!m_inventory.start(settings.inventoryPort)) {
        *error = s("cannot listen on 127.0.0.1:%1 for the inventory service").arg(settings.inventoryPort);
        return false;
    }
    DemoInventory::install(m_inventory);
    // The product pictures' Google Drive and its sign-in (DemoDrive).
    if (!DemoDrive::start(this, error))
        return false;
    if (!DemoData::install(m_service, error))
        return false;
    DemoInventory::installSalesIssue(m_service);
    // The restaurant settings: more banks and the taxpayer register.
    DemoRestaurantSettings::install(m_service);
    // The branch editor's calls: branches and their floors, created, changed and deleted.
    DemoBranches::install(m_service);
    // The owner's catalogue: groups, categories, icons, containers and product branches.
    DemoCatalogue::install(m_service);
    // Logos uploaded for the owner's restaurants are kept and shown.
    DemoOwner::install(m_service);
    // A page and more of notifications of every type and age.
    DemoNotifications::install(m_service);
    // The member's wallet movements and the support topics with their pictures.
    DemoAccount::install(m_service);
    // The owner's gift-card batches with their cards, and the product discounts.
    DemoLoyalty::install(m_service);
    // The manager's day: today's orders of the demo branch, the days before of both branches
    // and a sales history by its filters.
    DemoManager::install(m_service);
    // Orders whose detail shows pictures, a return and its refund, e-receipts and a delivery.
    DemoSaleDetail::install(m_service);
    // Its open tables for the table-service board.
    DemoBoard::install(m_service);
    // Every summary from these orders: the manager's day summaries, the owner's reports and the
    // settings tab's sales workbook.
    DemoSales::install(m_service);
    // The branch's staff, positions, norms and attendance sheets around today.
    DemoStaff::install(m_service);
    DemoStaff::seedUpTo(m_service, Clock::now());
    // Role changes reach the device live on its device hub; an unpaired device that joins is
    // given a kiosk role pairAfterMs later (0: never).
    DemoDevices::pushRoleChanges(m_service, m_hubs, settings.pairAfterMs);
    // The live kitchen: the kitchen calls, and a new paid order pushed on the kitchen hub every
    // kitchenMs.
    DemoKitchen::install(m_service, &m_hubs);
    // The kitchen's sounds, where the program is told to look for them (VURN_AUDIO_URL).
    DemoKitchen::installSounds(m_service);
    DemoKitchen::startLiveKitchen(m_service, m_hubs, settings.kitchenMs, this);
    // The payment roads: QR invoices are paid by the demo qrPaidMs after they were made; every
    // payment is announced on the payment hub. (The kiosk roles, made as devices come, offer
    // the methods they add.)
    DemoPayments::install(m_service, &m_hubs, settings.qrPaidMs, this);
    // The card terminal: the reader's plug-in and the card processor. A silent processor takes
    // each sale and never answers it, keeping the connection open: the program's card sale
    // gives up waiting and ends in doubt.
    if (settings.processorSilent) {
        m_card.processor().on("POST", s("v1/sale"), [](const RecordedRequest &) {
            FakeReply silence;
            silence.stall = true;
            return silence;
        });
    }
    if (!m_card.start(error, settings.readerSocket, settings.processorPort))
        return false;
    // The local service program: receipts are "printed" to the log, the bank terminal approves.
    if (m_localService.start(settings.localServicePort) == 0) {
        *error = s("cannot listen on 127.0.0.1:%1 for the local service program").arg(settings.localServicePort);
        return false;
    }
    m_localService.on(FakeLocalService::print, [](const RecordedRequest &r) {
        const QJsonObject receipt = r.json().toObject();
        QTextStream(stderr) << "demo-service: printed a receipt on \"" << QString::fromUtf8(r.header("Print"))
                            << "\": " << QString::fromUtf8(QJsonDocument(receipt).toJson(QJsonDocument::Compact)) << "\n";
        return FakeReply::raw(200, QByteArray());
    });
    return true;
}

QStringList DemoService::environment() const
{
    QStringList out = m_card.environment();
    out << s("VURN_BASE_URL=") + m_service.baseUrl() << s("VURN_HUB_URL=") + m_hubs.baseUrl()
        // Table codes of the demo read as addresses of this web menu.
        << s("VURN_WEB_MENU_URL=https://menu.vurn.demo/")
        // The map picker's tiles come from the demo's tile server.
        << s("VURN_MAP_TILE_URL=") + m_tiles.tileTemplate()
        << s("VURN_MAP_ATTRIBUTION=Vurn demo map")
        << s("VURN_INVENTORY_URL=") + m_inventory.baseUrl()
        // The kitchen's new-order sound and call-out words come from the demo service.
        << s("VURN_AUDIO_URL=") + m_service.baseUrl()
        << s("VURN_LOCAL_SERVICE_PORT=") + QString::number(m_localService.port());
    // The Drive gallery's sign-in and Drive.
    out << DemoDrive::environment();
    return out;
}

bool DemoService::quitOnTerminationSignals()
{
    if (signalPipe[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        if (::sigaction(signal, &action, nullptr) != 0)
            return false;
    }
    return true;
}
