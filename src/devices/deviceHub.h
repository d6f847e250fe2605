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
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// This installation's state: the program's mode, the network state, the installation as a
// Device, its branch roles, and the card reader's connected flag. It also decides whether the
// home shell must show the pairing screen. One shared, change-notifying object lives for the
// whole process; it is built without starting its hub connection.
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

public:
    // The preference that keeps the mode's index.
    static inline const QString appModeKey = QStringLiteral("appMode");
    // The hub's address under the hub server, its reconnect delays and the server's calls it handles.
    static inline const QString path = QStringLiteral("/deviceHub");
    static inline const QList<int> reconnectDelaysMs = {2000, 5000, 10000, 20000, 30000};
    static QStringList handlers()
    {
        return {QStringLiteral("OnDeviceChanged"), QStringLiteral("OnHallVoiceChanged"), QStringLiteral("OnFoodOrdered")};
    }
    // The card reader's question on the card-terminal link's channel.
    static inline const QString readerConnectedMethod = QStringLiteral("bluetooth.isConnected");

    // No default argument: QML would then make an instance of its own instead of calling create().
    explicit DeviceHub(QObject *parent);

    static DeviceHub *instance();
    static DeviceHub *create(QQmlEngine *, QJSEngine *);

    AppMode appMode() const { return m_appMode; }
    Connectivity connectivity() const { return m_connectivity; }
    Device device() const { return m_device; }
    QList<BranchMember> branchMembers() const { return m_memberModel->members(); }
    BranchMemberModel *branchMemberModel() const { return m_memberModel; }
    bool cardReaderConnected() const { return m_cardReaderConnected; }
    QString stateName() const { return HubConnection::stateName(m_state); }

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

    // Asks for the roles of this device's code; on success they replace the role list. Notifies
    // in every case and returns the envelope (a failed one when the roles cannot be read, and
    // the old roles then stay).
    QCoro::Task<MyResult> reqMembers();

    // The pairing gate: false in user mode; true when the device has no roles; false when a role
    // selects the current mode; otherwise switches at once to the mode of the first role (the
    // mode is stored and listeners told just after) and answers false.
    bool showQrScreen();

    // The role whose type selects the current mode; else the first role; else an empty role of
    // type none (not added to the list).
    Q_INVOKABLE BranchMember currentDeviceMember() const;

    Q_INVOKABLE void changeConnectionStatus(DeviceEnums::Connectivity state);

    // Asks the card reader whether it is connected without waiting, notifies, and returns the
    // flag held so far; the answer, when it comes, is kept in the flag without a notification.
    Q_INVOKABLE bool isConnected();

signals:
    void changed();
    void appModeSwitched(Enums::AppMode mode);

private:
    void setMode(AppMode mode);
    bool storeMode(AppMode mode);

    AppMode m_appMode = AppMode::user;
    Connectivity m_connectivity = Connectivity::none;
    Device m_device;
    // Holds the roles; a child of the hub.
    BranchMemberModel *m_memberModel;
    bool m_cardReaderConnected = false;
    // The SignalR connection to `path` (reconnect delays and handlers above) is attached here
    // once the hub client exists; until then the hub stays Disconnected.
    HubConnection::State m_state = HubConnection::State::Disconnected;
};
