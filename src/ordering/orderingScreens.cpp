/*
 * Maps a route to its QML file; home and QR routes double as file names, and unknown routes give
 * an empty QUrl.
 */
#include "orderingScreens.h"

#include "navigator.h"

namespace OrderingScreens {
QUrl forRoute(const QString &route)
{
    if (route == homeRoute || route == qrScreenRoute)
        return QUrl(QStringLiteral("qrc:/Vurn/Ordering/qml/") + route + QStringLiteral(".qml"));
    if (route == Routes::menuWidget)
        return QUrl(QStringLiteral("qrc:/Vurn/Ordering/qml/MenuWidget.qml"));
    return {};
}
} // namespace OrderingScreens
