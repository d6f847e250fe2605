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

public:
    // No default argument: QML must take the shared instance through create().
    explicit AccountScreens(QObject *parent);
    static AccountScreens *instance();
    static AccountScreens *create(QQmlEngine *, QJSEngine *);

    // Routes::login, settings, profile, wallet, support, supportDetail and contact; empty for
    // other routes.
    static QUrl forRoute(const QString &route);

    // Pushes the account screen on the root navigator (it always opens on its sign-in body).
    Q_INVOKABLE void openLogin();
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

signals:
    void homeShellRequested();
};
