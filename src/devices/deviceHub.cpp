/*
 * Keeps the device's live connection to the hub together with the state that depends on it: the
 * roles, the app mode, the card reader flag and the progress of a sign-in. start() connects and
 * join() announces the device code, which is repeated after a reconnect. A role push is decoded in
 * full before it replaces the held roles, and an empty list signs the device out. Sign-ins are
 * numbered so that a newer one supersedes an older; a waiting one is woken through signInRetryDue
 * by the timer, a regained network or the hub. Code resuming after a wait checks that the hub
 * still exists before touching members.
 */
#include "deviceHub.h"

#include "appSettings.h"
#include "converters.h"
#include "dtbLink.h"
#include "devicesLogging.h"
#include "hubDeferred.h"
#include "hubPayload.h"
#include "lifetime.h"
#include "member.h"
#include "methodChannel.h"
#include "preferences.h"
#include "recordCall.h"
#include "utils.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <algorithm>
#include <qcoro/qcorosignal.h>

namespace {

// The device code as it may be printed: its first characters only.
QString shortened(const QString &code)
{
    // A code of ten characters, "ABCDEFGHIJ", prints as "ABCDEF…"; one of six or fewer prints
    // whole.
    constexpr int shown = 6;
    return code.size() <= shown ? code : code.left(shown) + QStringLiteral("…");
}

// The card reader's answer to a yes-or-no question: 1 yes, 0 no, -1 a failed answer, or
// noAnswerInTime. The first of the answer and the time-out wins; both resolve from the event
// loop, so the wait always ends.
constexpr int noAnswerInTime = -2;
// Uses no member of the hub and ties its callbacks to the application object, so it can run to its
// end even if the hub is gone.
QCoro::Task<int> readerAnswer(QString method)
{
    Signalr::Deferred<int> answered;
    QCoro::Task<MethodChannel::Answer> asking =
        MethodChannel::get(DtbLink::methodChannelName).invokeMethod(method, QJsonValue(QJsonValue::Null));
    QCoro::connect(std::move(asking), QCoreApplication::instance(), [answered](const MethodChannel::Answer &answer) {
        if (!answer.ok) {
            qCDebug(lcDeviceHub) << "the card reader did not answer:" << answer.error;
            answered.resolve(-1);
        } else {
            // An answer that is not a boolean counts as a plain no, unlike a failed call, which
            // gives -1.
            answered.resolve(answer.value.isBool() && answer.value.toBool() ? 1 : 0);
        }
    });
    // A negative interval is not valid for a timer, and this timer is what ends the wait when the
    // reader stays silent. Zero times out on the next turn of the event loop.
    QTimer::singleShot(qMax(0, AppSettings::instance().readerAnswerTimeoutMs), QCoreApplication::instance(),
                       [answered] { answered.resolve(noAnswerInTime); });
    const int answer = co_await answered;
    co_return answer;
}

void say(const QString &line)
{
    qCInfo(lcDeviceHub).noquote() << line;
}

// A hub payload (the first argument: Base64 of UTF-8 JSON) as the data of a success envelope.
std::optional<MyResult> payloadOf(const QJsonArray &arguments, QString *why)
{
    // first() needs a non-empty array, so each handler checks for that before calling.
    const std::optional<QJsonValue> value = HubPayload::decode(arguments.first(), why);
    if (!value)
        return std::nullopt;
    // The record converters read from a reply envelope, so the pushed value is wrapped as if it
    // had come from a successful request.
    MyResult result = MyResult::success();
    result.code = 200;
    result.data = *value;
    return result;
}
} // namespace

DeviceHub::DeviceHub(QObject *parent)
    : DeviceHub(HubConnection::addressUnder(AppSettings::instance().hubUrl, DeviceHub::path), parent)
{
}

