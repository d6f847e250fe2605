#pragma once

#include "branch.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

// The device administration screens (device list, device detail, kitchen section products) and
// what they need from the areas above this one, handed in from above like Navigator: the
// application root installs the program's, tests install fakes.

// The restaurant area's branch screens as the device detail uses them.
class DeviceAdminHost
{
public:
    virtual ~DeviceAdminHost() = default;
    // The restaurant's branch sheet in choose mode, with the branch of the id chosenId marked:
    // the chosen branch, or none when it was dismissed.
    virtual QCoro::Task<std::optional<Branch>> chooseBranch(QString masterId, QList<Branch> branches,
                                                            QString chosenId) = 0;
    // The branch editor page (pushed with "branchId" "", "masterId" and "isNew" true); empty
    // when there is none.
    virtual QUrl branchEditor() const = 0;

    // The installed one; without one the branch sheet answers none and there is no editor.
    static DeviceAdminHost &instance();
    // Installs an implementation (not owned); null goes back to the silent one.
    static void install(DeviceAdminHost *host);
};

// Reads a device's pairing text. The desktop has no camera: the default one asks for the text as
// typed or pasted on the one-line text sheet titled "scan_qr_code". None when it was dismissed or
// left blank.
class DeviceScanner
{
public:
    virtual ~DeviceScanner() = default;
    virtual QCoro::Task<std::optional<QString>> scan() = 0;

    static DeviceScanner &instance();
    // Installs an implementation (not owned); null goes back to the text sheet.
    static void install(DeviceScanner *scanner);
};

namespace DeviceScreens {
// The kitchen's order grid, a tab of the home shell; no arguments.
inline const QString chefWidgetRoute = QStringLiteral("ChefWidget");
// The kitchen's orders of one state, which the manager's home opens; argument "status" (the
// OrderStatus index: paid, ready, completed).
inline const QString chefOrdersRoute = QStringLiteral("AllChefOrders");
// The pages: "Devices.qml" (property "masterId"), "DeviceDetail.qml" (properties "deviceId",
// "code" (the scanned pairing text), "masterId", "branchId", "selectFirstBranch"),
// "SectionProducts.qml" (property "detail", the device detail's model).
QUrl devices();
QUrl deviceDetail();
QUrl sectionProducts();
// The page of a route (Routes::devices, Routes::deviceDetail, chefWidgetRoute, chefOrdersRoute),
// or an empty address.
QUrl forRoute(const QString &route);
// The pause between a scan and the device detail it opens.
constexpr int scanSettleMs = 100;
} // namespace DeviceScreens
