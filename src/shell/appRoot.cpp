#include "appRoot.h"
#include "accountScreens.h"
#include "inventoryProvider.h"
#include "inventoryScreens.h"
#include "paymentDeviceLink.h"
#include "receiptPrinting.h"
#include "paymentHub.h"

#include "appVersion.h"
#include "cardSaleReports.h"
#include "chefWidget.h"
#include "choiceSheets.h"
#include "dataProvider.h"
#include "deviceHub.h"
#include "devicePairingHost.h"
#include "devicesScreens.h"
#include "dialogs.h"
#include "homeSeams.h"
#include "lang.h"
#include "localService.h"
#include "localServiceProcess.h"
#include "managerHost.h"
#include "managerScreens.h"
#include "menuSeams.h"
#include "roleSheet.h"
#include "device.h"
#include "navigator.h"
#include "pinCodeScreen.h"
#include "paymentHub.h"
#include "preferences.h"
#include "printerTestPage.h"
#include "restaurantRoads.h"
#include "restaurantScreens.h"
#include "shellLogging.h"
#include "shellScreens.h"
#include "smallUtils.h"
#include "splashProvider.h"
#include "reportScreens.h"
#include "staffScreens.h"
#include "startupRun.h"
#include "theme.h"
#include "themeChanger.h"
#include "utils.h"
#include "versionInfo.h"
#include "windowControl.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QVariantAnimation>
#include <QWindow>
#include <exception>
#include <memory>
#include <utility>
#include <qcoro/qcorosignal.h>

namespace {
const QString languageKey = QStringLiteral("language");
constexpr int cardReportRetryMs = 5 * 60 * 1000;

// Opens pages on the window's screen stack.
class RootNavigator final : public Navigator
{
public:
    void open(const QString &route, const QVariantMap &arguments, Transition transition) override
    {
        // The inventory's routes decide their page and its properties themselves (the entry is
        // the sign-in or the home).
        if (const auto inventory = InventoryScreens::resolve(route, arguments)) {
            AppRoot::instance()->push(inventory->page, inventory->properties, transition == Transition::immediate);
            return;
        }
        const QUrl page = ShellScreens::pageOf(route);
        if (page.isEmpty()) {
            qCWarning(lcShell) << "no screen for the route" << route;
            return;
        }
        AppRoot::instance()->push(page, arguments, transition == Transition::immediate);
    }
};

class ProgramVersionCheck final : public VersionCheck
{
public:
    QCoro::Task<> check() override
    {
        return AppVersion::checkForUpdate([] { return LocalService::process().stop(); });
    }
};
// The kiosk's home signs in as the device's current role before it loads its banners.
class RoleSignIn final : public HomeSignIn
{
public:
    QCoro::Task<> signIn() override
    {
        const BranchMember role = DeviceHub::instance()->currentDeviceMember();
        QCoro::Task<> signingIn = role.setMember();
        co_await std::move(signingIn);
    }
};
// The manager's home reaches the theme and the home shell here.
class ShellManagerHost final : public ManagerHost
{
public:
    void clearInventoryRestaurant() override { InventoryProvider::instance()->reset(); }
    void toggleTheme() override { ThemeChanger::instance()->toggleTheme(); }
    void homeShell() override { AppRoot::routeHome(); }
};
// The menu screen's view of the device: its roles from the device hub.
class HubMenuDevice final : public MenuDevice
{
public:
    HubMenuDevice()
    {
        m_seen = seen();
        // Only a change of what the menu reads draws it again. The hub's other news (its
        // connection reconnecting, reconnected or closed, the network state, the card reader)
        // leaves the menu as it is: every redraw gives a kiosk's idle countdown its whole period
        // again, and an unsteady network would keep the last customer's cart for good.
        QObject::connect(DeviceHub::instance(), &DeviceHub::changed, this, [this] {
            const Seen now = seen();
            if (now == m_seen)
                return;
            m_seen = now;
            emit changed();
        });
    }

