#include "appSettings.h"
#include "deviceHub.h"
#include "member.h"
#include "memberSale.h"
#include "paymentHub.h"
#include "theme.h"
#include "themeColors.h"
#include "tokenRepair.h"
#include "lang.h"
#include "overlayDialogs.h"
#include "preferences.h"
#include "svgColorMapper.h"
#include "utils.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>

#include "vurnPlugins.h"

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Vurn"));
    QGuiApplication::setApplicationName(QStringLiteral("Vurn"));
    QGuiApplication::setApplicationVersion(QStringLiteral("1.3.20"));

    // Translations first, then the stored language ("mn" when none).
    Lang::initializeI18n();
    Utils::langCode = Preferences::instance().getString(QStringLiteral("language"), QStringLiteral("mn"));
    if (Utils::langCode.isEmpty())
        Utils::langCode = QStringLiteral("mn");

    // The layers below reach the shared objects above them through these hooks.
    TokenRepair::install();
    MemberSale::onOrderCleared = [] { return PaymentHub::instance()->leaveAndStop(); };
    Member::changeAppModeHook = [](AppMode mode) { return DeviceHub::instance()->changeAppMode(mode); };
    auto followTheme = [] { ThemeColors::setCurrent(Theme::instance()->dark() ? ThemeColors::dark() : ThemeColors::light()); };
    followTheme();
    QObject::connect(Theme::instance(), &Theme::changed, &app, followTheme);

    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    SvgAssets::install(&engine);
    // Logic's dialogs open on the window's overlay host.
    OverlayDialogs::install();
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Vurn/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
