#pragma once

#include <QString>
#include <QUrl>

// The pages of the ordering screens that other areas open by route.
namespace OrderingScreens {
// The kiosk's or the user's home with its banners; no arguments.
inline const QString homeRoute = QStringLiteral("HomeNew");
// The pairing screen of a device without a role; no arguments.
inline const QString qrScreenRoute = QStringLiteral("QrScreen");
// The page of an ordering route (those above and Routes::menuWidget, the ordering menu of a
// branch), or an empty address.
QUrl forRoute(const QString &route);
} // namespace OrderingScreens
