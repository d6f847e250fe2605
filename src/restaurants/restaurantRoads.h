#pragma once

#include "master.h"

#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

// The sheets and pages that the owner's restaurant screen opens and that belong to other screens
// of this area or to other areas: the screen names what it opens and decides on the answer; an
// implementation opens it. The program's (RestaurantRoads::instance() when none is installed)
// finds a page by its route: this area's own, else through the page finder that the
// application root installs (the areas above this one resolve their routes); tests install a
// scripted one.
class RestaurantRoads
{
public:
    virtual ~RestaurantRoads() = default;

    // The pages the screen pushes. Each names its properties.
    enum class Page {
        // "masterId", "branchId" ("" for the whole restaurant's catalogue).
        products,
        // "masterId".
        loyalty,
        // "masterId".
        salary,
        // "master" (the Master).
        menuSettings,
        // "branchId" (""), "masterId", "isNew" (true); emits closed(result) when it leaves.
        branchEditor,
    };

    // The branch list sheet of the restaurant, in its editing mode with its create button: its
    // answer, none when it closed without one.
    virtual QCoro::Task<std::optional<QString>> branches(QString masterId) = 0;
    // The payout bank account sheet of the restaurant: "refresh" after a change, or none.
    virtual QCoro::Task<std::optional<QString>> bankInfo(Master master) = 0;
    // The VAT settings sheet of the restaurant: a value after a change, or none.
    virtual QCoro::Task<std::optional<QString>> vatInfo(Master master) = 0;
    // The member's restaurant list (where the default restaurant is chosen); done when it closed.
    virtual QCoro::Task<> restaurants() = 0;
    // The page's file; empty when there is none (the screen then opens nothing).
    virtual QUrl page(Page page) const = 0;

    // The route of a page (products: Routes::products; loyalty, salary and menuSettings: those of
    // SharedRoutes; branchEditor: RestaurantScreens::branchWidgetRoute).
    static QString route(Page page);

    // The installed implementation, or the program's when none is installed.
    static RestaurantRoads &instance();
    // Installs an implementation (not owned); null goes back to the program's.
    static void install(RestaurantRoads *roads);

    // Turns a route into its page, or an empty address when no area knows it.
    using PageFinder = QUrl (*)(const QString &route);
    // Installs the finder the program's pages of other areas go through; without one (null) those
    // pages are empty and the screen opens nothing.
    static void installPages(PageFinder finder);
};
