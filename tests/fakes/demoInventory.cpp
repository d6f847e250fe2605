#include "demoInventory.h"

#include "demoMembers.h"
#include "demoStock.h"
#include "fakeInventoryService.h"

namespace DemoInventory {
void install(FakeInventoryService &inventory)
{
    inventory.installFixtures();
    const DemoMembers::Account owner = DemoMembers::owner();
    inventory.addPerson(owner.phone, owner.password);
    inventory.setAccessLifetimeMs(5 * 60 * 1000);
    // The balances, counts and movements of both branches.
    DemoStock::install(inventory);
}
} // namespace DemoInventory
