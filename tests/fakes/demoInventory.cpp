#include "demoInventory.h"

#include "demoInvoices.h"
#include "demoMembers.h"
#include "demoStock.h"
#include "demoTechCards.h"
#include "fakeInventoryService.h"
#include "fakeMainService.h"

#include <QJsonObject>

namespace DemoInventory {
void install(FakeInventoryService &inventory)
{
    inventory.installFixtures();
    const DemoMembers::Account owner = DemoMembers::owner();
    inventory.addPerson(owner.phone, owner.password);
    inventory.setAccessLifetimeMs(5 * 60 * 1000);
    // The balances, counts and movements of both branches.
    DemoStock::install(inventory);
    // A few purchases, sales and losses of both branches.
    DemoInvoices::install(inventory);
    // The technology cards of some of the menu's products.
    DemoTechCards::install(inventory);

    // Who may do what: the owner (Болд, 99119911) is the inventory's administrator; Сараа signs
    // in as an employee of both branches and is refused the branch and employee screens' calls.
    inventory.installPeopleRules();
    inventory.addPerson(QStringLiteral("88118811"), QStringLiteral("Demo1234"));
}

void installSalesIssue(FakeMainService &service)
{
    // The inventory home's issue of the day's sales from stock: it needs both tokens.
    service.on("POST", QStringLiteral("invoice/products"), [](const RecordedRequest &r) {
        if (r.header("authorization").size() <= 7 || r.header("x-second-api-token").isEmpty())
            return FakeReply::failure(QStringLiteral("Нэвтрэх эрх шаардлагатай."));
        return FakeReply::envelope(QJsonObject{{QStringLiteral("issued"), 12}});
    });
}
} // namespace DemoInventory
