#pragma once

#include "sharedRoutes.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

// The loyalty pages: the menu, which the restaurant screen pushes, and the pages the menu and its
// lists push on their own stack.
namespace LoyaltyScreens {
namespace Route {
// The loyalty menu of a restaurant; "masterId".
inline const QString menu = SharedRoutes::loyaltyMenu;
// The restaurant's product discounts and gift-card batches; "masterId".
inline const QString discounts = QStringLiteral("LoyaltyDiscounts");
inline const QString coupons = QStringLiteral("LoyaltyCoupons");
// A new discount ("masterId") and one discount's edit page ("record", the Discount); both close
// with the list's reload answer.
inline const QString discountCreate = QStringLiteral("LoyaltyDiscountCreate");
inline const QString discountDetail = QStringLiteral("LoyaltyDiscountDetail");
// A new gift-card batch ("masterId") and one batch's cards ("group", the CouponGroup); both close
// with the list's reload answer.
inline const QString couponCreate = QStringLiteral("LoyaltyCouponCreate");
inline const QString couponDetail = QStringLiteral("LoyaltyCouponDetail");
} // namespace Route

// The page of a route of Route, or an empty address.
QUrl forRoute(const QString &route);
} // namespace LoyaltyScreens

// The loyalty pages for QML: the page of a route, and the route names.
class LoyaltyPages : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LoyaltyScreens)
    QML_SINGLETON
    Q_PROPERTY(QString menu MEMBER m_menu CONSTANT)
    Q_PROPERTY(QString discounts MEMBER m_discounts CONSTANT)
    Q_PROPERTY(QString coupons MEMBER m_coupons CONSTANT)
    Q_PROPERTY(QString discountCreate MEMBER m_discountCreate CONSTANT)
    Q_PROPERTY(QString discountDetail MEMBER m_discountDetail CONSTANT)
    Q_PROPERTY(QString couponCreate MEMBER m_couponCreate CONSTANT)
    Q_PROPERTY(QString couponDetail MEMBER m_couponDetail CONSTANT)

public:
    using QObject::QObject;
    // LoyaltyScreens::forRoute.
    Q_INVOKABLE QUrl page(const QString &route) const { return LoyaltyScreens::forRoute(route); }

private:
    const QString m_menu = LoyaltyScreens::Route::menu;
    const QString m_discounts = LoyaltyScreens::Route::discounts;
    const QString m_coupons = LoyaltyScreens::Route::coupons;
    const QString m_discountCreate = LoyaltyScreens::Route::discountCreate;
    const QString m_discountDetail = LoyaltyScreens::Route::discountDetail;
    const QString m_couponCreate = LoyaltyScreens::Route::couponCreate;
    const QString m_couponDetail = LoyaltyScreens::Route::couponDetail;
};
