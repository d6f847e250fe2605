#pragma once

#include "connectivitySource.h"
#include "enums.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QVariantList>
#include <memory>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The home shell's logic: which of its four views the window shows (no connection, splash,
// pairing, tabs), the tab screens that suit the member and the mode, the bottom bar, and the
// back action. Each shell watches the network state through its own ConnectivitySource, from
// its creation until it goes away, and starts the splash's start-up run whenever the splash
// comes on screen.
class HomeShell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(View view READ view NOTIFY changed)
    // The tab screens (Screen values), in tab order.
    Q_PROPERTY(QVariantList screens READ screenList NOTIFY changed)
    // The bar's icons by name in the kit's icon set ("home", "briefcase", ...); may be empty.
    Q_PROPERTY(QStringList icons READ icons NOTIFY changed)
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY changed)
    Q_PROPERTY(Screen currentScreen READ currentScreen NOTIFY changed)
    // The page of what the shell shows (the view, or the current tab's screen) and its starting
    // values, resolved from its route; the screen's file loads only when it is first shown.
    Q_PROPERTY(QUrl page READ page NOTIFY changed)
    Q_PROPERTY(QVariantMap pageProperties READ pageProperties NOTIFY changed)
    Q_PROPERTY(double itemSpacing READ itemSpacing NOTIFY changed)
    Q_PROPERTY(bool hasLongPress READ hasLongPress NOTIFY changed)
    // The device's connection state over whatever it shows: a translated note while the sign-in
    // with its role's login waits for the service to answer, or while the member restored at
    // start could not be confirmed with the service (SplashProvider::memberNote); empty otherwise.
    Q_PROPERTY(QString connectionNote READ connectionNote NOTIFY connectionNoteChanged)

public:
    enum class View { NoInternet, Splash, QrScreen, Tabs };
    Q_ENUM(View)
    // The screens a tab shows (the QML of each has the same name); None only when there are no
    // tabs.
    enum class Screen { None, HomeNew, RestaurantWidget, ReportWidgetV2, Notifications, Settings, ManagerWidget,
                        ChefWidget, MenuWidget };
    Q_ENUM(Screen)

    // The tab screens of a member and a mode, with the bar's icons and spacing.
    struct Tabs
    {
        QList<Screen> screens;
        QStringList icons;
        double spacing = 4;
    };
    // The first matching rule: an owner's five tabs in any mode; the manager's home for manager
    // and waiter; the kitchen for chef; a kiosk's home (pickup branch) or menu; the user's three.
    static Tabs mainWidgets(bool ownsRestaurants, AppMode mode, bool branchIsPickup);

    // The route of a view, or of a tab screen for the tabs, with its arguments.
    struct Source
    {
        QString route;
        QVariantMap arguments;
    };
    static Source sourceOf(View view, Screen screen);

    // The shell of the window: its network state comes from the root's source
    // (AppRoot::makeConnectivitySource()).
    explicit HomeShell(QObject *parent = nullptr);
    HomeShell(std::unique_ptr<ConnectivitySource> source, QObject *parent = nullptr);
    ~HomeShell() override;

    View view() const { return m_view; }
    QList<Screen> screens() const { return m_tabs.screens; }
    QVariantList screenList() const;
    QStringList icons() const { return m_tabs.icons; }
    int tabIndex() const;
    Screen currentScreen() const;
    double itemSpacing() const { return m_tabs.spacing; }
    bool hasLongPress() const;
    QString connectionNote() const;
    QUrl page() const;
    QVariantMap pageProperties() const;

    // A tap on the bar: the tab at the index.
    Q_INVOKABLE void selectTab(int index);
    // A long press on the bar's selected item: an owner's home tab opens the restaurant chooser.
    Q_INVOKABLE void longPressTab(int index);
    // The back action: another tab goes back to the first; the first asks "close_app" and a
    // "yes" asks the root to close the program (AppRoot::closeRequested). The shell never
    // leaves on its own.
    Q_INVOKABLE void back();
    QCoro::Task<> backAction();

signals:
    void changed();
    void connectionNoteChanged();

private:
    void rebuild();

    std::unique_ptr<ConnectivitySource> m_source;
    View m_view = View::NoInternet;
    Tabs m_tabs;
    bool m_ownsRestaurants = false;
};
