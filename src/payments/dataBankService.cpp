/*
 * Finds, connects and watches a Bluetooth card reader and mirrors the outcome in one connected
 * flag. init prepares the link, makes this service the receiver of reader events and starts a
 * search; handleEvent then starts connectFound for a suitable reader, whose answer sets the flag
 * that init is polling. The receiver and the platform already listened to are shared by all
 * services of the process, while the device list and the flag belong to one service.
 */
#include "dataBankService.h"

#include "dtbLinkStorage.h"
#include "paymentsLogging.h"
#include "utils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace {
// The service that receives the reader's events; the one listener of the run hands them on.
QPointer<DataBankService> &current()
{
    // Becomes null by itself when the service is destroyed, so an event that comes later finds no
    // receiver and is dropped.
    static QPointer<DataBankService> service;
    return service;
}

// The platform instance that has the listener (a platform that is a QObject is followed by
// its pointer, so a replaced one gets its own).
QPointer<QObject> &listenedObject()
{
    static QPointer<QObject> object;
    return object;
}

DtbLinkPlatform *&listenedPlatform()
{
    static DtbLinkPlatform *platform = nullptr;
    return platform;
}
} // namespace

DataBankService::DataBankService(QObject *parent) : QObject(parent) {}

DataBankService::~DataBankService() = default;

void DataBankService::setConnected(bool connected)
{
    if (connected == m_connected)
        return;
    m_connected = connected;
    emit connectedChanged();
}

QCoro::Task<bool> DataBankService::init(ReaderFlag *deviceHub)
{
    m_hub = deviceHub;
    if (!m_connected && m_hub)
        setConnected(m_hub->refreshReaderFlag());

    m_link.dtbLibInit(Utils::state().initType());

    // One listener for the whole run, installed before the search so that no found reader is
    // missed; it hands the events to this service from now on.
    current() = this;
    DtbLinkPlatform *platform = &DtbLinkPlatform::instance();
    auto *object = dynamic_cast<QObject *>(platform);
    // A QPointer goes null with its object, so a new platform at the address of a deleted one is
    // not mistaken for the one that has the listener.
    const bool listened = object ? listenedObject() == object : listenedPlatform() == platform;
    if (!listened) {
        listenedPlatform() = platform;
        listenedObject() = object;
        m_link.onEvent([](const QString &text) {
            if (DataBankService *service = current())
                service->handleEvent(text);
        });
    }

    if (!m_connected) {
        const bool started = co_await m_link.bluetoothStartSearch();
        if (started) {
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(searchWaitMs);
            // Each short tick gives control back to the event loop, where connectFound can finish
            // and set the flag; the loop then ends within about one tick instead of the full wait.
            // With searchWaitMs at 50 the tick is 50 ms, not 200.
            while (!m_connected && wait.isActive()) {
                QTimer tick;
                tick.setSingleShot(true);
                tick.start(std::min(200, searchWaitMs));
                co_await qCoro(&tick).waitForTimeout();
            }
        }
    }

    initPlatformState();
    co_return m_connected;
}

void DataBankService::initPlatformState()
{
    QCoro::Task<std::optional<QString>> task = m_link.getPlatformVersion();
    QCoro::connect(std::move(task), this, [](const std::optional<QString> &version) {
        if (version)
            qCInfo(lcPayments).noquote() << "platformVersion: " + *version;
        else
            qCInfo(lcPayments) << "Unknown platform version";
    });
}

void DataBankService::handleEvent(const QString &text)
{
    // The event text is not printed: it may carry card data.
    const QJsonObject event = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString command = event.value(QStringLiteral("command")).toString();
    const QJsonObject ret = event.value(QStringLiteral("ret")).toObject();
    if (command == QLatin1String("bluetooth.device_found")) {
        BluetoothDevice device{ret.value(QStringLiteral("device_id")).toString(), ret.value(QStringLiteral("device_name")).toString()};
        if (m_deviceList.contains(device))
            return;
        const std::optional<BluetoothDevice> stored = DtbLinkStorage::instance().lastConnectedDevice();
        const bool wanted = stored ? stored->deviceId == device.deviceId
                                   : device.deviceName.value_or(QString()).contains(readerNameMark);
        if (!wanted)
            return;
        // Listed before connecting, so a reader that is announced again meanwhile does not start a
        // second connection.
        m_deviceList.append(device);
        QCoro::Task<> task = connectFound(device);
        QCoro::connect(std::move(task), this, [] {});
    } else if (command == QLatin1String("bluetooth.download_file.pregress")) {
        qCInfo(lcPayments).noquote() << QStringLiteral("current: %1, total: %2")
                                            .arg(ret.value(QStringLiteral("current")).toVariant().toString(),
                                                 ret.value(QStringLiteral("total")).toVariant().toString());
    } else {
        // Every other command clears the flag, and so does text that is not a JSON object, since
        // its command reads as empty.
        setConnected(false);
    }
}

QCoro::Task<> DataBankService::connectFound(BluetoothDevice device)
{
    // The service may be destroyed during either wait; both are followed by a check before a
    // member is touched.
    const QPointer<DataBankService> self(this);
    const ReaderAnswer answer = co_await m_link.connectDevice(device);
    if (!self)
        co_return;
    if (!answer.answered())
        qCInfo(lcPayments) << "the card reader was not connected:" << answer.error;
    // The flag follows what the link reports now, not the connect answer; no answer counts as not
    // connected.
    const std::optional<bool> connected = co_await m_link.bluetoothIsConnected();
    if (!self)
        co_return;
    if (m_hub)
        m_hub->refreshReaderFlag();
    setConnected(connected.value_or(false));
}
