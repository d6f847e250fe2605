/*
 * Checks how orders, their lines, payments, receipts and history pages are read from JSON, written
 * back, turned into derived values and sent to the main service. Small builders give readable JSON
 * objects, and the data tables change one key at a time through with(), so a refusal can be traced
 * to that key. Derived values such as print, return and VIP flags also depend on the app mode or
 * order type in Utils::state(), which is why init() and cleanup() reset them. The last tests go
 * the whole way through the fake service, where each reply is read back into an order before the
 * next step uses it.
 */
#include "fixedClock.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "lang.h"
#include "memberSale.h"
#include "memberSalesPaging.h"
#include "request.h"
#include "testSupport.h"
#include "wireCheck.h"
#include "themeColors.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <functional>

using TestSupport::await;
using Query = QList<QPair<QString, QString>>;
using Call = std::function<QCoro::Task<MyResult>()>;
using Payments = QList<QPair<int, double>>;
// Lets a callable be stored in a test data column; addColumn and QFETCH work only with types known
// to the meta-type system.
Q_DECLARE_METATYPE(Call)

using namespace std::chrono_literals;

namespace {
// Literals here include Cyrillic text, so they are decoded as UTF-8.
QString s(const char *text) { return QString::fromUtf8(text); }
// Has two uses. Passed to with() it removes the key, because a JSON object drops a key that is set
// to Undefined; in the call table it stands for a request without a body.
const QJsonValue missing(QJsonValue::Undefined);

// Holds the keys that the reader insists on, so that taking one away makes a refusal case.
// orderType 3 reads as pickup and orderStatus 4 as under_payment. The optional keys are left out
// on purpose: minimalOrderReadsDefaults() checks what they become.
QJsonObject minimalOrder()
{
    return {{s("id"), s("S1")},          {s("no"), 1001},          {s("dayNo"), 7},
            {s("saleDeviceType"), 1},    {s("printCount"), 2},     {s("branchId"), s("B1")},
            {s("date"), s("2024-03-05T14:30:15")}, {s("orderType"), 3}, {s("price"), 27000},
            {s("pricePay"), 27000},      {s("pricePaid"), 0},      {s("orderStatus"), 4}};
}

// The amounts agree with each other: 12000 less 10 percent is 10800, and two of them make 21600.
// orderStatus 5 reads as paid.
QJsonObject lineJson()
{
    return {{s("id"), s("L1")},          {s("memberSaleId"), s("S1")}, {s("branchId"), s("B1")},
            {s("memberSaleNo"), 1001},   {s("productId"), s("P1")},    {s("itemName"), s("Цуйван")},
            {s("price"), 12000},         {s("discountPercent"), 10},   {s("discountedPrice"), 10800},
            {s("qty"), 2},               {s("priceTotal"), 21600},     {s("orderStatus"), 5},
            {s("toTake"), true},         {s("returnedQty"), 0},        {s("isSendNotification"), false},
            {s("floorNo"), 1}};
}

// The defaults describe a cash payment, as type 10 is counted by cashAmount(). The date, type name
// and invoice ids are left out because they are optional.
QJsonObject paymentJson(int type = 10, double price = 10000)
{
    return {{s("id"), s("PAY1")}, {s("memberSaleId"), s("S1")}, {s("memberSaleNo"), 1001},
            {s("price"), price},   {s("paymentType"), type}};
}

// The note is empty but present, which is enough; leaving the key out is refused. imgUrl is
// optional and left out.
QJsonObject methodJson()
{
    return {{s("id"), s("PM1")}, {s("paymentType"), 10}, {s("name"), s("Бэлэн")}, {s("note"), s("")}};
}

// A successful receipt, with its amounts as text and not as numbers. The date, lottery and
// customer name are absent, and receiptReader() depends on that.
QJsonObject receiptJson()
{
    return {{s("success"), true}, {s("amount"), s("27000.00")}, {s("billType"), s("1")}, {s("billId"), s("B-1")},
            {s("merchantId"), s("5317878")}, {s("vat"), s("2454.55")}, {s("cityTax"), s("0.00")}};
}

// Gives back a changed copy and leaves the passed object alone, so calls can be nested to change
// two keys, as the payment test does.
QJsonObject with(const QJsonObject &object, const QString &key, const QJsonValue &value)
{
    return TestSupport::withKey(object, key, value);
}

// Only success matters to the print and VAT flags; the bill id is filled in just for a successful
// attempt.
MemberSalePosApi attempt(bool success)
{
    MemberSalePosApi p;
    p.success = success;
    p.billId = success ? s("ok") : QString();
    return p;
}

// Sets just the two fields that the payment sums depend on.
MemberSalePayment paid(int type, double price)
{
    MemberSalePayment p;
    p.paymentType = type;
    p.price = price;
    return p;
}
} // namespace

