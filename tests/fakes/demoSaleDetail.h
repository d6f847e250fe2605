#pragma once

class FakeMainService;

// Orders of the demo branch whose detail shows everything the order screen can: an open
// table-service order to pay and add to (with a line of quantity 0), a paid eat-in order with
// product pictures, a returned line and its refund, a citizen's and a company's e-receipt, and a
// delivery with its address, its point on the map and a failed e-receipt to issue again. Their
// lines take the names, prices and pictures of the demo menu's products.
//
//   "S2501" table service, under payment, table 10   "S2502" eat-in, paid, table 4, a service charge
//   "S2503" delivery, ready
namespace DemoSaleDetail {
void install(FakeMainService &service);
} // namespace DemoSaleDetail
