/*
 * Answers the fake service's calls about orders, restaurants, branches, banks and notifications
 * from JSON lists in the service's store, and fills those lists with demo data. JSON objects are
 * values here, so a handler edits a copy and must put it back into its list for the change to
 * last. Changes to a single order run through changeOrder(), which does this and drops the copy
 * when the change is refused. An order's sums are derived from its lines and payments by settle(),
 * which has to run after either changes. Returns and refunds are kept as negative entries, so the
 * same addition covers them.
 */
#include "demoOrders.h"

#include "clock.h"
#include "demoMenu.h"
#include "fakeMainService.h"

#include <QDateTime>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace DemoOrders {

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// Order states and types by index, as they travel.
enum Status { none, pending, cancelled, returned, underPayment, paid, ready, completed };
// The numbers start at 0 here and in the states above, so restaurant is 1 and vip is 4,
// underPayment 4 and paid 5. Inserting a name in the middle renumbers what is sent and stored. In
// the order list's filters 0 means "any", which works because no real state or type has that
// value.
enum Type { typeNone, restaurant, delivery, pickup, vip };
// Also the type assumed when a payment request names none.
constexpr int cashPayment = 10;
constexpr int employeeCodePayment = 20;
const QString demoEmployeeCode = QStringLiteral("1234");

// Random on every call, so building the same line or payment twice gives two records that can be
// told apart.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The texts run from year down to millisecond with fixed widths, so comparing two of them as text
// compares their times, as long as both are in the same time zone. The notification list is sorted
// that way.
QString isoText(const QDateTime &value)
{
    return value.toString(Qt::ISODateWithMs);
}

// Searches from the front and gives the first match, or -1. The result is a position, not a
// handle: it is out of date as soon as an entry before it is removed. A record without an id
// compares as an empty text, so an empty id can match one.
qsizetype indexOf(const QJsonArray &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).toObject().value(QStringLiteral("id")).toString() == id)
            return i;
    return -1;
}

// Rounds the number of pages up: 26 items at 20 a page give (26 + 19) / 20 = 2. An empty list
// gives 0 by that sum and is lifted to 1, so there is always a first page.
QJsonObject paging(qsizetype total, int page, int count)
{
    const int pages = count > 0 ? int((total + count - 1) / count) : 1;
    return {{s("totalItems"), qint64(total)}, {s("pageSize"), count}, {s("currentPage"), page},
            {s("totalPages"), std::max(pages, 1)}};
}

// One page of a list: {"paging", "items"}.
QJsonObject pageOf(const QJsonArray &all, int page, int count)
{
    // A page below 1 becomes the first page, and a count of 0 or less becomes 10, before either is
    // used or reported back.
    page = std::max(page, 1);
    count = count > 0 ? count : 10;
    QJsonArray items;
    // The page is widened before the multiplication so that a large page number does not overflow
    // int. Page 2 of 26 items at 20 a page starts at index 20 and takes 6. A page past the end
    // gives no items but still reports the asked page and the true totals.
    for (qsizetype i = qsizetype(page - 1) * count; i < all.size() && items.size() < count; ++i)
        items.append(all.at(i));
    return {{s("paging"), paging(all.size(), page, count)}, {s("items"), items}};
}

// The fallback serves a missing value, a text that is no number and a number too large for int
// alike. A number that parses is passed on unchecked, so 0 and negative values reach the caller.
int intQuery(const RecordedRequest &r, const char *name, int fallback)
{
    bool ok = false;
    const int value = r.queryValue(s(name)).toInt(&ok);
    return ok ? value : fallback;
}

// Any id other than B2 gets the first branch's name, unknown ids included. The names repeat those
// given to branchJson() in installDemoData() and have to change together with them.
QString branchName(const QString &branchId)
{
    return branchId == QLatin1String("B2") ? s("Зайсан салбар") : s("Төв салбар");
}

// Builds a line with every field present and no discount: "price" and "discountedPrice" both take
// the given price, and the group is a default. Callers overwrite what differs. To sell at a
// discount, demoOrder() passes the discounted price here and then replaces only "price" with the
// full one, which leaves "priceTotal" at what the customer pays.
QJsonObject line(const QString &saleId, int saleNo, const QString &branchId, const char *productId, const char *name,
                 double price, double qty, int status)
{
    return {{s("id"), newId()},
            {s("memberSaleId"), saleId},
            {s("date"), isoText(Clock::now())},
            {s("branchId"), branchId},
            {s("memberSaleNo"), saleNo},
            {s("productId"), s(productId)},
            {s("itemName"), s(name)},
            {s("imageUrl"), QJsonValue::Null},
            {s("groupId"), s("G1")},
            {s("groupName"), s("Үндсэн хоол")},
            {s("price"), price},
            {s("discountPercent"), 0},
            {s("discountedPrice"), price},
            {s("qty"), qty},
            {s("priceTotal"), price * qty},
            {s("orderStatus"), status},
            {s("toTake"), false},
            {s("returnedQty"), 0},
            {s("isSendNotification"), false},
            {s("floorNo"), 1},
            {s("itemNote"), QJsonValue::Null}};
}

// Only builds the record; the caller appends it to the order's "payments" and settles the order.
// The order's id, number and branch are copied in, so the order must have its final ones already.
// A negative price makes it a refund.
QJsonObject payment(const QJsonObject &order, int type, double price)
{
    return {{s("id"), newId()},
            {s("memberSaleId"), order.value(s("id")).toString()},
            {s("memberSaleNo"), order.value(s("no")).toInt()},
            {s("branchId"), order.value(s("branchId")).toString()},
            {s("price"), price},
            {s("date"), isoText(Clock::now())},
            {s("paymentType"), type},
            {s("paymentTypeName"), paymentName(type)}};
}

// The amounts travel as text with two decimals. The tax is one eleventh of the amount, the share
// that a 10% tax has in a price that already includes it: 27500 gives 2500.00. The lottery number,
// QR text and bill id are the same on every receipt.
QJsonObject receipt(double amount)
{
    return {{s("success"), true},
            {s("amount"), QString::number(amount, 'f', 2)},
            {s("lottery"), s("AB 12345678")},
            {s("qrData"), s("1234567890123456789012345678901234567890")},
            {s("billType"), s("1")},
            {s("customerNo"), QString()},
            {s("customerName"), QString()},
            {s("billId"), s("000000000000000000000000000000001")},
            {s("merchantId"), s("5317878")},
            {s("vat"), QString::number(amount / 11, 'f', 2)},
            {s("cityTax"), s("0.00")},
            {s("date"), isoText(Clock::now())}};
}

} // namespace

