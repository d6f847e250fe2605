#include "restaurantScreens.h"

#include "branchesSheet.h"
#include "devicesScreens.h"
#include "navigator.h"
#include "overlayBridge.h"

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

QUrl forRoute(const QString &route)
{
    if (route == Routes::masters)
        return masters();
    if (route == restaurantCreateRoute)
        return restaurantCreate();
    return {};
}

namespace {
class BranchScreensForDevices final : public DeviceAdminHost
{
public:
    QCoro::Task<std::optional<Branch>> chooseBranch(QString masterId, QList<Branch> branches, QString chosenName) override
    {
        BranchesModalOptions options;
        options.isChoose = true;
        options.chosenName = chosenName;
        auto asked = branchesModal(masterId, branches, options);
        std::optional<Branch> chosen = co_await std::move(asked);
        co_return chosen;
    }
    QUrl branchEditor() const override { return branchWidget(); }
};
} // namespace

DeviceAdminHost *deviceAdminHost()
{
    static BranchScreensForDevices host;
    return &host;
}

} // namespace RestaurantScreens
