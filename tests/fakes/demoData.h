#pragma once

class FakeMainService;
class QString;

// Fills the fake service with a small, consistent data set: one owner with a restaurant and
// two branches, its menu, orders and notifications, and a staff member for each kind of device
// role (DemoMembers). Call after the service has started.
namespace DemoData {
// False, with the reason in `error`, when VURN_DEMO_ROLES names a role the demo does not know.
bool install(FakeMainService &service, QString *error);
}
