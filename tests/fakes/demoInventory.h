#pragma once

class FakeInventoryService;
class FakeMainService;

// The demo's inventory service: the fake inventory with its fixtures (the demo restaurant
// "DEMO" with two branches, three employees, materials with variants and a technology card),
// the stock of both branches (DemoStock: balances, counts, movements) and their stock documents
// (DemoInvoices: purchases, sales, losses). The demo owner signs in with his
// own phone and password (99119911, Demo1234); access tokens live five minutes, so a long
// session renews its pair through "refresh-token".
namespace DemoInventory {
void install(FakeInventoryService &inventory);
// The main service's "invoice/products" (the inventory home's sales issue): answered when it
// carries both tokens.
void installSalesIssue(FakeMainService &service);
} // namespace DemoInventory
