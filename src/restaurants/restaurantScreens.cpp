/*
 * Gives the addresses of this area's bundled QML pages and lends the branch screens to the device
 * screens. forRoute() compares a route with the four that have a page here; the restaurants sheet
 * and the map picker have addresses but no route. RestaurantRoads asks forRoute() first when it
 * looks for a page.
 */
#include "restaurantScreens.h"

#include "branchesSheet.h"
#include "devicesScreens.h"
#include "navigator.h"
#include "overlayBridge.h"
#include "restaurantRoads.h"

namespace RestaurantScreens {

QUrl restaurantWidget()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Restaurants/qml/RestaurantWidget.qml"));
}

QUrl restaurantCreate()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Restaurants/qml/RestaurantCreate.qml"));
}

QUrl restaurantsSheet()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Restaurants/qml/RestaurantsSheet.qml"));
}

QUrl masters()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Restaurants/qml/Masters.qml"));
}

QUrl branchWidget()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Restaurants/qml/BranchWidget.qml"));
}

QUrl mapPickerScreen()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Restaurants/qml/MapPickerScreen.qml"));
}

QUrl forRoute(const QString &route)
{
    if (route == Routes::masters)
        return masters();
    if (route == branchWidgetRoute)
        return branchWidget();
    if (route == restaurantCreateRoute)
        return restaurantCreate();
    if (route == restaurantWidgetRoute)
        return restaurantWidget();
    // The empty address tells ProgramRoads::page to go on to the installed finder with the same
    // route.
    return {};
}

namespace {
class BranchScreensForDevices final : public DeviceAdminHost
{
public:
    QCoro::Task<std::optional<Branch>> chooseBranch(QString masterId, QList<Branch> branches, QString chosenId) override
    {
        BranchesModalOptions options;
        options.branches = branches;
        options.isChoose = true;
        options.chosenId = chosenId;
        auto asked = branchesModal(masterId, options);
        std::optional<Branch> chosen = co_await std::move(asked);
        co_return chosen;
    }
    QUrl branchEditor() const override { return branchWidget(); }
};
} // namespace

// The host is a function static: it is built on the first call and lives until the program ends,
// so callers must not delete it.
DeviceAdminHost *deviceAdminHost()
{
    static BranchScreensForDevices host;
    return &host;
}

} // namespace RestaurantScreens