// Derives the three sums afresh instead of adjusting them, so calling it again changes nothing. A
// returned line counts with its negative quantity and a refund with its negative price: 2 x 5000
// and a return of -1 x 5000 make a price of 5000. The service charge is added to what is due but
// stays out of "price". A missing number counts as 0.
void settle(QJsonObject &order)
{
    double price = 0;
    for (const QJsonValue &v : order.value(s("items")).toArray()) {
        const QJsonObject item = v.toObject();
        price += item.value(s("discountedPrice")).toDouble() * item.value(s("qty")).toDouble();
    }
    double paidSum = 0;
    for (const QJsonValue &v : order.value(s("payments")).toArray())
        paidSum += v.toObject().value(s("price")).toDouble();
    order.insert(s("price"), price);
    order.insert(s("pricePay"), price + order.value(s("priceService")).toDouble());
    order.insert(s("pricePaid"), paidSum);
}

// Type 8, the card of basePaymentMethods(), has no case of its own and gets its name from the
// default, as does any type not listed.
QString paymentName(int type)
{
    switch (type) {
    case cashPayment: return s("Бэлэн мөнгө");
    case employeeCodePayment: return s("Ажилтны код");
    case 6: return s("Hipay");
    case 7: return s("Toki");
    case 12: return s("QPay");
    case 13: return s("SocialPay");
    case 14: return s("Бэлгийн карт");
    case 15: return s("Хэтэвч");
    case 23: return s("DigiPay");
    default: return s("Карт");
    }
}

// Takes back part or all of one line, refunds what is then overpaid and marks the order returned
// once nothing is left of it. All checks come before the first change, so on false the order is
// untouched and the reason is in "why", which must not be null. The caller stores the order.
bool returnLine(QJsonObject &order, const QString &lineId, double qty, const QString &note, const QDateTime &at,
                QString *why)
{
    QJsonArray items = order.value(s("items")).toArray();
    const qsizetype i = indexOf(items, lineId);
    if (i < 0) {
        *why = s("Олдсонгүй: ") + lineId;
        return false;
    }
    QJsonObject item = items.at(i).toObject();
    // "returnedQty" is 0 or negative, so adding it gives what can still go back: 3 ordered with -1
    // returned leaves 2.
    const double left = item.value(s("qty")).toDouble() + item.value(s("returnedQty")).toDouble();
    // A line with a quantity of 0 or less is itself the record of a return and cannot be returned
    // again. The test is written as not greater than 0 so that a quantity that is not a number
    // fails too.
    if (item.value(s("qty")).toDouble() <= 0 || !(qty > 0) || qty > left) {
        *why = s("Буцаах тоо буруу байна.");
        return false;
    }
    // The line keeps what was ordered and counts what went back (negative); the return itself is
    // a line of its own with the negative quantity, so the order's sums drop by its amount.
    item.insert(s("returnedQty"), item.value(s("returnedQty")).toDouble() - qty);
    // A line returned in part keeps its state; only the return that uses up the rest marks it.
    if (left - qty <= 0)
        item.insert(s("orderStatus"), returned);
    items.replace(i, item);
    // Copied from the changed line, so the return keeps its product, group, prices and order
    // number. It needs its own id because lines are looked up by id, and a "returnedQty" of 0
    // because the count belongs to the line that was ordered.
    QJsonObject back = item;
    back.insert(s("id"), newId());
    back.insert(s("date"), isoText(at));
    back.insert(s("qty"), -qty);
    back.insert(s("returnedQty"), 0);
    back.insert(s("priceTotal"), -qty * item.value(s("discountedPrice")).toDouble());
    back.insert(s("orderStatus"), returned);
    back.insert(s("itemNote"), note.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(note));
    items.append(back);
    order.insert(s("items"), items);
    settle(order);
    // What was paid beyond the new sum goes back to the customer as a refund.
    const double refund = order.value(s("pricePaid")).toDouble() - order.value(s("pricePay")).toDouble();
    // The margin of half a hundredth keeps rounding errors from producing a refund. With 27000
    // paid and 10000 returned, 17000 is due and 10000 goes back. With only 10000 paid, the same
    // return leaves 17000 due, the difference is negative and no money moves.
    if (refund > 0.005) {
        const QJsonArray paid = order.value(s("payments")).toArray();
        // The refund goes out by the way the first payment came in, even if the order was paid in
        // several ways.
        const int type = paid.isEmpty() ? cashPayment : paid.first().toObject().value(s("paymentType")).toInt(cashPayment);
        QJsonObject payback = payment(order, type, -refund);
        payback.insert(s("date"), isoText(at));
        // The type stays that of the original payment, so the name and the negative price are what
        // set a refund apart.
        payback.insert(s("paymentTypeName"), refundName());
        QJsonArray payments = order.value(s("payments")).toArray();
        payments.append(payback);
        order.insert(s("payments"), payments);
        // The refund is a payment too, so the sums are taken again; "pricePaid" then equals
        // "pricePay".
        settle(order);
    }
    // Looks only at lines with a positive quantity, the ones that were ordered. The list already
    // holds the line just added for this return, which is skipped for its negative quantity.
    bool allBack = true;
    for (const QJsonValue &v : items) {
        const QJsonObject line = v.toObject();
        if (line.value(s("qty")).toDouble() > 0 && line.value(s("orderStatus")).toInt() != returned)
            allBack = false;
    }
    if (allBack)
        order.insert(s("orderStatus"), returned);
    return true;
}

// Stands in for the payment's own name on refunds, where paymentName() would give the name of the
// way it was paid.
QString refundName()
{
    return s("Буцаалт");
}