    MenuRole currentRole() const override
    {
        const BranchMember role = DeviceHub::instance()->currentDeviceMember();
        MenuRole out;
        out.branchId = role.branchId;
        out.deviceId = role.deviceId;
        out.isKiosk = role.memberType == BranchMemberType::kiosk;
        out.isCashDesk = role.kiosk.isKass;
        out.hasPin = role.hasPin;
        out.pinUnreadable = role.keyUnreadable;
        out.pin = role.keyUnreadable ? QString() : role.pin;
        return out;
    }
    int roleCount() const override { return int(DeviceHub::instance()->branchMembers().size()); }
    bool firstRoleIsCashDesk() const override
    {
        const QList<BranchMember> roles = DeviceHub::instance()->branchMembers();
        return !roles.isEmpty() && roles.first().kiosk.isKass;
    }
    bool isVertical() const override { return Device::isVertical(); }

    QCoro::Task<> openKiosk() override
    {
        Device::getFullScreen();
        Device::getVertical();
        const BranchMember role = DeviceHub::instance()->currentDeviceMember();
        QCoro::Task<> signingIn = role.setMember();
        co_await std::move(signingIn);
        QCoro::Task<> starting = DeviceHub::instance()->start();
        co_await std::move(starting);
    }
    QCoro::Task<std::optional<bool>> useSearch(QString deviceId) override
    {
        auto detail = Device::requestDetail(deviceId);
        const Result<Device> device = co_await std::move(detail);
        if (!device)
            co_return std::nullopt;
        co_return device.value().useSearch;
    }
    void toggleFullScreen() override { Device::saveFullScreen(!Utils::state().isFullScreen()); }
    QCoro::Task<> roleSheet() override
    {
        auto sheet = deviceMembersModal();
        co_await std::move(sheet);
    }

private:
    // What the menu reads of the device.
    struct Seen
    {
        MenuRole role;
        int roleCount = 0;
        bool firstRoleIsCashDesk = false;
        bool isVertical = false;
        friend bool operator==(const Seen &, const Seen &) = default;
    };
    Seen seen() const { return {currentRole(), roleCount(), firstRoleIsCashDesk(), isVertical()}; }
    Seen m_seen;
};
} // namespace

AppRoot::AppRoot(QObject *parent)
    : QObject(parent)
{
}

AppRoot *AppRoot::instance()
{
    static AppRoot *root = [] {
        auto *r = new AppRoot(nullptr);
        QQmlEngine::setObjectOwnership(r, QQmlEngine::CppOwnership);
        return r;
    }();
    return root;
}

AppRoot *AppRoot::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

