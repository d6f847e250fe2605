#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class FakeHubServer;
class FakeMainService;
class QObject;

// The kitchen calls of the fake main service, answered from its in-memory store, and a live
// kitchen for the demo.
//
// Collection of the store: "chefRows", one row per order line as the service sends them (the
// order's keys repeated on each line), plus "saleStatus": the order's own state (5 paid,
// 6 ready, 7 completed), which selects the list the order is in.
//
// Calls:
//   GET "chef/orders?chefId=&orderStatus=&isAll="   the rows of the orders in that state.
//   POST "chef/item/update/status"   moves the line ("memberSaleItemId") to "orderStatus"; an
//                                    order whose lines are all ready or further is ready, all
//                                    completed is completed. Unknown line: a failure.
//   POST "chef/menu/update/status"   every line of the order ("memberSaleId") and the order
//                                    become ready. Unknown order: a failure.
//   GET "call/waiters?saleId="       an empty success (recorded).
// With a hub server given, every change pushes the paid list on "chefHub" ("OnOrderChanged"
// with the Base64 of the rows).
namespace DemoKitchen {

enum Status { paid = 5, ready = 6, completed = 7 };

void install(FakeMainService &service, FakeHubServer *hubs = nullptr);

// One kitchen order of `lines` lines, as rows: number "K<no>", day number no, table `tableNo`
// (none when empty), order type (1 eat-in, 2 delivery, 3 pickup, 4 vip), placed now; its lines
// are products of the demo menu, by their names there (DemoMenu::orderableNames).
QJsonArray orderRows(int no, int lines, const QString &tableNo = QStringLiteral("5"), int orderType = 1,
                     int status = paid);

// Adds an order's rows to the store and, with a hub server, pushes the paid list.
void addOrder(FakeMainService &service, const QJsonArray &rows, FakeHubServer *hubs = nullptr);
// The stored rows of the orders in a state.
QJsonArray rowsIn(FakeMainService &service, int status);
// The push of the paid list: its only argument.
QString paidPayload(FakeMainService &service);
// Pushes the paid list to every kitchen connection.
void pushPaid(FakeMainService &service, FakeHubServer &hubs);

// The call-out sounds under "audios/" of the service's own address (the demo hands it to the
// program as its audio base): "others/newOrder.wav", "others/second-2.wav",
// "numbers/<n>.wav" for 0 to maxCalledNumber and "numbers/table<n>.wav" for 0 to 30, each a
// short tone made here.
inline constexpr int maxCalledNumber = 999;
void installSounds(FakeMainService &service);
// A WAV file: 16-bit mono PCM at 8 kHz, a tone of the pitch and length.
QByteArray soundFile(int pitchHz, int milliseconds);

// The demo's kitchen: a few orders in every state, then a new paid order every intervalMs
// (a timer owned by `owner`), pushed to the kitchen.
void startLiveKitchen(FakeMainService &service, FakeHubServer &hubs, int intervalMs, QObject *owner);

} // namespace DemoKitchen