class TestOrders : public QObject
{
    Q_OBJECT

private:
    // Started and stopped around each test, so scripted replies and recorded requests belong to a
    // single run of the service.
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // App mode, order type and theme are shared by the whole program, and isCanPrint(),
    // isCanReturn(), isNewVip() and statusColor() read them. They get fixed values here, because
    // an earlier test or data row may have changed them.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        Utils::state().setAppMode(AppMode::user);
        Utils::state().setOrderType(OrderType::none);
        ThemeColors::setCurrent(ThemeColors::light());
    }

    // Runs after a failed test too, so a check that leaves the body early can't pass its app mode
    // on.
    void cleanup()
    {
        service.stop();
        Utils::state().setAppMode(AppMode::user);
        Utils::state().setOrderType(OrderType::none);
    }

    // ---- Readers ----

    void newOrderHoldsItsDefaults()
    {
        const MemberSale n;
        QCOMPARE(n.id, QString());
        QCOMPARE(n.printCount, 1);
        // A new order holds an empty text here, not an absent value. An order read without the key
        // holds no value at all, as minimalOrderReadsDefaults() shows, so the two don't compare
        // equal.
        QCOMPARE(n.tableNo, std::optional(QString()));
        QCOMPARE(n.masterName, std::optional(QString()));
        QVERIFY(!n.date.isValid());
        // Unset in a new order, while a read order without the key gets zero. Both are written as
        // 00:00:00.
        QVERIFY(!n.arrivalTime);
        QCOMPARE(n.orderType, OrderType::restaurant);
        QCOMPARE(n.orderStatus, OrderStatus::pending);
        QCOMPARE(n.posApiBillType, EbarimtType::person);
        // A new order has no position; the fallback coordinates come from the reader alone.
        QVERIFY(!n.latitude);
        QVERIFY(!n.longitude);
    }

    // Pins down what each absent optional key turns into. Three outcomes occur: a plain default
    // such as 0 or false, a fixed fallback value, and an absent optional.
    void minimalOrderReadsDefaults()
    {
        QString error;
        const auto o = MemberSale::fromJson(minimalOrder(), &error);
        QVERIFY2(o, qPrintable(error));
        QCOMPARE(o->id, s("S1"));
        QCOMPARE(o->no, 1001);
        QCOMPARE(o->dayNo, 7);
        QCOMPARE(o->saleDeviceType, 1);
        QCOMPARE(o->printCount, 2);
        // The text has no zone, so the expected value is a local time.
        QCOMPARE(o->date, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
        QCOMPARE(o->orderType, OrderType::pickup);
        QCOMPARE(o->orderStatus, OrderStatus::under_payment);
        QCOMPARE(o->priceService, 0.0);
        QCOMPARE(o->voucherPercent, 0.0);
        QCOMPARE(o->isPrint, false);
        QCOMPARE(o->posApiBillType, EbarimtType::person);
        QCOMPARE(o->arrivalTime, std::optional<Duration>(Duration(0)));
        // Without a key the reader puts in fixed coordinates, so a present latitude doesn't prove
        // that the service sent one.
        QCOMPARE(o->latitude, std::optional(47.918814770915816));
        QCOMPARE(o->longitude, std::optional(106.91757972896728));
        // Absent text stays absent and doesn't become an empty string.
        QVERIFY(!o->tableNo);
        QVERIFY(!o->branchName);
        QVERIFY(!o->posApiCustomerNo);
        QVERIFY(o->items.isEmpty() && o->payments.isEmpty() && o->paymentMethods.isEmpty() && o->posapis.isEmpty());
        // A read order without an arrival time sends zero.
        QCOMPARE(o->toMap().value(s("arrivalTime")), QJsonValue(s("00:00:00")));
    }

    // Gives the optional keys values that differ from their defaults, so a key that was ignored
    // would show up in the comparisons.
    void fullOrderReads()
    {
        QJsonObject json = minimalOrder();
        json.insert(s("tableNo"), s("12"));
        json.insert(s("masterName"), s("Демо"));
        json.insert(s("branchName"), s("Төв"));
        json.insert(s("arrivalTime"), s("13:05:00"));
        json.insert(s("priceService"), 500);
        json.insert(s("voucherPercent"), 10.5);
        json.insert(s("isPrint"), true);
        json.insert(s("posApiBillType"), 2);
        json.insert(s("posApiCustomerNo"), s("5317878"));
        // Coordinates arrive as decimal text. A JSON number is refused, as the longitude row of
        // refusedOrders_data() shows.
        json.insert(s("latitude"), s("47.5"));
        json.insert(s("longitude"), s("106.25"));
        json.insert(s("memberId"), s("U1"));
        // Null is accepted for this key and doesn't make the order unreadable.
        json.insert(s("contactPhone"), QJsonValue::Null);
        json.insert(s("voucher"), QJsonObject{{s("id"), s("V1")}, {s("masterId"), s("M1")}, {s("branchId"), s("B1")},
                                               {s("date"), s("2024-03-01")}, {s("endDate"), s("2024-04-01")},
                                               {s("phone"), s("99119911")}, {s("promoCode"), s("SALE")},
                                               {s("percent"), 10}, {s("status"), 0}, {s("imageUrl"), s("")}});
        // The category is added to the line so that the check below proves it is dropped, and not
        // merely missing from the input.
        QJsonObject lineWithCategory = lineJson();
        lineWithCategory.insert(s("categoryId"), s("C9"));
        json.insert(s("items"), QJsonArray{lineWithCategory});
        json.insert(s("payments"), QJsonArray{paymentJson()});
        json.insert(s("paymentMethods"), QJsonArray{methodJson()});
        // The second receipt has nothing but success false, which is enough for a failed attempt
        // to be read.
        json.insert(s("posapis"), QJsonArray{receiptJson(), QJsonObject{{s("success"), false}}});
        QString error;
        const auto o = MemberSale::fromJson(json, &error);
        QVERIFY2(o, qPrintable(error));
        QCOMPARE(o->tableNoText(), s("12"));
        // 13:05:00 is read as a length of time, 13 hours and 5 minutes, and not as a clock time.
        // Writing it gives the same text again.
        QCOMPARE(o->arrivalTime, std::optional<Duration>(13h + 5min));
        QCOMPARE(o->priceService, 500.0);
        QCOMPARE(o->voucherPercent, 10.5);
        QCOMPARE(o->isPrint, true);
        QCOMPARE(o->posApiBillType, EbarimtType::company);
        QCOMPARE(o->latitude, std::optional(47.5));
        QCOMPARE(o->longitude, std::optional(106.25));
        QCOMPARE(o->items.size(), 1);
        // A line read from the service never keeps a category.
        QCOMPARE(o->items.first().categoryId, QString());
        QCOMPARE(o->items.first().discountedPrice, 10800.0);
        QCOMPARE(o->items.first().orderStatus, OrderStatus::paid);
        QCOMPARE(o->payments.size(), 1);
        QCOMPARE(o->paymentMethods.size(), 1);
        // The failed attempt is kept in the list; choosing the successful one is left to
        // firstPosApi().
        QCOMPARE(o->posapis.size(), 2);
        QCOMPARE(o->toMap().value(s("arrivalTime")), QJsonValue(s("13:05:00")));
    }

    // Each row spoils one key of an otherwise readable order. The columns hold the key and its
    // replacement value.
    void refusedOrders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
        const QJsonValue null(QJsonValue::Null);
        // Text keys: absent, null and a number are each refused, so there is no silent conversion
        // from 1 to "1".
        for (const char *key : {"id", "branchId", "date"}) {
            QTest::addRow("%s missing", key) << s(key) << missing;
            QTest::addRow("%s null", key) << s(key) << null;
            QTest::addRow("%s number", key) << s(key) << QJsonValue(1);
        }
        // Whole-number keys must be JSON numbers without a fraction. The text "1" and the number
        // 1.5 are both refused instead of being converted or cut to 1.
        for (const char *key : {"no", "dayNo", "saleDeviceType", "printCount", "orderType", "orderStatus"}) {
            QTest::addRow("%s missing", key) << s(key) << missing;
            QTest::addRow("%s text", key) << s(key) << QJsonValue(s("1"));
            QTest::addRow("%s fraction", key) << s(key) << QJsonValue(1.5);
        }
        // Amounts may have a fraction, so this loop has no fraction row, but they have to be
        // numbers.
        for (const char *key : {"price", "pricePay", "pricePaid"}) {
            QTest::addRow("%s missing", key) << s(key) << missing;
            QTest::addRow("%s text", key) << s(key) << QJsonValue(s("100"));
        }
        QTest::newRow("date not a date") << s("date") << QJsonValue(s("yesterday"));
        // One past the last order type, since 4 is vip. The status row works the same way: 7 is
        // completed, so 8 is the first value refused.
        QTest::newRow("orderType out of range") << s("orderType") << QJsonValue(5);
        QTest::newRow("orderStatus out of range") << s("orderStatus") << QJsonValue(8);
        QTest::newRow("posApiBillType out of range") << s("posApiBillType") << QJsonValue(5);
        // The optional keys may be left out, but when present they must have the right type. A
        // default isn't used to cover up a wrong value.
        QTest::newRow("priceService text") << s("priceService") << QJsonValue(s("0"));
        QTest::newRow("isPrint number") << s("isPrint") << QJsonValue(1);
        QTest::newRow("tableNo number") << s("tableNo") << QJsonValue(12);
        QTest::newRow("arrivalTime not a duration") << s("arrivalTime") << QJsonValue(s("noon"));
        QTest::newRow("latitude not decimal") << s("latitude") << QJsonValue(s("north"));
        // Empty text isn't treated as an absent coordinate: without the key the order gets the
        // fallback, with an empty text it is refused.
        QTest::newRow("latitude empty") << s("latitude") << QJsonValue(s(""));
        QTest::newRow("longitude number") << s("longitude") << QJsonValue(106.9);
        // The reader checks the type of these ids although the order doesn't keep them, so a wrong
        // type still refuses the order.
        QTest::newRow("memberId number (dropped)") << s("memberId") << QJsonValue(5);
        QTest::newRow("voucherId number (dropped)") << s("voucherId") << QJsonValue(5);
        QTest::newRow("voucher not an object") << s("voucher") << QJsonValue(s("V1"));
        // The voucher has the other keys that fullOrderReads() gives it, which leaves promoCode as
        // the reason for the refusal.
        QTest::newRow("voucher without promoCode")
            << s("voucher")
            << QJsonValue(QJsonObject{{s("id"), s("V1")}, {s("masterId"), s("M1")}, {s("branchId"), s("B1")},
                                      {s("date"), s("2024-03-01")}, {s("endDate"), s("2024-04-01")},
                                      {s("phone"), s("1")}, {s("percent"), 10}, {s("status"), 0},
                                      {s("imageUrl"), s("")}});
        QTest::newRow("items not a list") << s("items") << QJsonValue(QJsonObject{});
        // From here on the fault lies inside a nested object. One unreadable line, payment, method
        // or receipt makes the whole order unreadable; it isn't skipped.
        QTest::newRow("item without floorNo") << s("items") << QJsonValue(QJsonArray{with(lineJson(), s("floorNo"), missing)});
        QTest::newRow("payment without memberSaleNo")
            << s("payments") << QJsonValue(QJsonArray{with(paymentJson(), s("memberSaleNo"), missing)});
        QTest::newRow("method without note") << s("paymentMethods") << QJsonValue(QJsonArray{with(methodJson(), s("note"), missing)});
        QTest::newRow("receipt without vat") << s("posapis") << QJsonValue(QJsonArray{with(receiptJson(), s("vat"), missing)});
    }

    // A refusal must also fill in the error text, since the empty result alone doesn't tell which
    // key was at fault.
    void refusedOrders()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QString error;
        QVERIFY(!MemberSale::fromJson(with(minimalOrder(), key, value), &error));
        QVERIFY2(!error.isEmpty(), "the failure has a reason");
    }

    // The loop names the keys a line can't do without. The rows after it cover optional keys,
    // where a wrong type is refused but null or a proper value is read.
    void lineReader_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("readable");
        for (const char *key : {"id", "memberSaleId", "productId", "itemName", "branchId", "price", "discountPercent",
                                "discountedPrice", "qty", "priceTotal", "orderStatus", "toTake", "returnedQty",
                                "memberSaleNo", "isSendNotification", "floorNo"})
            QTest::addRow("%s missing", key) << s(key) << missing << false;
        QTest::newRow("orderStatus out of range") << s("orderStatus") << QJsonValue(8) << false;
        QTest::newRow("date unparsable") << s("date") << QJsonValue(s("2024-13-45x")) << false;
        QTest::newRow("itemNote number") << s("itemNote") << QJsonValue(3) << false;
        QTest::newRow("groupName number") << s("groupName") << QJsonValue(3) << false;
        QTest::newRow("date given") << s("date") << QJsonValue(s("2024-03-05 10:00:00")) << true;
        // Null counts as absent here, so lineReader() can expect an unset imageUrl in all of its
        // readable rows.
        QTest::newRow("imageUrl null") << s("imageUrl") << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("itemNote given") << s("itemNote") << QJsonValue(s("халуун")) << true;
    }

    void lineReader()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, readable);
        QString error;
        const auto line = MemberSaleItem::fromJson(with(lineJson(), key, value), &error);
        QCOMPARE(bool(line), readable);
        // Unreadable rows end here, because the checks that follow dereference the line.
        if (!line) {
            QVERIFY(!error.isEmpty());
            return;
        }
        // lineJson() has no group or category, and both become empty text, not an absent value.
        QCOMPARE(line->groupId, QString());
        QCOMPARE(line->categoryId, QString());
        QVERIFY(!line->imageUrl);
        QCOMPARE(line->toTake, true);
    }

    void paymentAndMethodReaders()
    {
        auto p = MemberSalePayment::fromJson(paymentJson(20, 5000));
        QVERIFY(p);
        QCOMPARE(p->paymentType, 20);
        QCOMPARE(p->price, 5000.0);
        // An absent type name becomes empty text, whereas an absent date stays unset.
        QCOMPARE(p->paymentTypeName, QString());
        QVERIFY(!p->date);
        p = MemberSalePayment::fromJson(with(with(paymentJson(), s("date"), s("2024-03-05T10:00:00Z")),
                                             s("paymentTypeName"), s("Бэлэн")));
        QVERIFY(p);
        // The trailing Z makes this a UTC time, unlike the order date without a zone, which is
        // read as local.
        QCOMPARE(p->date, std::optional(QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC)));
        QCOMPARE(p->paymentTypeName, s("Бэлэн"));
        // The key is passed on as the failure message, because a loop within one test has no row
        // name to tell which key was accepted.
        for (const char *key : {"id", "price", "paymentType", "memberSaleId", "memberSaleNo"})
            QVERIFY2(!MemberSalePayment::fromJson(with(paymentJson(), s(key), missing)), key);
        // These ids may be left out, as paymentJson() does, but a number in place of text refuses
        // the payment.
        for (const char *key : {"branchId", "giftCardId", "qpayInvoiceId", "socialPayInvoiceId"})
            QVERIFY2(!MemberSalePayment::fromJson(with(paymentJson(), s(key), 1)), key);

        const auto m = MemberSalePaymentMethod::fromJson(methodJson());
        QVERIFY(m);
        QVERIFY(!m->imgUrl);
        // Turns an unset address into empty text, so a caller needn't check the optional.
        QCOMPARE(m->imgUrlText(), QString());
        for (const char *key : {"id", "paymentType", "name", "note"})
            QVERIFY2(!MemberSalePaymentMethod::fromJson(with(methodJson(), s(key), missing)), key);
        QVERIFY(!MemberSalePaymentMethod::fromJson(with(methodJson(), s("imgUrl"), 1)));
    }

    // The success flag decides how much else is read. With false, even an amount of the wrong type
    // and a garbage date are accepted; with true, the amounts, ids and a present date have to be
    // readable.
    void receiptReader_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("hasDate");
        QTest::newRow("failed attempt ignores the rest")
            << QJsonObject{{s("success"), false}, {s("amount"), 5}, {s("date"), s("garbage")}, {s("billId"), s("B")}}
            << true << false << false;
        QTest::newRow("success missing") << QJsonObject{{s("amount"), s("1")}} << false << false << false;
        // Only a JSON boolean will do; the text "true" is refused and not converted.
        QTest::newRow("success as text") << QJsonObject{{s("success"), s("true")}} << false << false << false;
        QTest::newRow("successful, no date") << receiptJson() << true << true << false;
        QTest::newRow("successful, dated") << with(receiptJson(), s("date"), s("2024-03-05T10:00:00")) << true << true
                                           << true;
        // The date is optional in a successful receipt, but once given it must be a date.
        QTest::newRow("successful, date not a date") << with(receiptJson(), s("date"), 12) << false << false << false;
        for (const char *key : {"amount", "billType", "billId", "merchantId", "vat", "cityTax"})
            QTest::addRow("successful without %s", key) << with(receiptJson(), s(key), missing) << false << false << false;
    }

    void receiptReader()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, readable);
        QFETCH(bool, success);
        QFETCH(bool, hasDate);
        const auto p = MemberSalePosApi::fromJson(json);
        QCOMPARE(bool(p), readable);
        if (!p)
            return;
        QCOMPARE(p->success, success);
        QCOMPARE(bool(p->date), hasDate);
        if (!success) {
            // A failed attempt reads as a default receipt. The billId "B" in its row is dropped,
            // so no field of a failed receipt may be relied on except success.
            QCOMPARE(*p, MemberSalePosApi());
        } else {
            // Optional texts that receiptJson() leaves out read as empty strings.
            QCOMPARE(p->lottery, QString());
            QCOMPARE(p->customerName, QString());
            QCOMPARE(p->amount, s("27000.00"));
        }
    }

    // A page needs its paging block, while the items may be left out and then give an empty list.
    // An unreadable order within the items makes the whole page unreadable.
    void pagingReader()
    {
        const QJsonObject page{{s("totalItems"), 1}, {s("pageSize"), 10}, {s("currentPage"), 1}, {s("totalPages"), 1}};
        auto p = MemberSalesPaging::fromJson({{s("paging"), page}});
        QVERIFY(p);
        QVERIFY(p->items.isEmpty());
        p = MemberSalesPaging::fromJson({{s("paging"), page}, {s("items"), QJsonArray{minimalOrder()}}});
        QVERIFY(p);
        QCOMPARE(p->items.size(), 1);
        QString error;
        // An empty list doesn't make up for the missing paging block, and the error has to name
        // that key.
        QVERIFY(!MemberSalesPaging::fromJson({{s("items"), QJsonArray{}}}, &error));
        QVERIFY(error.contains(s("paging")));
        QVERIFY(!MemberSalesPaging::fromJson({{s("paging"), QJsonObject{}}}));
        QVERIFY(!MemberSalesPaging::fromJson({{s("paging"), page}, {s("items"), QJsonArray{QJsonObject{}}}}));
    }

    // ---- Writers ----

    void orderWriter()
    {
        MemberSale sale;
        sale.branchId = s("B1");
        sale.orderType = OrderType::pickup;
        sale.posApiBillType = EbarimtType::company;
        sale.posApiCustomerNo = s("5317878");
        // Set to no value on purpose, to see how the writer treats an absent optional; a new order
        // would hold empty text in this field if it followed tableNo.
        sale.posApiCustomerName = std::nullopt;
        MemberSaleItem line;
        line.productId = s("P1");
        // Set so that the item comparison below proves it isn't sent.
        line.categoryId = s("C1");
        line.price = 12000;
        line.discountPercent = 10;
        line.discountedPrice = 10800;
        line.qty = 2;
        line.toTake = true;
        sale.items = {line};

        const QJsonObject m = sale.toMap();
        QCOMPARE(MemberSale::mapKeys(),
                 (QStringList{s("id"), s("branchId"), s("tableNo"), s("orderType"), s("arrivalTime"),
                              s("posApiBillType"), s("posApiCustomerNo"), s("posApiCustomerName"), s("items")}));
        // A JSON object gives its keys sorted, while mapKeys() has an order of its own, so the
        // list is sorted before the two are compared. This also shows that the writer adds no key
        // beyond the list.
        QStringList sortedKeys = MemberSale::mapKeys();
        sortedKeys.sort();
        QCOMPARE(m.keys(), sortedKeys);
        // A new order has no id yet, and the key is still sent as empty text instead of being left
        // out.
        QCOMPARE(m.value(s("id")), QJsonValue(s("")));
        QCOMPARE(m.value(s("tableNo")), QJsonValue(s("")));
        QCOMPARE(m.value(s("orderType")), QJsonValue(3));
        QCOMPARE(m.value(s("arrivalTime")), QJsonValue(s("00:00:00")));
        QCOMPARE(m.value(s("posApiBillType")), QJsonValue(2));
        QCOMPARE(m.value(s("posApiCustomerNo")), QJsonValue(s("5317878")));
        // An absent value is written as null, so the key stays in the object.
        QCOMPARE(m.value(s("posApiCustomerName")), QJsonValue(QJsonValue::Null));
        // Comparing the whole object shows both that these six keys are sent and that the
        // category, which was set above, isn't.
        const QJsonObject item{{s("productId"), s("P1")}, {s("price"), 12000}, {s("discountPercent"), 10},
                               {s("discountedPrice"), 10800}, {s("qty"), 2}, {s("toTake"), true}};
        QCOMPARE(m.value(s("items")), QJsonValue(QJsonArray{item}));

        sale.arrivalTime = 13h + 5min;
        QCOMPARE(sale.toMap().value(s("arrivalTime")), QJsonValue(s("13:05:00")));

        // The amount is passed as a double and keeps its fraction, 2500.5.
        QCOMPARE(MemberSale::toMapPay(s("S1"), s("B1"), 10, 2500.5),
                 (QJsonObject{{s("memberSaleId"), s("S1")}, {s("branchId"), s("B1")}, {s("price"), 2500.5},
                              {s("paymentType"), 10}}));
        QCOMPARE(MemberSale::toMapUpdateEbarimtInfo(s("S1"), EbarimtType::company, s("Демо ХХК"), s("5317878")),
                 (QJsonObject{{s("id"), s("S1")}, {s("type"), 2}, {s("name"), s("Демо ХХК")}, {s("no"), s("5317878")}}));

        // The return map takes saleId from the line's memberSaleId and saleItemId from the line's
        // own id, so a line has to be read from a saved order before it can be returned.
        MemberSaleItem read = *MemberSaleItem::fromJson(lineJson());
        QCOMPARE(read.toReturnMap(1, s("хүйтэн")),
                 (QJsonObject{{s("saleId"), s("S1")}, {s("saleItemId"), s("L1")}, {s("qty"), 1}, {s("note"), s("хүйтэн")}}));
        // The quantity has to leave as a JSON number and not as text.
        QVERIFY(read.toReturnMap(1, QString()).value(s("qty")).isDouble());
    }

    // ---- Derived values ----

    void names_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("key");
        // The position in this list is the numeric value of the status, so the entries must keep
        // the order of the OrderStatus values, 0 to 7.
        const char *keys[] = {"none", "pending", "cancelled", "returned", "under_payment", "paid", "ready", "completed"};
        for (int i = 0; i < 8; ++i)
            QTest::addRow("%s", keys[i]) << i << s(keys[i]);
    }

    void names()
    {
        QFETCH(int, status);
        QFETCH(QString, key);
        MemberSale sale;
        sale.orderStatus = OrderStatus(status);
        QCOMPARE(sale.statusName(), Lang::get(key));
        // Without this, a key missing from the language table would pass unnoticed: both sides
        // above would be the same placeholder text.
        QVERIFY(sale.statusName() != Lang::missingText);
        MemberSaleItem line;
        line.orderStatus = OrderStatus(status);
        // A line goes through the same names as its order, so the two can't drift apart.
        QCOMPARE(line.statusName(), Lang::get(key));
    }

    void typeNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::newRow("none") << 0 << s("none");
        // The language key differs from the name of the type for restaurant and vip, so keys can't
        // be derived from the enum names.
        QTest::newRow("restaurant") << 1 << s("eat_here");
        QTest::newRow("delivery") << 2 << s("delivery");
        QTest::newRow("pickup") << 3 << s("pickup");
        QTest::newRow("vip") << 4 << s("vip_sale");
    }

    void typeNames()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        MemberSale sale;
        sale.orderType = OrderType(type);
        QCOMPARE(sale.typeName(), Lang::get(key));
        QVERIFY(sale.typeName() != Lang::missingText);
    }

    void statusColors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("role");
        // The role is a colour field of the theme. Storing its name and not a colour lets one row
        // be checked against several themes.
        QTest::newRow("none") << 0 << s("outline");
        QTest::newRow("pending") << 1 << s("outline");
        QTest::newRow("cancelled") << 2 << s("error");
        QTest::newRow("returned") << 3 << s("error");
        QTest::newRow("under_payment") << 4 << s("secondary");
        QTest::newRow("paid") << 5 << s("outline");
        QTest::newRow("completed") << 7 << s("outline");
    }

    void statusColors()
    {
        QFETCH(int, status);
        QFETCH(QString, role);
        MemberSale sale;
        sale.orderStatus = OrderStatus(status);
        // Switching the theme between two calls on the same order shows that the colour is looked
        // up at each call and isn't stored in the order.
        for (const ThemeColors &theme : {ThemeColors::light(), ThemeColors::dark()}) {
            ThemeColors::setCurrent(theme);
            const QColor expected = role == QLatin1String("error") ? theme.error
                                  : role == QLatin1String("secondary") ? theme.secondary
                                                                      : theme.outline;
            QCOMPARE(sale.statusColor(), expected);
        }
        // A theme without an outline colour gives its on-background colour.
        ThemeColors plain = ThemeColors::light();
        // Changes a local copy of the theme, so the light theme itself stays as it is. An invalid
        // colour stands for an outline that isn't set.
        plain.outline = QColor();
        plain.onBackground = QColor::fromRgba(0xFF123456);
        ThemeColors::setCurrent(plain);
        if (role == QLatin1String("outline"))
            QCOMPARE(sale.statusColor(), QColor::fromRgba(0xFF123456));
    }

    // Printing needs a status of 5 to 7, isPrint and kiosk mode together. The VAT flag needs such
    // a status too, but depends on the receipts instead: it holds with none at all or with a
    // successful one, and fails when there were only failed attempts. The last column tells
    // whether a successful receipt exists, whatever the status.
    void printAndVatFlags_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("isPrint");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<bool>>("attempts");
        QTest::addColumn<bool>("canPrint");
        QTest::addColumn<bool>("buildVat");
        QTest::addColumn<bool>("hasFirst");
        const int kiosk = int(AppMode::kiosk);
        const int manager = int(AppMode::manager);
        QTest::newRow("paid kiosk printable, no receipts") << 5 << true << kiosk << QList<bool>{} << true << true << false;
        QTest::newRow("paid printable outside kiosk") << 5 << true << manager << QList<bool>{} << false << true << false;
        // isPrint affects printing alone; the VAT flag stays true.
        QTest::newRow("paid kiosk not asked to print") << 5 << false << kiosk << QList<bool>{} << false << true << false;
        QTest::newRow("ready kiosk") << 6 << true << kiosk << QList<bool>{true} << true << true << true;
        QTest::newRow("completed kiosk") << 7 << true << kiosk << QList<bool>{true} << true << true << true;
        QTest::newRow("pending kiosk") << 1 << true << kiosk << QList<bool>{} << false << false << false;
        QTest::newRow("under payment") << 4 << true << kiosk << QList<bool>{} << false << false << false;
        // The successful receipt is still found on a returned order, although neither flag holds
        // any more.
        QTest::newRow("returned") << 3 << true << kiosk << QList<bool>{true} << false << false << true;
        QTest::newRow("paid, one failed receipt") << 5 << true << kiosk << QList<bool>{false} << true << false << false;
        // One success among the attempts is enough, and firstPosApi() has to pass over the failed
        // one in front of it.
        QTest::newRow("paid, failed then successful") << 5 << true << kiosk << QList<bool>{false, true} << true << true
                                                      << true;
        QTest::newRow("paid, all failed") << 5 << true << kiosk << QList<bool>{false, false} << true << false << false;
    }

    void printAndVatFlags()
    {
        QFETCH(int, status);
        QFETCH(bool, isPrint);
        QFETCH(int, mode);
        QFETCH(QList<bool>, attempts);
        QFETCH(bool, canPrint);
        QFETCH(bool, buildVat);
        QFETCH(bool, hasFirst);
        // isCanPrint() reads the mode from the shared state and not from the order, so it is set
        // before the flags are checked.
        Utils::state().setAppMode(AppMode(mode));
        MemberSale sale;
        sale.orderStatus = OrderStatus(status);
        sale.isPrint = isPrint;
        for (bool success : attempts)
            sale.posapis.append(attempt(success));
        QCOMPARE(sale.isCanPrint(), canPrint);
        QCOMPARE(sale.isBuildVat(), buildVat);
        QCOMPARE(sale.firstPosApi().has_value(), hasFirst);
        // Checked only when a receipt is expected, since the optional is empty in the other rows.
        if (hasFirst)
            QVERIFY(sale.firstPosApi()->success);
    }

    // Two things make an order a new VIP one: the order type chosen in the shared state and an
    // empty id. The order's own orderType stays at its default throughout and has no part in the
    // result.
    void newVip()
    {
        MemberSale sale;
        Utils::state().setOrderType(OrderType::vip);
        QVERIFY(sale.isNewVip());
        sale.id = s("S1");
        QVERIFY(!sale.isNewVip());
        sale.id.clear();
        Utils::state().setOrderType(OrderType::restaurant);
        QVERIFY(!sale.isNewVip());
    }

    // Type 10 counts as cash and the rest as non-cash, while the discounted price leaves out type
    // 20, the employee code. In the mixed row cash is 1000 + 500 = 1500, non-cash is 2500.5 + 300
    // = 2800.5, and without the 300 the discounted price is 1000 + 2500.5 + 500 = 4000.5.
    void paymentSums_data()
    {
        QTest::addColumn<Payments>("payments");
        QTest::addColumn<double>("cash");
        QTest::addColumn<double>("nonCash");
        QTest::addColumn<double>("discounted");
        using P = Payments;
        QTest::newRow("none") << P{} << 0.0 << 0.0 << 0.0;
        QTest::newRow("cash and employee code") << P{{10, 10000}, {20, 5000}} << 10000.0 << 5000.0 << 10000.0;
        QTest::newRow("cash, card and employee code") << P{{10, 1000}, {8, 2500.5}, {20, 300}, {10, 500}} << 1500.0
                                                      << 2800.5 << 4000.5;
        QTest::newRow("card only") << P{{8, 7000}} << 0.0 << 7000.0 << 7000.0;
    }

    void paymentSums()
    {
        QFETCH(Payments, payments);
        QFETCH(double, cash);
        QFETCH(double, nonCash);
        QFETCH(double, discounted);
        MemberSale sale;
        for (const auto &[type, price] : payments)
            sale.payments.append(paid(type, price));
        QCOMPARE(sale.cashAmount(), cash);
        QCOMPARE(sale.nonCashAmount(), nonCash);
        QCOMPARE(sale.getDiscountedPrice(), discounted);
    }

    // returnedQty is negative or zero, so what is left is the sum: 2 + -1 leaves 1 and can be
    // returned, 2 + -2 leaves 0 and can't. The mode must also be manager, and a line already
    // marked returned is refused whatever its numbers.
    void lineReturnable_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("returnedQty");
        QTest::addColumn<bool>("expected");
        const int manager = int(AppMode::manager);
        QTest::newRow("manager, paid line") << manager << 5 << 2.0 << 0.0 << true;
        QTest::newRow("outside manager mode") << int(AppMode::waiter) << 5 << 2.0 << 0.0 << false;
        QTest::newRow("user mode") << int(AppMode::user) << 5 << 2.0 << 0.0 << false;
        QTest::newRow("manager, returned line") << manager << 3 << 2.0 << 0.0 << false;
        QTest::newRow("manager, nothing ordered") << manager << 5 << 0.0 << 0.0 << false;
        QTest::newRow("manager, all returned") << manager << 5 << 2.0 << -2.0 << false;
        QTest::newRow("manager, part returned") << manager << 5 << 2.0 << -1.0 << true;
    }

    void lineReturnable()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(double, qty);
        QFETCH(double, returnedQty);
        QFETCH(bool, expected);
        // The mode comes from the shared state, so the same line can be returnable on one device
        // and not on another.
        Utils::state().setAppMode(AppMode(mode));
        MemberSaleItem line;
        line.orderStatus = OrderStatus(status);
        line.qty = qty;
        line.returnedQty = returnedQty;
        QCOMPARE(line.isCanReturn(), expected);
    }

    // ---- Calls ----

    void calls_data()
    {
        // Each row pairs a call with the request it has to produce. The calls are stored here and
        // made later in calls(), after init() has started the service for that row.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Query>("query");
        QTest::addColumn<QJsonValue>("body"); // Undefined: no body

        MemberSale sale;
        sale.branchId = s("B1");
        sale.tableNo = s("7");
        // Read from JSON and not built by hand, because the return call needs the order and line
        // ids, which a new line doesn't have.
        MemberSaleItem line = *MemberSaleItem::fromJson(lineJson());
        sale.items = {line};
        const QJsonObject pay = MemberSale::toMapPay(s("S1"), s("B1"), 10, 27000);

        // Captures the order by value, since the lambda runs after this function has returned and
        // its locals are gone. The expected body comes from toMap(), which orderWriter() checks on
        // its own.
        QTest::newRow("create") << Call([sale] { return MemberSale::requestCreate(sale); }) << QByteArray("POST")
                                << s("member/sale/create") << Query{} << QJsonValue(sale.toMap());
        QTest::newRow("get") << Call([] { return MemberSale::requestGet(s("65a1f0c2e4b0a1b2c3d4e5f6")); }) << QByteArray("GET")
                             << s("member/sale/get") << Query{{s("id"), s("65a1f0c2e4b0a1b2c3d4e5f6")}} << missing;
        QTest::newRow("pay") << Call([pay] { return MemberSale::requestPay(pay); }) << QByteArray("POST")
                             << s("member/sale/pay") << Query{} << QJsonValue(pay);
        // The code travels as text, so its leading zeros survive; as a number, 001234 would become
        // 1234.
        QTest::newRow("employee code") << Call([] { return MemberSale::requestUseEmployeeCode(s("S1"), s("001234")); })
                                       << QByteArray("GET") << s("member/sale/employee/code/use")
                                       << Query{{s("saleId"), s("S1")}, {s("code"), s("001234")}} << missing;
        QTest::newRow("cancel") << Call([] { return MemberSale::requestCancel(s("S1")); }) << QByteArray("GET")
                                << s("member/sale/cancel") << Query{{s("id"), s("S1")}} << missing;
        // The table is a number in the call but text in the query: 12 becomes "12".
        QTest::newRow("table number") << Call([] { return MemberSale::requestUpdateTableNo(s("S1"), 12); })
                                      << QByteArray("GET") << s("member/sale/update/tableNo")
                                      << Query{{s("id"), s("S1")}, {s("tableNo"), s("12")}} << missing;
        QTest::newRow("e-receipt again") << Call([] { return MemberSale::requestEbarimtTakeAgain(s("S1")); })
                                         << QByteArray("GET") << s("member/sale/ebarimt/take/again")
                                         << Query{{s("saleId"), s("S1")}} << missing;
        QTest::newRow("e-receipt info")
            << Call([] { return MemberSale::requestUpdateEbarimtInfo(s("S1"), EbarimtType::company, s("Демо"), s("5317878")); })
            << QByteArray("PUT") << s("member/sale/update/ebarimt/info") << Query{}
            << QJsonValue(QJsonObject{{s("id"), s("S1")}, {s("type"), 2}, {s("name"), s("Демо")}, {s("no"), s("5317878")}});
        // Split between two places: the table number goes into the query and the order ids into
        // the body.
        QTest::newRow("combine") << Call([] { return MemberSale::requestCombine({s("S1"), s("S2"), s("S3")}, 4); })
                                 << QByteArray("POST") << s("member/sale/combine") << Query{{s("tableNo"), s("4")}}
                                 << QJsonValue(QJsonObject{{s("saleIds"), QJsonArray{s("S1"), s("S2"), s("S3")}}});
        QTest::newRow("table change") << Call([] { return MemberSale::requestTableChange(s("S1"), 9); })
                                      << QByteArray("POST") << s("member/sale/tableChange")
                                      << Query{{s("saleId"), s("S1")}, {s("tableNo"), s("9")}} << missing;
        // The body is a bare array of lines, not an object, and the order id is in the query. The
        // same line given twice is sent twice; equal lines aren't merged.
        QTest::newRow("add lines") << Call([line] { return MemberSale::requestAddSaleItems(s("S1"), {line, line}); })
                                   << QByteArray("POST") << s("member/sale/add/items") << Query{{s("saleId"), s("S1")}}
                                   << QJsonValue(QJsonArray{line.toMapItem(), line.toMapItem()});
        QTest::newRow("return a line") << Call([line] { return line.requestReturn(2, s("буруу захиалга")); })
                                       << QByteArray("POST") << s("member/sale/item/return") << Query{}
                                       << QJsonValue(line.toReturnMap(2, s("буруу захиалга")));
        // The arguments are five plain integers, so a swap would compile unnoticed. Each has a
        // different value here to catch that: 10 is the count, 1 the date, 3 the page, 5 the
        // status and 4 the type.
        QTest::newRow("history page") << Call([] { return MemberSalesPaging::request(10, 1, 3, 5, 4); })
                                      << QByteArray("GET") << s("member/sales/paging")
                                      << Query{{s("page"), s("3")}, {s("count"), s("10")}, {s("date"), s("1")},
                                               {s("status"), s("5")}, {s("type"), s("4")}}
                                      << missing;
    }

    void calls()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(Query, query);
        QFETCH(QJsonValue, body);
        // Hands the service and the stored call to the shared helper along with the expected
        // method, path, query and body, so the comparison is the same for each row.
        QVERIFY(TestSupport::verifyCall(*service, call, method, path, query, body));
    }

    // Three kinds of failure must look alike to a caller: a server error, a reply that isn't JSON
    // and an envelope that reports failure. Each gives a result with a false status, neither a
    // null result nor an exception.
    void failedCallsComeBackAsFailedResults()
    {
        service->script("GET", s("member/sale/get"), FakeReply::raw(500, "boom"));
        auto r = await(MemberSale::requestGet(s("S1")));
        QVERIFY(r);
        QVERIFY(!r->status);
        // The HTTP code is 200, so the failure has to come from parsing the body and not from the
        // code.
        service->script("GET", s("member/sale/get"), FakeReply::raw(200, "{not json", "application/json"));
        r = await(MemberSale::requestGet(s("S1")));
        QVERIFY(r);
        QVERIFY(!r->status);
        service->script("POST", s("member/sale/pay"), FakeReply::failure(s("Төлбөр амжилтгүй")));
        r = await(MemberSale::requestPay(MemberSale::toMapPay(s("S1"), s("B1"), 10, 1)));
        QVERIFY(r);
        QVERIFY(!r->status);
        // When the service sends a reason, it reaches the caller unchanged.
        QCOMPARE(r->messageWS(), s("Төлбөр амжилтгүй"));
    }

    // ---- The fake's demo orders ----

    void demoOrdersReadAndPage()
    {
        DemoOrders::installDemoData(*service);
        // Three orders per page out of 8 make pages of 3, 3 and 2, which explains the 3 total
        // pages expected below.
        auto r = await(MemberSalesPaging::request(3, 0, 1, 0, 0));
        QVERIFY(r && r->status);
        QString error;
        auto page = MemberSalesPaging::fromJson(r->data.toObject(), &error);
        QVERIFY2(page, qPrintable(error));
        QCOMPARE(page->items.size(), 3);
        QCOMPARE(page->paging.totalItems, 8);
        QCOMPARE(page->paging.totalPages, 3);

        // Every demo order reads, and the states differ.
        r = await(MemberSalesPaging::request(50, 0, 1, 0, 0));
        // A page size of 50 exceeds the 8 demo orders, so they come back on one page. Reading the
        // page proves that each is readable, because a single bad one would refuse it.
        page = MemberSalesPaging::fromJson(r->data.toObject(), &error);
        QVERIFY2(page, qPrintable(error));
        // A set counts distinct states, so several orders in the same state don't raise the
        // number.
        QSet<OrderStatus> states;
        for (const MemberSale &o : page->items)
            states.insert(o.orderStatus);
        QVERIFY(states.size() >= 6);

        // The last argument filters by order type. The zeros used before it let orders of
        // differing states through.
        r = await(MemberSalesPaging::request(50, 0, 1, 0, int(OrderType::vip)));
        page = MemberSalesPaging::fromJson(r->data.toObject());
        QVERIFY(page);
        QCOMPARE(page->items.size(), 2);
        for (const MemberSale &o : page->items)
            QCOMPARE(o.orderType, OrderType::vip);
    }

    // Takes one order through creation, payment and return. Each step reads the reply and takes
    // the ids and amounts for the next one from it, so the steps can't be reordered.
    void demoOrderIsCreatedPaidAndReturned()
    {
        DemoOrders::installDemoData(*service);
        // isCanReturn() is false outside manager mode, and init() has set user mode.
        Utils::state().setAppMode(AppMode::manager);
        MemberSale sale;
        sale.branchId = s("B1");
        sale.orderType = OrderType::pickup;
        MemberSaleItem line;
        line.productId = s("P1");
        // Price and discounted price are equal, so the amount to pay is simply 12000 times 2,
        // 24000.
        line.price = line.discountedPrice = 12000;
        line.qty = 2;
        sale.items = {line};
        auto r = await(MemberSale::requestCreate(sale));
        QVERIFY(r && r->status);
        auto created = MemberSale::fromJson(r->data.toObject());
        QVERIFY(created);
        QCOMPARE(created->pricePay, 24000.0);
        QCOMPARE(created->orderStatus, OrderStatus::under_payment);

        // Pays what is still open, the amount due less the amount already paid, in cash (type 10).
        // That settles the order, so its status moves from under_payment to paid.
        r = await(MemberSale::requestPay(MemberSale::toMapPay(created->id, created->branchId, 10,
                                                              created->pricePay - created->pricePaid)));
        QVERIFY(r && r->status);
        const auto paidOrder = MemberSale::fromJson(r->data.toObject());
        QVERIFY(paidOrder);
        QCOMPARE(paidOrder->orderStatus, OrderStatus::paid);
        QCOMPARE(paidOrder->cashAmount(), 24000.0);
        // The order is paid and its receipt was successful, so the VAT flag holds and
        // firstPosApi() has a value.
        QVERIFY(paidOrder->isBuildVat());
        QVERIFY(paidOrder->firstPosApi());

        // Taken from the paid order and not from the line built above, which has no id for the
        // return request to send.
        const MemberSaleItem bought = paidOrder->items.first();
        QVERIFY(bought.isCanReturn());
        // Returns both portions, so nothing remains; the line becomes returned and can't be
        // returned a second time.
        r = await(bought.requestReturn(2, s("буруу")));
        QVERIFY(r && r->status);
        const auto afterReturn = MemberSale::fromJson(r->data.toObject());
        QVERIFY(afterReturn);
        QCOMPARE(afterReturn->items.first().orderStatus, OrderStatus::returned);
        QVERIFY(!afterReturn->items.first().isCanReturn());

        // An unknown id gives a failed result that can still be read, not a missing one.
        r = await(MemberSale::requestGet(s("no-such-order")));
        QVERIFY(r);
        QVERIFY(!r->status);
    }
};

// Colours are compared here as plain values, so a core application is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestOrders)
#include "tst_orders.moc"
