/*
 * Tests the two day summary models, revenue and products, and then the demo service whose sales
 * feed them. The model tests script replies on a fake main service, call refresh() or chooseDay(),
 * wait for busy() to fall, and compare rows, totals and the recorded queries with literal figures.
 * The demo tests start a DemoService instead, add up its stored orders and require the replies
 * over HTTP to give the same sums. init() and cleanup() run around each test, and a frozen clock
 * at 16 December 2026 fixes the dates of the model tests until startDemo() replaces it.
 */
#include "appSettings.h"
#include "daySummaries.h"
#include "demoOrders.h"
#include "demoSales.h"
#include "demoService.h"
#include "fixedClock.h"
#include "lang.h"
#include "request.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
// Decodes as UTF-8 because the expected texts hold Cyrillic letters and the ₮ sign.
QString s(const char *text) { return QString::fromUtf8(text); }

QJsonObject payment(const char *name, double price, int type = 1)
{
    return {{"paymentType", type}, {"name", s(name)}, {"price", price}};
}

QJsonObject sold(const char *name, double qty, const char *category = nullptr)
{
    QJsonObject row{{"productId", "P1"}, {"name", s(name)}, {"qty", qty}};
    // Without a category the key is left out altogether, not sent as an empty text, so the model
    // has to cope with a missing field.
    if (category)
        row.insert("categoryName", s(category));
    return row;
}
// A missing or non-numeric value counts as 0, so a wrong key gives a sum of 0 instead of an error.
// The demo tests therefore check first that the expected amount is above 0.
double sumOf(const QJsonArray &rows, const char *key)
{
    double sum = 0;
    for (const QJsonValue &v : rows)
        sum += v.toObject().value(s(key)).toDouble();
    return sum;
}

// An order's lines' amount (a returned portion is a line with a negative quantity).
double linesOf(const QJsonObject &order)
{
    // With two portions at 5,000 and a returned one as a line of quantity -1, the sum is 10,000 -
    // 5,000 = 5,000.
    double sum = 0;
    for (const QJsonValue &v : order.value("items").toArray())
        sum += v.toObject().value("discountedPrice").toDouble() * v.toObject().value("qty").toDouble();
    return sum;
}

// Returned portions lower the count as well: lines of 3 and -1 give 2.
double quantityOf(const QJsonObject &order)
{
    double sum = 0;
    for (const QJsonValue &v : order.value("items").toArray())
        sum += v.toObject().value("qty").toDouble();
    return sum;
}

double paymentsOf(const QJsonObject &order)
{
    return sumOf(order.value("payments").toArray(), "price");
}

// The tolerance is absolute, so it also works when one side is 0, where Qt's relative comparison
// of doubles would accept nothing but an exact 0. It absorbs the rounding left by adding many line
// amounts.
bool near(double a, double b) { return std::abs(a - b) < 0.01; }
} // namespace

