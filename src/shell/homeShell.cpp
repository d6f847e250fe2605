/*
 * Decides what the window shows from state held elsewhere: the device hub, the splash provider,
 * the data provider's member and the application state. Their signals lead to rebuild(), which
 * recomputes the tabs and the view, emits changed() and starts follow-up work only when the view
 * differs from the one before. The page and its properties are not stored but derived through
 * sourceOf() from the view and the current tab. The connection note has a signal of its own,
 * because it follows the sign-in, the hub's connection and the language.
 */
#include "homeShell.h"

#include "appRoot.h"
#include "branch.h"
#include "dataProvider.h"
#include "deviceHub.h"
#include "dialogs.h"
#include "lang.h"
#include "restaurantScreens.h"
#include "accountScreens.h"
#include "devicesScreens.h"
#include "navigator.h"
#include "orderingScreens.h"
#include "reportScreens.h"
#include "shellLogging.h"
#include "shellScreens.h"
#include "splashProvider.h"
#include "startupRun.h"
#include "utils.h"

#include <QTimer>

HomeShell::Tabs HomeShell::mainWidgets(bool ownsRestaurants, AppMode mode, bool branchIsPickup)
{
    const Screen home = Screen::HomeNew;
    const Screen notifications = Screen::Notifications;
    const Screen settings = Screen::Settings;
    if (ownsRestaurants) {
        return {{home, Screen::RestaurantWidget, Screen::ReportWidgetV2, notifications, settings},
                {QStringLiteral("home"), QStringLiteral("briefcase"), QStringLiteral("chart"), QStringLiteral("notifications"),
                 QStringLiteral("person")},
                4};
    }
    // Without a default label, a compiler that checks enum switches can point out a mode added to
    // AppMode but not handled here. A mode without a case would get the business tabs below.
    switch (mode) {
    case AppMode::manager:
    case AppMode::waiter:
        return {{Screen::ManagerWidget}, {}, 4};
    case AppMode::chef:
        return {{Screen::ChefWidget}, {}, 4};
    case AppMode::kiosk:
        return {{branchIsPickup ? home : Screen::MenuWidget}, {}, 4};
    case AppMode::user:
        return {{home, notifications, settings},
                {QStringLiteral("home"), QStringLiteral("notifications"), QStringLiteral("person")},
                12};
    case AppMode::business:
        break;
    }
    // Business mode has the user's screens; its bar has no items.
    return {{home, notifications, settings}, {}, 4};
}

HomeShell::HomeShell(QObject *parent)
    : HomeShell(AppRoot::makeConnectivitySource(), parent)
{
}