void AppRoot::install()
{
    static RootNavigator navigator;
    Navigator::install(&navigator);
    static RoleSignIn roleSignIn;
    HomeSignIn::install(&roleSignIn);
    DeviceAdminHost::install(RestaurantScreens::deviceAdminHost());
    // The restaurant screen pushes pages of the areas above its own; every area resolves its routes.
    RestaurantRoads::installPages(&ShellScreens::pageOf);
    static HubMenuDevice menuDevice;
    MenuDevice::install(&menuDevice);
    static ShellManagerHost managerHost;
    ManagerHost::install(&managerHost);

    static bool connected = false;
    if (!connected) {
        connected = true;
        AppRoot *root = instance();
        QObject::connect(ThemeChanger::instance(), &ThemeChanger::changed, root, &AppRoot::applyTheme);
        QObject::connect(DeviceHub::instance(), &DeviceHub::changed, root, &AppRoot::applyTheme);
        QObject::connect(ChoiceSheets::instance(), &ChoiceSheets::languageChosen, root, [] { onChangeLanguage(); });
        DataProvider *state = DataProvider::instance();
        QObject::connect(state, &DataProvider::lastMasterDeleted, root, [] { routeHome(); });
        QObject::connect(state, &DataProvider::orderCleared, root, [] { PaymentHub::instance()->leaveAndStop(); });
        QObject::connect(PaymentHub::instance(), &PaymentHub::homeRequested, root, [] { routeHome(); });
        QObject::connect(state, &DataProvider::appModeChangeRequested, root,
                         [](AppMode mode) { DeviceHub::instance()->changeAppMode(mode); });
        QObject::connect(DeviceHub::instance(), &DeviceHub::appModeSwitched, root, [] { routeHome(); });
        // A sign-in replaces every screen above the root with a fresh home shell.
        QObject::connect(AccountScreens::instance(), &AccountScreens::homeShellRequested, root, [root] { root->reset(); });
        // The settings' sign-out and detach sign the inventory module out as well.
        QObject::connect(AccountScreens::instance(), &AccountScreens::inventorySignOutRequested, root,
                         [] { InventoryProvider::instance()->reset(); });
        QObject::connect(AccountScreens::instance(), &AccountScreens::themeToggleRequested, root,
                         [] { ThemeChanger::instance()->toggleTheme(); });
        // The kitchen display's restart and its new home shell after detaching go home; its theme
        // button switches the theme.
        QObject::connect(KitchenNews::instance(), &KitchenNews::restartRequested, root, [] { routeHome(); });
        QObject::connect(KitchenNews::instance(), &KitchenNews::homeShellRequested, root, [] { routeHome(); });
        QObject::connect(KitchenNews::instance(), &KitchenNews::themeToggleRequested, root,
                         [] { ThemeChanger::instance()->toggleTheme(); });
        // The payment hub's receipts go to the local service program, on the kiosk's printer.
        new ReceiptPrinting(PaymentHub::instance(), {}, root);
        // Card sales approved by the processor but not yet accepted by the service (kept on
        // disk, a restart included) are reported now and again every few minutes until accepted.
        CardSaleReports::instance().startRetrying(cardReportRetryMs);
        // The pairing screen reaches the window, the device hub and the screen stack here.
        PairingHost::install(new DevicePairingHost(root));
        // The payment screen reaches the device's role, card reader and local service here.
        static PaymentDeviceLink paymentDevice;
        PaymentDevice::install(&paymentDevice);
    }
    applyTheme();
}

void AppRoot::setVersionCheck(VersionCheck *check)
{
    instance()->m_versionCheck = check;
}

VersionCheck *AppRoot::programVersionCheck()
{
    static ProgramVersionCheck check;
    return &check;
}

void AppRoot::setConnectivityFactory(ConnectivityFactory *factory)
{
    instance()->m_connectivityFactory = factory;
}

std::unique_ptr<ConnectivitySource> AppRoot::makeConnectivitySource()
{
    if (ConnectivityFactory *factory = instance()->m_connectivityFactory)
        return factory->make();
    return std::make_unique<SystemConnectivity>();
}

void AppRoot::setStartupPause(StartupRun::Pause *pause)
{
    instance()->m_startupPause = pause;
}

StartupRun::Pause &AppRoot::startupPause()
{
    if (StartupRun::Pause *pause = instance()->m_startupPause)
        return *pause;
    return StartupRun::timerPause();
}

void AppRoot::followWindow(QWindow *window)
{
    if (!window)
        return;
    QObject::connect(window, &QWindow::windowStateChanged, instance(), [](Qt::WindowState state) {
        Utils::state().setIsFullScreen(state == Qt::WindowFullScreen);
    });
}

void AppRoot::applyStoredSettings()
{
    onChangeLanguage();
    // The stored mode and theme choice before the first frame: the splash is drawn at once in
    // the theme that the mode shows (the start-up run reads the same mode again).
    DeviceHub::instance()->loadStoredMode();
    ThemeChanger::instance()->loadStored();
}

