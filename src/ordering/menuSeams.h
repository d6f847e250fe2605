#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// What the menu screen needs of the device and its branch roles, which live above this area.
// The application root installs the program's (the device hub's); tests install fakes. Without
// one installed the device has no role: the empty role of type none, no roles, nothing signed in.

// The parts of a branch role that the menu reads.
struct MenuRole
{
    QString branchId;
    QString deviceId;
    // The role is a kiosk role (the footer's cancel button).
    bool isKiosk = false;
    // The role's kiosk settings mark it as a cash desk (the pager dialog then asks with digit
    // boxes instead of the customer's pager picture).
    bool isCashDesk = false;
    // Groups behind a PIN ask for this role's PIN; a role whose login does not read always asks,
    // and no typed PIN opens it.
    bool hasPin = false;
    bool pinUnreadable = false;
    QString pin;

    friend bool operator==(const MenuRole &, const MenuRole &) = default;
};

class MenuDevice : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The device's current role (taken afresh at every use).
    virtual MenuRole currentRole() const { return {}; }
    // How many roles the device has.
    virtual int roleCount() const { return 0; }
    // The first role's kiosk setting is a cash desk (the "VIP" action).
    virtual bool firstRoleIsCashDesk() const { return false; }
    // The kiosk's portrait-layout flag as last read or saved.
    virtual bool isVertical() const { return false; }

    // A kiosk menu opens: reads the full-screen and vertical-layout preferences, signs in as the
    // current role and starts the device hub. Done when all of it has ended.
    virtual QCoro::Task<> openKiosk() { co_return; }
    // The device record's search switch; none when it could not be loaded.
    virtual QCoro::Task<std::optional<bool>> useSearch(QString deviceId)
    {
        Q_UNUSED(deviceId)
        co_return std::nullopt;
    }
    // The full-screen switch: the opposite of the window's present state, stored.
    virtual void toggleFullScreen() {}
    // The roles sheet (the mode switch); done when it has closed.
    virtual QCoro::Task<> roleSheet() { co_return; }

    static MenuDevice &instance();
    // Installs an implementation (not owned); null goes back to the one without roles.
    static void install(MenuDevice *device);

signals:
    // The device's roles or record changed: the menu draws again.
    void changed();
};
