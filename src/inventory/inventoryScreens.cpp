/*
 * Maps a route name and its arguments to the QML page to show and the properties it gets. The main
 * restaurant travels as a pair, the record and a flag saying whether there is one, which masterOf
 * reads and withMaster writes. The sign-in state held by InventoryProvider can turn the entry page
 * into the home page.
 */
#include "inventoryScreens.h"

#include "dataProvider.h"
#include "inventoryProvider.h"

namespace InventoryScreens {

namespace {
const QString base = QStringLiteral("/Vurn/Inventory/qml/");
const QString masterKey = QStringLiteral("master");
const QString hasMasterKey = QStringLiteral("hasMaster");

std::optional<Master> masterOf(const QVariantMap &arguments)
{
    const QVariant value = arguments.value(masterKey);
    // A missing flag counts as true, so openInventory can pass the record alone. A flag of false
    // wins over the record beside it.
    if (!value.isValid() || !value.canConvert<Master>() || !arguments.value(hasMasterKey, true).toBool())
        return std::nullopt;
    return value.value<Master>();
}

QVariantMap withMaster(QVariantMap properties, const std::optional<Master> &master)
{
    // The property always holds a Master, a default one when there is none, so the page must check
    // the flag before using it.
    properties.insert(masterKey, QVariant::fromValue(master.value_or(Master())));
    properties.insert(hasMasterKey, master.has_value());
    return properties;
}
} // namespace

QStringList routes()
{
    // resolve refuses a route that is not listed here, so a new page has to be added to open at
    // all.
    return {inventoryPage, homePage,     branchPage,  employeesPage,  productsPage,
            materialsPage, invoicesPage, balancePage, inventoriesPage, invoicePage};
}

QUrl pageFile(const QString &route)
{
    return QUrl(QStringLiteral("qrc:") + base + route + QStringLiteral(".qml"));
}

std::optional<Opening> resolve(const QString &route, const QVariantMap &arguments)
{
    if (!routes().contains(route))
        return std::nullopt;
    QString shown = route;
    QVariantMap properties = arguments;
    if (route == inventoryPage || route == homePage) {
        std::optional<Master> master = masterOf(arguments);
        const InventoryProvider *provider = InventoryProvider::instance();
        // With a sign-in held, the entry route opens the home page instead. The main record is
        // looked up only when the caller gave none, so a given one is kept.
        if (route == inventoryPage && provider->isSignedIn()) {
            shown = homePage;
            if (!master)
                master = mainRecordOf(provider->master()->code, provider->master()->name);
        }
        properties = withMaster(properties, master);
    }
    return Opening{pageFile(shown), properties};
}

Master mainRecordOf(const QString &code, const QString &name)
{
    // An empty code is not searched for, as it would match the first held restaurant that also has
    // none.
    if (!code.isEmpty()) {
        for (const Master &held : DataProvider::instance()->masters()) {
            if (held.code == code)
                return held;
        }
    }
    // The stand-alone record carries just code and name; its other fields keep their defaults, so
    // pages cannot count on branches in it.
    Master made;
    made.code = code;
    made.name = name;
    return made;
}

void openInventory(const std::optional<Master> &master)
{
    QVariantMap arguments;
    if (master)
        arguments.insert(masterKey, QVariant::fromValue(*master));
    Navigator::instance().open(inventoryPage, arguments);
}

} // namespace InventoryScreens
