#include "restaurantRoads.h"

#include "branchesSheet.h"
#include "dataProvider.h"
#include "restaurantScreens.h"

namespace {

QUrl placeholder(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Vurn/Restaurants/qml/") + QLatin1String(file));
}

// What exists today: the branch list and the restaurant list sheets, the branch editor and the
// pages of the subsystems that stand in for theirs. The bank and VAT sheets answer none; the
// product list has no page yet.
class ProgramRoads final : public RestaurantRoads
{
public:
    QCoro::Task<std::optional<QString>> branches(QString masterId) override
    {
        QList<Branch> held;
        for (const Master &m : DataProvider::instance()->masters()) {
            if (m.id == masterId)
                held = m.branches;
        }
        auto asked = branchesModal(masterId, held, BranchesModalOptions{});
        const std::optional<Branch> chosen = co_await std::move(asked);
        co_return chosen ? std::optional<QString>(chosen->id) : std::nullopt;
    }
    QCoro::Task<std::optional<QString>> bankInfo(Master) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> vatInfo(Master) override { co_return std::nullopt; }
    QCoro::Task<> restaurants() override { co_await RestaurantScreens::showRestaurantsModel(); }
    QUrl page(Page page) const override
    {
        switch (page) {
        case Page::products: return {};
        case Page::inventory: return placeholder("InventoryHome.qml");
        case Page::loyalty: return placeholder("LoyaltyWidget.qml");
        case Page::salary: return placeholder("EmployeesSalary.qml");
        case Page::menuSettings: return placeholder("MenuSettings.qml");
        case Page::branchEditor: return RestaurantScreens::branchWidget();
        }
        return {};
    }
};

RestaurantRoads *&installed()
{
    static RestaurantRoads *roads = nullptr;
    return roads;
}

} // namespace

RestaurantRoads &RestaurantRoads::instance()
{
    static ProgramRoads program;
    RestaurantRoads *roads = installed();
    return roads ? *roads : program;
}

void RestaurantRoads::install(RestaurantRoads *roads)
{
    installed() = roads;
}
