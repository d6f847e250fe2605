#pragma once

#include "connectivitySource.h"
#include "enums.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <memory>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;
class QQuickWindow;
class QWindow;
namespace StartupRun {
class Pause;
}

// The version check the root runs after registering the installation. The program hands the
// root its own (AppRoot::programVersionCheck); without one there is no check.
class VersionCheck
{
public:
    virtual ~VersionCheck() = default;
    virtual QCoro::Task<> check() = 0;
};

// The application's root: it wires the shared objects together, applies the stored language and
// theme, keeps the screen stack of the window (RootStack.qml follows its signals), registers
// the installation after the first frame, and offers the shell's routes to every screen.
class AppRoot : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    // The dialog shown when registering the installation or checking the version fails.
    static inline const QString registrationErrorTitle = QStringLiteral("Төхөөрөмжийн мэдээлэл авахад алдаа гарлаа");
    static inline const QString registrationErrorNote = QStringLiteral("Та хөгжүүлэгчтэй холбогдоно уу.");
    // The smallest window side.
    static constexpr int minimumSide = 700;

    // No default argument: QML must take the shared instance through create().
    explicit AppRoot(QObject *parent);
    static AppRoot *instance();
    static AppRoot *create(QQmlEngine *, QJSEngine *);

    // Wires the root: the screen stack as the program's navigator, the theme that follows the
    // choice and the mode, and the news of the layers below: a language chosen on the language
    // sheet is applied, the last restaurant deleted or a role switched on the role sheet goes
    // home, a cleared order leaves the payment hub, the sign-out's kiosk mode is stored on the
    // device hub, a sign-in on the account screen gets a fresh home shell.
    static void install();
    // The version check after the registration (not owned; null: none).
    static void setVersionCheck(VersionCheck *check);
    // The program's version check: the service's version list, and an update that first stops
    // the local service program this program started.
    static VersionCheck *programVersionCheck();
    // Where each new home shell learns the network state (not owned; null: the system's).
    static void setConnectivityFactory(ConnectivityFactory *factory);
    static std::unique_ptr<ConnectivitySource> makeConnectivitySource();
    // How the splash's start-up run pauses between its last steps (not owned; null: a timer).
    static void setStartupPause(StartupRun::Pause *pause);
    static StartupRun::Pause &startupPause();
    // The application state's full-screen flag follows the window's state from now on.
    static void followWindow(QWindow *window);
    // The stored language ("mn" when missing) and theme choice (dark when missing).
    static void applyStoredSettings();
    // Registers the installation and checks the version once, after the window's first frame.
    static void registerAfterFirstFrame(QQuickWindow *window);

    // Registers the installation (DeviceHub::registerDevice), then checks the version; a
    // failure of either opens the information dialog above. Nothing is retried.
    static QCoro::Task<> registerDevice();

    // Re-reads the stored language into the program; every translated text follows at once.
    static void onChangeLanguage();

    // Grows a window whose side is below 700 to 700 on that side, with a short animation.
    static QCoro::Task<> setWindowSize();
    static QSize grownWindowSize(const QSize &size);

    // The theme on screen: the member's choice, light for a kiosk.
    static void applyTheme();

    // Back to a new home shell: a kiosk forgets the last e-receipt customer, the splash shows
    // again and the whole screen stack is replaced.
    static QCoro::Task<> routeHome();
    // Stores the mode, then goes home (without waiting), where the start-up run settles it.
    static QCoro::Task<> changeAppMode(AppMode mode);
    // Pushes the create-restaurant screen.
    static void routeRestaurantCreate();

    // The version shown on the splash.
    static QString versionText();

    Q_INVOKABLE void goHome() { routeHome(); }
    Q_INVOKABLE void switchAppMode(int modeIndex);
    Q_INVOKABLE void openRestaurantCreate() { routeRestaurantCreate(); }
    Q_INVOKABLE void fitWindow() { setWindowSize(); }
    // The window reports its size (the screen metrics of the whole program).
    Q_INVOKABLE void setScreenSize(double width, double height);
    // A size designed for a 390-wide column, in a window of this width.
    Q_INVOKABLE static double dynamicSize(double x, double width);

    // Opens the page of a route with its properties (the program's Navigator); an immediate
    // page comes in without the push transition.
    void push(const QUrl &page, const QVariantMap &properties, bool immediate = false);
    void reset();
    // Asks the program to close (the program quits on closeRequested).
    void closeApp();

signals:
    void closeRequested();
    void pushRequested(const QUrl &page, const QVariantMap &properties, bool immediate);
    void resetRequested();

private:
    VersionCheck *m_versionCheck = nullptr;
    ConnectivityFactory *m_connectivityFactory = nullptr;
    StartupRun::Pause *m_startupPause = nullptr;
};
