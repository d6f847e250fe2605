/*
 * Maps a report route to the QML page that shows it; a route equal to neither constant gives an
 * empty QUrl.
 */
#include "reportScreens.h"

namespace ReportScreens {
QUrl forRoute(const QString &route)
{
    if (route == revenueDetailRoute)
        return QUrl(QStringLiteral("qrc:/Vurn/Reports/qml/ReportRevenueDetailV2.qml"));
    if (route == reportWidgetRoute)
        return QUrl(QStringLiteral("qrc:/Vurn/Reports/qml/ReportWidgetV2.qml"));
    return {};
}
} // namespace ReportScreens
