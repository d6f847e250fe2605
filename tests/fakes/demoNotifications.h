#pragma once

#include <QString>

class FakeMainService;

// The demo member's notifications: a little over one page (20 a page) of every type and age,
// from a few minutes ago to last month, some unread, some about the demo orders ("S1001" to
// "S1008", which the order detail opens), two with a picture and one the service sent without a
// date. Their calls ("notification/paging", "notification/update/read") are DemoOrders'; this
// fills their store, replacing the few notifications DemoOrders puts there, and serves the
// pictures under "demo/notifications/".
namespace DemoNotifications {

inline constexpr int count = 26;

void install(FakeMainService &service);

} // namespace DemoNotifications
