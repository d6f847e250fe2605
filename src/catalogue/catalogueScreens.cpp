/*
 * Turns a route name into the address of its QML page in the resources; other names give an empty
 * QUrl.
 */
#include "catalogueScreens.h"

#include "navigator.h"

namespace CatalogueScreens {

QUrl forRoute(const QString &route)
{
    if (route == Route::productPlan)
        return QUrl(QStringLiteral("qrc:/Vurn/Catalogue/qml/DailySalePlan.qml"));
    if (route == Route::products)
        return QUrl(QStringLiteral("qrc:/Vurn/Catalogue/qml/Products.qml"));
    return {};
}

} // namespace CatalogueScreens
