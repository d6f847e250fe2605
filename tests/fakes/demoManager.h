#pragma once

class FakeMainService;

// The manager's day in the demo: today's believable orders of the demo branch (eat-in, pickup,
// delivery and table service, taken by staff and by the kiosk, in every state) and the days
// before (DemoSales::seedHistory) added to the demo's orders, and a sales history that honours
// its filters.
//
//   GET "member/sales/paging?page=&count=&date=&status=&type="   the demo branch's orders, newest first,
//       of the date preset (0 all, 1 today, 2 yesterday, 3 this 7 days, 4 the 7 before, 5 this
//       month, 6 last month, 7 this year, 8 last year), the status (0 all) and the type (0 all).
namespace DemoManager {
void install(FakeMainService &service);
} // namespace DemoManager
