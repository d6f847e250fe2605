#pragma once

class FakeMainService;

// The demo's calls of the menu appearance screens, over the demo menu (DemoMenu) and the demo
// restaurants:
// - PUT "product?field=order" with a product: its "order" in the menu; the menu's products then
//   stand in that order ("branch/menu" answers them so). A product the menu does not hold gets a
//   failed envelope. Other fields of the product are left to the catalogue's calls.
// The restaurant's appearance fields are saved by the demo's PUT "master" (DemoOrders).
namespace DemoMenuLook {
void install(FakeMainService &service);
} // namespace DemoMenuLook
