#pragma once

#include "help.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The account area's screens as routes, its entry from other screens, and its news to the root:
// a sign-in asks for a fresh home shell in place of every screen above the root.
class AccountScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The terms page, for screens that push it themselves and read its answer.
    Q_PROPERTY(QUrl privacyPage READ privacyPage CONSTANT)

public:
    // No default argument: QML must take the shared instance through create().
    explicit AccountScreens(QObject *parent);
    static AccountScreens *instance();
    static AccountScreens *create(QQmlEngine *, QJSEngine *);

    // The hidden icon catalogue (the settings tab's footer opens it with a long press).
    static inline const QString iconsCatalogRoute = QStringLiteral("IconsCatalog");
    // The member's notifications, a tab of the home shell; argument "showBackButton".
    static inline const QString notificationsRoute = QStringLiteral("Notifications");

    // Routes::login, settings, privacy, vatSettings, profile, wallet, support, supportDetail,
    // contact and the icon catalogue; empty for other routes.
    static QUrl forRoute(const QString &route);
    static QUrl privacyPage();

    // Pushes the account screen on the root navigator (it always opens on its sign-in body).
    Q_INVOKABLE void openLogin();
    // The terms page with its back button and without the approve button.
    Q_INVOKABLE void openTerms();
    Q_INVOKABLE void openVatSettings();
    // The restaurant creation form (Routes::restaurantCreate).
    Q_INVOKABLE void openRestaurantCreate();
    // The settings tab's rows: the profile and the wallet of the signed-in member, the support
    // topics, one topic, and the contact page (with the signed-in member's phone).
    Q_INVOKABLE void openProfile();
    Q_INVOKABLE void openWallet();
    Q_INVOKABLE void openSupport();
    Q_INVOKABLE void openSupportDetail(const Help &help);
    Q_INVOKABLE void openContact();
    // A successful sign-in: the root replaces the whole screen stack with a fresh home shell,
    // which opens on Utils::state().tabIndex().
    void requestHomeShell();
    // The settings tab's dark mode switch: the root toggles the theme.
    void requestThemeToggle();
    // A sign-out or a detach from the settings tab: the inventory module signs its restaurant out.
    void requestInventorySignOut();

signals:
    void homeShellRequested();
    void themeToggleRequested();
    void inventorySignOutRequested();
};
