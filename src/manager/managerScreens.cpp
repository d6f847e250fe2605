/*
 * Turns route names into the qrc addresses of QML pages. forRoute knows the pages of this area and
 * gives an empty QUrl for other routes; stackPage puts the ordering menu in front of it and leaves
 * the rest to forRoute.
 */
#include "managerScreens.h"

#include "navigator.h"
#include "orderingScreens.h"

#include <QHash>

namespace ManagerScreens {
namespace {
QUrl page(const QString &file)
{
    return QUrl(QStringLiteral("qrc:/Vurn/Manager/qml/") + file + QStringLiteral(".qml"));
}
} // namespace

QUrl managerWidget()
{
    return page(QStringLiteral("ManagerWidget"));
}

QUrl managerMemberSaleDetail()
{
    return page(QStringLiteral("ManagerMemberSaleDetail"));
}

QUrl managerMemberSales()
{
    return page(QStringLiteral("ManagerMemberSales"));
}

QUrl itemReturnDialog()
{
    return page(QStringLiteral("MemberSaleItemReturnDialog"));
}

QUrl forRoute(const QString &route)
{
    // These two pages have their file names written out in functions of their own, while the
    // routes in the list below serve as file names themselves.
    if (route == Routes::managerWidget)
        return managerWidget();
    if (route == Routes::managerMemberSaleDetail)
        return managerMemberSaleDetail();
    // The pages of this area, each in the file of its route's name.
    static const QStringList own{Route::memberSales, Route::products,
                                 Route::saleProducts, Route::salePayments, Routes::managerVipSales};
    if (own.contains(route))
        return page(route);
    return QUrl();
}

QUrl stackPage(const QString &route)
{
    if (route == Route::menuWidget)
        return OrderingScreens::forRoute(route);
    return forRoute(route);
}
} // namespace ManagerScreens
