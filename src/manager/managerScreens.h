#pragma once

#include "devicesScreens.h"
#include "navigator.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <qqmlintegration.h>

// The screens of the manager's sales that other parts of the program open by route (see
// Routes in navigator.h): the application's navigator finds the page of a route here.
namespace ManagerScreens {
// The routes of the pages the manager's home opens, beside those of navigator.h. Each names
// its properties.
namespace Route {
// The ordering menu of a branch (the ordering area's) that the table-service board pushes on its
// own stack and whose answer it reads; "branchId", "showBackButton" and "isKiosk".
inline const QString menuWidget = Routes::menuWidget;
// The sales history; no properties.
inline const QString memberSales = Routes::managerMemberSales;
// The kitchen's orders of one state (the devices area's); "status" (the OrderStatus index: paid,
// ready, completed).
inline const QString allChefOrders = DeviceScreens::chefOrdersRoute;
// The branch's staff, job positions, working-time norms, one-day time registration and
// attendance sheets (the staff area's pages); no properties.
inline const QString employees = Routes::staffEmployees;
inline const QString positions = Routes::staffPositions;
inline const QString balance = Routes::timeNorms;
inline const QString attendance = Routes::timeRegistration;
inline const QString attendanceSheets = Routes::attendanceSheets;
// The branch menu's availability and prices, and its daily sale plan (the catalogue's page);
// "branchId".
inline const QString products = QStringLiteral("ManagerProducts");
inline const QString productPlan = QStringLiteral("ProductPlan");
// One day's sold quantities and revenue; no properties.
inline const QString saleProducts = QStringLiteral("ManagerSaleProducts");
inline const QString salePayments = QStringLiteral("ManagerSalePayments");
} // namespace Route

// The manager's and waiter's home; no required properties.
QUrl managerWidget();
// The detail of one order; required property "saleId", the order's id.
QUrl managerMemberSaleDetail();
// The sales history; no properties.
QUrl managerMemberSales();
// The item-return dialog (an overlay popup); properties "name" (the line's name) and "pin".
QUrl itemReturnDialog();
// The page of a route, or an empty address when the route is not one of these screens.
QUrl forRoute(const QString &route);
// The page of a route that this area's screens push on their own stack: one of its own, or the
// ordering menu, which the ordering area resolves; an empty address for any other route.
QUrl stackPage(const QString &route);
} // namespace ManagerScreens

// The pages this area's screens push on their own stack, for QML: the page of a route, and the
// route names.
class ManagerPages : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ManagerScreens)
    QML_SINGLETON
    Q_PROPERTY(QString menuWidget READ menuWidget CONSTANT)

public:
    using QObject::QObject;

    QString menuWidget() const { return ManagerScreens::Route::menuWidget; }
    // ManagerScreens::stackPage.
    Q_INVOKABLE QUrl page(const QString &route) const { return ManagerScreens::stackPage(route); }
};
