#pragma once

#include "sharedRoutes.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

// The staff screens: the staff list, the one-day time registration, the attendance sheets and
// the detail of one sheet, the job positions, the working-time norms and the salaries.
namespace StaffScreens {
namespace Route {
// A restaurant's staff salaries, which the restaurant screen pushes; "masterId".
inline const QString salaries = SharedRoutes::salaries;
// The sheets the staff pages open over themselves through OverlayBridge; each takes the
// property "sheetModel" (the page's view model).
// A job position's form.
inline const QString positionSheet = QStringLiteral("StaffPositionSheet");
// A working-time norm's form.
inline const QString balanceSheet = QStringLiteral("StaffBalanceSheet");
// A staff member's form.
inline const QString employeeSheet = QStringLiteral("StaffEmployeeSheet");
} // namespace Route

QUrl employees();
QUrl timeRegistration();
QUrl attendanceSheets();
QUrl attendanceSheet();
// The job positions and the working-time norms.
QUrl positions();
QUrl norms();
// A restaurant's staff salaries (route Route::salaries); property "masterId".
QUrl salaries();
// The page of a route (Routes::staffEmployees, Routes::timeRegistration,
// Routes::attendanceSheets, Routes::staffPositions, Routes::timeNorms and those of Route), or an
// empty address.
QUrl forRoute(const QString &route);
} // namespace StaffScreens

// The staff pages for QML: the page of a route, and the route names.
class StaffPages : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StaffScreens)
    QML_SINGLETON
    Q_PROPERTY(QString salaries MEMBER m_salaries CONSTANT)
    Q_PROPERTY(QString positionSheet MEMBER m_positionSheet CONSTANT)
    Q_PROPERTY(QString balanceSheet MEMBER m_balanceSheet CONSTANT)
    Q_PROPERTY(QString employeeSheet MEMBER m_employeeSheet CONSTANT)

public:
    using QObject::QObject;
    // StaffScreens::forRoute.
    Q_INVOKABLE QUrl page(const QString &route) const { return StaffScreens::forRoute(route); }

private:
    const QString m_salaries = StaffScreens::Route::salaries;
    const QString m_positionSheet = StaffScreens::Route::positionSheet;
    const QString m_balanceSheet = StaffScreens::Route::balanceSheet;
    const QString m_employeeSheet = StaffScreens::Route::employeeSheet;
};

