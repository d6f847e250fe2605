#pragma once

class FakeMainService;
struct FakeReply;
struct RecordedRequest;

// The demo's calls of the menu appearance screens, over the demo menu (DemoMenu) and the demo
// restaurants. The restaurant's appearance fields are saved by the demo's PUT "master"
// (DemoOrders).
namespace DemoMenuLook {
// PUT "product?field=order" with a product: its "order" in the menu; the menu's products then
// stand in that order ("branch/menu" answers them so). A product the menu does not hold gets a
// failed envelope. The catalogue's PUT "product" (DemoCatalogue) hands this field over.
FakeReply putOrder(FakeMainService &service, const RecordedRequest &request);
} // namespace DemoMenuLook
