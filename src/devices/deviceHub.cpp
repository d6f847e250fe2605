#include "deviceHub.h"

#include "dtbLink.h"
#include "devicesLogging.h"
#include "lifetime.h"
#include "methodChannel.h"
#include "preferences.h"
#include "utils.h"

#include <QQmlEngine>
#include <QTimer>

DeviceHub::DeviceHub(QObject *parent)
    : QObject(parent)
    , m_memberModel(new BranchMemberModel(this))
{
}

DeviceHub *DeviceHub::instance()
{
    static DeviceHub *hub = new DeviceHub(nullptr);
    return hub;
}

DeviceHub *DeviceHub::create(QQmlEngine *, QJSEngine *)
{
    DeviceHub *hub = instance();
    QQmlEngine::setObjectOwnership(hub, QQmlEngine::CppOwnership);
    return hub;
}

QCoro::Task<Device> DeviceHub::setDevice()
{
    m_device = Device::getInfo();
    emit changed();
    // A copy: GCC 12 moves from a member named in co_return.
    Device device = m_device;
    co_return device;
}

QCoro::Task<MyResult> DeviceHub::registerDevice()
{
    Device device = co_await setDevice();
    device.version = Device::programVersion;
    co_return co_await Device::register_(device);
}

void DeviceHub::setMode(AppMode mode)
{
    m_appMode = mode;
    Utils::state().setAppMode(mode);
    // Each role's active mark follows the mode.
    m_memberModel->refresh();
}

bool DeviceHub::storeMode(AppMode mode)
{
    if (Preferences::instance().setInt(appModeKey, enumIndex(mode)))
        return true;
    qCWarning(lcDeviceHub) << "the mode could not be stored";
    return false;
}

void DeviceHub::loadStoredMode()
{
    const int stored = Preferences::instance().getInt(appModeKey, enumIndex(AppMode::user));
    setMode(enumFromIndex<AppMode>(stored).value_or(AppMode::user));
    emit changed();
}

QCoro::Task<AppMode> DeviceHub::getAppMode()
{
    loadStoredMode();
    const AppMode mode = m_appMode;
    co_return mode;
}

QCoro::Task<> DeviceHub::changeAppMode(AppMode mode)
{
    setMode(mode);
    storeMode(mode);
    emit changed();
    co_return;
}

QCoro::Task<> DeviceHub::switchAppMode(AppMode mode)
{
    co_await changeAppMode(mode);
    emit appModeSwitched(mode);
}

QCoro::Task<MyResult> DeviceHub::reqMembers()
{
    Lifetime::Awaited<MyResult> reply = co_await Lifetime::awaitFor(this, Device::requestMembers(m_device.code));
    MyResult result = std::move(reply.value);
    if (!reply.alive)
        co_return result;
    if (result.status) {
        QString why;
        if (auto members = dataToBranchMembers(result, &why)) {
            m_memberModel->setMembers(*members);
        } else {
            qCWarning(lcDeviceHub) << "the device's roles could not be read:" << why;
            result = MyResult::error(why);
        }
    }
    emit changed();
    co_return result;
}

bool DeviceHub::showQrScreen()
{
    if (Utils::state().appMode() == AppMode::user)
        return false;
    if (m_memberModel->members().isEmpty())
        return true;
    for (const BranchMember &role : std::as_const(m_memberModel->members())) {
        if (role.appMode() == Utils::state().appMode())
            return false;
    }
    // The switch takes effect at once; it is stored and told to listeners just after, so that
    // a screen reading the gate is not told of a change while it reads.
    const AppMode mode = m_memberModel->members().first().appMode();
    setMode(mode);
    QTimer::singleShot(0, this, [this, mode] {
        if (m_appMode != mode)
            return;
        storeMode(mode);
        emit changed();
    });
    return false;
}

BranchMember DeviceHub::currentDeviceMember() const
{
    for (const BranchMember &role : m_memberModel->members()) {
        if (role.appMode() == Utils::state().appMode())
            return role;
    }
    if (!m_memberModel->members().isEmpty())
        return m_memberModel->members().first();
    return BranchMember::onlyType(BranchMemberType::none);
}

void DeviceHub::changeConnectionStatus(Connectivity state)
{
    m_connectivity = state;
    emit changed();
}

bool DeviceHub::isConnected()
{
    const bool held = m_cardReaderConnected;
    Lifetime::deliver(MethodChannel::get(DtbLink::methodChannelName)
                          .invokeMethod(readerConnectedMethod, QJsonValue(QJsonValue::Null)),
                      this, [this](const MethodChannel::Answer &answer) {
                          if (answer.ok && answer.value.isBool())
                              m_cardReaderConnected = answer.value.toBool();
                          else if (!answer.ok)
                              qCDebug(lcDeviceHub) << "the card reader did not answer:" << answer.error;
                      });
    emit changed();
    return held;
}
