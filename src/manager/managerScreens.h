#pragma once

#include <QString>
#include <QUrl>

// The screens of the manager's sales that other parts of the program open by route (see
// Routes in navigator.h): the application's navigator finds the page of a route here.
namespace ManagerScreens {
// The manager's and waiter's home; no required properties.
QUrl managerWidget();
// The detail of one order; required property "saleId", the order's id.
QUrl managerMemberSaleDetail();
// The page of a route, or an empty address when the route is not one of these screens.
QUrl forRoute(const QString &route);
} // namespace ManagerScreens