// The two day summaries: what they ask, their rows and totals, and how a change of day, a late
// reply and a failure show.
class TestDaySummaries : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    // The expected dates of the model tests follow from this moment: "today" is 2026-12-16 in the
    // first query of a screen and in the starts of the day strips.
    FixedClock clock{QDateTime(QDate(2026, 12, 16), QTime(10, 30))};

    // Gives the recorded requests of one path; the query is kept apart in rawQuery, so tests can
    // count the requests and then look at the day each one asked for.
    QList<RecordedRequest> asks(const char *path) const { return service->requestsTo(s(path)); }

    // The demo service, with the real clock (its orders stand around now).
    std::unique_ptr<DemoService> demo;
    // Replaces the clock that init() installed; a test that needs a certain time of day passes its
    // own. The time source is set before the demo is built, because the demo's orders are placed
    // around the current time.
    void startDemo(TimeSource *clock = nullptr)
    {
        Utils::state().setTimeSource(clock);
        demo = std::make_unique<DemoService>();
        QString error;
        // The ports are picked at start, so the base URL can be read only after it succeeds. On
        // failure QVERIFY2 reports the error text and returns from here, leaving the base URL as
        // it was.
        QVERIFY2(demo->start(DemoServiceSettings::onFreePorts(s("vurn-day-summaries-test-")), &error), qPrintable(error));
        TestSupport::useBaseUrl(demo->service().baseUrl());
    }
    // The data of the demo's reply to GET path?query (a failed reply fails the test).
    QJsonValue get(const char *path, const QString &query)
    {
        // Both an absent reply and one with a false status end as a null value. Its toArray() and
        // toObject() are empty, so the callers' checks for non-empty lists or positive sums do not
        // hold for it.
        const std::optional<MyResult> reply = await(Utils::request(myUrl(s(path), query)));
        if (!reply || !reply->status) {
            qWarning() << "GET" << path << query << "failed";
            return QJsonValue();
        }
        return reply->data;
    }
    // Searches the service's present collection on each call and returns a copy. An order fetched
    // before a request therefore keeps its old figures and can be compared with the one fetched
    // afterwards. An unknown id gives an empty object.
    QJsonObject order(const char *id)
    {
        for (const QJsonValue &v : demo->service().collection(s("memberSales")))
            if (v.toObject().value("id").toString() == s(id))
                return v.toObject();
        return {};
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Qt Test calls this before each test function and, for a data-driven one, before each of its
    // rows, so the frozen clock is back even when the previous test ran the demo on another.
    void init()
    {
        TestSupport::freshState();
        clock.install();
        QVERIFY(service.start());
    }

    // Runs also after a test that left early on a failed check, so the demo does not outlive its
    // test. For tests that never started one, the reset does nothing.
    void cleanup()
    {
        service.stop();
        demo.reset();
    }

    // Each screen asks for the chosen day only; rows, totals and the strip by screen.
    void revenueRowsAndTotal()
    {
        ManagerSalePaymentsModel payments;
        // Watches the row model during the whole test and turns a breach of the item model
        // contract, such as a row inserted without its signals, into a test failure. Declared
        // after the model, it is destroyed before it.
        QAbstractItemModelTester tester(payments.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(payments.title(), Lang::get(s("sales_revenue")).toUpper());
        QCOMPARE(payments.stripDays(), 100);
        // The revenue strip starts on 19 December, three days after the frozen today, while the
        // product strip starts on today itself.
        QCOMPARE(payments.stripStart().date(), QDate(2026, 12, 19));
        service->script("GET", s("branch/member/sale/payments"),
                        FakeReply::envelope(QJsonArray{payment("Бэлэн", 1234.5), payment("Карт", 250000, 2)}));
        payments.refresh();
        // The wait ends as soon as busy() is false, so it relies on refresh() raising busy before
        // it returns; otherwise the checks below would run before the reply.
        QTRY_VERIFY(payments.busy() == false);
        QCOMPARE(asks("branch/member/sale/payments").size(), 1);
        QCOMPARE(asks("branch/member/sale/payments").first().rawQuery, s("date=2026-12-16"));
        QCOMPARE(payments.count(), 2);
        QCOMPARE(payments.rowList().at(0).title, s("Бэлэн"));
        QCOMPARE(payments.rowList().at(0).trailing, s("1,234.5₮"));
        QCOMPARE(payments.rowList().at(1).trailing, s("250,000₮"));
        // The total comes from the figures of both rows: 1,234.5 + 250,000 = 251,234.5. Thousands
        // are grouped, and whole amounts show no decimals.
        QCOMPARE(payments.totalText(), Lang::get(s("total_amount")) + s(": 251,234.5₮"));
        QVERIFY(payments.error().isEmpty());
        QCOMPARE(payments.rows()->rowCount(), 2);
        // The same day again with one figure changed: only that row changes.
        QSignalSpy changed(payments.rows(), &QAbstractItemModel::dataChanged);
        // The spies are created after the first load, so its signals are not counted. A model
        // reset would make an attached view rebuild its items and lose its place, which is why the
        // refresh has to arrive as a dataChanged.
        QSignalSpy reset(payments.rows(), &QAbstractItemModel::modelReset);
        service->script("GET", s("branch/member/sale/payments"),
                        FakeReply::envelope(QJsonArray{payment("Бэлэн", 1234.5), payment("Карт", 260000, 2)}));
        payments.refresh();
        QTRY_VERIFY(payments.busy() == false);
        QCOMPARE(changed.size(), 1);
        // The first argument of dataChanged is the top left index; row 1 is the card payment that
        // went from 250,000 to 260,000.
        QCOMPARE(changed.first().first().toModelIndex().row(), 1);
        QCOMPARE(reset.size(), 0);
    }

    void productRowsAndTotals()
    {
        ManagerSaleProductsModel products;
        QCOMPARE(products.title(), Lang::get(s("sales_product")).toUpper());
        QCOMPARE(products.stripDays(), 62);
        QCOMPARE(products.stripStart().date(), QDate(2026, 12, 16));
        // The quantities are one whole and one fractional number: 12 has to show without decimals
        // and 3.25 has to keep both of its own.
        service->script("GET", s("branch/member/sale/products"),
                        FakeReply::envelope(QJsonArray{sold("Бууз", 12, "Монгол хоол"), sold("Ус", 3.25)}));
        products.refresh();
        QTRY_VERIFY(products.busy() == false);
        QCOMPARE(asks("branch/member/sale/products").first().rawQuery, s("date=2026-12-16"));
        QCOMPARE(products.rowList().at(0).subtitle, s("Монгол хоол"));
        QCOMPARE(products.rowList().at(0).trailing, s("12 ш"));
        // A record without a category has an empty subtitle.
        QCOMPARE(products.rowList().at(1).subtitle, QString());
        QCOMPARE(products.rowList().at(1).trailing, s("3.25 ш"));
        // The count is the number of rows, not of portions: two products give 2 here, while the
        // total quantity below is 12 + 3.25 = 15.25.
        QCOMPARE(products.countText(), s("2 ") + Lang::get(s("type")).toLower());
        QCOMPARE(products.totalText(), Lang::get(s("total_quantity")) + s(": 15.25"));
    }

    // A day without sales: no rows, totals of 0.
    void emptyDay_data()
    {
        QTest::addColumn<bool>("revenue");
        QTest::newRow("revenue") << true;
        QTest::newRow("products") << false;
    }

    // Both models are driven through their common base. The flag selects the model and the
    // matching path together, so a reply is never scripted for the screen that is not under test.
    void emptyDay()
    {
        QFETCH(bool, revenue);
        std::unique_ptr<DaySummaryModel> model;
        if (revenue)
            model = std::make_unique<ManagerSalePaymentsModel>();
        else
            model = std::make_unique<ManagerSaleProductsModel>();
        // An empty list is a successful reply, unlike the failures tested further down, and must
        // end the busy state as a filled one does.
        service->script("GET", revenue ? s("branch/member/sale/payments") : s("branch/member/sale/products"),
                        FakeReply::envelope(QJsonArray{}));
        model->refresh();
        QTRY_VERIFY(model->busy() == false);
        QCOMPARE(model->count(), 0);
        // Compared with 0.0, the relative comparison passes for an exact zero only.
        QCOMPARE(model->total(), 0.0);
        if (revenue) {
            QCOMPARE(model->totalText(), Lang::get(s("total_amount")) + s(": 0₮"));
        } else {
            QCOMPARE(model->countText(), s("0 ") + Lang::get(s("type")).toLower());
            QCOMPARE(model->totalText(), Lang::get(s("total_quantity")) + s(": 0"));
        }
    }

    // Choosing another day clears the rows at once and asks for that day; a day past today on
    // the revenue strip is asked like any other.
    void dayChangeClearsRows()
    {
        ManagerSalePaymentsModel payments;
        service->script("GET", s("branch/member/sale/payments"), FakeReply::envelope(QJsonArray{payment("Бэлэн", 500)}));
        payments.refresh();
        QTRY_VERIFY(payments.busy() == false);
        QCOMPARE(payments.count(), 1);
        FakeReply slow = FakeReply::envelope(QJsonArray{});
        // The delay keeps the new day's reply away while the next checks run, so the zero rows
        // they see come from chooseDay() itself and not from the empty list in the reply.
        slow.delayMs = 300;
        service->script("GET", s("branch/member/sale/payments"), slow);
        payments.chooseDay(QDateTime(QDate(2026, 12, 19), QTime(0, 0)));
        // Nothing is awaited between chooseDay() and this check, so the rows must be cleared
        // inside the call. Otherwise the 500 of 16 December would stand under the heading of the
        // 19th until the reply came.
        QCOMPARE(payments.count(), 0);
        QCOMPARE(payments.totalText(), Lang::get(s("total_amount")) + s(": 0₮"));
        // The first of the two requests is the refresh() above. Waiting for the count first makes
        // sure that the query read next belongs to the chosen day.
        QTRY_COMPARE(asks("branch/member/sale/payments").size(), 2);
        QCOMPARE(asks("branch/member/sale/payments").last().rawQuery, s("date=2026-12-19"));
        QTRY_VERIFY(!payments.busy());
        QCOMPARE(payments.count(), 0);
    }

    // A reply for a day picked before comes after the reply of the day picked last: it is dropped.
    void staleReplyIgnored()
    {
        ManagerSaleProductsModel products;
        FakeReply late = FakeReply::envelope(QJsonArray{sold("Хуучин өдөр", 9)});
        late.delayMs = 600;
        // The replies are used in the order they are scripted: the request for the 14th gets the
        // one delayed by 600 ms, and the request for the 15th gets the quick one.
        service->script("GET", s("branch/member/sale/products"), late);
        service->script("GET", s("branch/member/sale/products"), FakeReply::envelope(QJsonArray{sold("Шинэ өдөр", 4)}));
        products.chooseDay(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
        products.chooseDay(QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
        QTRY_COMPARE(asks("branch/member/sale/products").size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!products.busy(), 5000);
        // One row with the new day's title shows that the replies were neither merged nor swapped.
        QCOMPARE(products.count(), 1);
        QCOMPARE(products.rowList().first().title, s("Шинэ өдөр"));
        QCOMPARE(products.day().date(), QDate(2026, 12, 15));
    }

    // A refusal or an unreadable reply is told; the rows stay as the day change left them.
    void failureShown_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        // For a refusal the service's own text is expected on the screen; for the unreadable reply
        // it is the program's translated one.
        QTest::newRow("refused") << FakeReply::failure(s("Тайлан гаргах эрхгүй.")) << s("Тайлан гаргах эрхгүй.");
        // The envelope itself reports success, but its data is an object where the model expects a
        // list, so the fault shows only when the rows are read.
        QTest::newRow("unreadable") << FakeReply::envelope(QJsonObject{{"name", 1}})
                                    << Lang::get(s("server_reply_unreadable"));
    }

    void failureShown()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        ManagerSalePaymentsModel payments;
        service->script("GET", s("branch/member/sale/payments"), reply);
        QSignalSpy errors(&payments, &ViewModel::errorChanged);
        payments.refresh();
        QTRY_VERIFY(payments.busy() == false);
        // Only the beginning is compared, which leaves room for details after the message.
        QVERIFY2(payments.error().startsWith(message), qPrintable(payments.error()));
        // Nothing was loaded before the failure, so the list is still empty and no partial row may
        // have been added.
        QCOMPARE(payments.count(), 0);
        // The next successful load clears the message.
        service->script("GET", s("branch/member/sale/payments"), FakeReply::envelope(QJsonArray{payment("Карт", 10)}));
        payments.refresh();
        QTRY_VERIFY(payments.busy() == false);
        QVERIFY(payments.error().isEmpty());
        QCOMPARE(payments.count(), 1);
    }

    // ---- the demo's one set of sales ----

    // Every order of the demo: its sums follow from its lines and payments, and a settled one
    // owes nothing; the day's sales are not copies of one another.
    void demoOrdersAddUp_data()
    {
        QTest::addColumn<QTime>("at");
        // An invalid time stands for the current time of day; the other rows fix the hour, so the
        // early hours are tested whenever the suite runs.
        QTest::newRow("now") << QTime();
        // At 00:04 the day is only four minutes old, yet it must already hold ten orders of the
        // branch, none of them later than now.
        QTest::newRow("just after midnight") << QTime(0, 4);
        QTest::newRow("early morning") << QTime(3, 0);
    }
    void demoOrdersAddUp()
    {
        QFETCH(QTime, at);
        // This clock hides the member of the same name. It takes the real date but stands still,
        // so the orders made at start and the "now" read below agree on the day even if midnight
        // passes during the test.
        FixedClock clock(QDateTime(QDate::currentDate(), at.isValid() ? at : QTime::currentTime()));
        startDemo(&clock);
        const QDateTime now = Clock::now();
        const QJsonArray orders = demo->service().collection(s("memberSales"));
        QVERIFY(orders.size() > 500);
        QHash<double, int> totalsToday;
        int today = 0;
        for (const QJsonValue &v : orders) {
            const QJsonObject order = v.toObject();
            const QString id = order.value("id").toString();
            // The amounts build on each other: the lines give price, price plus the service charge
            // gives pricePay, and the payments give pricePaid. The id is printed on failure to
            // tell which order broke the chain.
            QVERIFY2(near(order.value("price").toDouble(), linesOf(order)), qPrintable(id));
            QVERIFY2(near(order.value("pricePay").toDouble(),
                          order.value("price").toDouble() + order.value("priceService").toDouble()),
                     qPrintable(id));
            QVERIFY2(near(order.value("pricePaid").toDouble(), paymentsOf(order)), qPrintable(id));
            // Only orders that count as sales must be paid in full; others may still owe
            // something.
            if (DemoSales::counts(order))
                QVERIFY2(near(order.value("pricePay").toDouble(), order.value("pricePaid").toDouble()), qPrintable(id));
            QVERIFY2(DemoSales::timeOf(order) <= now, qPrintable(id));
            if (DemoSales::timeOf(order).date() == now.date() && order.value("branchId") == s("B1")) {
                // Counts how many of today's orders in the branch share the same amount to pay,
                // for the check on repeated sales after the loop.
                ++totalsToday[order.value("pricePay").toDouble()];
                ++today;
            }
        }
        QVERIFY(today >= 10);
        // No amount may belong to more than a quarter of today's orders. With 10 orders two may
        // share one (2 * 4 = 8), but three may not (3 * 4 = 12).
        for (auto it = totalsToday.cbegin(); it != totalsToday.cend(); ++it)
            QVERIFY2(it.value() * 4 <= today, qPrintable(QString::number(it.key())));
    }

    // The manager's day summaries are the sums of the day's settled orders of the branch.
    void demoDaySummariesAreTheOrders()
    {
        startDemo();
        const QDate day = QDate::currentDate();
        double amount = 0;
        double quantity = 0;
        for (const QJsonValue &v : demo->service().collection(s("memberSales"))) {
            const QJsonObject order = v.toObject();
            // The expected sums are built from the stored orders with the conditions the replies
            // must apply: a counted sale, branch B1, dated today. The requests below carry only
            // the date, so the branch has to come from the service.
            if (DemoSales::counts(order) && order.value("branchId") == s("B1") && DemoSales::timeOf(order).date() == day) {
                // pricePay includes the service charge, so it is the figure that the payments of a
                // settled order add up to.
                amount += order.value("pricePay").toDouble();
                quantity += quantityOf(order);
            }
        }
        // Without this check a day with no sales would let 0 equal 0 and prove nothing.
        QVERIFY(amount > 0);
        const QString query = s("date=") + day.toString(Qt::ISODate);
        const QJsonArray payments = get("branch/member/sale/payments", query).toArray();
        QVERIFY(!payments.isEmpty());
        QCOMPARE(sumOf(payments, "price"), amount);
        const QJsonArray products = get("branch/member/sale/products", query).toArray();
        QVERIFY(!products.isEmpty());
        QCOMPARE(sumOf(products, "qty"), quantity);
    }

    // The owner's reports of one period agree with the orders and with each other, for every
    // restaurant (an empty id, as the report screen sends it) and for one branch.
    void demoReportsAreTheOrders_data()
    {
        QTest::addColumn<QString>("masterId");
        QTest::addColumn<QString>("branchId");
        // Days before today, with both ends included: 0 is today alone, 6 makes a period of 7 days
        // and 13 one of 14.
        QTest::addColumn<int>("daysBack");
        QTest::newRow("all, today") << QString() << QString() << 0;
        QTest::newRow("all, two weeks") << QString() << QString() << 13;
        QTest::newRow("branch, a week") << s("M1") << s("B2") << 6;
    }
    void demoReportsAreTheOrders()
    {
        QFETCH(QString, masterId);
        QFETCH(QString, branchId);
        QFETCH(int, daysBack);
        startDemo();
        const QDate last = QDate::currentDate();
        const QDate first = last.addDays(-daysBack);
        double amount = 0;
        double quantity = 0;
        for (const QJsonValue &v : demo->service().collection(s("memberSales"))) {
            const QJsonObject order = v.toObject();
            const QDate day = DemoSales::timeOf(order).date();
            // Both ends of the period belong to it, and an empty branch id switches the branch
            // condition off. The restaurant id is not tested here; it only goes into the queries.
            if (!DemoSales::counts(order) || day < first || day > last
                || (!branchId.isEmpty() && order.value("branchId").toString() != branchId))
                continue;
            amount += order.value("pricePay").toDouble();
            quantity += quantityOf(order);
        }
        QVERIFY(amount > 0);
        const QString place = queryOf({{s("masterId"), masterId}, {s("branchId"), branchId}});
        const QString days = queryOf({{s("startDate"), first.toString(Qt::ISODate)}, {s("endDate"), last.toString(Qt::ISODate)}});
        // The home report takes full timestamps, from the first moment of the first day to the
        // last millisecond of the last, while the other reports take plain dates. The digits in
        // the format are no date letters, so they are copied as they stand.
        const QJsonObject home = get("report/home", place + s("&productId=null&") +
                                                        queryOf({{s("startDate"), first.toString(s("yyyy-MM-dd 00:00:00.000"))},
                                                                 {s("endDate"), last.toString(s("yyyy-MM-dd 23:59:59.999"))},
                                                                 {s("allMaster"), s("false")}, {s("allBranch"), s("false")}}))
                                     .toObject();
        QCOMPARE(home.value("totalPrice").toObject().value("price").toDouble(), amount);
        QVERIFY(!home.value("highs").toArray().isEmpty());
        const QJsonObject revenues = get("report/revenues", place + s("&allMaster=false&allBranch=false&") + days).toObject();
        // The same sales are grouped once by day and once by month, so both lists must reach the
        // same sum, also when the period crosses into another month.
        QCOMPARE(sumOf(revenues.value("days").toArray(), "price"), amount);
        QCOMPARE(sumOf(revenues.value("months").toArray(), "price"), amount);
        // The detail report is for a single day, named by year, month and day without leading
        // zeros: 7 March 2026 becomes year=2026&month=3&day=7. It can match the amount only when
        // the period is that one day.
        if (daysBack == 0) {
            const QJsonArray detail = get("report/revenue/detail", place + s("&year=%1&month=%2&day=%3&").arg(last.year()).arg(last.month()).arg(last.day()) + days).toArray();
            QCOMPARE(sumOf(detail, "price"), amount);
        }
        const QJsonObject products = get("report/products", place + s("&productId=null&allMaster=false&allBranch=false&") + days).toObject();
        // The products add up to the sales, service charges included.
        QCOMPARE(sumOf(products.value("days").toArray(), "price"), amount);
        QCOMPARE(sumOf(products.value("days").toArray(), "qty"), quantity);
        QCOMPARE(sumOf(products.value("years").toArray(), "qty"), quantity);
        // The category tab: the product groups of the choice, then each group's products.
        const QJsonArray groups = get("product/groups", queryOf({{s("masterId"), masterId}})).toArray();
        QVERIFY(!groups.isEmpty());
        // The groups add up to the whole only if each sold product falls into exactly one of them:
        // a product without a group would make the sum too small, and one in two groups would make
        // it too large.
        double byGroups = 0;
        for (const QJsonValue &g : groups) {
            const QJsonObject rows = get("report/products", place + s("&productId=null&allMaster=false&allBranch=false&") + days
                                                                + s("&categoryId=") + g.toObject().value("id").toString())
                                         .toObject();
            byGroups += sumOf(rows.value("days").toArray(), "price");
        }
        QCOMPARE(byGroups, amount);
        // Every row names the demo restaurant.
        for (const QJsonValue &row : products.value("days").toArray())
            QCOMPARE(row.toObject().value("masterName").toString(), s("Демо ресторан"));
        for (const QJsonValue &g : groups)
            QCOMPARE(g.toObject().value("masterName").toString(), s("Демо ресторан"));
    }

    // One restaurant name on every screen: the owner's restaurant, the menus of the kiosk and the
    // waiter, the branch, the orders and the staff's sheets; no shift ends after now.
    void demoOneRestaurantAndNoFutureShift()
    {
        startDemo();
        FakeMainService &service = demo->service();
        const QString name = s("Демо ресторан");
        QCOMPARE(service.collection(s("masters")).first().toObject().value("name").toString(), name);
        const QJsonObject menu = get("branch/menu", s("branchId=B1&role=0")).toObject();
        QCOMPARE(menu.value("style").toObject().value("name").toString(), name);
        for (const QJsonValue &g : menu.value("groups").toArray())
            QCOMPARE(g.toObject().value("masterName").toString(), name);
        QCOMPARE(get("branch", s("id=B1")).toObject().value("masterName").toString(), name);
        for (const QJsonValue &v : service.collection(s("memberSales")))
            QCOMPARE(v.toObject().value("masterName").toString(), name);
        // Read after the demo has started, so a shift that ends at the moment of the start is not
        // taken for a future one.
        const QDateTime now = QDateTime::currentDateTime();
        for (const QJsonValue &v : service.collection(s("attendances"))) {
            QCOMPARE(v.toObject().value("masterName").toString(), name);
            for (const QJsonValue &i : v.toObject().value("items").toArray()) {
                const QJsonObject shift = i.toObject();
                for (const char *key : {"startDate", "endDate"}) {
                    const QDateTime at = QDateTime::fromString(shift.value(s(key)).toString(), Qt::ISODate);
                    // A date that is missing or empty parses as invalid and is passed over, so a
                    // shift may lack one.
                    QVERIFY2(!at.isValid() || at <= now, qPrintable(shift.value(s(key)).toString()));
                }
            }
        }
    }

    // Joined tables owe the sum of both; a returned portion takes its amount off the order and
    // gives it back as a refund; a card report sent again pays the order once.
    void demoOrdersChangeAsTheServiceDoes()
    {
        startDemo();
        // Both orders are copied before the request, since the joining changes the stored ones and
        // the expected sum needs the old amounts.
        const QJsonObject three = order("S2101");
        const QJsonObject eight = order("S2102");
        // The request below names table 3, so the demo's orders must really stand on these tables
        // for the test to mean anything.
        QCOMPARE(three.value("tableNo").toString(), s("3"));
        QCOMPARE(eight.value("tableNo").toString(), s("8"));
        const std::optional<MyResult> joined = await(Utils::request(
            myUrl(s("member/sale/combine"), s("tableNo=3")),
            {.data = QJsonObject{{"saleIds", QJsonArray{"S2101", "S2102"}}}, .requestType = HttpRequestType::post}));
        QVERIFY(joined && joined->status);
        // The first order carries the joint debt: 30,000 and 45,000, for instance, would leave
        // 75,000 on S2101.
        QCOMPARE(order("S2101").value("pricePay").toDouble(),
                 three.value("pricePay").toDouble() + eight.value("pricePay").toDouble());

        const QJsonObject paid = order("S2502");
        // The line is taken before the return, for its id goes into the request and its price
        // gives the amount expected back.
        const QJsonObject line = paid.value("items").toArray().at(1).toObject();
        const std::optional<MyResult> returned = await(Utils::request(
            myUrl(s("member/sale/item/return")),
            {.data = QJsonObject{{"saleId", "S2502"}, {"saleItemId", line.value("id")}, {"qty", 1}, {"note", ""}},
             .requestType = HttpRequestType::post}));
        QVERIFY(returned && returned->status);
        const QJsonObject after = order("S2502");
        const double portion = line.value("discountedPrice").toDouble();
        // One portion is returned, so the order falls by one discounted unit price: 50,000 less a
        // portion of 12,000 leaves 38,000. The amount paid must fall equally, or the order would
        // look overpaid.
        QCOMPARE(after.value("pricePay").toDouble(), paid.value("pricePay").toDouble() - portion);
        QCOMPARE(after.value("pricePaid").toDouble(), after.value("pricePay").toDouble());
        // The original line stays and the return is added as a new last line with quantity -1;
        // likewise the refund is added as a last payment with a negative price.
        QCOMPARE(after.value("items").toArray().size(), paid.value("items").toArray().size() + 1);
        QCOMPARE(after.value("items").toArray().last().toObject().value("qty").toDouble(), -1.0);
        QCOMPARE(after.value("payments").toArray().last().toObject().value("price").toDouble(), -portion);

        const QJsonObject open = order("S2103");
        // The amount still owed, with earlier payments taken off, so a single report settles the
        // order exactly.
        const double due = open.value("pricePay").toDouble() - open.value("pricePaid").toDouble();
        const QJsonObject report{{"memberSaleId", "S2103"}, {"paymentType", 24}, {"status_code", "true"},
                                 {"amount", due}, {"rrn", "612345678901"}, {"trace_no", "000123"}};
        // The same report goes out twice with the same reference numbers, and both times the
        // answer must be a success. If the order owed 30,000 of 40,000, counting both would show
        // 70,000 paid instead of 40,000.
        for (int copy = 0; copy < 2; ++copy) {
            const std::optional<MyResult> sent =
                await(Utils::request(myUrl(s("databank/bt")), {.data = report, .requestType = HttpRequestType::post}));
            QVERIFY(sent && sent->status);
        }
        const QJsonObject settled = order("S2103");
        QCOMPARE(settled.value("pricePaid").toDouble(), open.value("pricePay").toDouble());
        // Exactly one payment is added for the two reports; the sum alone would not show a second
        // entry with a price of 0.
        QCOMPARE(settled.value("payments").toArray().size(), open.value("payments").toArray().size() + 1);
        QCOMPARE(settled.value("orderStatus").toInt(), 5);
    }

    // A receipt of the demo is printed by its local service, on the port handed to the program.
    void demoPrintsReceipts()
    {
        startDemo();
        const QStringList environment = demo->environment();
        const QString port = s("VURN_LOCAL_SERVICE_PORT=") + QString::number(demo->localService().port());
        // A port of 0 would mean that the local service is not listening, and the environment
        // could then still hold a matching but useless entry.
        QVERIFY(demo->localService().port() > 0);
        // The whole NAME=value entry is compared, so the port handed over must be the very one the
        // service listens on.
        QVERIFY(environment.contains(port));
    }
};

// Supplies main() and runs the private slots. The moc file is included below because the Q_OBJECT
// class is declared in this source file, not in a header.
QTEST_MAIN(TestDaySummaries)
#include "tst_daySummaries.moc"
