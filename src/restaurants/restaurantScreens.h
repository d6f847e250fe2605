#pragma once

#include "navigator.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

class DeviceAdminHost;

// The restaurant screens that other parts of the program open: by route on the root navigator
// (see Navigator), or as a sheet on the overlay host.
namespace RestaurantScreens {
// The create-restaurant screen; property "first" (true when opened from the home shell's route).
inline const QString restaurantCreateRoute = Routes::restaurantCreate;
// The ordering menu of a branch; arguments "branchId", "showBackButton" and "isKiosk" (bools).
inline const QString menuWidgetRoute = QStringLiteral("MenuWidget");
// The product order of a branch's menu; argument "branchId".
inline const QString menuSortSettingsRoute = QStringLiteral("MenuSortSettings");
// The branch editor; arguments "branchId" ("" for a new branch), "masterId" (the restaurant of a
// new branch, else "") and "isNew".
inline const QString branchWidgetRoute = QStringLiteral("BranchWidget");

QUrl restaurantWidget();
QUrl restaurantCreate();
QUrl restaurantsSheet();
// The public restaurant list (route Routes::masters); no properties.
QUrl masters();
// The branch editor (route Routes::branchWidget); properties "branchId", "masterId", "isNew".
QUrl branchWidget();
// The product order of a branch (route Routes::menuSortSettings); property "branchId".
QUrl menuSortSettings();
// The ordering menu of a branch (route Routes::menuWidget).
QUrl menuWidget();
// The map picker; properties "latitude" and "longitude". It answers {latitude, longitude} when a
// point was chosen, nothing otherwise.
QUrl mapPickerScreen();
// The product list (route Routes::products); properties "masterId" and "branchId".
QUrl products();
// The page of a route, or an empty address when the route is not one of these screens.
QUrl forRoute(const QString &route);

// What the device detail uses of the branch screens (the branch sheet in choose mode, the branch
// editor); the application root installs it (DeviceAdminHost::install).
DeviceAdminHost *deviceAdminHost();

// Opens the sheet of the member's restaurants (restaurantsModal) and makes the restaurant
// tapped the default one; completes after that, whether it succeeded or not.
QCoro::Task<> showRestaurantsModel();
} // namespace RestaurantScreens
