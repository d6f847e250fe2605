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

QUrl positions()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Staff/qml/ManagerPostion.qml"));
}

QUrl norms()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Staff/qml/ManagerBalanceV2.qml"));
}

QUrl salaries()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Staff/qml/EmployeesSalary.qml"));
}

QUrl forRoute(const QString &route)
{
    if (route == Routes::staffEmployees)
        return employees();
    if (route == Routes::timeRegistration)
        return timeRegistration();
    if (route == Routes::attendanceSheets)
        return attendanceSheets();
    if (route == Routes::staffPositions)
        return positions();
    if (route == Routes::timeNorms)
        return norms();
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
    Navigator::instance().open(Routes::staffPositions, {});
}

void StaffEntry::openNorms()
{
    Navigator::instance().open(Routes::timeNorms, {});
}
