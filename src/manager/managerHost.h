#pragma once

#include "branchMember.h"
#include "myResult.h"
#include "utils.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// What the manager's screens ask of the device road and of the program above this area: the
// role's sign-in, the device hub, detaching a role, signing out, the sheets they open, the theme
// and the inventory module. The program's own (instance() when none is installed) does the
// device road's calls and opens the kit's sheets; the application root installs one that also
// reaches the theme, the inventory module and the home shell; tests install a scripted one.
class ManagerHost
{
public:
    virtual ~ManagerHost() = default;

    // Makes the role's member the signed-in member (BranchMember::setMember).
    virtual QCoro::Task<> signIn(BranchMember role);
    // Starts the device hub (when it is disconnected) and joins it.
    virtual QCoro::Task<> startDeviceHub();
    // PUT "branch/member?field=deviceId" with the role, its device id emptied.
    virtual QCoro::Task<MyResult> detach(BranchMember role);
    // Signs out (Member::logout): the remembered member and token go, the mode becomes kiosk.
    virtual QCoro::Task<> logout();

    // The opening and closing time sheet with its title key: "start---end" as it answers, none
    // when it was dismissed.
    virtual QCoro::Task<std::optional<QString>> hoursSheet(Duration opening, Duration closing, QString titleKey);
    // The language sheet; done when it closed.
    virtual QCoro::Task<> languageSheet();
    // The device's role sheet; done when it closed.
    virtual QCoro::Task<> roleSheet();
    // The filter sheets of the sales history (date, order status, order type): the chosen
    // index, none when dismissed.
    enum class Filter { date, status, type };
    virtual QCoro::Task<std::optional<int>> filterSheet(Filter filter, int current);

    // The inventory module's entry without a restaurant.
    virtual void openInventory();
    // The inventory module forgets its signed-in restaurant.
    virtual void clearInventoryRestaurant() {}
    // Dark becomes light and light dark (the choice is stored).
    virtual void toggleTheme() {}
    // After a sign-out: the home shell starts over in the new mode.
    virtual void homeShell() {}

    // The installed implementation, or the program's own when none is installed.
    static ManagerHost &instance();
    // Installs an implementation (not owned); null goes back to the program's own.
    static void install(ManagerHost *host);
};
