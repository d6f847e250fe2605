#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

// The staff screens: the staff list, the one-day time registration, the attendance sheets and
// the detail of one sheet, the job positions, the working-time norms and the salaries.
namespace StaffScreens {
QUrl employees();
QUrl timeRegistration();
QUrl attendanceSheets();
QUrl attendanceSheet();
// The job positions and the working-time norms.
QUrl positions();
QUrl norms();
// A restaurant's staff salaries (property "masterId"); the restaurant screen opens it.
QUrl salaries();
// The page of a route (Routes::staffEmployees, Routes::timeRegistration,
// Routes::attendanceSheets, Routes::staffPositions, Routes::timeNorms), or an empty address.
QUrl forRoute(const QString &route);
// The time screen of the installation's branch: the one-day registration when the branch keeps a
// time balance, else the attendance sheets.
QString timeRoute();
} // namespace StaffScreens

// The staff screens' entries for the screens that open them.
class StaffEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Opens the staff list.
    Q_INVOKABLE void openEmployees();
    // Opens the time screen that suits the installation's branch.
    Q_INVOKABLE void openTime();
    // Opens the job positions and the working-time norms.
    Q_INVOKABLE void openPositions();
    Q_INVOKABLE void openNorms();
};