DeviceHub::DeviceHub(const QUrl &hubUrl, QObject *parent)
    : QObject(parent)
    , m_memberModel(new BranchMemberModel(this))
    , m_hub(new HubConnection(hubUrl, reconnectDelaysMs, this))
    , m_signInRetry(new QTimer(this))
{
    m_signInRetry->setSingleShot(true);
    // The time-out is passed on as a signal that beginSignIn() and retrySignInNow() also emit, so
    // a waiting sign-in resumes by the same path whatever woke it.
    connect(m_signInRetry, &QTimer::timeout, this, &DeviceHub::signInRetryDue);
    m_hub->setKeepReconnecting(true);
    connect(m_hub, &HubConnection::stateChanged, this, &DeviceHub::connectionChanged);
    // The handlers are registered before start() can connect, so a push arriving right after the
    // connection finds its handler.
    m_hub->on(onDeviceChangedMethod, [this](const QJsonArray &arguments) { onDeviceChanged(arguments); });
    m_hub->on(onHallVoiceChangedMethod, [this](const QJsonArray &arguments) { onHallVoiceChanged(arguments); });
    m_hub->on(onFoodOrderedMethod, [this](const QJsonArray &arguments) { onFoodOrdered(arguments); });
    connect(m_hub, &HubConnection::reconnecting, this, [this](const QString &) {
        say(QStringLiteral("Hub connection reconnecting..."));
        emit changed();
    });
    connect(m_hub, &HubConnection::reconnected, this, &DeviceHub::onReconnected);
    connect(m_hub, &HubConnection::closed, this, [this](const QString &error) {
        say(QStringLiteral("Hub connection closed: ") + error);
        emit changed();
    });
}

DeviceHub *DeviceHub::instance()
{
    // Created on the first call and not deleted by this code, so the pointer stays usable until
    // the process ends.
    static DeviceHub *hub = new DeviceHub(nullptr);
    return hub;
}

DeviceHub *DeviceHub::create(QQmlEngine *, QJSEngine *)
{
    DeviceHub *hub = instance();
    // Without this the QML engine would take ownership of the object and delete it with itself,
    // while C++ code still reaches it through instance().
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
    // The version goes into the copy that is sent; m_device stays as getInfo() gave it.
    device.version = Device::programVersion;
    co_return co_await Device::register_(device);
}

void DeviceHub::setMode(AppMode mode)
{
    // The mode is held twice and both must agree: the gate in showQrScreen() reads the shared
    // state, its delayed store compares m_appMode. Storing the mode and emitting changed() are
    // left to the callers.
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
    // A stored number that is no mode gives the user mode, the same as when nothing is stored.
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
    // A failed store is only logged; the new mode still holds for this run.
    storeMode(mode);
    emit changed();
    co_return;
}

QCoro::Task<> DeviceHub::switchAppMode(AppMode mode)
{
    co_await changeAppMode(mode);
    // Sent after the change is complete, so listeners already read the new mode.
    emit appModeSwitched(mode);
}

QCoro::Task<MyResult> DeviceHub::reqMembers()
{
    using Roles = Result<QList<BranchMember>>;
    // The code is taken from m_device, so setDevice() has to have run before.
    QCoro::Task<Lifetime::Awaited<Roles>> asking = Lifetime::awaitFor(this, Device::requestMembers(m_device.code));
    const Lifetime::Awaited<Roles> reply = co_await std::move(asking);
    // Built before the check below, because the caller gets its answer even when the hub is gone;
    // after that check members may be used.
    const MyResult result = Utils::envelopeOf(reply.value);
    if (!reply.alive)
        co_return result;
    // What is held is replaced only by roles that read.
    if (reply.value)
        m_memberModel->setMembers(reply.value.value());
    else if (reply.value.kind() == FailureKind::unreadableReply)
        qCWarning(lcDeviceHub) << "the device's roles could not be read:" << reply.value.message();
    emit changed();
    co_return result;
}

bool DeviceHub::showQrScreen()
{
    // True means the pairing screen is shown. The user mode does not need it, a device without
    // roles does, and a role matching the mode passes. Otherwise the first role's mode is taken
    // over: in kiosk mode with the roles chef and waiter, the device switches to chef and returns
    // false.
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
        // If the mode was changed again before this ran, the older one must not overwrite it in
        // the preferences.
        if (m_appMode != mode)
            return;
        storeMode(mode);
        emit changed();
    });
    return false;
}

BranchMember DeviceHub::currentDeviceMember() const
{
    // The role of the current mode comes first, then the first held role, then a placeholder of
    // type none, so callers need no check for a missing role. The mode is not switched here.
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
    // Worked out before the stored state is overwritten. Going from none to wifi counts as coming
    // back, from wifi to mobile does not.
    const bool cameBack = m_connectivity == Connectivity::none && state != Connectivity::none;
    m_connectivity = state;
    emit changed();
    if (cameBack)
        retrySignInNow();
}

QCoro::Task<bool> DeviceHub::isConnected()
{
    QCoro::Task<Lifetime::Awaited<int>> asking = Lifetime::awaitFor(this, readerAnswer(readerConnectedMethod));
    const Lifetime::Awaited<int> answer = co_await std::move(asking);
    if (answer.value == noAnswerInTime)
        qCInfo(lcDeviceHub) << "the card reader did not answer in time";
    // A no (0), a failed answer (-1) and a time-out (-2) all count as not connected.
    const bool connected = answer.value == 1;
    if (!answer.alive)
        co_return connected;
    m_cardReaderConnected = connected;
    emit changed();
    co_return connected;
}

