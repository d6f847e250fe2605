#pragma once

#include "navigator.h"
#include "sharedRoutes.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

class DeviceAdminHost;

// The restaurant screens that other parts of the program open: by route on the root navigator
// (see Navigator), or as a sheet on the overlay host. The branch sheet also opens the ordering
// menu and the menu look's product order by their routes, which those areas resolve.
namespace RestaurantScreens {
// The owner's restaurant screen, a tab of the home shell; no arguments.
inline const QString restaurantWidgetRoute = QStringLiteral("RestaurantWidget");
// The create-restaurant screen; property "first" (true when opened from the home shell's route).
inline const QString restaurantCreateRoute = Routes::restaurantCreate;
// The ordering menu of a branch (the ordering area's); arguments "branchId", "showBackButton" and
// "isKiosk" (bools).
inline const QString menuWidgetRoute = Routes::menuWidget;
// The product order of a branch's menu (the menu look's); argument "branchId".
inline const QString menuSortSettingsRoute = SharedRoutes::menuSortSettings;
// The branch editor; arguments "branchId" ("" for a new branch), "masterId" (the restaurant of a
// new branch, else "") and "isNew".
inline const QString branchWidgetRoute = QStringLiteral("BranchWidget");

QUrl restaurantWidget();
QUrl restaurantCreate();
QUrl restaurantsSheet();
// The public restaurant list (route Routes::masters); no properties.
QUrl masters();
// The branch editor (route branchWidgetRoute); properties "branchId", "masterId", "isNew".
QUrl branchWidget();
// The map picker; properties "latitude" and "longitude". It answers {latitude, longitude} when a
// point was chosen, nothing otherwise.
QUrl mapPickerScreen();
// The page of a route, or an empty address when the route is not one of these screens.
QUrl forRoute(const QString &route);

// What the device detail uses of the branch screens (the branch sheet in choose mode, the branch
// editor); the application root installs it (DeviceAdminHost::install).
DeviceAdminHost *deviceAdminHost();

// Opens the sheet of the member's restaurants (restaurantsModal) and makes the restaurant
// tapped the default one; completes after that, whether it succeeded or not.
QCoro::Task<> showRestaurantsModel();
} // namespace RestaurantScreens
