#pragma once

#include <QString>

class FakeMainService;

// The home tab's and the public restaurant list's demo data: three banners with their products
// and pictures, and a public restaurant list of three pages (45 restaurants: "M1" with two
// branches, "M2" with one, "M3" with none, then "PM04" to "PM45").
//
// - GET "banners": the store's "banners" collection.
// - GET "demo/banners/<n>.svg": the banners' pictures.
// Restaurants go into "mastersPublic" and the branch of "M2" into "branches", where the
// handlers of DemoOrders (installed first) answer "masters/paging" and "branches".
namespace DemoHome {

// The demo restaurant list holds this many restaurants.
constexpr int publicMasterCount = 45;
// The branch "M2" has.
inline const QString singleBranchId = QStringLiteral("B3");

// Adds the banners and restaurants to a service whose DemoOrders data is installed. Call after
// the service has started (the pictures' addresses point at it).
void install(FakeMainService &service);

// The banners as the service sends them (count 1 to 3), pictures on the service's address.
void setBanners(FakeMainService &service, int count);

} // namespace DemoHome
