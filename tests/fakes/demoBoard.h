#pragma once

class FakeMainService;

// The table service and the day summaries of the demo branch: three more table-service orders
// still under payment today (with the day's others, the board shows four tables), and one day's
// revenue by payment type and sold quantities for any day asked.
//
//   GET "branch/member/sale/payments?date=yyyy-MM-dd"   the day's total per payment type
//   GET "branch/member/sale/products?date=yyyy-MM-dd"   the day's sold quantity per product
// A day after today has no sales; every other day has its own figures, the same at every ask.
namespace DemoBoard {
void install(FakeMainService &service);
} // namespace DemoBoard