namespace {
// Adds nothing to settle(); the sums are defined in that one place.
void recompute(QJsonObject &order)
{
    settle(order);
}

// Records a payment; a fully paid order becomes paid and gets its e-receipt.
void addPayment(QJsonObject &order, int type, double price)
{
    QJsonArray payments = order.value(s("payments")).toArray();
    payments.append(payment(order, type, price));
    order.insert(s("payments"), payments);
    recompute(order);
    // Less than half a hundredth still owed counts as paid, so sums with decimals can close.
    // Paying 10000 of 27000 leaves 17000 due and the order under payment; another 17000 closes it.
    // The receipt is made for the whole amount due, not for the last payment. Paying too much also
    // closes the order, and the surplus stays in "pricePaid".
    const double due = order.value(s("pricePay")).toDouble() - order.value(s("pricePaid")).toDouble();
    if (due < 0.005) {
        order.insert(s("orderStatus"), paid);
        QJsonArray receipts = order.value(s("posapis")).toArray();
        receipts.append(receipt(order.value(s("pricePay")).toDouble()));
        order.insert(s("posapis"), receipts);
    } else {
        order.insert(s("orderStatus"), underPayment);
    }
}

FakeReply notFound(const QString &what)
{
    return FakeReply::failure(s("Олдсонгүй: ") + what);
}

// Runs a change on one stored order and answers with the changed order.
template <typename Change>
FakeReply changeOrder(FakeMainService &service, const QString &id, Change change)
{
    // The change gets a copy of the order and answers with a failure text, or with nothing when it
    // accepts. Only then is the copy written back, so a refusal leaves the stored order as it was
    // even if the change had begun to edit. The position is found before the change runs and used
    // after it, so a change must not add or remove orders.
    QJsonArray &orders = service.collection(s("memberSales"));
    const qsizetype i = indexOf(orders, id);
    if (i < 0)
        return notFound(id);
    QJsonObject order = orders.at(i).toObject();
    if (auto failure = change(order))
        return FakeReply::failure(*failure);
    orders.replace(i, order);
    return FakeReply::envelope(order);
}

// Turns the lines of a request into order lines, without storing them. Names, groups and pictures
// come from the "products" list, but prices, discounts and quantities are taken from the request
// as sent. A product that is not in the list is not refused: its line gets a general name and the
// default group of line(). The order must already have its id, number, branch and state, because
// every line copies them.
QJsonArray linesFromBody(const QJsonArray &body, const QJsonObject &order, FakeMainService &service)
{
    QJsonArray out;
    const QJsonArray products = service.collection(s("products"));
    for (const QJsonValue &v : body) {
        const QJsonObject in = v.toObject();
        const QString productId = in.value(s("productId")).toString();
        const qsizetype p = indexOf(products, productId);
        const QString name = p >= 0 ? products.at(p).toObject().value(s("name")).toString() : s("Бүтээгдэхүүн");
        // Called with blanks for the product and zeros for the numbers, only to have all the
        // common fields present; the inserts below fill in the rest.
        QJsonObject item = line(order.value(s("id")).toString(), order.value(s("no")).toInt(),
                                order.value(s("branchId")).toString(), "", "", 0, 0, order.value(s("orderStatus")).toInt());
        item.insert(s("productId"), productId);
        item.insert(s("itemName"), name);
        if (p >= 0) {
            // The line belongs to its product's group (the reports count it there) and shows its picture.
            const QJsonObject product = products.at(p).toObject();
            // A key the product lacks reads as undefined, and inserting an undefined value removes
            // the key from the line.
            for (const char *key : {"groupId", "groupName", "imageUrl"})
                item.insert(s(key), product.value(s(key)));
        }
        item.insert(s("price"), in.value(s("price")).toDouble());
        item.insert(s("discountPercent"), in.value(s("discountPercent")).toDouble());
        item.insert(s("discountedPrice"), in.value(s("discountedPrice")).toDouble());
        item.insert(s("qty"), in.value(s("qty")).toDouble());
        item.insert(s("priceTotal"), in.value(s("discountedPrice")).toDouble() * in.value(s("qty")).toDouble());
        item.insert(s("toTake"), in.value(s("toTake")).toBool());
        out.append(item);
    }
    return out;
}

// One more than the highest number in the store, not the count of orders, so combining orders does
// not bring back a number still in use. The search starts at 1000: an empty store gives 1001, the
// eight demo orders give 1009.
int nextOrderNo(FakeMainService &service)
{
    int highest = 1000;
    for (const QJsonValue &v : service.collection(s("memberSales")))
        highest = std::max(highest, v.toObject().value(s("no")).toInt());
    return highest + 1;
}

// The handlers keep a pointer to the service and fetch the lists anew on each request, so they see
// what earlier calls and the tests have put there.
void installOrderHandlers(FakeMainService &service)
{
    FakeMainService *svc = &service;
    // Lets demoOrder() build an order with every field a reply needs, then replaces what the
    // request decides. The steps depend on each other: the lines copy the id, number and branch
    // that demoOrder() set, and the sums can be right only after the demo dishes and payments are
    // gone.
    service.on("POST", s("member/sale/create"), [svc](const RecordedRequest &r) {
        const QJsonObject body = r.json().toObject();
        const QString branchId = body.value(s("branchId")).toString();
        if (branchId.isEmpty())
            return FakeReply::failure(s("Салбар сонгоогүй байна."));
        const int no = nextOrderNo(*svc);
        const int type = body.value(s("orderType")).toInt(restaurant);
        // Every new order waits for its payment; a table-service order is paid at the end of the
        // meal, so it is under payment from the start too (the board lists it by default).
        QJsonObject order = demoOrder(newId(), no, underPayment, type, branchId);
        order.insert(s("date"), isoText(Clock::now()));
        // Overwrites the table that demoOrder() made up. If the request has no table the value is
        // undefined and the key is removed; the customer's number and name below work the same
        // way.
        order.insert(s("tableNo"), body.value(s("tableNo")));
        order.insert(s("arrivalTime"), body.value(s("arrivalTime")).toString(s("00:00:00")));
        order.insert(s("posApiBillType"), body.value(s("posApiBillType")).toInt(1));
        order.insert(s("posApiCustomerNo"), body.value(s("posApiCustomerNo")));
        order.insert(s("posApiCustomerName"), body.value(s("posApiCustomerName")));
        order.insert(s("items"), linesFromBody(body.value(s("items")).toArray(), order, *svc));
        // This clearing matters: for a table order of the vip type above 10000, demoOrder() adds a
        // first payment in cash, which would otherwise count towards the new order.
        order.insert(s("payments"), QJsonArray{});
        order.insert(s("posapis"), QJsonArray{});
        recompute(order);
        svc->collection(s("memberSales")).append(order);
        return FakeReply::envelope(order);
    });
    service.on("GET", s("member/sale/get"), [svc](const RecordedRequest &r) {
        const QJsonArray &orders = svc->collection(s("memberSales"));
        const qsizetype i = indexOf(orders, r.queryValue(s("id")));
        return i < 0 ? notFound(r.queryValue(s("id"))) : FakeReply::envelope(orders.at(i));
    });
    // Takes part payments: each call adds one, and addPayment() decides whether the order is now
    // paid. A missing price reads as 0 and is refused.
    service.on("POST", s("member/sale/pay"), [svc](const RecordedRequest &r) {
        const QJsonObject body = r.json().toObject();
        // The inner function may hold the request and body by reference because changeOrder() runs
        // it before it returns.
        return changeOrder(*svc, body.value(s("memberSaleId")).toString(), [&](QJsonObject &order) -> std::optional<QString> {
            const double price = body.value(s("price")).toDouble();
            if (!(price > 0))
                return s("Төлөх дүн буруу байна.");
            addPayment(order, body.value(s("paymentType")).toInt(cashPayment), price);
            return std::nullopt;
        });
    });
    // Pays whatever is still owed in one payment, so the caller sends no amount. The code is
    // checked before the debt, so a wrong code gets its own message even on a paid order.
    service.on("GET", s("member/sale/employee/code/use"), [svc](const RecordedRequest &r) {
        return changeOrder(*svc, r.queryValue(s("saleId")), [&](QJsonObject &order) -> std::optional<QString> {
            if (r.queryValue(s("code")) != demoEmployeeCode)
                return s("Ажилтны код буруу байна.");
            const double due = order.value(s("pricePay")).toDouble() - order.value(s("pricePaid")).toDouble();
            if (due <= 0)
                return s("Захиалга төлөгдсөн байна.");
            addPayment(order, employeeCodePayment, due);
            return std::nullopt;
        });
    });
    // Changes the state alone; lines, payments and receipts stay as they are, and no refund is
    // made.
    service.on("GET", s("member/sale/cancel"), [svc](const RecordedRequest &r) {
        return changeOrder(*svc, r.queryValue(s("id")), [](QJsonObject &order) -> std::optional<QString> {
            order.insert(s("orderStatus"), cancelled);
            return std::nullopt;
        });
    });
    // The table is stored as the text of the query, the same form demoOrder() uses. The
    // "tableChange" call below does the same but takes the order's id from "saleId".
    service.on("GET", s("member/sale/update/tableNo"), [svc](const RecordedRequest &r) {
        return changeOrder(*svc, r.queryValue(s("id")), [&](QJsonObject &order) -> std::optional<QString> {
            order.insert(s("tableNo"), r.queryValue(s("tableNo")));
            return std::nullopt;
        });
    });
    // Adds a further receipt for the order's present sum; the earlier ones stay in the list before
    // it.
    service.on("GET", s("member/sale/ebarimt/take/again"), [svc](const RecordedRequest &r) {
        return changeOrder(*svc, r.queryValue(s("saleId")), [](QJsonObject &order) -> std::optional<QString> {
            QJsonArray receipts = order.value(s("posapis")).toArray();
            receipts.append(receipt(order.value(s("pricePay")).toDouble()));
            order.insert(s("posapis"), receipts);
            return std::nullopt;
        });
    });
    // Stores the details for later reading only; receipts already in the order are not rewritten.
    service.on("PUT", s("member/sale/update/ebarimt/info"), [svc](const RecordedRequest &r) {
        const QJsonObject body = r.json().toObject();
        return changeOrder(*svc, body.value(s("id")).toString(), [&](QJsonObject &order) -> std::optional<QString> {
            order.insert(s("posApiBillType"), body.value(s("type")).toInt());
            order.insert(s("posApiCustomerName"), body.value(s("name")).toString());
            order.insert(s("posApiCustomerNo"), body.value(s("no")).toString());
            return std::nullopt;
        });
    });
    // Merges several orders into the first one named, which keeps its id, number and state.
    // Everything is gathered in copies first, and the store is touched only after all the ids have
    // been found, so an unknown id leaves each order as it was.
    service.on("POST", s("member/sale/combine"), [svc](const RecordedRequest &r) {
        const QJsonArray ids = r.json().toObject().value(s("saleIds")).toArray();
        if (ids.size() < 2)
            return FakeReply::failure(s("Нэгтгэх захиалга сонгоно уу."));
        QJsonArray &orders = svc->collection(s("memberSales"));
        const qsizetype target = indexOf(orders, ids.at(0).toString());
        if (target < 0)
            return notFound(ids.at(0).toString());
        QJsonObject combined = orders.at(target).toObject();
        const QString targetId = combined.value(s("id")).toString();
        // Repeats are dropped, and so is the first order's own id. Otherwise its lines would be
        // added twice, or the order would be removed below along with the joined ones.
        QStringList others;
        for (qsizetype k = 1; k < ids.size(); ++k)
            if (ids.at(k).toString() != targetId && !others.contains(ids.at(k).toString()))
                others << ids.at(k).toString();
        // The joined orders' lines and payments move onto the first one: what it owes is the sum.
        QJsonArray items = combined.value(s("items")).toArray();
        QJsonArray payments = combined.value(s("payments")).toArray();
        for (const QString &other : others) {
            const qsizetype i = indexOf(orders, other);
            if (i < 0)
                return notFound(other);
            const QJsonObject joined = orders.at(i).toObject();
            for (const QJsonValue &v : joined.value(s("items")).toArray()) {
                // Each moved line and payment is pointed at the surviving order, since its old
                // order is about to go.
                QJsonObject item = v.toObject();
                item.insert(s("memberSaleId"), combined.value(s("id")));
                item.insert(s("memberSaleNo"), combined.value(s("no")));
                items.append(item);
            }
            for (const QJsonValue &v : joined.value(s("payments")).toArray()) {
                QJsonObject paid = v.toObject();
                paid.insert(s("memberSaleId"), combined.value(s("id")));
                paid.insert(s("memberSaleNo"), combined.value(s("no")));
                payments.append(paid);
            }
        }
        combined.insert(s("payments"), payments);
        // The position is looked up for each removal, because every removal moves the later orders
        // up by one.
        for (const QString &other : others)
            orders.removeAt(indexOf(orders, other));
        combined.insert(s("items"), items);
        combined.insert(s("tableNo"), r.queryValue(s("tableNo")));
        recompute(combined);
        // The target may have moved as well, so its first position cannot be used: with the target
        // at 3 and a joined order removed at 1, it is now at 2.
        orders.replace(indexOf(orders, targetId), combined);
        return FakeReply::envelope(combined);
    });
    service.on("POST", s("member/sale/tableChange"), [svc](const RecordedRequest &r) {
        return changeOrder(*svc, r.queryValue(s("saleId")), [&](QJsonObject &order) -> std::optional<QString> {
            order.insert(s("tableNo"), r.queryValue(s("tableNo")));
            return std::nullopt;
        });
    });
    // The body is the list of lines itself, not an object holding it. The new lines go after the
    // present ones, and the sums are taken again while the payments stay, so what is owed grows by
    // the new lines.
    service.on("POST", s("member/sale/add/items"), [svc](const RecordedRequest &r) {
        return changeOrder(*svc, r.queryValue(s("saleId")), [&](QJsonObject &order) -> std::optional<QString> {
            if (!r.json().isArray() || r.json().toArray().isEmpty())
                return s("Нэмэх бүтээгдэхүүн алга.");
            QJsonArray items = order.value(s("items")).toArray();
            for (const QJsonValue &v : linesFromBody(r.json().toArray(), order, *svc))
                items.append(v);
            order.insert(s("items"), items);
            recompute(order);
            return std::nullopt;
        });
    });
    // Passes the return on to returnLine(), whose reason becomes the failed reply. A missing
    // quantity reads as 0 and is refused there.
    service.on("POST", s("member/sale/item/return"), [svc](const RecordedRequest &r) {
        const QJsonObject body = r.json().toObject();
        return changeOrder(*svc, body.value(s("saleId")).toString(), [&](QJsonObject &order) -> std::optional<QString> {
            QString why;
            if (!returnLine(order, body.value(s("saleItemId")).toString(), body.value(s("qty")).toDouble(),
                            body.value(s("note")).toString(), Clock::now(), &why))
                return why;
            return std::nullopt;
        });
    });
    // Filters by state and type, where 0 or a missing value lets all through, then sorts and cuts
    // out the page. The totals in the reply therefore count the filtered orders, not the whole
    // store.
    service.on("GET", s("member/sales/paging"), [svc](const RecordedRequest &r) {
        const int status = intQuery(r, "status", 0);
        const int type = intQuery(r, "type", 0);
        QList<QJsonObject> chosen;
        for (const QJsonValue &v : svc->collection(s("memberSales"))) {
            const QJsonObject order = v.toObject();
            if (status != 0 && order.value(s("orderStatus")).toInt() != status)
                continue;
            if (type != 0 && order.value(s("orderType")).toInt() != type)
                continue;
            chosen.append(order);
        }
        // The highest number comes first. The sort works on a copy, so the store keeps the
        // sequence in which orders were added.
        std::sort(chosen.begin(), chosen.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(s("no")).toInt() > b.value(s("no")).toInt();
        });
        QJsonArray all;
        for (const QJsonObject &o : chosen)
            all.append(o);
        return FakeReply::envelope(pageOf(all, intQuery(r, "page", 1), intQuery(r, "count", 10)));
    });
}

