#pragma once

#include "navigator.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

// The catalogue pages that other screens open by route.
namespace CatalogueScreens {
namespace Route {
// A branch's daily sale plan, which the manager's home opens on the root stack; "branchId".
inline const QString productPlan = QStringLiteral("ProductPlan");
// The product list of a restaurant or of one of its branches, which the restaurant screen pushes
// on its own stack; "masterId" and "branchId" ("" for the whole restaurant).
inline const QString products = Routes::products;
} // namespace Route

// The page of a route of Route, or an empty address.
QUrl forRoute(const QString &route);
} // namespace CatalogueScreens

// The catalogue pages for QML: the page of a route, and the route names.
class CataloguePages : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CatalogueScreens)
    QML_SINGLETON
    Q_PROPERTY(QString productPlan MEMBER m_productPlan CONSTANT)
    Q_PROPERTY(QString products MEMBER m_products CONSTANT)

public:
    using QObject::QObject;
    // CatalogueScreens::forRoute.
    Q_INVOKABLE QUrl page(const QString &route) const { return CatalogueScreens::forRoute(route); }

private:
    const QString m_productPlan = CatalogueScreens::Route::productPlan;
    const QString m_products = CatalogueScreens::Route::products;
};
