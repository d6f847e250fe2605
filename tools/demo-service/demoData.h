#pragma once

class FakeMainService;

// Fills the fake service with a small, consistent data set: one owner with a restaurant.
namespace DemoData {
void install(FakeMainService &service);
}