// Both branches differ only in id, name and position. The single floor has tables 1 to 20, the
// range from which demoOrder() picks a table, and its id is the branch's with "-F1" added. The
// "masterId" must match the id in masterJson(), as the "branches" call filters by it.
QJsonObject branchJson(const char *id, const char *name, const char *latitude, const char *longitude)
{
    return {{s("id"), s(id)},
            {s("code"), s(id)},
            {s("name"), s(name)},
            {s("masterId"), s("M1")},
            {s("masterName"), s("Демо ресторан")},
            {s("masterLogoUrl"), QString()},
            {s("openHour"), s("09:00:00")},
            {s("closedHour"), s("22:00:00")},
            {s("pickupOpenHour"), s("10:00:00")},
            {s("pickupClosedHour"), s("21:30:00")},
            {s("deliveryOpenHour"), s("11:00:00")},
            {s("deliveryClosedHour"), s("21:00:00")},
            {s("basePrice"), 3000},
            {s("unitPrice"), 500},
            {s("latitude"), s(latitude)},
            {s("longitude"), s(longitude)},
            {s("isCalcBalance"), false},
            {s("isPackageAutoSelected"), false},
            {s("isPickup"), true},
            {s("isDelivery"), false},
            {s("isFoodPlan"), false},
            {s("conusStartNo"), 1},
            {s("conusEndNo"), 99},
            {s("saleNoType"), 0},
            {s("floors"), QJsonArray{QJsonObject{{s("id"), QString(s(id) + s("-F1"))},
                                                 {s("branchId"), s(id)},
                                                 {s("floorNo"), 1},
                                                 {s("startTableNo"), 1},
                                                 {s("endTableNo"), 20}}}}};
}