HomeShell::HomeShell(std::unique_ptr<ConnectivitySource> source, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
{
    DeviceHub *hub = DeviceHub::instance();
    connect(hub, &DeviceHub::changed, this, &HomeShell::rebuild);
    connect(hub, &DeviceHub::signInChanged, this, &HomeShell::connectionNoteChanged);
    connect(hub, &DeviceHub::connectionChanged, this, &HomeShell::connectionNoteChanged);
    connect(LangObject::instance(), &LangObject::languageChanged, this, &HomeShell::connectionNoteChanged);
    // The tab is the application state's; the bar follows it wherever it is set.
    connect(&Utils::state(), &AppState::tabIndexChanged, this, &HomeShell::changed);
    connect(DataProvider::instance(), &DataProvider::isMyMasterChanged, this, &HomeShell::rebuild);
    connect(SplashProvider::instance(), &SplashProvider::changed, this, &HomeShell::rebuild);
    connect(SplashProvider::instance(), &SplashProvider::memberNoteChanged, this, &HomeShell::connectionNoteChanged);
    if (m_source) {
        // The shell keeps no network state itself: the source writes into the hub, and rebuild()
        // reads it back through hub->connectivity().
        connect(m_source.get(), &ConnectivitySource::stateChanged, hub, &DeviceHub::changeConnectionStatus);
        if (const std::optional<Connectivity> state = m_source->current())
            hub->changeConnectionStatus(*state);
    }
    // A view that shows the splash from the start also starts the run.
    m_view = View::NoInternet;
    // With NoInternet as the baseline, any other first view counts as a switch and triggers its
    // follow-up work; a start without a connection equals the baseline and triggers none.
    rebuild();
}

HomeShell::~HomeShell() = default;

int HomeShell::tabIndex() const
{
    return Utils::state().tabIndex();
}

HomeShell::Screen HomeShell::currentScreen() const
{
    // An index outside the list gives None, as when tab 4 of five is still set while the list
    // already holds three.
    return m_tabs.screens.value(Utils::state().tabIndex(), Screen::None);
}

HomeShell::Source HomeShell::sourceOf(View view, Screen screen)
{
    // Works on its own copy of the arguments and adds the flag to whatever the page gets besides.
    const auto hidden = [](QVariantMap arguments) {
        arguments.insert(QStringLiteral("showBackButton"), false);
        return arguments;
    };
    switch (view) {
    case View::NoInternet:
        return {ShellScreens::noInternetRoute, {}};
    case View::Splash:
        return {ShellScreens::splashRoute, {}};
    case View::QrScreen:
        return {OrderingScreens::qrScreenRoute, {}};
    case View::Tabs:
        break;
    }
    switch (screen) {
    case Screen::None:
        return {};
    case Screen::HomeNew:
        return {OrderingScreens::homeRoute, {}};
    case Screen::RestaurantWidget:
        return {RestaurantScreens::restaurantWidgetRoute, {}};
    case Screen::ReportWidgetV2:
        return {ReportScreens::reportWidgetRoute, hidden({})};
    case Screen::Notifications:
        return {AccountScreens::notificationsRoute, hidden({})};
    case Screen::Settings:
        return {Routes::settings,
                hidden({{QStringLiteral("branchId"), QString()}, {QStringLiteral("text"), QString()}})};
    case Screen::ManagerWidget:
        return {Routes::managerWidget, {}};
    case Screen::ChefWidget:
        return {DeviceScreens::chefWidgetRoute, {}};
    case Screen::MenuWidget:
        return {RestaurantScreens::menuWidgetRoute,
                hidden({{QStringLiteral("branchId"), QString()},
                        {QStringLiteral("isKiosk"), true}})};
    }
    return {};
}

QUrl HomeShell::page() const
{
    const Source source = sourceOf(m_view, currentScreen());
    // An empty route, which Screen::None yields in the tabs view, becomes an empty URL and is
    // never resolved.
    return source.route.isEmpty() ? QUrl() : ShellScreens::pageOf(source.route);
}

QVariantMap HomeShell::pageProperties() const
{
    return sourceOf(m_view, currentScreen()).arguments;
}

QVariantList HomeShell::screenList() const
{
    QVariantList list;
    for (const Screen screen : m_tabs.screens)
        list << QVariant::fromValue(screen);
    return list;
}

bool HomeShell::hasLongPress() const
{
    // Ownership is the value of the last rebuild(), while the tab index is read live.
    return m_ownsRestaurants && Utils::state().tabIndex() == 0;
}

QString HomeShell::connectionNote() const
{
    // The order is a priority: waiting for the sign-in hides the offline note, and that one hides
    // the member note.
    if (DeviceHub::instance()->signInState() == DeviceHub::SignInState::waitingForService)
        return Lang::get(QStringLiteral("service_unreachable_signing_in"));
    // The device hub lost the service and keeps trying: an unattended screen says it is offline.
    if (DeviceHub::instance()->offline())
        return Lang::get(QStringLiteral("device_hub_offline"));
    return SplashProvider::instance()->memberNote();
}

void HomeShell::rebuild()
{
    DeviceHub *hub = DeviceHub::instance();
    // While the splash is loading, the && below skips showQrScreen(), and with it the mode switch
    // that call may make.
    const bool loading = SplashProvider::instance()->isLoading();
    // The pairing test may switch the mode to that of the first role; the tabs follow the switch.
    const bool pairing = !loading && hub->showQrScreen();

    m_ownsRestaurants = DataProvider::instance()->member().hasMaster;
    m_tabs = mainWidgets(m_ownsRestaurants, Utils::state().appMode(), Utils::state().branch().value<Branch>().isPickup);
    // An owner on tab 4 who turns into a plain user has three tabs left: 4 >= 3, so the selection
    // falls back to 0.
    if (Utils::state().tabIndex() < 0 || Utils::state().tabIndex() >= m_tabs.screens.size())
        Utils::state().setTabIndex(0);

    // The first match wins, so a connection lost during loading replaces the splash. If it returns
    // while loading goes on, Splash counts as a new view and the start-up run is scheduled again.
    View view = View::Tabs;
    if (hub->connectivity() == Connectivity::none)
        view = View::NoInternet;
    else if (loading)
        view = View::Splash;
    else if (pairing)
        view = View::QrScreen;

    // m_view is updated before anything below emits, so a rebuild() called back from there with
    // unchanged inputs finds the same view and stops at the comparison.
    const View before = m_view;
    m_view = view;
    emit changed();

    if (view == before)
        return;
    // The timer has this shell as its context, so a shell destroyed before it fires drops the
    // call.
    if (view == View::Splash) {
        // After the splash's first frame.
        QTimer::singleShot(0, this, [] { StartupRun::run(AppRoot::startupPause()); });
    } else if (view == View::QrScreen) {
        // Not awaited: a QCoro task starts running at the call, and rebuild() goes on while the
        // window grows.
        AppRoot::setWindowSize();
    }
    // The first screen of a mode, and the pairing screen, follow the device's roles live: the
    // device hub starts (a hub already started or starting ignores it).
    if (view == View::QrScreen || view == View::Tabs)
        hub->start();
}

void HomeShell::selectTab(int index)
{
    // A late tap on an item that no longer exists leaves the selection alone, instead of falling
    // back to tab 0.
    if (index < 0 || index >= m_tabs.screens.size())
        return;
    Utils::state().setTabIndex(index);
    rebuild();
}

void HomeShell::longPressTab(int index)
{
    // hasLongPress() already demands tab 0, so together the two tests let only index 0 through.
    if (!hasLongPress() || index != Utils::state().tabIndex())
        return;
    RestaurantScreens::showRestaurantsModel();
}

void HomeShell::back()
{
    // The task is dropped, so this returns as soon as backAction() first suspends, with the dialog
    // still open.
    backAction();
}

QCoro::Task<> HomeShell::backAction()
{
    // From tab 3, the first back selects tab 0 without a question; only the next one asks.
    if (Utils::state().tabIndex() != 0) {
        selectTab(0);
        co_return;
    }
    const DialogAnswer answer = co_await Dialogs::instance().showYesNoDialog(Lang::get(QStringLiteral("close_app")));
    if (answer != DialogAnswer::yes)
        co_return;
    // Nothing after the co_await touches a member, so the answer may arrive after this shell is
    // gone.
    AppRoot::instance()->closeApp();
}
