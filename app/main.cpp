#include "appRoot.h"
#include "appSettings.h"
#include "appState.h"
#include "hubConnection.h"
#include "inventoryProvider.h"
#include "theme.h"
#include "themeColors.h"
#include "tokenRepair.h"
#include "lang.h"
#include "overlayDialogs.h"
#include "productPictures.h"
#include "svgColorMapper.h"
#include "utils.h"
#include "windowControl.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>

#include "vurnPlugins.h"

int main(int argc, char *argv[])
{
    // A QApplication, not a QGuiApplication: the report screens' charts (Qt Charts in QML) draw
    // through Qt Widgets' graphics scene.
    QApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Vurn"));
    QGuiApplication::setApplicationName(QStringLiteral("Vurn"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VURN_APP_VERSION));

    // Hub connections take no message past the configured limit.
    HubConnection::setDefaultMessageLimit(AppSettings::instance().hubMessageLimitBytes);

    // Outlives the state that holds it.
    MemberTokenRepair tokenRepair;
    // The process-wide values, read through Utils::state() and QML's AppState; before anything
    // reads them.
    AppState state(nullptr);
    AppState::install(&state);
    // A request refused with 401 asks for a new token and is sent again.
    state.setTokenRepairer(&tokenRepair);

    // The inventory's shared state lives for the whole run; made now, a sign-out of the main
    // program also forgets the inventory's sign-in from the start.
    InventoryProvider::instance();

    // Translations first; the root then applies the stored language and theme.
    Lang::initializeI18n();

    auto followTheme = [] { ThemeColors::setCurrent(Theme::instance()->dark() ? ThemeColors::dark() : ThemeColors::light()); };
    followTheme();
    QObject::connect(Theme::instance(), &Theme::changed, &app, followTheme);
    // The root: the screen stack as navigator, the theme of the mode, and the news of the layers
    // below (language chosen, order cleared, mode requested or switched, last restaurant gone).
    AppRoot::install();
    // After the device registration: the version check, which may update the program after
    // stopping the local service program we started.
    AppRoot::setVersionCheck(AppRoot::programVersionCheck());
    QObject::connect(AppRoot::instance(), &AppRoot::closeRequested, &app, &QCoreApplication::quit);
    AppRoot::applyStoredSettings();

    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    SvgAssets::install(&engine);
    // Network pictures load through one manager with a disk cache.
    ProductPictures::install(&engine);
    // Logic's dialogs open on the window's overlay host.
    OverlayDialogs::install();
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Vurn/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first())) {
        WindowControl::useWindow(window);
        AppRoot::followWindow(window);
        AppRoot::registerAfterFirstFrame(window);
    }
    return app.exec();
}
