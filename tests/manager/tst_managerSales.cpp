/*
 * Checks ManagerMemberSalesModel against scripted replies: which pages it asks for, when it holds
 * a request back, and which labels and tiles it makes of an answer. A test queues a reply with
 * service->script(), calls the model, waits for loads() to grow and then for refreshing() to end,
 * and compares the raw query. The reply has to be queued before the call that sends the request.
 * init() sets the manager mode, and a test for another mode changes it before it makes its model.
 * Hosts and navigators that stand in for the user interface are likewise made before the model
 * acts.
 */
#include "demoOrders.h"
#include "filterSheets.h"
#include "lang.h"
#include "managerDoubles.h"
#include "managerSales.h"
#include "navigator.h"
#include "recordingNavigator.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// The four numbers are taken as given and not checked against each other, so callers keep them
// consistent: 45 items at 20 a page make 3 pages, at 10 a page they make 5.
QJsonObject pagingJson(int total, int size, int page, int pages)
{
    return {{"totalItems", total}, {"pageSize", size}, {"currentPage", page}, {"totalPages", pages}};
}

// A demo order of the given type and state, changed to the values the tiles show.
QJsonObject saleJson(const QString &id, int type, int status, int deviceType, const QString &tableNo)
{
    // Mind the order: this helper takes type before status, while demoOrder() takes status before
    // type. Both are ints, so a swap would compile.
    QJsonObject order = DemoOrders::demoOrder(id, 1017, status, type, QStringLiteral("B1"));
    // The inserts replace any value the demo order already has under the same key. This one is the
    // "17" at the end of an employee's tile.
    order.insert("dayNo", 17);
    order.insert("tableNo", tableNo);
    order.insert("saleDeviceType", deviceType);
    order.insert("masterName", "Хаан ресторан");
    order.insert("branchName", "Төв салбар");
    // The tiles cut this one value in two ways: "12.15 12:05" for employees and "2026.12.15
    // 12:05:00" for customers.
    order.insert("date", "2026-12-15T12:05:00.000");
    order.insert("arrivalTime", "13:45:00");
    order.insert("pricePaid", 24500.0);
    return order;
}

// Without items the reply still carries its paging, which is enough for the tests that look only
// at pages and queries.
QJsonObject pageJson(const QJsonObject &paging, const QJsonArray &items = {})
{
    return {{"paging", paging}, {"items", items}};
}
} // namespace

// The fixture is started and stopped around each test, and the tests count on that: they compare
// loads().size() with fixed numbers such as 1, 2 and 3, which hold only if no request of an
// earlier test is included.
class TestManagerSales : public QObject
{
    Q_OBJECT

    MainServiceFixture service;

    // The history's requests in the order they arrived, so first() is the initial load and last()
    // the one just caused.
    QList<RecordedRequest> loads() const { return service->requestsTo(s("member/sales/paging")); }

    // A history whose first load answered the paging.
    void load(ManagerMemberSalesModel &sales, const QJsonObject &paging, const QJsonArray &items = {})
    {
        service->script("GET", s("member/sales/paging"), FakeReply::envelope(pageJson(paging, items)));
        // Counting from the present number lets the helper be used after earlier loads too. Two
        // waits are needed: the request is recorded when it arrives, and the model is done only
        // once the reply has come back and been taken in.
        const int before = int(loads().size());
        sales.refresh();
        QTRY_COMPARE(int(loads().size()), before + 1);
        QTRY_VERIFY(!sales.refreshing());
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        // The state is renewed first, because the mode set below is part of it and would otherwise
        // be lost.
        TestSupport::freshState();
        QVERIFY(service.start());
        Utils::state().setAppMode(AppMode::manager);
    }

    void cleanup() { service.stop(); }

