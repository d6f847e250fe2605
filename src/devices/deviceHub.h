#pragma once

#include "branchMember.h"
#include "branchMemberModel.h"
#include "device.h"
#include "deviceEnums.h"
#include "hubConnection.h"
#include "myResult.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// This installation's state: the program's mode, the network state, the installation as a
// Device, its branch roles, and the card reader's connected flag. It also decides whether the
// home shell must show the pairing screen. One shared, change-notifying object lives for the
// whole process; it is built without starting its hub connection.
//
// The device hub connection ("/deviceHub" on the hub server) is how the service tells this
// installation that its roles changed: start() connects and joins the device's group with
// "Join" and the device code (read again from the platform at every join, and again after each
// reconnect). The server calls "OnDeviceChanged" (the roles, replacing the held ones),
// "OnHallVoiceChanged" (a notification) and "OnFoodOrdered" (read and dropped).
class DeviceHub : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Enums::AppMode appMode READ appMode NOTIFY changed)
    Q_PROPERTY(DeviceEnums::Connectivity connectivity READ connectivity NOTIFY changed)
    Q_PROPERTY(Device device READ device NOTIFY changed)
    // The roles as a list model (rows change one by one; "count" says how many).
    Q_PROPERTY(BranchMemberModel *branchMembers READ branchMemberModel CONSTANT)
    Q_PROPERTY(bool cardReaderConnected READ cardReaderConnected NOTIFY changed)
    Q_PROPERTY(bool showQrScreen READ showQrScreen NOTIFY changed)
    Q_PROPERTY(QString stateName READ stateName NOTIFY changed)
    // The device hub is not connected although it was started: it lost its connection or its
    // start failed, and it keeps trying.
    Q_PROPERTY(bool offline READ offline NOTIFY connectionChanged)
    Q_PROPERTY(SignInState signInState READ signInState NOTIFY signInChanged)

