#pragma once

#include "branch.h"
#include "device.h"
#include "gadgetListModel.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The answer of the branch filter sheet: none (dismissed), clear (no branch chosen) or the
// chosen branches.
struct BranchFilterAnswer
{
    enum class Kind { none, clear, chosen };
    Kind kind = Kind::none;
    QList<Branch> branches;

    // The sheet's closing word: "" none, "clear", or the chosen branch ids joined by ",".
    // Ids that are not among the branches are left out; when none is left the answer is none.
    static BranchFilterAnswer of(const QString &word, const QList<Branch> &branches);
};

// The branch filter sheet of the device list: the branches, a row to clear the filter; a tap
// answers. It stands in for the catalogue's branch picker.
QCoro::Task<BranchFilterAnswer> devicesBranchFilter(QList<Branch> branches);

// One row of the device list: the device's id, its title (titleOf), its branch's name, its
// platform's name and whether it is this installation's own device.
struct DeviceRow
{
    Q_GADGET
    Q_PROPERTY(QString deviceId MEMBER deviceId)
    Q_PROPERTY(QString deviceTitle MEMBER deviceTitle)
    Q_PROPERTY(QString branchName MEMBER branchName)
    Q_PROPERTY(QString platformName MEMBER platformName)
    Q_PROPERTY(bool isCurrent MEMBER isCurrent)

public:
    QString deviceId;
    QString deviceTitle;
    QString branchName;
    QString platformName;
    bool isCurrent = false;

    bool operator==(const DeviceRow &) const = default;
};

// The device list of a restaurant: loads every device registered to it (or one branch's),
// names the rows, and opens the device detail from a row or from a scanned pairing text.
class DevicesModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString masterId READ masterId WRITE setMasterId NOTIFY masterIdChanged)
    // One DeviceRow per device, changed row by row when the list is loaded again.
    Q_PROPERTY(GadgetListModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY rowsChanged)

public:
    explicit DevicesModel(QObject *parent = nullptr);

    QString masterId() const { return m_masterId; }
    void setMasterId(const QString &id);
    GadgetListModel *rows() const { return m_rows; }
    bool empty() const { return m_rows->count() == 0; }
    QList<Device> devices() const { return m_devices; }

    // Loads the list: every branch's devices for an empty branch id, else that branch's. A failed
    // load shows its message in the information dialog and leaves the list empty.
    Q_INVOKABLE void refresh(const QString &branchId = QString());
    // The filter button: the branch sheet; dismissed or cleared reloads every branch, a choice
    // reloads the first chosen branch.
    Q_INVOKABLE void filter();
    // A tap on a row: detailRequested with the device's id.
    Q_INVOKABLE void open(int index);
    // "add_device": the scanner; a pairing text opens the device detail after a short pause.
    Q_INVOKABLE void addDevice();
    // The device detail closed with its answer: "refresh" reloads every branch.
    Q_INVOKABLE void detailClosed(const QString &answer);

    // A row's title: the owner's name when it is not blank, else the computer name, with
    // " (Current)" for this installation's own device.
    static QString titleOf(const Device &device, const QString &currentCode);
    // "Android", "IOS", "MacOS", "Windows", "Web" or "Other".
    static QString platformName(DevicePlatform platform);

signals:
    void masterIdChanged();
    void rowsChanged();
    // Opens the device detail with these page properties.
    void detailRequested(const QVariantMap &properties);

private:
    QCoro::Task<> filterBranches();
    QCoro::Task<> scanDevice();
    void setDevices(const QList<Device> &devices);

    QString m_masterId;
    QList<Device> m_devices;
    GadgetListModel *m_rows;
};

// The restaurant screen's entries to the device screens: the device list of the member's
// default restaurant, and a scanned pairing text opening that device's detail.
class DevicesEntry : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DevicesEntry(QObject *parent = nullptr);

    // Opens Routes::devices for the default restaurant.
    Q_INVOKABLE void openDevices();
    // The scanner; a pairing text opens Routes::deviceDetail after a short pause, with the
    // restaurant's id and its only branch's id when it has exactly one (else "").
    Q_INVOKABLE void scan();
    QCoro::Task<> scanDevice();
};
