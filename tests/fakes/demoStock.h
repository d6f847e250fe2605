#pragma once

class FakeInventoryService;

// The demo's stock: the balances of both branches of the demo restaurant, a few stock counts
// (one made today, one closed last week) and the movements of the materials over the last weeks,
// dated from the moment the demo starts, so that the balance, count and movement screens all show
// something on their default periods.
namespace DemoStock {
void install(FakeInventoryService &inventory);
} // namespace DemoStock
