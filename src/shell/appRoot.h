#pragma once

#include "enums.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;
class QQuickWindow;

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

    // The version check after the registration; none until the program sets it.
    static inline std::function<QCoro::Task<>()> checkForUpdate;

    // No default argument: QML must take the shared instance through create().
    explicit AppRoot(QObject *parent);
    static AppRoot *instance();
    static AppRoot *create(QQmlEngine *, QJSEngine *);

    // Wires the root: the language change, the return home of the shared state, the screen
    // stack as the program's navigator, and the theme that follows the choice and the mode.
    static void install();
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

    // Opens the page of a route with its properties (the program's Navigator).
    void push(const QUrl &page, const QVariantMap &properties);
    void reset();

signals:
    void pushRequested(const QUrl &page, const QVariantMap &properties);
    void resetRequested();
};
