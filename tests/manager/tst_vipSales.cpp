#include "boardFixtures.h"
#include "lang.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "managerDoubles.h"
#include "navigator.h"
#include "recordingNavigator.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"
#include "vipSales.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(std::optional<QString>)

using namespace BoardFixtures;
using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
constexpr int underPayment = 4;
constexpr int paid = 5;
constexpr int vip = 4;

// The board's sheets for tests: the table number dialog and the table-number sheet answer what
// the test scripted, and every opening is recorded.
class ScriptedBoardPrompts final : public BoardPrompts
{
public:
    ScriptedBoardPrompts() { BoardPrompts::install(this); }
    ~ScriptedBoardPrompts() override { BoardPrompts::install(nullptr); }

    QCoro::Task<bool> tableNumberDialog(int startNo, int endNo) override
    {
        dialogRanges << qMakePair(startNo, endNo);
        if (dialogStores)
            Utils::state().setOrderTableNo(QStringLiteral("7"));
        co_return dialogStores;
    }
    QCoro::Task<std::optional<QString>> tableNoSheet(QString tableNo, QString orderId, bool changeTable) override
    {
        sheets << QStringList{tableNo, orderId, changeTable ? s("change") : s("return")};
        co_return sheetAnswer;
    }

    QList<QPair<int, int>> dialogRanges;
    bool dialogStores = false;
    QList<QStringList> sheets;
    std::optional<QString> sheetAnswer;
};
} // namespace

// The table-service board: its first requests, what a tap and a long press pick, the main
// button's three roads and the grid.
class TestVipSales : public QObject
{
    Q_OBJECT

    MainServiceFixture service;

    QList<RecordedRequest> pages() const { return service->requestsTo(s("member/sales/paging")); }
    QList<RecordedRequest> branches() const { return service->requestsTo(s("branch")); }

    // A board of branch B1 that has loaded these orders and the branch of that range.
    void load(ManagerVipSalesModel &board, const QJsonArray &orders, int start = 1, int end = 20)
    {
        board.setBranchId(s("B1"));
        service->script("GET", s("member/sales/paging"), FakeReply::envelope(page(orders)));
        service->script("GET", s("branch"), FakeReply::envelope(branchJson(start, end)));
        board.refresh();
        QTRY_VERIFY(!board.busy());
        QVERIFY(board.lastReply().has_value());
        QVERIFY(board.branch().has_value());
    }

