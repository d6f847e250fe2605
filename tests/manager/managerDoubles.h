#pragma once

#include "managerHost.h"

#include <QString>
#include <QStringList>
#include <optional>

// The manager screens' host for tests: the role's sign-in and the device hub are not run, the
// sheets answer what the test scripted (none when nothing is), and every upward call is counted.
// Detaching goes to the fake service as the program's does. Installs itself while it lives.
class ScriptedManagerHost final : public ManagerHost
{
public:
    ScriptedManagerHost() { ManagerHost::install(this); }
    ~ScriptedManagerHost() override { ManagerHost::install(nullptr); }

    QCoro::Task<> signIn(BranchMember role) override
    {
        signedIn << role.id;
        co_return;
    }
    QCoro::Task<> startDeviceHub() override
    {
        ++hubStarts;
        co_return;
    }
    QCoro::Task<> logout() override
    {
        ++logouts;
        co_return;
    }
    QCoro::Task<std::optional<QString>> hoursSheet(Duration, Duration, QString title) override
    {
        hoursTitles << title;
        co_return hoursAnswer;
    }
    QCoro::Task<std::optional<int>> filterSheet(Filter filter, int current) override
    {
        filtersAsked << int(filter);
        filterCurrents << current;
        co_return filterAnswer;
    }
    QCoro::Task<> languageSheet() override
    {
        ++languageSheets;
        co_return;
    }
    QCoro::Task<> roleSheet() override
    {
        ++roleSheets;
        co_return;
    }
    void openInventory() override { ++inventoryOpened; }
    void clearInventoryRestaurant() override { ++inventoryCleared; }
    void toggleTheme() override { ++themeToggles; }
    void homeShell() override { ++homeShells; }

    QStringList signedIn;
    int hubStarts = 0;
    int logouts = 0;
    QStringList hoursTitles;
    std::optional<QString> hoursAnswer;
    QList<int> filtersAsked;
    QList<int> filterCurrents;
    std::optional<int> filterAnswer;
    int languageSheets = 0;
    int roleSheets = 0;
    int inventoryOpened = 0;
    int inventoryCleared = 0;
    int themeToggles = 0;
    int homeShells = 0;
};
