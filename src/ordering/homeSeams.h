#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>
#include <qcoro/qcorotask.h>

// What the home tab needs from outside its area, handed to it from above (the application root
// installs the program's; tests install fakes).

// Signs in as the device's current branch role before a kiosk's home loads its banners. The role
// and the device hub live above this area; without an installed one, nothing is signed in.
class HomeSignIn
{
public:
    virtual ~HomeSignIn() = default;
    // Done when the sign-in has ended, whatever its outcome (a failure is handled where the role
    // lives; the home tab goes on loading its banners).
    virtual QCoro::Task<> signIn() = 0;

    static HomeSignIn &instance();
    // Installs an implementation (not owned); null goes back to the one that does nothing.
    static void install(HomeSignIn *signIn);
};

// Reads a table code. The desktop has no camera: the default one asks for the code as typed or
// pasted text on the one-line text sheet. None when the customer closed it without a code.
class HomeScanner
{
public:
    virtual ~HomeScanner() = default;
    virtual QCoro::Task<std::optional<QString>> scan() = 0;

    static HomeScanner &instance();
    // Installs an implementation (not owned); null goes back to the text sheet.
    static void install(HomeScanner *scanner);
};

// The periodic tick of the banner carousel. The program's runs on a QTimer; tests drive a manual
// one instead of waiting seconds.
class HomeTicker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // (Re)starts the periodic tick with the interval; one tick source at a time.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void ticked();
};

// The ticker on a QTimer.
class HomeTimerTicker final : public HomeTicker
{
    Q_OBJECT

public:
    explicit HomeTimerTicker(QObject *parent = nullptr);
    void start(int intervalMs) override;
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};