    static QJsonArray threeTables()
    {
        return {order(s("SA"), underPayment, vip, s("3")), order(s("SB"), underPayment, vip, s("8")),
                order(s("SC"), underPayment, vip, s("11"))};
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 0;
    }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        Utils::state().setAppMode(AppMode::manager);
        Loading::instance()->clear();
    }

    void cleanup() { service.stop(); }

    // The first refresh asks today's orders under payment of type 4, page 1 of 10, then the
    // branch; the button offers a new sale. A refresh asked while one runs runs once after it.
    void firstRequest()
    {
        ManagerVipSalesModel board;
        QCOMPARE(board.title(), Lang::get(s("vip_sale")).toUpper());
        QCOMPARE(board.dateLabel(), Lang::get(s("today")));
        QCOMPARE(board.statusLabel(), Lang::get(s("under_payment")));
        board.setBranchId(s("B1"));
        service->script("GET", s("member/sales/paging"), FakeReply::envelope(page(threeTables())));
        service->script("GET", s("branch"), FakeReply::envelope(branchJson(1, 20)));
        service->script("GET", s("member/sales/paging"), FakeReply::envelope(page(threeTables())));
        service->script("GET", s("branch"), FakeReply::envelope(branchJson(1, 20)));
        board.refresh();
        QVERIFY(board.refreshing());
        board.refresh();
        QTRY_VERIFY(!board.refreshing());
        QCOMPARE(pages().size(), 2);
        QCOMPARE(pages().first().rawQuery, s("page=1&count=10&date=1&status=4&type=4"));
        QCOMPARE(branches().size(), 2);
        QCOMPARE(branches().first().rawQuery, s("id=B1"));
        QCOMPARE(board.tileList().size(), 3);
        QCOMPARE(board.tiles()->rowCount(), 3);
        const BoardTile first = board.tileList().first();
        QCOMPARE(first.saleId, s("SA"));
        QCOMPARE(first.title, s("Ширээ: 3  |  24,500₮"));
        QCOMPARE(first.trailing, s("17"));
        QCOMPARE(board.buttonTitle(), Lang::get(s("new_sale")));
        QCOMPARE(board.branch()->conusEndNo.value_or(0), qint64(20));
    }

    // A failed branch load keeps the selection and shows the service's message in the overlay.
    void branchFailureKeepsSelection()
    {
        ManagerVipSalesModel board;
        load(board, threeTables());
        board.longPress(s("SA"));
        service->script("GET", s("member/sales/paging"), FakeReply::envelope(page(threeTables())));
        service->script("GET", s("branch"), FakeReply::failure(s("Салбар олдсонгүй.")));
        board.refresh();
        QTRY_VERIFY(!board.busy());
        QCOMPARE(board.selection(), QStringList{s("SA")});
        QCOMPARE(Loading::instance()->data().text, s("Салбар олдсонгүй."));
    }

    // A tap with nothing picked opens the detail; only orders under payment of type vip join the
    // selection by a tap.
    void tapSelection_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("picked");
        QTest::newRow("vip under payment") << underPayment << vip << true;
        QTest::newRow("vip paid") << paid << vip << false;
        QTest::newRow("vip pending") << 1 << vip << false;
        QTest::newRow("vip completed") << 7 << vip << false;
        QTest::newRow("restaurant under payment") << underPayment << 1 << false;
        QTest::newRow("pickup under payment") << underPayment << 3 << false;
    }

    void tapSelection()
    {
        QFETCH(int, status);
        QFETCH(int, type);
        QFETCH(bool, picked);
        ManagerVipSalesModel board;
        load(board, {order(s("SX"), status, type, s("4"))});
        RecordingNavigator navigator;
        board.tap(s("SX"));
        QCOMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.first().route, Routes::managerMemberSaleDetail);
        QCOMPARE(navigator.opened.first().arguments, (QVariantMap{{s("saleId"), s("SX")}}));
        QCOMPARE(board.selectedCount(), picked ? 1 : 0);
        // A long press adds what a tap could pick, nothing else.
        board.tap(s("SX"));
        QCOMPARE(board.selectedCount(), 0);
        board.longPress(s("SX"));
        QCOMPARE(board.selectedCount(), picked ? 1 : 0);
    }

    // Badges number the picked orders in picking order; taking the first out renumbers the
    // rest; the button follows the count.
    void badgesAndButton()
    {
        ManagerVipSalesModel board;
        load(board, threeTables());
        RecordingNavigator navigator;
        board.longPress(s("SB"));
        QCOMPARE(board.buttonTitle(), s("Ширээ шилжүүлэх"));
        board.tap(s("SA"));
        QVERIFY(navigator.opened.isEmpty());
        QCOMPARE(board.selection(), (QStringList{s("SB"), s("SA")}));
        QCOMPARE(board.buttonTitle(), Lang::get(s("join_the_table")));
        auto positionOf = [&](const QString &id) {
            for (const BoardTile &t : board.tileList()) {
                if (t.saleId == id)
                    return t.position;
            }
            return -1;
        };
        QCOMPARE(positionOf(s("SB")), 1);
        QCOMPARE(positionOf(s("SA")), 2);
        QCOMPARE(positionOf(s("SC")), 0);
        board.tap(s("SB"));
        QCOMPARE(positionOf(s("SA")), 1);
        // A long press on a picked order changes nothing.
        board.longPress(s("SA"));
        QCOMPARE(board.selection(), QStringList{s("SA")});
    }

    // A tap opens the order's detail by its route; back on the board it reloads once.
    void detailReturnReloads()
    {
        ManagerVipSalesModel board;
        load(board, threeTables());
        RecordingNavigator navigator;
        // Current again without a detail opened: nothing to reload.
        board.becameCurrent();
        QCOMPARE(pages().size(), 1);
        board.tap(s("SA"));
        QCOMPARE(navigator.opened.size(), 1);
        service->script("GET", s("member/sales/paging"), FakeReply::envelope(page(threeTables())));
        service->script("GET", s("branch"), FakeReply::envelope(branchJson(1, 20)));
        board.becameCurrent();
        QTRY_COMPARE(branches().size(), 2);
        QTRY_VERIFY(!board.busy());
        QCOMPARE(pages().size(), 2);
        board.becameCurrent();
        QCOMPARE(pages().size(), 2);
    }

    // A pick and a reload change only the rows that changed: no reset, no rows rebuilt.
    void rowsChangeInPlace()
    {
        ManagerVipSalesModel board;
        QAbstractItemModelTester tester(board.tiles(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        load(board, threeTables());
        QCOMPARE(board.tiles()->rowCount(), 3);
        QSignalSpy changed(board.tiles(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(board.tiles(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(board.tiles(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(board.tiles(), &QAbstractItemModel::rowsRemoved);
        board.longPress(s("SB"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toModelIndex().row(), 1);
        QCOMPARE(board.tiles()->data(board.tiles()->index(1), GadgetListModel::recordRole).value<BoardTile>().position, 1);
        // A reload where the third order's amount changed: that row changes (and the second,
        // whose pick the branch's reply empties).
        changed.clear();
        QJsonArray next = threeTables();
        next[2] = order(s("SC"), underPayment, vip, s("11"), 30000);
        load(board, next);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).first().toModelIndex().row(), 1);
        QCOMPARE(changed.at(1).first().toModelIndex().row(), 2);
        QVERIFY(board.tileList().at(2).title.contains(s("30,000")));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(removed.size(), 0);
    }

    // With a selection, a long press on an order a tap could not pick adds nothing.
    void longPressSkipsUnselectable()
    {
        ManagerVipSalesModel board;
        load(board, {order(s("SA"), underPayment, vip, s("3")), order(s("SP"), paid, vip, s("5"))});
        board.longPress(s("SA"));
        board.longPress(s("SP"));
        QCOMPARE(board.selection(), QStringList{s("SA")});
    }

    // One order picked: the sheet in its change-table form, then POST "member/sale/tableChange";
    // success empties the selection and reloads.
    void moveSendsTableChange()
    {
        ManagerVipSalesModel board;
        load(board, threeTables());
        ScriptedBoardPrompts prompts;
        prompts.sheetAnswer = s("12");
        board.longPress(s("SB"));
        service->script("POST", s("member/sale/tableChange"), FakeReply::envelope());
        service->script("GET", s("member/sales/paging"), FakeReply::envelope(page(threeTables())));
        service->script("GET", s("branch"), FakeReply::envelope(branchJson(1, 20)));
        const auto moved = await(board.moveTask());
        QVERIFY(moved && *moved);
        QTRY_COMPARE(pages().size(), 2);
        QTRY_VERIFY(!board.busy());
        QCOMPARE(prompts.sheets.size(), 1);
        QCOMPARE(prompts.sheets.first(), (QStringList{s("8"), s("SB"), s("change")}));
        const auto sent = service->requestsTo(s("member/sale/tableChange"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QCOMPARE(sent.first().rawQuery, s("saleId=SB&tableNo=12"));
        QCOMPARE(board.selectedCount(), 0);
    }

    // A refused move keeps the selection and the overlay tells the service's message.
    void refusedMoveKeepsSelection()
    {
        ManagerVipSalesModel board;
        load(board, threeTables());
        ScriptedBoardPrompts prompts;
        prompts.sheetAnswer = s("12");
        board.longPress(s("SB"));
        service->script("POST", s("member/sale/tableChange"), FakeReply::failure(s("Ширээ завгүй байна.")));
        const auto moved = await(board.moveTask());
        QVERIFY(moved && *moved);
        QTRY_VERIFY(!board.busy());
        QCOMPARE(board.selection(), QStringList{s("SB")});
        QCOMPARE(Loading::instance()->data().text, s("Ширээ завгүй байна."));
        QCOMPARE(pages().size(), 1);
    }

    // Several picked: the sheet in its return-only form with the first one's table, then POST
    // "member/sale/combine" with the ids in picking order.
    void joinSendsIdsInSelectionOrder()
    {
        ManagerVipSalesModel board;
        load(board, threeTables());
        ScriptedBoardPrompts prompts;
        prompts.sheetAnswer = s("9");
        board.longPress(s("SC"));
        board.longPress(s("SA"));
        board.longPress(s("SB"));
        service->script("POST", s("member/sale/combine"), FakeReply::envelope());
        service->script("GET", s("member/sales/paging"), FakeReply::envelope(page(threeTables())));
        service->script("GET", s("branch"), FakeReply::envelope(branchJson(1, 20)));
        const auto joined = await(board.joinTask());
        QVERIFY(joined && *joined);
        QTRY_COMPARE(pages().size(), 2);
        QTRY_VERIFY(!board.busy());
        QCOMPARE(prompts.sheets.first(), (QStringList{s("11"), QString(), s("return")}));
        const auto sent = service->requestsTo(s("member/sale/combine"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().rawQuery, s("tableNo=9"));
        QCOMPARE(sent.first().json().toObject(),
                 (QJsonObject{{"saleIds", QJsonArray{s("SC"), s("SA"), s("SB")}}}));
        QCOMPARE(board.selectedCount(), 0);
    }

    // Without a whole number of the branch's range (or a dismissed sheet) neither a move nor a
    // join is sent; a number that was typed and refused is told.
    void invalidTableNumberSendsNothing_data()
    {
        QTest::addColumn<bool>("join");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("told");
        for (bool join : {false, true}) {
            const char *road = join ? "join" : "move";
            QTest::addRow("%s dismissed", road) << join << std::optional<QString>() << false;
            QTest::addRow("%s empty", road) << join << std::optional<QString>(QString()) << false;
            QTest::addRow("%s below the range", road) << join << std::optional<QString>(s("4")) << true;
            QTest::addRow("%s above the range", road) << join << std::optional<QString>(s("31")) << true;
            QTest::addRow("%s not a number", road) << join << std::optional<QString>(s("1a")) << true;
        }
    }

    void invalidTableNumberSendsNothing()
    {
        QFETCH(bool, join);
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, told);
        ManagerVipSalesModel board;
        load(board, threeTables(), 5, 30);
        ScriptedBoardPrompts prompts;
        RecordingDialogs dialogs;
        prompts.sheetAnswer = answer;
        board.longPress(s("SA"));
        if (join)
            board.longPress(s("SB"));
        const auto done = await(join ? board.joinTask() : board.moveTask());
        QVERIFY(done && !*done);
        QCOMPARE(prompts.sheets.size(), 1);
        QVERIFY(service->requestsTo(s("member/sale/tableChange")).isEmpty());
        QVERIFY(service->requestsTo(s("member/sale/combine")).isEmpty());
        QCOMPARE(dialogs.infos.size(), told ? 1 : 0);
        if (told)
            QVERIFY2(dialogs.infos.first().contains(s("5–30")), qPrintable(dialogs.infos.first()));
        QCOMPARE(board.selectedCount(), join ? 2 : 1);
    }

    // Nothing picked: the order is cleared, the number dialog opens over the branch's range and
    // a stored number opens the ordering screen as table service.
    void newSale_data()
    {
        QTest::addColumn<bool>("stores");
        QTest::newRow("number stored") << true;
        QTest::newRow("dialog closed") << false;
    }

    void newSale()
    {
        QFETCH(bool, stores);
        ManagerVipSalesModel board;
        load(board, threeTables(), 5, 30);
        ScriptedBoardPrompts prompts;
        prompts.dialogStores = stores;
        Utils::state().setOrderTableNo(s("14"));
        QSignalSpy menus(&board, &ManagerVipSalesModel::menuRequested);
        const auto opened = await(board.newSaleTask());
        QVERIFY(opened);
        QCOMPARE(*opened, stores);
        QCOMPARE(prompts.dialogRanges, (QList<QPair<int, int>>{{5, 30}}));
        QCOMPARE(menus.size(), stores ? 1 : 0);
        if (stores) {
            QCOMPARE(menus.first().first().toString(), s("B1"));
            QCOMPARE(Utils::state().orderType(), OrderType::vip);
            QCOMPARE(Utils::state().selectedOrderType(), OrderType::vip);
        } else {
            // The clearing emptied the table number before the dialog.
            QCOMPARE(Utils::state().orderTableNo(), QString());
        }
    }

    // Before the branch has loaded the dialog cannot open: the user is told.
    void newSaleWithoutBranch()
    {
        ManagerVipSalesModel board;
        board.setBranchId(s("B1"));
        ScriptedBoardPrompts prompts;
        RecordingDialogs dialogs;
        const auto opened = await(board.newSaleTask());
        QVERIFY(opened && !*opened);
        QVERIFY(prompts.dialogRanges.isEmpty());
        QCOMPARE(dialogs.infos, QStringList{Lang::get(s("branch_not_loaded"))});
    }

    // The ordering screen's answer: a reload for "refresh" and "refreshData" (the kiosk's order
    // type goes back to restaurant); any other answer does nothing.
    void menuClosed_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("reloads");
        QTest::addColumn<int>("typeAfter");
        QTest::newRow("kiosk refresh") << int(AppMode::kiosk) << s("refresh") << true << int(OrderType::restaurant);
        QTest::newRow("kiosk refreshData") << int(AppMode::kiosk) << s("refreshData") << true << int(OrderType::restaurant);
        QTest::newRow("manager refresh") << int(AppMode::manager) << s("refresh") << true << int(OrderType::vip);
        QTest::newRow("kiosk other") << int(AppMode::kiosk) << s("") << false << int(OrderType::vip);
    }

    void menuClosed()
    {
        QFETCH(int, mode);
        QFETCH(QString, answer);
        QFETCH(bool, reloads);
        QFETCH(int, typeAfter);
        ManagerVipSalesModel board;
        load(board, threeTables());
        Utils::state().setAppMode(AppMode(mode));
        Utils::state().setOrderType(OrderType::vip);
        Utils::state().setSelectedOrderType(OrderType::vip);
        service->script("GET", s("member/sales/paging"), FakeReply::envelope(page(threeTables())));
        service->script("GET", s("branch"), FakeReply::envelope(branchJson(1, 20)));
        board.menuClosed(answer);
        if (reloads) {
            QTRY_COMPARE(branches().size(), 2);
            QTRY_VERIFY(!board.refreshing());
        }
        QCOMPARE(pages().size(), reloads ? 2 : 1);
        QCOMPARE(int(Utils::state().orderType()), typeAfter);
        QCOMPARE(int(Utils::state().selectedOrderType()), typeAfter);
    }

    // The grid: one column below 600, two to 1000, three above; tiles five times as wide as
    // high, 16 apart, with 8 around the grid.
    void grid_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("tileWidth");
        QTest::newRow("599") << 599.0 << 1 << 583.0;
        QTest::newRow("600") << 600.0 << 2 << 284.0;
        QTest::newRow("1000") << 1000.0 << 2 << 484.0;
        QTest::newRow("1001") << 1001.0 << 3 << (1001.0 - 16 - 32) / 3;
        QTest::newRow("360") << 360.0 << 1 << 344.0;
    }

    void grid()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(double, tileWidth);
        const BoardGrid g = BoardGrid::of(width);
        QCOMPARE(g.columns, columns);
        QCOMPARE(g.tileWidth, tileWidth);
        QCOMPARE(g.tileHeight * 5, g.tileWidth);
    }

    // The spacer keeps the pager near the button while few orders show.
    void spacer()
    {
        QCOMPARE(ManagerVipSalesModel::spacerHeight(800, 0, 2), 800.0 - 56 - 48 - 41 - 152 - 72);
        QCOMPARE(ManagerVipSalesModel::spacerHeight(800, 0, 10), 8.0);
        QCOMPARE(ManagerVipSalesModel::spacerHeight(800, 24, 10), 24.0);
    }
};

QTEST_MAIN(TestVipSales)
#include "tst_vipSales.moc"
