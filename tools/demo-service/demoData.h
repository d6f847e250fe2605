#pragma once

class FakeMainService;

// Fills the fake service with a small, consistent data set: one owner with a restaurant and
// two branches, its menu, orders and notifications. Call after the service has started.
namespace DemoData {
void install(FakeMainService &service);
}
