#include "restaurantScreens.h"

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

QUrl forRoute(const QString &route)
{
    if (route == restaurantCreateRoute)
        return restaurantCreate();
    return {};
}

QCoro::Task<> showRestaurantsModel()
{
    co_await OverlayBridge::instance()->ask(restaurantsSheet().toString(), QVariantMap(), true);
}

} // namespace RestaurantScreens
