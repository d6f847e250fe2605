#include "staffScreens.h"

#include "branch.h"
#include "navigator.h"
#include "utils.h"

namespace StaffScreens {

QUrl employees()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Staff/qml/ManagerEmployees.qml"));
}

QUrl timeRegistration()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Staff/qml/TimeRegistration.qml"));
}

QUrl attendanceSheets()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Staff/qml/AttendanceSheets.qml"));
}

QUrl attendanceSheet()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Staff/qml/AttendanceSheet.qml"));
}

QUrl placeholder()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Staff/qml/StaffPlaceholder.qml"));
}

QUrl forRoute(const QString &route)
{
    if (route == Routes::staffEmployees)
        return employees();
    if (route == Routes::timeRegistration)
        return timeRegistration();
    if (route == Routes::attendanceSheets)
        return attendanceSheets();
    if (route == Routes::staffPositions || route == Routes::timeNorms)
        return placeholder();
    return {};
}

QString timeRoute()
{
    const QVariant held = Utils::state().branch();
    const bool balance = held.canConvert<Branch>() && held.value<Branch>().isCalcBalance;
    return balance ? Routes::timeRegistration : Routes::attendanceSheets;
}

} // namespace StaffScreens

void StaffEntry::openEmployees()
{
    Navigator::instance().open(Routes::staffEmployees, {});
}

void StaffEntry::openTime()
{
    Navigator::instance().open(StaffScreens::timeRoute(), {});
}

void StaffEntry::openPositions()
{
    Navigator::instance().open(Routes::staffPositions, {{QStringLiteral("titleKey"), QStringLiteral("position")}});
}

void StaffEntry::openNorms()
{
    Navigator::instance().open(Routes::timeNorms, {{QStringLiteral("titleKey"), QStringLiteral("daily_balance_time")}});
}