// The branches are stored inside the restaurant as a copy, so a later change to the "branches"
// list does not show here. The bank fields repeat the first entry of the "banks" list in
// installDemoData().
QJsonObject masterJson(const QJsonArray &branches)
{
    return {{s("id"), s("M1")},
            {s("code"), s("DEMO")},
            {s("name"), s("Демо ресторан")},
            {s("vipProductId"), QJsonValue::Null},
            {s("currency"), 0},
            {s("giveVat"), true},
            {s("status"), 4},
            {s("statusNote"), QJsonValue::Null},
            {s("entityType"), 0},
            {s("entityCode"), s("5317878")},
            {s("entityName"), s("Демо ХХК")},
            {s("isVatPayer"), true},
            {s("isCityPayer"), false},
            {s("bankId"), s("BK1")},
            {s("bankName"), s("Хаан банк")},
            {s("bankCode"), s("050000")},
            {s("bankAccount"), s("5000123456")},
            {s("bankAccountName"), s("Демо ХХК")},
            {s("logoUrl"), QString()},
            {s("isDefault"), true},
            {s("defaultColor"), s("#f4841a")},
            {s("backgroundColor"), s("#f7f8fa")},
            {s("textColor"), s("#00394d")},
            {s("productModel"), 4},
            {s("productPadding"), 8},
            {s("productRadius"), 8},
            {s("groupModel"), 0},
            {s("kioskGroupModel"), 1},
            {s("groupPadding"), 8},
            {s("groupRadius"), 8},
            {s("groupIconColor"), s("#00394d")},
            {s("lang"), s("mn")},
            {s("branches"), branches}};
}

// The keys that each partial update of a restaurant applies from the body.
QStringList keysOfField(const QString &field)
{
    // Only the keys named here are taken from the request, so a partial update cannot change
    // anything else. The bank's name and code are left out on purpose of the list for "bankInfo":
    // the handler looks them up by the bank's id.
    if (field == QLatin1String("bankInfo"))
        return {s("bankId"), s("bankAccount"), s("bankAccountName")};
    if (field == QLatin1String("entityInfo"))
        return {s("entityType"), s("entityCode"), s("entityName"), s("isVatPayer"), s("isCityPayer")};
    // Known but without keys of its own, so the update succeeds and changes nothing. An unknown
    // field also gives an empty list, and the caller has to tell the two apart by name.
    if (field == QLatin1String("productGroupModel"))
        return {};
    static const QStringList single{s("giveVat"), s("defaultColor"), s("backgroundColor"), s("textColor"),
                                    s("groupIconColor"), s("productPadding"), s("productRadius"), s("groupPadding"),
                                    s("groupRadius"), s("groupModel"), s("productModel"), s("status")};
    return single.contains(field) ? QStringList{field} : QStringList{};
}