bool DeviceHub::offline() const
{
    const State state = m_hub->state();
    // A first attempt still under way is not offline. Once a start has failed, every state but
    // Connected is, until a later start succeeds and clears the flag.
    return state == State::Reconnecting || (state != State::Connected && m_startFailed);
}

QCoro::Task<> DeviceHub::start()
{
    // Repeated calls are harmless to a running connection: only a disconnected hub goes on from
    // here.
    if (m_hub->state() != State::Disconnected) {
        say(QStringLiteral("Hub start() called but state is already ") + m_hub->stateName() + QStringLiteral(". Ignoring."));
        co_return;
    }
    if (m_hub->url().host().isEmpty()) {
        // No hub server is set (VURN_HUB_URL): there is nothing to connect to.
        qCDebug(lcDeviceHub) << "no hub server is set; the device hub stays disconnected";
        co_return;
    }
    QCoro::Task<Lifetime::Awaited<HubResult>> starting = Lifetime::awaitFor(this, m_hub->start());
    const Lifetime::Awaited<HubResult> started = co_await std::move(starting);
    if (!started.alive)
        co_return;
    if (!started.value.ok) {
        say(QStringLiteral("Error starting Hub connection: ") + started.value.error);
        // Nobody may open a screen that starts it again: it is tried again by itself.
        m_startFailed = true;
        // At most one retry is pending, however many calls to start() fail in the meantime.
        if (!m_startRetryScheduled) {
            m_startRetryScheduled = true;
            m_hub->schedule(reconnectDelaysMs.last(), [this] {
                // Cleared before start() runs, so that another failure can schedule the next try.
                // The state is checked again because another caller may have connected during the
                // delay.
                m_startRetryScheduled = false;
                if (m_startFailed && m_hub->state() == State::Disconnected)
                    start();
            });
        }
        // Sent by hand because offline() also depends on m_startFailed, which the hub's own state
        // signal does not report.
        emit connectionChanged();
        emit changed();
        co_return;
    }
    m_connectionId = m_hub->connectionId();
    m_startFailed = false;
    emit connectionChanged();
    // A failed join is logged in join() and does not stop the start.
    QCoro::Task<bool> joining = Lifetime::whileAlive(this, join());
    const bool alive = co_await std::move(joining);
    if (!alive)
        co_return;
    say(QStringLiteral("DeviceHub started successfully. Connection ID: ") + m_connectionId);
    emit changed();
    retrySignInNow();
}

QCoro::Task<> DeviceHub::join()
{
    if (m_hub->state() != State::Connected)
        co_return;
    // Read afresh and not from m_device, so joining does not depend on setDevice() having run.
    const QString code = Device::getInfo().code;
    say(QStringLiteral("Attempting to join with device code: ") + shortened(code));
    QCoro::Task<Lifetime::Awaited<HubResult>> invoking = Lifetime::awaitFor(this, m_hub->invoke(joinMethod, HubConnection::oneArgument(code)));
    const Lifetime::Awaited<HubResult> joined = co_await std::move(invoking);
    if (!joined.alive)
        co_return;
    if (joined.value.ok)
        say(QStringLiteral("Successfully joined hub."));
    else
        say(QStringLiteral("Error invoking 'Join' method: ") + joined.value.error);
}

void DeviceHub::onReconnected(const QString &connectionId)
{
    say(QStringLiteral("Hub connection reconnected!"));
    // The new connection has its own id, so the device joins again under it. The join is not
    // awaited: changed() and the sign-in retry go ahead without its answer.
    m_connectionId = connectionId;
    join();
    emit changed();
    // The network is back: a sign-in waiting for the service tries at once.
    retrySignInNow();
}

void DeviceHub::onDeviceChanged(const QJsonArray &arguments)
{
    say(QStringLiteral("_onDeviceChanged working"));
    if (arguments.isEmpty())
        return;
    // Read first; what is held is replaced only by a list that reads.
    QString why;
    const std::optional<MyResult> payload = payloadOf(arguments, &why);
    std::optional<QList<BranchMember>> roles;
    // This check has to come before the conversion: a missing payload converts to an empty list,
    // and an empty list signs the device out below. Only a real, empty array may do that.
    if (payload && !payload->data.isArray())
        why = QStringLiteral("not a list");
    else if (payload)
        roles = dataToBranchMembers(*payload, &why);
    if (!roles) {
        qCWarning(lcDeviceHub).noquote() << QStringLiteral("a role push could not be read; the roles are kept:") << why;
        return;
    }
    m_memberModel->setMembers(*roles);
    if (roles->isEmpty()) {
        // Detached from every role: the device signs out.
        Utils::state().setUserToken(QString(QLatin1String("")));
        Member::remove();
    }
    emit changed();
}

