#pragma once

#include <QString>
#include <QVariantMap>

// Opens screens on the root navigator of the window. Logic below the screens names a screen by
// its route and hands it its arguments; the application root implements the opening, tests
// install a recording fake.
class Navigator
{
public:
    virtual ~Navigator() = default;

    // How a pushed screen comes in: with the stack's push transition, or at once.
    enum class Transition { animated, immediate };

    // Pushes the screen of the route with its arguments (the screen's required properties).
    virtual void open(const QString &route, const QVariantMap &arguments, Transition transition) = 0;
    void open(const QString &route, const QVariantMap &arguments) { open(route, arguments, Transition::animated); }

    // The installed implementation; one that opens nothing when none is installed.
    static Navigator &instance();
    // Installs an implementation (not owned); null goes back to the silent one.
    static void install(Navigator *navigator);
};

// The routes that logic opens.
namespace Routes {
// The manager's detail of one order; argument "saleId", the order's id.
inline const QString managerMemberSaleDetail = QStringLiteral("ManagerMemberSaleDetail");
// The manager's and waiter's home; no arguments.
inline const QString managerWidget = QStringLiteral("ManagerWidget");
// The public restaurant list; no arguments.
inline const QString masters = QStringLiteral("Masters");
// The payment screen of one order; arguments "branch" (the order's Branch) and "isVip" (bool).
inline const QString paymentWidget = QStringLiteral("PaymentWidget");
// The device list of a restaurant; argument "masterId".
inline const QString devices = QStringLiteral("Devices");
// One device's detail; arguments "code" (the scanned or listed device code), "masterId" and
// "branchId" ("" when the restaurant has several branches).
inline const QString deviceDetail = QStringLiteral("DeviceDetail");
// The printer test page; no arguments.
inline const QString androidPrinter = QStringLiteral("AndroidPrinter");
// The settings screen as a pushed page; arguments "showBackButton" (true), "branchId" (the
// kiosk's branch, for its sales download) and "text" ("").
inline const QString settings = QStringLiteral("Settings");
// The sign-in screen as a pushed page; argument "showBackButton" (true).
inline const QString login = QStringLiteral("Login");
// The ordering menu of a branch; arguments "branchId", "showBackButton" and "isKiosk" (bools).
inline const QString menuWidget = QStringLiteral("MenuWidget");
// The table-service board of a branch; argument "branchId".
inline const QString managerVipSales = QStringLiteral("ManagerVipSales");
// The product-layout chooser of a restaurant's group; arguments "master" (the Master) and
// "group" (the ProductGroup).
inline const QString productSketches = QStringLiteral("ProductSketches");
// The product list of a restaurant or of one of its branches; arguments "masterId" and
// "branchId" ("" for the whole restaurant).
inline const QString products = QStringLiteral("Products");
// The terms and conditions; arguments "showBackButton" and "showApprove" (bool).
inline const QString privacy = QStringLiteral("Privacy");
// The VAT page; no arguments.
inline const QString vatSettings = QStringLiteral("VatSettings");
// The restaurant creation form; no arguments.
inline const QString restaurantCreate = QStringLiteral("RestaurantCreate");
// The signed-in member's profile; no arguments.
inline const QString profile = QStringLiteral("Profile");
// The signed-in member's wallet movements; no arguments.
inline const QString wallet = QStringLiteral("Wallet");
// The support topics; no arguments.
inline const QString support = QStringLiteral("Support");
// One support topic; argument "help" (the Help).
inline const QString supportDetail = QStringLiteral("SupportDetail");
// The ways to reach the company; argument "memberPhone" (the signed-in member's phone, "" when
// nobody is).
inline const QString contact = QStringLiteral("Contact");
// The signed-in member's sales history; no arguments.
inline const QString managerMemberSales = QStringLiteral("ManagerMemberSales");
// The inventory module's entry: its sign-in page, or its home page once signed in; no arguments.
inline const QString inventoryPage = QStringLiteral("InventoryPage");
// The branch's staff list; no arguments.
inline const QString staffEmployees = QStringLiteral("ManagerEmployeesV2");
// The one-day time registration of a branch that keeps a time balance; no arguments.
inline const QString timeRegistration = QStringLiteral("ManagerAttendence");
// The attendance sheets of a branch over a range of days; no arguments.
inline const QString attendanceSheets = QStringLiteral("ManagerAttendenceV2");
// The restaurant's job positions; no arguments.
inline const QString staffPositions = QStringLiteral("ManagerPostion");
// The branch's working-time norms; no arguments.
inline const QString timeNorms = QStringLiteral("ManagerBalanceV2");
} // namespace Routes