void installRestaurantHandlers(FakeMainService &service)
{
    FakeMainService *svc = &service;
    service.on("GET", s("masters"), [svc](const RecordedRequest &) {
        return FakeReply::envelope(svc->collection(s("masters")));
    });
    // Starts from the demo restaurant to have every field, then clears what belongs to that
    // restaurant alone. Colours, paddings and layouts stay as the new one's defaults, and its
    // branch list is empty. Spaces around the name matter only for the check; the name is stored
    // as sent.
    service.on("POST", s("master"), [svc](const RecordedRequest &r) {
        const QJsonObject body = r.json().toObject();
        const QString name = body.value(s("name")).toString();
        if (name.trimmed().isEmpty())
            return FakeReply::failure(s("Нэр оруулна уу."));
        QJsonObject master = masterJson(QJsonArray{});
        master.insert(s("id"), newId());
        master.insert(s("code"), QString());
        master.insert(s("name"), name);
        master.insert(s("lang"), body.value(s("lang")).toString(s("mn")));
        master.insert(s("status"), 0);
        master.insert(s("isDefault"), false);
        master.insert(s("giveVat"), false);
        // A new restaurant has no bank account and no taxpayer of its own yet.
        for (const char *key : {"bankId", "bankName", "bankCode", "bankAccount", "bankAccountName", "entityCode", "entityName"})
            master.insert(s(key), QJsonValue::Null);
        master.insert(s("entityType"), 0);
        master.insert(s("isVatPayer"), false);
        master.insert(s("isCityPayer"), false);
        svc->collection(s("masters")).append(master);
        return FakeReply::envelope(master);
    });
    // Applies one group of fields, chosen by "field" in the query, to the restaurant whose id is
    // in the body. All refusals come before the first change. For bank details the password only
    // has to be present; its value is not compared with anything.
    service.on("PUT", s("master"), [svc](const RecordedRequest &r) {
        const QString field = r.queryValue(s("field"));
        const QJsonObject body = r.json().toObject();
        QJsonArray &masters = svc->collection(s("masters"));
        const qsizetype i = indexOf(masters, body.value(s("id")).toString());
        if (i < 0)
            return notFound(body.value(s("id")).toString());
        const QStringList keys = keysOfField(field);
        if (keys.isEmpty() && field != QLatin1String("productGroupModel"))
            return FakeReply::failure(s("Тодорхойгүй талбар: ") + field);
        if (field == QLatin1String("bankInfo") && body.value(s("password")).toString().isEmpty())
            return FakeReply::failure(s("Нууц үгээ оруулна уу."));
        QJsonObject master = masters.at(i).toObject();
        // The request has to carry all the keys of the chosen field: one it leaves out is
        // undefined here and is removed from the restaurant.
        for (const QString &key : keys)
            master.insert(key, body.value(key));
        if (field == QLatin1String("bankInfo")) {
            const QJsonArray &banks = svc->collection(s("banks"));
            const qsizetype b = indexOf(banks, body.value(s("bankId")).toString());
            // Name and code follow the chosen bank instead of the request, so the three cannot
            // disagree. A bank id that is not in the list gives null for both.
            master.insert(s("bankName"), b < 0 ? QJsonValue::Null : banks.at(b).toObject().value(s("name")));
            master.insert(s("bankCode"), b < 0 ? QJsonValue::Null : banks.at(b).toObject().value(s("code")));
        }
        masters.replace(i, master);
        return FakeReply::envelope(master);
    });
    service.on("PUT", s("master/name"), [svc](const RecordedRequest &r) {
        QJsonArray &masters = svc->collection(s("masters"));
        const qsizetype i = indexOf(masters, r.queryValue(s("id")));
        if (i < 0)
            return notFound(r.queryValue(s("id")));
        QJsonObject master = masters.at(i).toObject();
        master.insert(s("name"), r.queryValue(s("name")));
        masters.replace(i, master);
        return FakeReply::envelope(master);
    });
    service.on("POST", s("master/logo"), [svc](const RecordedRequest &r) {
        QJsonArray &masters = svc->collection(s("masters"));
        const qsizetype i = indexOf(masters, r.queryValue(s("masterId")));
        if (i < 0)
            return notFound(r.queryValue(s("masterId")));
        // The picture only has to be there; its bytes are neither decoded nor kept. The restaurant
        // gets a made-up address under the reserved "invalid" domain, which never resolves.
        if (r.json().toObject().value(s("imageBase64")).toString().isEmpty())
            return FakeReply::failure(s("Зураг алга."));
        const QString name = newId() + s(".png");
        const QString url = s("https://images.invalid/") + name;
        QJsonObject master = masters.at(i).toObject();
        master.insert(s("logoUrl"), url);
        masters.replace(i, master);
        return FakeReply::envelope(QJsonObject{{s("name"), name}, {s("url"), url}});
    });
    // The id is checked before the loop, because the loop clears the mark on every restaurant but
    // the named one; an unknown id would leave none marked.
    service.on("PUT", s("master/isDefault"), [svc](const RecordedRequest &r) {
        QJsonArray &masters = svc->collection(s("masters"));
        if (indexOf(masters, r.queryValue(s("id"))) < 0)
            return notFound(r.queryValue(s("id")));
        for (qsizetype i = 0; i < masters.size(); ++i) {
            QJsonObject master = masters.at(i).toObject();
            master.insert(s("isDefault"), master.value(s("id")).toString() == r.queryValue(s("id")));
            masters.replace(i, master);
        }
        return FakeReply::envelope();
    });
    // The copy takes over everything but the id, name, default mark and status. Its branches are
    // copied inside it with their old ids, and the "branches" list gets no new entries, so asking
    // for the branches of the copy's id finds none.
    service.on("POST", s("master/duplicate"), [svc](const RecordedRequest &r) {
        QJsonArray &masters = svc->collection(s("masters"));
        const qsizetype i = indexOf(masters, r.queryValue(s("id")));
        if (i < 0)
            return notFound(r.queryValue(s("id")));
        QJsonObject copy = masters.at(i).toObject();
        copy.insert(s("id"), newId());
        copy.insert(s("name"), copy.value(s("name")).toString() + s(" (хуулбар)"));
        copy.insert(s("isDefault"), false);
        copy.insert(s("status"), 0);
        masters.append(copy);
        return FakeReply::envelope(copy);
    });
    // The id is checked first and the password second, which again only has to be non-empty. The
    // entries in the "branches" list stay.
    service.on("DELETE", s("master/delete"), [svc](const RecordedRequest &r) {
        QJsonArray &masters = svc->collection(s("masters"));
        const qsizetype i = indexOf(masters, r.queryValue(s("id")));
        if (i < 0)
            return notFound(r.queryValue(s("id")));
        if (r.queryValue(s("password")).isEmpty())
            return FakeReply::failure(s("Нууц үгээ оруулна уу."));
        masters.removeAt(i);
        return FakeReply::envelope();
    });
    service.on("GET", s("products"), [svc](const RecordedRequest &) {
        return FakeReply::envelope(svc->collection(s("products")));
    });
    // Searches the separate "mastersPublic" list, not the member's own restaurants in "masters".
    // Case is ignored and the text may stand anywhere in the name; a blank search gives all.
    service.on("GET", s("masters/paging"), [svc](const RecordedRequest &r) {
        const QString search = r.queryValue(s("search")).trimmed();
        QJsonArray chosen;
        for (const QJsonValue &v : svc->collection(s("mastersPublic")))
            if (search.isEmpty() || v.toObject().value(s("name")).toString().contains(search, Qt::CaseInsensitive))
                chosen.append(v);
        return FakeReply::envelope(pageOf(chosen, intQuery(r, "page", 1), intQuery(r, "count", 20)));
    });
    service.on("GET", s("banks"), [svc](const RecordedRequest &) {
        return FakeReply::envelope(svc->collection(s("banks")));
    });
    // An account is found when the bank code is in the "banks" list and the number is not empty,
    // whatever the number is. The holder's name is always the same.
    service.on("GET", s("account/name"), [svc](const RecordedRequest &r) {
        const QString account = r.queryValue(s("account"));
        bool known = false;
        for (const QJsonValue &v : svc->collection(s("banks")))
            known = known || v.toObject().value(s("code")).toString() == r.queryValue(s("bankCode"));
        if (!known || account.isEmpty())
            return FakeReply::failure(s("Данс олдсонгүй."));
        return FakeReply::envelope(QJsonObject{{s("iban"), s("MN12") + account}, {s("name"), s("Демо Эзэмшигч")}});
    });
    service.on("GET", s("branch"), [svc](const RecordedRequest &r) {
        const QJsonArray &branches = svc->collection(s("branches"));
        const qsizetype i = indexOf(branches, r.queryValue(s("id")));
        return i < 0 ? notFound(r.queryValue(s("id"))) : FakeReply::envelope(branches.at(i));
    });
    service.on("GET", s("branches"), [svc](const RecordedRequest &r) {
        QJsonArray chosen;
        for (const QJsonValue &v : svc->collection(s("branches")))
            if (v.toObject().value(s("masterId")).toString() == r.queryValue(s("masterId")))
                chosen.append(v);
        return FakeReply::envelope(chosen);
    });
}

