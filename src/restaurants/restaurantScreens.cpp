#include "restaurantScreens.h"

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

QCoro::Task<> showRestaurantsModel()
{
    co_await OverlayBridge::instance()->ask(restaurantsSheet().toString(), QVariantMap(), true);
}

} // namespace RestaurantScreens
