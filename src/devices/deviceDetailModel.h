#pragma once

#include "branch.h"
#include "device.h"
#include "master.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The device detail screen's state: one device of one of the owner's restaurants, the branch
// its roles belong to, its owner name and device-wide switches, and one role of each type that
// a switch gives to the device or takes away. Every change goes to the service at once (inside
// the loading overlay); a role change is always followed by a reload of the device. The kiosk
// and kitchen-section settings under the roles (KioskSettingsModel, SectionSettingsModel) work
// on this model's device through the save helpers below.
class DeviceDetailModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // How the screen was opened: a known device's id, or a scanned pairing text ("code"), the
    // restaurant, a branch to select, and whether to select the restaurant's first branch.
    Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY paramsChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY paramsChanged)
    Q_PROPERTY(QString masterId READ masterId WRITE setMasterId NOTIFY paramsChanged)
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY paramsChanged)
    Q_PROPERTY(bool selectFirstBranch READ selectFirstBranch WRITE setSelectFirstBranch NOTIFY paramsChanged)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subTitle READ subTitle NOTIFY changed)
    Q_PROPERTY(QString masterName READ masterName NOTIFY changed)
    Q_PROPERTY(bool hasBranches READ hasBranches NOTIFY changed)
    Q_PROPERTY(QString branchName READ branchName NOTIFY changed)
    Q_PROPERTY(QString ownerName READ ownerName NOTIFY changed)
    Q_PROPERTY(bool hasSpeaker READ hasSpeaker NOTIFY changed)
    Q_PROPERTY(bool newOrderSpeaker READ newOrderSpeaker NOTIFY changed)
    // The four role groups in screen order (kiosk, manager, chef, waiter): "type", "group",
    // "title", "icon", "present".
    Q_PROPERTY(QVariantList roles READ roles NOTIFY changed)
    Q_PROPERTY(bool kioskPresent READ kioskPresent NOTIFY changed)
    Q_PROPERTY(bool chefPresent READ chefPresent NOTIFY changed)
    // The settings groups under the kiosk and the kitchen role, collapsed at opening.
    Q_PROPERTY(bool kioskCollapsed MEMBER m_kioskCollapsed NOTIFY collapsedChanged)
    Q_PROPERTY(bool chefCollapsed MEMBER m_chefCollapsed NOTIFY collapsedChanged)

public:
    explicit DeviceDetailModel(QObject *parent = nullptr);

    QString deviceId() const { return m_deviceId; }
    void setDeviceId(const QString &v) { m_deviceId = v; emit paramsChanged(); }
    QString code() const { return m_code; }
    void setCode(const QString &v) { m_code = v; emit paramsChanged(); }
    QString masterId() const { return m_masterId; }
    void setMasterId(const QString &v) { m_masterId = v; emit paramsChanged(); }
    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &v) { m_branchId = v; emit paramsChanged(); }
    bool selectFirstBranch() const { return m_selectFirstBranch; }
    void setSelectFirstBranch(bool v) { m_selectFirstBranch = v; emit paramsChanged(); }

    QString title() const;
    QString subTitle() const;
    QString masterName() const { return m_master.name; }
    bool hasBranches() const { return !m_branches.isEmpty(); }
    QString branchName() const { return m_selected.name; }
    QString ownerName() const { return m_device.userName; }
    bool hasSpeaker() const { return m_device.hasSpeaker; }
    bool newOrderSpeaker() const { return m_device.newOrderSpeaker; }
    QVariantList roles() const;
    bool kioskPresent() const { return isPresent(BranchMemberType::kiosk); }
    bool chefPresent() const { return isPresent(BranchMemberType::chef); }

    // The state as it stands, for the settings models and tests.
    Device &device() { return m_device; }
    const Branch &selectedBranch() const { return m_selected; }
    const QList<Branch> &branches() const { return m_branches; }
    bool isPresent(BranchMemberType type) const;

    // Opening: the restaurant and its branch from the parameters, then the first load.
    Q_INVOKABLE void start();
    // The restaurant, its branches and the selected branch from DataProvider's restaurants.
    void init();
    // Loads the device (by the held device's id, else the pairing text, else deviceId), without
    // the overlay (also when the page is pulled down); the newest load wins. A failed load asks
    // the page to close and shows the message.
    Q_INVOKABLE void refresh();

    // A role switch: on creates the role in the selected branch, off detaches it from the device;
    // the device is reloaded whatever the outcome.
    Q_INVOKABLE void setRole(int type, bool on);
    QCoro::Task<> changeRole(BranchMemberType type, bool on);
    // The branch row: the branch sheet; moving a device that holds roles asks first.
    Q_INVOKABLE void chooseBranch();
    QCoro::Task<> changeBranch();
    // The "create_branch" button: asks the page to push the branch editor; when the page is
    // shown again (returned), the restaurant is read again.
    Q_INVOKABLE void createBranch();
    Q_INVOKABLE void returned();
    // The owner row: the text sheet; a changed name is saved.
    Q_INVOKABLE void editOwner();
    QCoro::Task<> changeOwner();
    Q_INVOKABLE void setHasSpeaker(bool value);
    Q_INVOKABLE void setNewOrderSpeaker(bool value);

    // The saves of one value of the device, both through save() below. send builds the request
    // from the device as it then is; with readBack, a success takes the value from the reply (the
    // reply's device or record, when it reads). True when the service took the value.
    using Send = std::function<QCoro::Task<MyResult>(const Device &)>;
    using ReadBack = std::function<void(Device &, const MyResult &)>;
    // A switch: apply puts a value into the device; a failure applies the other one again.
    using Apply = std::function<void(Device &, bool)>;
    QCoro::Task<bool> saveSwitch(bool value, Apply apply, Send send, ReadBack readBack = {});
    // A text: field is its place in the device; a failure puts the former text back. The text
    // the device already holds sends nothing.
    using Text = std::function<QString &(Device &)>;
    QCoro::Task<bool> saveText(QString value, Text field, Send send, ReadBack readBack = {});

    // The device's flags saved through "device?field=".
    QCoro::Task<bool> saveDeviceFlag(QString field, bool value);

    // Asks the page to push a page with properties (the branch editor, the section products).
    void push(const QUrl &page, const QVariantMap &properties) { emit pushRequested(page, properties); }

signals:
    void paramsChanged();
    void changed();
    void collapsedChanged();
    // The page closes without an answer (a failed load).
    void closeRequested();
    void pushRequested(const QUrl &page, const QVariantMap &properties);

private:
    // A change of the held device.
    using Change = std::function<void(Device &)>;
    // The one save: the change goes into the device and shows, the request goes inside the
    // loading overlay; a failure undoes the change, a success reads the reply back; redraws in
    // every case. False also when the model went away meanwhile.
    QCoro::Task<bool> save(Change change, Change undo, Send send, ReadBack readBack);
    // The reply of a load.
    void took(const Result<Device> &reply);

    QString m_deviceId;
    QString m_code;
    QString m_masterId;
    QString m_branchId;
    bool m_selectFirstBranch = false;

    Master m_master;
    QList<Branch> m_branches;
    Branch m_selected;
    Device m_device;
    bool m_kioskCollapsed = true;
    bool m_chefCollapsed = true;
    bool m_editingBranch = false;
};