// Serves whatever is in the "notifications" store at the time of the request, so the list can be
// replaced after this has run.
void installNotificationHandlers(FakeMainService &service)
{
    FakeMainService *svc = &service;
    service.on("GET", s("notification/paging"), [svc](const RecordedRequest &r) {
        QList<QJsonObject> all;
        for (const QJsonValue &v : svc->collection(s("notifications")))
            all.append(v.toObject());
        // Newest first, by comparing the date texts, so all of them need the same format. A record
        // without a date compares as empty and ends up last.
        std::sort(all.begin(), all.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(s("date")).toString() > b.value(s("date")).toString();
        });
        QJsonArray sorted;
        for (const QJsonObject &o : all)
            sorted.append(o);
        return FakeReply::envelope(pageOf(sorted, intQuery(r, "page", 1), intQuery(r, "count", 20)));
    });
    // Can only mark as read; no value is taken from the request, and repeating the call changes
    // nothing more.
    service.on("GET", s("notification/update/read"), [svc](const RecordedRequest &r) {
        QJsonArray &list = svc->collection(s("notifications"));
        const qsizetype i = indexOf(list, r.queryValue(s("id")));
        if (i < 0)
            return notFound(r.queryValue(s("id")));
        QJsonObject n = list.at(i).toObject();
        n.insert(s("isRead"), true);
        list.replace(i, n);
        return FakeReply::envelope();
    });
}

// The age is counted back from now: 86400 + 600 seconds is a day and ten minutes ago.
QJsonObject notification(const char *name, const char *content, int type, const QString &route, qint64 ageSeconds,
                         bool isRead)
{
    return {{s("id"), newId()},
            {s("name"), s(name)},
            {s("content"), s(content)},
            {s("date"), isoText(Clock::now().addSecs(-ageSeconds))},
            {s("isRead"), isRead},
            {s("route"), route},
            {s("type"), type},
            {s("imgUrl"), QString()},
            {s("typeImgUrl"), QString()},
            {s("allUser"), false},
            {s("isSend"), true}};
}
} // namespace

// One list for the whole process, handed out for changing. What is added stays until it is
// removed, also for services made later. Orders copy the methods when they are built, so an
// addition does not reach orders that already exist.
QJsonArray &extraPaymentMethods()
{
    static QJsonArray extra;
    return extra;
}

QJsonArray paymentMethods()
{
    QJsonArray methods = basePaymentMethods();
    for (const QJsonValue &method : extraPaymentMethods())
        methods.append(method);
    return methods;
}

// The cash and employee code types use the constants that paymentName() and the pay handlers use;
// the names here repeat those paymentName() gives and should change with them.
QJsonArray basePaymentMethods()
{
    return {QJsonObject{{s("id"), s("PM-CASH")}, {s("paymentType"), cashPayment}, {s("name"), s("Бэлэн мөнгө")},
                        {s("imgUrl"), QJsonValue::Null}, {s("note"), QString()}},
            QJsonObject{{s("id"), s("PM-CARD")}, {s("paymentType"), 8}, {s("name"), s("Карт")},
                        {s("imgUrl"), QJsonValue::Null}, {s("note"), QString()}},
            QJsonObject{{s("id"), s("PM-EMPLOYEE")}, {s("paymentType"), employeeCodePayment},
                        {s("name"), s("Ажилтны код")}, {s("imgUrl"), QJsonValue::Null}, {s("note"), QString()}}};
}

// Derives the order's content from its number, so the same number always gives the same dishes,
// quantities and table; only the dates and the ids of lines and payments differ between calls. For
// 1001 the day number is 1, the table is 1001 % 20 + 1 = 2, and the date is 1001 % 50 = 1 step of
// ten minutes ago. The order is returned without being stored.
QJsonObject demoOrder(const QString &id, int no, int orderStatus, int orderType, const QString &branchId)
{
    const bool settled = orderStatus == paid || orderStatus == ready || orderStatus == completed;
    // The lines of a returned order start as completed and are then taken back one by one through
    // returnLine(), which marks them itself.
    const int lineStatus = orderStatus == returned ? completed : orderStatus;
    QJsonObject order{{s("id"), id},
                      {s("no"), no},
                      {s("dayNo"), no % 1000},
                      {s("tableNo"), orderType == vip || orderType == restaurant ? QJsonValue(QString::number(no % 20 + 1))
                                                                                  : QJsonValue(QJsonValue::Null)},
                      {s("saleDeviceType"), 1},
                      {s("printCount"), 1},
                      {s("masterName"), s("Демо ресторан")},
                      {s("masterLogoUrl"), QString()},
                      {s("branchId"), branchId},
                      {s("branchName"), branchName(branchId)},
                      {s("memberAddressName"), QJsonValue::Null},
                      {s("date"), isoText(Clock::now().addSecs(-(no % 50) * 600))},
                      {s("arrivalTime"), s("00:00:00")},
                      {s("orderType"), orderType},
                      {s("priceService"), 0},
                      {s("voucherPercent"), 0},
                      {s("orderStatus"), orderStatus},
                      {s("isPrint"), true},
                      {s("posApiBillType"), 1},
                      {s("posApiCustomerName"), QString()},
                      {s("posApiCustomerNo"), QString()},
                      {s("latitude"), s("47.918814770915816")},
                      {s("longitude"), s("106.91757972896728")},
                      {s("paymentMethods"), paymentMethods()},
                      {s("payments"), QJsonArray{}},
                      {s("posapis"), QJsonArray{}}};
    // Two or three dishes of the demo menu at their menu prices, a different choice by number.
    static const char *const lineups[][3] = {
        {"P-TSUIVAN", "P-MILKTEA", nullptr}, {"P-BUUZ", "P-BANSH", "P-COLA"}, {"P-KHUUSHUUR", "P-MILKTEA", nullptr},
        {"P-CHICKEN", "P-JUICE", nullptr},   {"P-SET", "P-WATER", nullptr},   {"P-PLOV", "P-GURIL", "P-CAPPUCCINO"},
        {"P-CAESAR", "P-COLA", nullptr}};
    // Seven choices taken in turn: 1001 % 7 is 0 and picks the first, 1002 the second. The unused
    // third place is null and is skipped below, as is a product that the menu's seed does not
    // have.
    const auto &lineup = lineups[no % int(std::size(lineups))];
    QJsonArray items;
    int k = 0;
    for (const char *productId : lineup) {
        if (!productId)
            continue;
        const std::optional<DemoMenu::MenuItem> product = DemoMenu::seedItem(s(productId));
        if (!product)
            continue;
        // The quantities alternate between 1 and 2 along the lines: order 1001 has 1 + 1001 % 2 =
        // 2 of the first dish and 1 + 1002 % 2 = 1 of the second.
        QJsonObject item = line(id, no, branchId, productId, "", product->discountedPrice, double(1 + (no + k) % 2),
                                lineStatus);
        item.insert(s("itemName"), product->name);
        item.insert(s("price"), product->price);
        item.insert(s("discountPercent"), product->discountPercent);
        item.insert(s("groupId"), product->groupId);
        item.insert(s("groupName"), product->groupName);
        items.append(item);
        ++k;
    }
    order.insert(s("items"), items);
    // The total has to be known before the payments can be split, so the sums are taken here and
    // again after the payments are in.
    recompute(order);
    const double total = order.value(s("pricePay")).toDouble();
    if (settled || orderStatus == returned) {
        // Paid in full: part in cash, the rest by card.
        const double cash = std::min(total, 10000.0);
        // At most 10000 is paid in cash: a total of 27000 becomes 10000 in cash and 17000 by card,
        // while 8000 is cash alone with no empty card payment.
        QJsonArray payments{payment(order, cashPayment, cash)};
        if (total > cash)
            payments.append(payment(order, 8, total - cash));
        order.insert(s("payments"), payments);
        order.insert(s("posapis"), QJsonArray{receipt(total)});
        recompute(order);
        // Loops over the list as it was before the returns, because returnLine() adds lines to the
        // order's own list. Each pass refunds its line's amount, so the order ends with both sums
        // at 0. The reason is not read, as each line is returned once with its full quantity.
        if (orderStatus == returned) {
            // Everything came back: each line is returned in full and the money refunded.
            for (const QJsonValue &v : items) {
                QString why;
                returnLine(order, v.toObject().value(s("id")).toString(), v.toObject().value(s("qty")).toDouble(), QString(),
                           Clock::now(), &why);
            }
        }
    } else if (orderStatus == underPayment && orderType == vip && total > 10000) {
        // A table that paid part of its bill already.
        order.insert(s("payments"), QJsonArray{payment(order, cashPayment, 10000)});
        recompute(order);
    }
    return order;
}

