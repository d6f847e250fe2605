/*
 * Maps a route name to the address of its QML page in the application's resources through a
 * constant table built on the first call; LoyaltyPages hands the same lookup to QML.
 */
#include "loyaltyScreens.h"

#include <QHash>

namespace LoyaltyScreens {

QUrl forRoute(const QString &route)
{
    static const QHash<QString, QString> files = {
        {Route::menu, QStringLiteral("LoyaltyWidget.qml")},
        {Route::discounts, QStringLiteral("Discounts.qml")},
        {Route::coupons, QStringLiteral("Coupon.qml")},
        {Route::discountCreate, QStringLiteral("DiscountCreate.qml")},
        {Route::discountDetail, QStringLiteral("DiscountDetail.qml")},
        {Route::couponCreate, QStringLiteral("CouponCreate.qml")},
        {Route::couponDetail, QStringLiteral("CouponDetail.qml")},
    };
    const auto file = files.constFind(route);
    // A route missing from the table gives an empty QUrl, which the caller has to check for.
    if (file == files.cend())
        return {};
    return QUrl(QStringLiteral("qrc:/Vurn/Loyalty/qml/") + *file);
}

} // namespace LoyaltyScreens
