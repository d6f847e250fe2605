/*
 * Answers the shell's two own routes itself and passes the rest to the area resolvers, stopping at
 * the first non-empty address; it keeps no state between calls.
 */
#include "shellScreens.h"

#include "accountScreens.h"
#include "catalogueScreens.h"
#include "devicesScreens.h"
#include "loyaltyScreens.h"
#include "managerScreens.h"
#include "menulookScreens.h"
#include "navigator.h"
#include "orderingScreens.h"
#include "pinCodeScreen.h"
#include "printerTestPage.h"
#include "reportScreens.h"
#include "restaurantScreens.h"
#include "staffScreens.h"

namespace ShellScreens {
QUrl pageOf(const QString &route)
{
    // The route doubles as the file name: splashRoute gives qrc:/Vurn/Shell/qml/SplashWidget.qml.
    if (route == noInternetRoute || route == splashRoute)
        return QUrl(QStringLiteral("qrc:/Vurn/Shell/qml/") + route + QStringLiteral(".qml"));
    // The order decides: if two areas knew the same route, the earlier one would win.
    for (QUrl (*resolve)(const QString &) :
         {&OrderingScreens::forRoute, &ManagerScreens::forRoute, &RestaurantScreens::forRoute,
          &PaymentScreens::forRoute, &DeviceScreens::forRoute, &PrinterScreens::forRoute,
          &AccountScreens::forRoute, &StaffScreens::forRoute, &ReportScreens::forRoute, &CatalogueScreens::forRoute,
          &MenulookScreens::forRoute, &LoyaltyScreens::forRoute}) {
        const QUrl page = resolve(route);
        if (!page.isEmpty())
            return page;
    }
    return {};
}
} // namespace ShellScreens
