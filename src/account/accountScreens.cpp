#include "accountScreens.h"

#include "navigator.h"

#include <QQmlEngine>

AccountScreens::AccountScreens(QObject *parent)
    : QObject(parent)
{
}

AccountScreens *AccountScreens::instance()
{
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
    if (route == Routes::privacy)
        return privacyPage();
    if (route == Routes::vatSettings)
        return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/VatSettings.qml"));
    return QUrl();
}

QUrl AccountScreens::privacyPage()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Account/qml/Privacy.qml"));
}

void AccountScreens::openTerms()
{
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

void AccountScreens::requestHomeShell()
{
    emit homeShellRequested();
}
