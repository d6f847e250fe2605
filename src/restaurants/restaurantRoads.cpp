#include "restaurantRoads.h"

#include "bankInfoSheet.h"
#include "branchesSheet.h"
#include "dataProvider.h"
#include "restaurantScreens.h"
#include "sharedRoutes.h"
#include "vatInfoSheet.h"

namespace {

RestaurantRoads::PageFinder &installedFinder()
{
    static RestaurantRoads::PageFinder finder = nullptr;
    return finder;
}

// The program's: the branch list, bank account, VAT and restaurant list sheets, the branch editor,
// and the pages of the areas above this one, found by their routes through the installed finder.
class ProgramRoads final : public RestaurantRoads
{
public:
    QCoro::Task<std::optional<QString>> branches(QString masterId) override
    {
        // The list is loaded afresh: another device may have changed the branches.
        auto asked = branchesModal(masterId, BranchesModalOptions{});
        const std::optional<Branch> chosen = co_await std::move(asked);
        co_return chosen ? std::optional<QString>(chosen->id) : std::nullopt;
    }
    QCoro::Task<std::optional<QString>> bankInfo(Master master) override
    {
        auto sheet = bankInfoModal(std::move(master));
        const QString answer = co_await std::move(sheet);
        co_return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
    }
    // The VAT sheet saves each change at once and closes without an answer.
    QCoro::Task<std::optional<QString>> vatInfo(Master master) override
    {
        auto sheet = vatInfoModal(std::move(master));
        co_await std::move(sheet);
        co_return std::nullopt;
    }
    QCoro::Task<> restaurants() override { co_await RestaurantScreens::showRestaurantsModel(); }
    QUrl page(Page page) const override
    {
        const QString route = RestaurantRoads::route(page);
        const QUrl own = RestaurantScreens::forRoute(route);
        if (!own.isEmpty())
            return own;
        const RestaurantRoads::PageFinder finder = installedFinder();
        return finder ? finder(route) : QUrl();
    }
};

RestaurantRoads *&installedRoads()
{
    static RestaurantRoads *roads = nullptr;
    return roads;
}

} // namespace

RestaurantRoads &RestaurantRoads::instance()
{
    static ProgramRoads program;
    RestaurantRoads *roads = installedRoads();
    return roads ? *roads : program;
}

void RestaurantRoads::install(RestaurantRoads *roads)
{
    installedRoads() = roads;
}

void RestaurantRoads::installPages(PageFinder finder)
{
    installedFinder() = finder;
}

QString RestaurantRoads::route(Page page)
{
    switch (page) {
    case Page::products: return Routes::products;
    case Page::loyalty: return SharedRoutes::loyaltyMenu;
    case Page::salary: return SharedRoutes::salaries;
    case Page::menuSettings: return SharedRoutes::menuSettings;
    case Page::branchEditor: return RestaurantScreens::branchWidgetRoute;
    }
    return {};
}
