#pragma once

class FakeInventoryService;

// The demo's stock documents: a few purchases, sales and losses of the demo restaurant's
// materials in both branches, dated from the moment the demo starts (some of them today, so
// that the lists show something on their default period).
namespace DemoInvoices {
void install(FakeInventoryService &inventory);
} // namespace DemoInvoices
