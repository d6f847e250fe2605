/*
 * Maps staff route names to the resource addresses of their QML pages. The page functions return
 * fixed qrc addresses, and forRoute tests a route against the known names in turn. No state is
 * kept and no page is loaded here, so a renamed QML file must be matched by hand in these strings.
 */
#include "staffScreens.h"

#include "navigator.h"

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

// forRoute has no branch for this page, so its address comes only from calling this function.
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
    if (route == Route::salaries)
        return salaries();
    if (route == Route::positionSheet)
        return QUrl(QStringLiteral("qrc:/Vurn/Staff/qml/PositionSheet.qml"));
    if (route == Route::balanceSheet)
        return QUrl(QStringLiteral("qrc:/Vurn/Staff/qml/BalanceSheet.qml"));
    if (route == Route::employeeSheet)
        return QUrl(QStringLiteral("qrc:/Vurn/Staff/qml/EmployeeSheet.qml"));
    // An unknown route ends as an empty QUrl, which callers can test with isEmpty().
    return {};
}

} // namespace StaffScreens
