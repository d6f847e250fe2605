#pragma once

#include "navigator.h"
#include "sharedRoutes.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

// The menu appearance pages: the menu settings push them on their own stack, the sketches open
// their large view over the window through OverlayBridge, the ordering menu opens the product
// layouts of a group on the root stack, and the restaurant screens open the settings and a
// branch's product order.
namespace MenulookScreens {
namespace Route {
// The product layouts: of a group on the root stack ("master" and "group"), or of the whole
// menu from the settings ("record", "groupId" and "groupName").
inline const QString productSketches = Routes::productSketches;
// The group layouts, the colours, the paddings and the corner radii; "record" (the settings'
// MenuLookRecord).
inline const QString categorySketches = QStringLiteral("MenuCategorySketches");
inline const QString colours = QStringLiteral("MenuColours");
inline const QString paddings = QStringLiteral("MenuPaddings");
inline const QString radii = QStringLiteral("MenuRadii");
// The colour wheel; "startColor". It closes with the chosen colour, or none.
inline const QString colourPicker = QStringLiteral("MenuColourPicker");
// One layout shown large over the window (an OverlayPopup); "kind" ("product" or "group"),
// "index" and the layout's measures.
inline const QString sketchView = QStringLiteral("MenuSketchView");
// A restaurant's menu appearance settings ("master", the Master) and a branch's product order
// ("branchId").
inline const QString settings = SharedRoutes::menuSettings;
inline const QString productOrder = SharedRoutes::menuSortSettings;
} // namespace Route

// The page of a route of Route, or an empty address.
QUrl forRoute(const QString &route);
} // namespace MenulookScreens

// The menu appearance pages for QML: the page of a route, and the route names.
class MenulookPages : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MenulookScreens)
    QML_SINGLETON
    Q_PROPERTY(QString productSketches MEMBER m_productSketches CONSTANT)
    Q_PROPERTY(QString categorySketches MEMBER m_categorySketches CONSTANT)
    Q_PROPERTY(QString colours MEMBER m_colours CONSTANT)
    Q_PROPERTY(QString paddings MEMBER m_paddings CONSTANT)
    Q_PROPERTY(QString radii MEMBER m_radii CONSTANT)
    Q_PROPERTY(QString colourPicker MEMBER m_colourPicker CONSTANT)
    Q_PROPERTY(QString sketchView MEMBER m_sketchView CONSTANT)
    Q_PROPERTY(QString settings MEMBER m_settings CONSTANT)
    Q_PROPERTY(QString productOrder MEMBER m_productOrder CONSTANT)

public:
    using QObject::QObject;
    // MenulookScreens::forRoute.
    Q_INVOKABLE QUrl page(const QString &route) const { return MenulookScreens::forRoute(route); }

private:
    const QString m_productSketches = MenulookScreens::Route::productSketches;
    const QString m_categorySketches = MenulookScreens::Route::categorySketches;
    const QString m_colours = MenulookScreens::Route::colours;
    const QString m_paddings = MenulookScreens::Route::paddings;
    const QString m_radii = MenulookScreens::Route::radii;
    const QString m_colourPicker = MenulookScreens::Route::colourPicker;
    const QString m_sketchView = MenulookScreens::Route::sketchView;
    const QString m_settings = MenulookScreens::Route::settings;
    const QString m_productOrder = MenulookScreens::Route::productOrder;
};