void AppRoot::registerAfterFirstFrame(QQuickWindow *window)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto registered = std::make_shared<bool>(false);
    // The signal comes from the render thread, queued: a second frame's call may already wait
    // in the queue when the first one disconnects.
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, instance(), [connection, registered] {
        QObject::disconnect(*connection);
        if (std::exchange(*registered, true))
            return;
        registerDevice();
    });
}

QCoro::Task<> AppRoot::registerDevice()
{
    bool failed = false;
    try {
        co_await DeviceHub::instance()->registerDevice();
        if (VersionCheck *check = instance()->m_versionCheck)
            co_await check->check();
    } catch (const std::exception &e) {
        qCWarning(lcShell) << "registering the installation failed:" << e.what();
        failed = true;
    } catch (...) {
        qCWarning(lcShell) << "registering the installation failed";
        failed = true;
    }
    if (!failed)
        co_return;
    InfoDialogOptions options;
    options.title = registrationErrorTitle;
    options.note = registrationErrorNote;
    co_await Dialogs::instance().showInfo(options);
}

void AppRoot::onChangeLanguage()
{
    QString code = Preferences::instance().getString(languageKey, QStringLiteral("mn"));
    if (code.isEmpty())
        code = QStringLiteral("mn");
    LangObject::instance()->setLanguage(code);
}

QSize AppRoot::grownWindowSize(const QSize &size)
{
    return {std::max(size.width(), minimumSide), std::max(size.height(), minimumSide)};
}

QCoro::Task<> AppRoot::setWindowSize()
{
    const QSize from = WindowControl::instance().size();
    const QSize to = grownWindowSize(from);
    if (to == from)
        co_return;
    auto *animation = new QVariantAnimation(instance());
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(200);
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
                     [](const QVariant &value) { WindowControl::instance().setSize(value.toSize()); });
    animation->start();
    co_await qCoro(animation, &QVariantAnimation::finished);
    animation->deleteLater();
    WindowControl::instance().setSize(to);
}

void AppRoot::applyTheme()
{
    Theme::instance()->setDark(ThemeChanger::effectiveDark(ThemeChanger::instance()->isDark(), DeviceHub::instance()->appMode()));
}

QCoro::Task<> AppRoot::routeHome()
{
    if (Utils::state().appMode() == AppMode::kiosk) {
        Utils::state().setEbarimtBillType(EbarimtType::person);
        Utils::state().setPosApiCustomerNo(QString());
        Utils::state().setPosApiCustomerName(QString());
    }
    co_await SplashProvider::instance()->init();
    instance()->reset();
}

QCoro::Task<> AppRoot::changeAppMode(AppMode mode)
{
    co_await DeviceHub::instance()->changeAppMode(mode);
    routeHome();
}

void AppRoot::routeRestaurantCreate()
{
    QVariantMap properties;
    properties.insert(QStringLiteral("first"), true);
    Navigator::instance().open(RestaurantScreens::restaurantCreateRoute, properties);
}

QString AppRoot::versionText()
{
    return VersionInfo::appVersion();
}

void AppRoot::switchAppMode(int modeIndex)
{
    if (const auto mode = enumFromIndex<AppMode>(modeIndex))
        changeAppMode(*mode);
}

void AppRoot::setScreenSize(double width, double height)
{
    ScreenMetrics metrics = Utils::state().screenMetrics();
    metrics.width = width;
    metrics.height = height;
    Utils::state().setScreenMetrics(metrics);
    // The splash's logo follows the window until it leaves its large place.
    SplashProvider::instance()->followScreen();
}

double AppRoot::dynamicSize(double x, double width)
{
    return Utils::dynamicSize(x, Utils::getScreenMaxWidth(width));
}

void AppRoot::push(const QUrl &page, const QVariantMap &properties, bool immediate)
{
    emit pushRequested(page, properties, immediate);
}

void AppRoot::reset()
{
    emit resetRequested();
}

void AppRoot::closeApp()
{
    emit closeRequested();
}
