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
    return QUrl();
}

void AccountScreens::openLogin()
{
    Navigator::instance().open(Routes::login, {{QStringLiteral("showBackButton"), true}});
}

void AccountScreens::requestHomeShell()
{
    emit homeShellRequested();
}