public:
    // Where the sign-in with the current role's login stands (BranchMember::setMember):
    //   none              no sign-in since the program started (or the role went away meanwhile)
    //   signingIn         an attempt is under way
    //   waitingForService the last attempt could not reach the service; the role is kept and
    //                     the next attempt comes after a pause, or sooner when the network or
    //                     the device hub comes back
    //   signedIn          the role's member is the signed-in member
    //   givenUp           the service refused the login (or the role has none): the role was
    //                     given up
    enum class SignInState { none, signingIn, waitingForService, signedIn, givenUp };
    Q_ENUM(SignInState)
    // The pauses before the attempts that follow an unreachable service (the last repeats).
    static inline const QList<int> signInRetryDelaysMs = {3000, 5000, 10000, 20000, 30000};

    // The preference that keeps the mode's index.
    static inline const QString appModeKey = QStringLiteral("appMode");
    // The hub's address under the hub server, its reconnect delays and the server's calls it
    // handles. An unattended kiosk or kitchen never gives up: after the last delay the
    // connection keeps trying at that delay, and a failed start is tried again after it too.
    static inline const QString path = QStringLiteral("/deviceHub");
    static inline const QList<int> reconnectDelaysMs = {2000, 5000, 10000, 20000, 30000};
    static inline const QString onDeviceChangedMethod = QStringLiteral("OnDeviceChanged");
    static inline const QString onHallVoiceChangedMethod = QStringLiteral("OnHallVoiceChanged");
    static inline const QString onFoodOrderedMethod = QStringLiteral("OnFoodOrdered");
    static inline const QString joinMethod = QStringLiteral("Join");
    static QStringList handlers() { return {onDeviceChangedMethod, onHallVoiceChangedMethod, onFoodOrderedMethod}; }
    using State = HubConnection::State;
    // The card reader's question on the card-terminal link's channel.
    static inline const QString readerConnectedMethod = QStringLiteral("bluetooth.isConnected");

    // No default argument: QML would then make an instance of its own instead of calling create().
    // The hub at the hub server of the settings.
    explicit DeviceHub(QObject *parent);
    // The hub at the given address ("http://host/deviceHub").
    DeviceHub(const QUrl &hubUrl, QObject *parent);

    static DeviceHub *instance();
    static DeviceHub *create(QQmlEngine *, QJSEngine *);

    AppMode appMode() const { return m_appMode; }
    Connectivity connectivity() const { return m_connectivity; }
    Device device() const { return m_device; }
    QList<BranchMember> branchMembers() const { return m_memberModel->members(); }
    BranchMemberModel *branchMemberModel() const { return m_memberModel; }
    bool cardReaderConnected() const { return m_cardReaderConnected; }
    HubConnection *connection() const { return m_hub; }
    State state() const { return m_hub->state(); }
    QString stateName() const { return m_hub->stateName(); }
    // The connection's id after the last start or reconnect; empty before.
    QString connectionId() const { return m_connectionId; }
    bool offline() const;

    // Reads this computer's identity into a new Device, keeps it, notifies and returns it.
    QCoro::Task<Device> setDevice();
    // Reads the identity (setDevice), sets its version to the program's and registers it with
    // POST "device"; the reply's envelope.
    QCoro::Task<MyResult> registerDevice();

    // Reads the stored mode (missing, out of range or unreadable: user), makes it the mode and
    // Utils::state().appMode() and notifies; getAppMode also returns it.
    void loadStoredMode();
    QCoro::Task<AppMode> getAppMode();
    // Sets the mode and Utils::state().appMode() at once, stores its index under "appMode", notifies.
    QCoro::Task<> changeAppMode(AppMode mode);
    // The user's switch to another role's mode (the role sheet): changeAppMode, then
    // appModeSwitched() (the root starts the home shell over in the new mode).
    QCoro::Task<> switchAppMode(AppMode mode);

    // Asks for the roles of this device's code (Device::requestMembers); roles that read replace
    // the role list. Notifies in every case and returns the outcome as an envelope (a failure
    // keeps its kind: an unreadable reply leaves the old roles, like any other failure).
    QCoro::Task<MyResult> reqMembers();

    // The pairing gate: false in user mode; true when the device has no roles; false when a role
    // selects the current mode; otherwise switches at once to the mode of the first role (the
    // mode is stored and listeners told just after) and answers false.
    bool showQrScreen();

    // The role whose type selects the current mode; else the first role; else an empty role of
    // type none (not added to the list).
    Q_INVOKABLE BranchMember currentDeviceMember() const;

    Q_INVOKABLE void changeConnectionStatus(DeviceEnums::Connectivity state);

    // Connects the device hub and joins, only when the connection is Disconnected: the
    // connection id is kept, "Join" sent (join()), listeners notified. A failed start is printed
    // and notified, and tried again after the last reconnect delay (again and again, until one
    // succeeds). In any other state it prints that it ignores the call and does nothing else.
    // Without a hub server in the settings it does nothing.
    QCoro::Task<> start();
    // When Connected: reads the device code from the platform again and invokes "Join" with it,
    // waiting for the server's completion (printed, nothing read from it). Otherwise nothing.
    QCoro::Task<> join();

    // Removes the role from the held roles (by its id; a role without id by its whole value),
    // forgets the remembered member (Member::remove) and notifies.
    QCoro::Task<> removeDeviceMember(BranchMember role);
    // The held role that is this one (by its id; a role without id by its whole value), as held
    // now; none when it is not held.
    std::optional<BranchMember> heldRole(const BranchMember &role) const;

    // The role sign-in's state (BranchMember::setMember keeps it).
    SignInState signInState() const { return m_signInState; }
    // A new sign-in begins: it supersedes any earlier one still waiting for the service (that
    // one ends without another attempt). Returns the new sign-in's number.
    quint64 beginSignIn();
    // Whether the sign-in of that number is the latest one.
    bool isCurrentSignIn(quint64 signIn) const { return signIn == m_signIn; }
    // The latest sign-in's state; a superseded sign-in changes nothing.
    void setSignInState(quint64 signIn, SignInState state);
    // After the failures-th attempt in a row that could not reach the service: waits for the
    // pause of signInRetryDelaysMs, or less when the network or the device hub comes back.
    // True when the sign-in is still the latest one and goes on.
    QCoro::Task<bool> waitBeforeSignInRetry(quint64 signIn, int failures);

    // Asks the card reader whether it is connected and waits for its answer, at most
    // AppSettings::readerAnswerTimeoutMs; keeps the answer in cardReaderConnected (no answer,
    // a failed one or none in time: false), notifies and returns it.
    QCoro::Task<bool> isConnected();

signals:
    void changed();
    void appModeSwitched(Enums::AppMode mode);
    // The service's "OnHallVoiceChanged" arrived (with arguments).
    void hallVoiceChanged();
    // The role sign-in's state changed.
    void signInChanged();
    // A sign-in waiting for the service may try again now.
    void signInRetryDue();
    // The connection's state changed (offline follows it).
    void connectionChanged();

private:
    void setMode(AppMode mode);
    bool storeMode(AppMode mode);
    void onDeviceChanged(const QJsonArray &arguments);
    void onHallVoiceChanged(const QJsonArray &arguments);
    void onFoodOrdered(const QJsonArray &arguments);
    void onReconnected(const QString &connectionId);
    // A sign-in waiting for the service tries again at once (the network or the hub came back).
    void retrySignInNow();

    AppMode m_appMode = AppMode::user;
    Connectivity m_connectivity = Connectivity::none;
    Device m_device;
    // Holds the roles; a child of the hub.
    BranchMemberModel *m_memberModel;
    bool m_cardReaderConnected = false;
    // The SignalR connection to `path` with the reconnect delays and handlers above; a child.
    HubConnection *m_hub = nullptr;
    QString m_connectionId;
    // The last start failed (the hub is offline until one succeeds), and its next try is
    // scheduled on the connection.
    bool m_startFailed = false;
    bool m_startRetryScheduled = false;
    SignInState m_signInState = SignInState::none;
    quint64 m_signIn = 0;
    // The pause before the next attempt of a sign-in that could not reach the service.
    QTimer *m_signInRetry;
};