// Registers the calls without any data, for a caller that fills the lists itself; until then the
// handlers find empty lists or nothing.
void installHandlers(FakeMainService &service)
{
    installOrderHandlers(service);
    installRestaurantHandlers(service);
    installNotificationHandlers(service);
}

// Each list is assigned, not added to, so a second call starts over from the same state and drops
// the changes made since.
void installDemoData(FakeMainService &service)
{
    installHandlers(service);

    const QJsonArray branches{branchJson("B1", "Төв салбар", "47.918814770915816", "106.91757972896728"),
                              branchJson("B2", "Зайсан салбар", "47.8864", "106.9057")};
    // One list of branches goes both into its own store and into the restaurant, so the two agree
    // at the start.
    service.collection(s("branches")) = branches;
    service.collection(s("masters")) = QJsonArray{masterJson(branches)};
    service.collection(s("banks")) = QJsonArray{
        QJsonObject{{s("id"), s("BK1")}, {s("name"), s("Хаан банк")}, {s("code"), s("050000")}, {s("bankType"), 0}},
        QJsonObject{{s("id"), s("BK2")}, {s("name"), s("Голомт банк")}, {s("code"), s("150000")}, {s("bankType"), 0}},
        QJsonObject{{s("id"), s("BK3")}, {s("name"), s("Худалдаа хөгжлийн банк")}, {s("code"), s("040000")},
                    {s("bankType"), 0}}};
    service.collection(s("mastersPublic")) = QJsonArray{
        QJsonObject{{s("id"), s("M1")}, {s("name"), s("Демо ресторан")}, {s("hint"), s("Монгол хоол")},
                    {s("logoUrl"), QString()}, {s("openHour"), s("09:00:00")}, {s("closeHour"), s("22:00:00")}},
        QJsonObject{{s("id"), s("M2")}, {s("name"), s("Кофе шоп")}, {s("hint"), s("Кофе, бялуу")},
                    {s("logoUrl"), QString()}, {s("openHour"), s("08:00:00")}, {s("closeHour"), s("20:00:00")}},
        QJsonObject{{s("id"), s("M3")}, {s("name"), s("Шөнийн пицца")}, {s("hint"), s("24 цаг")},
                    {s("logoUrl"), QString()}, {s("openHour"), s("00:00:00")}, {s("closeHour"), s("00:00:00")}}};

    QJsonArray &orders = service.collection(s("memberSales"));
    // Covers every state from pending to completed, with pending twice. The ids are fixed, not
    // random, because the notifications refer to orders by them.
    orders = QJsonArray{demoOrder(s("S1001"), 1001, completed, restaurant, s("B1")),
                        demoOrder(s("S1002"), 1002, paid, pickup, s("B1")),
                        demoOrder(s("S1003"), 1003, underPayment, restaurant, s("B1")),
                        demoOrder(s("S1004"), 1004, pending, vip, s("B1")),
                        demoOrder(s("S1005"), 1005, pending, vip, s("B1")),
                        demoOrder(s("S1006"), 1006, cancelled, restaurant, s("B2")),
                        demoOrder(s("S1007"), 1007, returned, delivery, s("B2")),
                        demoOrder(s("S1008"), 1008, ready, pickup, s("B2"))};

    // Four simple entries with random ids, one for each type number. DemoNotifications::install()
    // replaces them when it runs after this.
    service.collection(s("notifications")) = QJsonArray{
        notification("И-баримт", "#bold_S1002 захиалгын и-баримт үүслээ.", 1, s("S1002"), 90, false),
        notification("Төлбөр", "#bold_S1003 захиалгад #money_10000 төлөгдлөө.", 2, s("S1003"), 3600 * 3, false),
        notification("Захиалга", "Шинэ захиалга #bold_S1004 ирлээ.", 3, s("S1004"), 86400 + 600, true),
        notification("Мэдэгдэл", "Демо системд тавтай морил.", 0, QString(), 86400 * 3, true)};
}

// Pays an order as the "member/sale/pay" call does, but without a request, including the change to
// paid and the receipt. An unknown id or an amount that is not above 0 gives false and changes
// nothing.
bool payOrder(FakeMainService &service, const QString &id, int paymentType, double price)
{
    QJsonArray &orders = service.collection(s("memberSales"));
    const qsizetype i = indexOf(orders, id);
    if (i < 0 || !(price > 0))
        return false;
    QJsonObject order = orders.at(i).toObject();
    addPayment(order, paymentType, price);
    orders.replace(i, order);
    return true;
}

} // namespace DemoOrders
