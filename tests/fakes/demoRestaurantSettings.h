#pragma once

#include <QString>

class FakeMainService;

// The restaurant settings' demo data on a service whose DemoOrders data is installed: more of
// the country's banks in "banks" (Khan bank "050000", TDB "040000", Golomt "150000", State bank
// "340000", XacBank "320000", Capitron "300000", Bogd "380000") and the taxpayer register.
//
// - GET "merchant/info?regno=": the register's entry {"found", "vatpayer", "citypayer", "name"};
//   a number it does not know is {"found": false, ...}.
// The account holder look-up ("account/name") and the restaurant's partial updates ("master")
// are DemoOrders' handlers.
namespace DemoRestaurantSettings {

// A company and an individual the register knows.
inline const QString companyRegister = QStringLiteral("6079869");
inline const QString companyName = QStringLiteral("Номин Тэнгис ХХК");
inline const QString individualRegister = QStringLiteral("ӨА01234567");
inline const QString individualName = QStringLiteral("Өлзийбат Төмөр");

void install(FakeMainService &service);

} // namespace DemoRestaurantSettings
