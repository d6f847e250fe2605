/*
 * Names the QML page of each account route and opens account screens through the shared Navigator.
 * Each open method pushes a route together with a map of named arguments, while the request
 * methods only emit a signal and leave the work to whoever is connected. One instance serves both
 * C++ and QML, so a request from either side reaches the same connections.
 */
#include "accountScreens.h"

#include "dataProvider.h"
#include "navigator.h"

#include <QQmlEngine>

AccountScreens::AccountScreens(QObject *parent)
    : QObject(parent)
{
}

AccountScreens *AccountScreens::instance()
{
    // Built on the first call and kept without a parent for the rest of the run. The explicit C++
    // ownership keeps the QML engine from deleting the object, which would leave this static
    // pointer dangling.
    static AccountScreens *object = [] {
        auto *o = new AccountScreens(nullptr);
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

AccountScreens *AccountScreens::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

QUrl AccountScreens::forRoute(const QString &route)
{
    if (route == Routes::login)
        return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/Login.qml"));
    if (route == Routes::settings)
        return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/Settings.qml"));
    if (route == iconsCatalogRoute)
        return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/IconsCatalog.qml"));
    if (route == Routes::privacy)
        return privacyPage();
    if (route == Routes::vatSettings)
        return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/VatSettings.qml"));
    if (route == Routes::profile)
        return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/Profile.qml"));
    if (route == Routes::wallet)
        return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/Wallet.qml"));
    if (route == Routes::support)
        return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/Support.qml"));
    if (route == Routes::supportDetail)
        return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/SupportDetail.qml"));
    if (route == Routes::contact)
        return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/Contact.qml"));
    if (route == notificationsRoute)
        return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/Notifications.qml"));
    // An empty URL tells the caller that the route has no page in this table.
    return QUrl();
}

QUrl AccountScreens::privacyPage()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/Privacy.qml"));
}

void AccountScreens::openTerms()
{
    // The argument names are plain strings that no compiler checks, so a renamed key must also
    // change where the page reads it.
    Navigator::instance().open(Routes::privacy,
                               {{QStringLiteral("showBackButton"), true}, {QStringLiteral("showApprove"), false}});
}

void AccountScreens::openVatSettings()
{
    Navigator::instance().open(Routes::vatSettings, {});
}

void AccountScreens::openRestaurantCreate()
{
    Navigator::instance().open(Routes::restaurantCreate, {});
}

void AccountScreens::openLogin()
{
    Navigator::instance().open(Routes::login, {{QStringLiteral("showBackButton"), true}});
}

void AccountScreens::openProfile()
{
    Navigator::instance().open(Routes::profile, {});
}

void AccountScreens::openWallet()
{
    Navigator::instance().open(Routes::wallet, {});
}

void AccountScreens::openSupport()
{
    Navigator::instance().open(Routes::support, {});
}

void AccountScreens::openSupportDetail(const Help &help)
{
    // The variant holds its own copy, so the caller's Help need not outlive this call.
    Navigator::instance().open(Routes::supportDetail, {{QStringLiteral("help"), QVariant::fromValue(help)}});
}

void AccountScreens::openContact()
{
    // The phone is read once, when the page is opened; a later change of the member does not alter
    // this argument.
    Navigator::instance().open(Routes::contact,
                               {{QStringLiteral("memberPhone"), DataProvider::instance()->member().phone}});
}

void AccountScreens::requestHomeShell()
{
    // Directly connected slots run inside this call, so the tab index that the new shell opens on
    // has to be set before it.
    emit homeShellRequested();
}

void AccountScreens::requestThemeToggle()
{
    emit themeToggleRequested();
}

void AccountScreens::requestInventorySignOut()
{
    emit inventorySignOutRequested();
}