void DeviceHub::onHallVoiceChanged(const QJsonArray &arguments)
{
    say(QStringLiteral("_onHallVoiceChanged working"));
    if (arguments.isEmpty())
        return;
    // The content of the push is not read; its arrival alone tells listeners to act.
    emit hallVoiceChanged();
    emit changed();
}

void DeviceHub::onFoodOrdered(const QJsonArray &arguments)
{
    say(QStringLiteral("on membersale paid working"));
    if (arguments.isEmpty())
        return;
    // Read and dropped: nothing here depends on it.
    QString why;
    const std::optional<MyResult> payload = payloadOf(arguments, &why);
    // A failure ends in a debug line and changes no state.
    if (!payload || !dataToMemberSale(*payload, &why))
        qCDebug(lcDeviceHub) << "an order push could not be read:" << why;
}

QCoro::Task<> DeviceHub::removeDeviceMember(BranchMember role)
{
    // A copy is edited and handed back through setMembers(), so the model learns of the change.
    QList<BranchMember> roles = m_memberModel->members();
    const auto it = std::find_if(roles.begin(), roles.end(), [&role](const BranchMember &held) {
        // With an id only the ids are compared, so a role whose other fields have changed is still
        // found. Without one the whole record has to match.
        return role.id.isEmpty() ? held == role : held.id == role.id;
    });
    if (it != roles.end()) {
        roles.erase(it);
        m_memberModel->setMembers(roles);
    }
    // Runs whether or not the role was among those held.
    Member::remove();
    emit changed();
    co_return;
}

std::optional<BranchMember> DeviceHub::heldRole(const BranchMember &role) const
{
    for (const BranchMember &held : m_memberModel->members()) {
        // The same matching rule as in removeDeviceMember(); what is returned is the held record,
        // which may differ from the one passed in.
        if (role.id.isEmpty() ? held == role : held.id == role.id)
            return held;
    }
    return std::nullopt;
}

quint64 DeviceHub::beginSignIn()
{
    // Raised before the signal below, since a woken sign-in compares its own number with this one.
    // If 4 is waiting and this makes it 5, then 4 wakes, sees that it is no longer current and
    // ends.
    ++m_signIn;
    // Otherwise the old delay could later wake a wait of the new sign-in too early.
    m_signInRetry->stop();
    // An earlier sign-in still waiting wakes up, finds itself superseded and ends.
    emit signInRetryDue();
    setSignInState(m_signIn, SignInState::signingIn);
    return m_signIn;
}

void DeviceHub::setSignInState(quint64 signIn, SignInState state)
{
    // A superseded sign-in cannot overwrite the state of the current one, and an unchanged state
    // sends no signal.
    if (!isCurrentSignIn(signIn) || m_signInState == state)
        return;
    m_signInState = state;
    emit signInChanged();
}

QCoro::Task<bool> DeviceHub::waitBeforeSignInRetry(quint64 signIn, int failures)
{
    if (!isCurrentSignIn(signIn))
        co_return false;
    // The first failure takes the first delay, the second the next, and failures beyond the list
    // keep using the last. A count of 0 is raised to the first delay.
    const qsizetype step = std::clamp<qsizetype>(failures - 1, 0, signInRetryDelaysMs.size() - 1);
    m_signInRetry->start(signInRetryDelaysMs.at(step));
    QPointer<DeviceHub> self(this);
    co_await qCoro(this, &DeviceHub::signInRetryDue);
    // The hub may have been destroyed during the wait, so the guarded pointer is tested before the
    // member it protects is read.
    co_return self && isCurrentSignIn(signIn);
}

void DeviceHub::retrySignInNow()
{
    // Only a waiting sign-in is woken. waitBeforeSignInRetry() does not set that state itself, so
    // its caller has to do so before waiting, or only the timer and a new sign-in can end the
    // wait.
    if (m_signInState != SignInState::waitingForService)
        return;
    // Stopped first, so the same wait does not produce a second signal when its delay runs out.
    m_signInRetry->stop();
    emit signInRetryDue();
}