    // The title and the chips by mode; the first query carries the filters in their order.
    void titlesAndFirstQueryByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<QString>("statusKey");
        QTest::addColumn<QString>("query");
        // The modes differ in their default status: the manager and the waiter start with
        // status=5, the user and the kiosk with status=0, which is labelled as all statuses.
        QTest::newRow("manager") << enumIndex(AppMode::manager) << s("sales") << s("paid")
                                 << s("page=1&count=20&date=1&status=5&type=0");
        QTest::newRow("waiter") << enumIndex(AppMode::waiter) << s("purchases") << s("paid")
                                << s("page=1&count=20&date=1&status=5&type=0");
        QTest::newRow("user") << enumIndex(AppMode::user) << s("purchases") << s("all_status")
                              << s("page=1&count=20&date=1&status=0&type=0");
        QTest::newRow("kiosk") << enumIndex(AppMode::kiosk) << s("purchases") << s("all_status")
                               << s("page=1&count=20&date=1&status=0&type=0");
    }

    void titlesAndFirstQueryByMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, titleKey);
        QFETCH(QString, statusKey);
        QFETCH(QString, query);
        // Set before the model is made, so that its title and default filters come from the mode
        // under test.
        Utils::state().setAppMode(*enumFromIndex<AppMode>(mode));
        ManagerMemberSalesModel sales;
        // The labels are read before any load, so they have to come from the model's own defaults
        // and not from a reply.
        QCOMPARE(sales.title(), Lang::get(titleKey).toUpper());
        QCOMPARE(sales.dateLabel(), Lang::get(s("today")));
        QCOMPARE(sales.statusLabel(), Lang::get(statusKey));
        QCOMPARE(sales.typeLabel(), Lang::get(s("all_type")));
        load(sales, pagingJson(0, 20, 1, 1));
        QCOMPARE(loads().first().method, QByteArray("GET"));
        QCOMPARE(loads().first().rawQuery, query);
    }

    // A reply without data shows no orders and a pager of page 1 of 1 with 0 items.
    void replyWithoutData()
    {
        ManagerMemberSalesModel sales;
        // These values hold before any reply: 1 item and a page size of 20. An empty reply changes
        // them to 0 and 5, so the two cases cannot be mistaken for each other below.
        QCOMPARE(sales.pagingInForce().totalItems, 1);
        QCOMPARE(sales.pagingInForce().pageSize, 20);
        service->script("GET", s("member/sales/paging"), FakeReply::envelope());
        sales.refresh();
        // Waits for the reply itself, because the tile count is 0 before the answer as well and
        // would prove nothing.
        QTRY_VERIFY(sales.lastReply().has_value());
        QCOMPARE(sales.tiles()->count(), 0);
        const Paging p = sales.pagingInForce();
        QCOMPARE(p.totalItems, 0);
        QCOMPARE(p.pageSize, 5);
        QCOMPARE(p.currentPage, 1);
        QCOMPARE(p.totalPages, 1);
    }

    // "Previous" on the first page and "next" on the last send nothing; other pages are asked
    // for and the list scrolls up, slower for long pages.
    void pagingClamps()
    {
        ManagerMemberSalesModel sales;
        QSignalSpy scrolls(&sales, &ManagerMemberSalesModel::scrollToTop);
        load(sales, pagingJson(45, 20, 1, 3));
        // -1 asks for the previous page and -2 for the next, while a positive number names the
        // page. Here page 1 is in force, so -1 has nowhere to go and 1 is already shown.
        sales.choosePage(-1);
        sales.choosePage(1);
        // The single request is the one load() made.
        QCOMPARE(loads().size(), 1);
        QVERIFY(scrolls.isEmpty());

        service->script("GET", s("member/sales/paging"), FakeReply::envelope(pageJson(pagingJson(45, 20, 3, 3))));
        sales.choosePage(3);
        QTRY_COMPARE(loads().size(), 2);
        QCOMPARE(loads().last().rawQuery, s("page=3&count=20&date=1&status=5&type=0"));
        QCOMPARE(scrolls.size(), 1);
        // The signal's argument grows with the page size: 700 at 20 orders a page, and 500 at 10
        // in pageSizeResetsThePage().
        QCOMPARE(scrolls.first().first().toInt(), 700);
        QTRY_VERIFY(!sales.refreshing());
        // The last reply said page 3 of 3, so there is no next page to ask for.
        sales.choosePage(-2);
        QCOMPARE(loads().size(), 2);

        service->script("GET", s("member/sales/paging"), FakeReply::envelope(pageJson(pagingJson(45, 20, 2, 3))));
        // Counted from the page in force: 3 minus 1 gives the page=2 checked below.
        sales.choosePage(-1);
        QTRY_COMPARE(loads().size(), 3);
        QCOMPARE(loads().last().rawQuery, s("page=2&count=20&date=1&status=5&type=0"));
        QTRY_VERIFY(!sales.refreshing());
    }

    // A slow first reply: a filter chosen while it is on its way is loaded after it, the old
    // reply never shows, and the list's rows change in place.
    void slowFirstReplyGivesWayToTheNewestChoice()
    {
        ScriptedManagerHost host;
        ManagerMemberSalesModel sales;
        // Watches the tile list for the whole test and fails it when the signals about changed
        // rows do not agree with the rows themselves.
        QAbstractItemModelTester tester(sales.tiles(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        FakeReply slow = FakeReply::envelope(
            pageJson(pagingJson(2, 20, 1, 1), {saleJson(s("OLD1"), 1, 5, 0, s("3")), saleJson(s("OLD2"), 1, 5, 0, s("4"))}));
        // Long enough for the filter to be chosen while the first request is still unanswered.
        slow.delayMs = 600;
        // Replies are given out in the order they were queued: the slow one to refresh(), the next
        // one to the load that the filter causes.
        service->script("GET", s("member/sales/paging"), slow);
        service->script("GET", s("member/sales/paging"),
                        FakeReply::envelope(pageJson(pagingJson(1, 20, 1, 1), {saleJson(s("NEW1"), 3, 5, 0, s("5"))})));
        sales.refresh();
        QTRY_COMPARE(loads().size(), 1);
        QVERIFY(sales.refreshing());
        host.filterAnswer = 3;
        // The result has two layers: whether the task gave an answer at all, and whether that
        // answer was a choice.
        const auto chosen = await(sales.chooseFilterTask(ManagerHost::Filter::type));
        QVERIFY(chosen && *chosen);
        // The new choice waits for the slow reply, then goes.
        QCOMPARE(loads().size(), 1);
        // The spy starts before the slow reply is in, so rows inserted for the old orders would be
        // counted too. One insertion in total therefore means that OLD1 and OLD2 never entered the
        // list.
        QSignalSpy inserted(sales.tiles(), &QAbstractItemModel::rowsInserted);
        QTRY_COMPARE(loads().size(), 2);
        QCOMPARE(loads().last().rawQuery, s("page=1&count=20&date=1&status=5&type=3"));
        QTRY_VERIFY(!sales.refreshing());
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(sales.tiles()->count(), 1);
        QCOMPARE(sales.tileList().first().id, s("NEW1"));
        // The whole tile is also available through the model's user role, and it has to agree with
        // tileList().
        QCOMPARE(sales.tiles()->data(sales.tiles()->index(0), Qt::UserRole).value<SaleTile>().id, s("NEW1"));
    }

    // A new page size goes back to page 1; the scroll of a short page is quicker.
    void pageSizeResetsThePage()
    {
        ManagerMemberSalesModel sales;
        QSignalSpy scrolls(&sales, &ManagerMemberSalesModel::scrollToTop);
        // The request asks for page 1, but the scripted answer reports page 3 of 3. That puts the
        // model on page 3 without paging there.
        load(sales, pagingJson(45, 20, 3, 3));
        // Neither the size already in force nor a text that is no number sends a request, so the
        // count stays at the one load.
        sales.choosePageSize(s("20"));
        sales.choosePageSize(s("many"));
        QCOMPARE(loads().size(), 1);
        service->script("GET", s("member/sales/paging"), FakeReply::envelope(pageJson(pagingJson(45, 10, 1, 5))));
        sales.choosePageSize(s("10"));
        QTRY_COMPARE(loads().size(), 2);
        QCOMPARE(loads().last().rawQuery, s("page=1&count=10&date=1&status=5&type=0"));
        // The page is back at 1 as soon as the request is out, without waiting for the reply.
        QCOMPARE(sales.page(), 1);
        QTRY_VERIFY(!sales.refreshing());
        QCOMPARE(sales.pageSize(), 10);
        service->script("GET", s("member/sales/paging"), FakeReply::envelope(pageJson(pagingJson(45, 10, 2, 5))));
        sales.choosePage(2);
        QTRY_COMPARE(loads().size(), 3);
        QCOMPARE(loads().last().rawQuery, s("page=2&count=10&date=1&status=5&type=0"));
        QCOMPARE(scrolls.size(), 1);
        QCOMPARE(scrolls.last().first().toInt(), 500);
        QTRY_VERIFY(!sales.refreshing());
    }

    // A filter chosen on page 3 asks page 1 with the new filter; a dismissed sheet changes
    // nothing.
    void filtersResetThePage_data()
    {
        // The filter is a position, 0 for date, 1 for status and 2 for type, and is cast to
        // ManagerHost::Filter in the test. The choice is the very number expected in the query.
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("label");
        QTest::newRow("date") << 0 << 5 << s("page=1&count=20&date=5&status=5&type=0") << s("this_month");
        QTest::newRow("status") << 1 << 0 << s("page=1&count=20&date=1&status=0&type=0") << s("all_status");
        QTest::newRow("type") << 2 << 3 << s("page=1&count=20&date=1&status=5&type=3") << s("pickup");
    }

    void filtersResetThePage()
    {
        QFETCH(int, filter);
        QFETCH(int, choice);
        QFETCH(QString, query);
        QFETCH(QString, label);
        ScriptedManagerHost host;
        ManagerMemberSalesModel sales;
        load(sales, pagingJson(45, 20, 3, 3));
        // The host has no answer set yet, which counts as a dismissed sheet: the task finishes,
        // but its result is false and nothing is loaded.
        const auto dismissed = await(sales.chooseFilterTask(ManagerHost::Filter(filter)));
        QVERIFY(dismissed && !*dismissed);
        QCOMPARE(loads().size(), 1);
        host.filterAnswer = choice;
        service->script("GET", s("member/sales/paging"), FakeReply::envelope(pageJson(pagingJson(45, 20, 1, 3))));
        const auto chosen = await(sales.chooseFilterTask(ManagerHost::Filter(filter)));
        QVERIFY(chosen && *chosen);
        QTRY_COMPARE(loads().size(), 2);
        QCOMPARE(loads().last().rawQuery, query);
        // The dismissed sheet is counted as well, so the same filter appears twice.
        QCOMPARE(host.filtersAsked, (QList<int>{filter, filter}));
        const QString shown = filter == 0 ? sales.dateLabel() : filter == 1 ? sales.statusLabel() : sales.typeLabel();
        QCOMPARE(shown, Lang::get(label));
        QTRY_VERIFY(!sales.refreshing());
    }

    // The employee tile's label: an order taken on a device shows its table whatever its type;
    // otherwise the type decides.
    void employeeTiles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<QString>("title");
        // A pickup order with device type 1 shows its table, while the same type with 0 shows the
        // arrival time, 13:45. That pair proves the device is looked at first.
        QTest::newRow("device order") << enumIndex(OrderType::pickup) << 1 << s("ТТ: 12  |  24,500₮");
        QTest::newRow("pickup") << enumIndex(OrderType::pickup) << 0 << s("Цаг: 13:45  |  24,500₮");
        QTest::newRow("delivery") << enumIndex(OrderType::delivery) << 0 << s("Хүргэлт: 12  |  24,500₮");
        QTest::newRow("eat in") << enumIndex(OrderType::restaurant) << 0 << s("Ширээ: 12  |  24,500₮");
        QTest::newRow("table service") << enumIndex(OrderType::vip) << 0 << s("Ширээ: 12  |  24,500₮");
    }

    void employeeTiles()
    {
        QFETCH(int, type);
        QFETCH(int, deviceType);
        QFETCH(QString, title);
        ManagerMemberSalesModel sales;
        load(sales, pagingJson(1, 20, 1, 1),
             QJsonArray{saleJson(s("S1"), type, enumIndex(OrderStatus::under_payment), deviceType, s("12"))});
        const QList<SaleTile> tiles = sales.tileList();
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(tiles.first().title, title);
        // The status name is translated, while the date is the order's own, reduced to month, day,
        // hour and minute.
        QCOMPARE(tiles.first().subtitle, Lang::get(s("under_payment")) + s("  |  12.15 12:05"));
        QCOMPARE(tiles.first().subtitleColor, ThemeColors::current().secondary);
        QCOMPARE(tiles.first().trailing, s("17"));
        QVERIFY(tiles.first().logoUrl.isEmpty());
    }

    // A customer sees the restaurant, the branch when it differs, the time and the amount.
    void customerTiles()
    {
        Utils::state().setAppMode(AppMode::user);
        ManagerMemberSalesModel sales;
        // The second order's branch gets the same name as its restaurant, so its subtitle must be
        // empty; the first order keeps a different branch name and shows it.
        QJsonObject same = saleJson(s("S2"), 1, enumIndex(OrderStatus::paid), 0, s("3"));
        same.insert("branchName", "Хаан ресторан");
        load(sales, pagingJson(2, 20, 1, 1), QJsonArray{saleJson(s("S1"), 1, enumIndex(OrderStatus::paid), 0, s("3")), same});
        const QList<SaleTile> tiles = sales.tileList();
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles.at(0).title, s("Хаан ресторан"));
        QCOMPARE(tiles.at(0).subtitle, s("Төв салбар"));
        QCOMPARE(tiles.at(0).note, s("2026.12.15 12:05:00"));
        QCOMPARE(tiles.at(0).trailing, s("24,500₮"));
        QVERIFY(!tiles.at(0).statusIcon.isEmpty());
        QCOMPARE(tiles.at(1).subtitle, QString());
    }

    void tapOpensTheDetail()
    {
        // Must exist before openSale(), whose navigation it records. No load is needed, as the id
        // is handed on as the route's argument.
        RecordingNavigator navigator;
        ManagerMemberSalesModel sales;
        sales.openSale(s("S1004"));
        QCOMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.first().route, Routes::managerMemberSaleDetail);
        QCOMPARE(navigator.opened.first().arguments, (QVariantMap{{"saleId", "S1004"}}));
    }

    // A load asked while one runs goes after it, with the state as it then stands.
    void loadsDoNotOverlap()
    {
        ManagerMemberSalesModel sales;
        FakeReply slow = FakeReply::envelope(pageJson(pagingJson(45, 20, 1, 3)));
        // The delay keeps the first load running while refresh() is called again on the next line.
        slow.delayMs = 300;
        service->script("GET", s("member/sales/paging"), slow);
        sales.refresh();
        sales.refresh();
        QTRY_COMPARE(loads().size(), 2);
        QTRY_VERIFY(!sales.refreshing());
        // Checked again once the model is idle: two calls make exactly two loads, with none
        // dropped and none added.
        QCOMPARE(loads().size(), 2);
    }
};

// A main of its own lets the test run without a display. The platform has to be chosen before the
// application object is made, since Qt reads the variable then; a value that is already set is
// kept.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestManagerSales test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_managerSales.moc"
