#include "appSettings.h"
#include "dataProvider.h"
#include "demoOrders.h"
#include "demoSaleDetail.h"
#include "deviceHub.h"
#include "ebarimtSheet.h"
#include "extensions.h"
#include "fakeLocalService.h"
#include "itemReturn.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "localService.h"
#include "localServiceProcess.h"
#include "managerScreens.h"
#include "overlayBridge.h"
#include "recordingPlatform.h"
#include "saleDetail.h"
#include "serviceFixture.h"
#include "taskEnd.h"
#include "testSupport.h"
#include "textEntrySheets.h"
#include "utils.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

MemberSaleItem lineOf(double qty, OrderStatus status, double returnedQty = 0)
{
    MemberSaleItem line;
    line.id = s("L1");
    line.memberSaleId = s("S1");
    line.itemName = s("Бууз");
    line.discountedPrice = 9500;
    line.qty = qty;
    line.returnedQty = returnedQty;
    line.orderStatus = status;
    return line;
}

MemberSale saleOf(OrderType type, OrderStatus status)
{
    MemberSale sale;
    sale.id = s("S1");
    sale.no = 1001;
    sale.branchId = s("B1");
    sale.orderType = type;
    sale.orderStatus = status;
    sale.items = {lineOf(2, OrderStatus::pending)};
    return sale;
}

MemberSalePosApi receiptOf(bool success, const char *billType = "1")
{
    MemberSalePosApi result;
    result.success = success;
    if (success) {
        result.billType = s(billType);
        result.lottery = s("QH 40215836");
        result.customerNo = s("5317878");
        result.customerName = s("Номин Трейдинг ХХК");
        result.amount = s("27000.00");
        result.qrData = s("QR-") + s(billType);
    }
    return result;
}

// One overlay the code under test opened (the loading overlay excepted).
struct Opened
{
    QString kind;
    QVariantMap properties;
};
} // namespace

// The detail of one order: what it shows of an order, and each of its roads against the fake
// service (the demo's orders), the fake local service and the overlay bridge.
class TestSaleDetail : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    QList<Opened> opened;
    // How the overlays other than the loading overlay answer: by kind; "" when none is given.
    std::function<QString(const Opened &)> answering;
    QMetaObject::Connection watch;

    // The demo's orders and branches on the fake, with the orders of the detail's demo.
    void installDemo()
    {
        DemoOrders::installDemoData(*service);
        DemoSaleDetail::install(*service);
    }

    // A model showing the demo order, loaded as the screen loads it.
    std::unique_ptr<SaleDetailModel> loaded(const QString &id)
    {
        auto model = std::make_unique<SaleDetailModel>();
        model->setSaleId(id);
        const auto done = await(model->refreshTask());
        if (!done || !*done)
            return nullptr;
        return model;
    }

    // A record of the fake's store by its id (empty when there is none).
    QJsonObject stored(const QString &collection, const QString &id)
    {
        for (const QJsonValue &v : service->collection(collection))
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }

    QList<Opened> openedOf(const QString &kindPart) const
    {
        QList<Opened> found;
        for (const Opened &o : opened)
            if (o.kind.contains(kindPart))
                found << o;
        return found;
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
        opened.clear();
        answering = nullptr;
        auto *bridge = OverlayBridge::instance();
        watch = connect(bridge, &OverlayBridge::openRequested, this,
                        [this, bridge](int id, const QString &kind, const QVariantMap &properties, bool) {
                            // The loading overlay of a request comes and goes by itself.
                            if (kind == OverlayBridge::kindName(OverlayBridge::Kind::Loading))
                                return;
                            const Opened o{kind, properties};
                            opened << o;
                            const QString answer = answering ? answering(o) : QString();
                            QMetaObject::invokeMethod(this, [bridge, id, answer] { bridge->answer(id, answer); },
                                                      Qt::QueuedConnection);
                        });
    }

    void cleanup()
    {
        disconnect(watch);
        service.stop();
    }

    // The grid: (W - 32) ~/ 100 tiles a row, at least one; 120 ~/ n units across and the whole
    // part of 1.2 times that down.
    void grid_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("perRow");
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::newRow("700 px") << 700.0 << 6 << 20 << 24;
        QTest::newRow("231 px, under 232") << 231.0 << 1 << 120 << 144;
        QTest::newRow("232 px") << 232.0 << 2 << 60 << 72;
        QTest::newRow("100 px") << 100.0 << 1 << 120 << 144;
        QTest::newRow("no width") << 0.0 << 1 << 120 << 144;
        QTest::newRow("832 px: 8 a row, 15 x 18") << 832.0 << 8 << 15 << 18;
        QTest::newRow("932 px: 9 a row, 13 x 15") << 932.0 << 9 << 13 << 15;
        QTest::newRow("1280 px") << 1280.0 << 12 << 10 << 12;
    }

    void grid()
    {
        QFETCH(double, width);
        QFETCH(int, perRow);
        QFETCH(int, across);
        QFETCH(int, down);
        QCOMPARE(SaleDetailGrid::perRow(width), perRow);
        QCOMPARE(SaleDetailGrid::spanAcross(perRow), across);
        QCOMPARE(SaleDetailGrid::spanDown(perRow), down);
        // Six tiles and their five gaps fill a row exactly; a tile is 1.2 times as high as wide
        // give or take a gap.
        const QSizeF tile = SaleDetailGrid::tileSize(668, 6);
        QVERIFY(qAbs(6 * tile.width() + 5 * SaleDetailGrid::gap - 668) < 1e-9);
        QVERIFY(qAbs(tile.height() - (24 * 676.0 / 120 - 8)) < 1e-9);
    }

    // The pay button and the "add" tile come with an open table-service order only.
    void openTableService_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("open");
        QTest::newRow("vip pending") << enumIndex(OrderType::vip) << enumIndex(OrderStatus::pending) << true;
        QTest::newRow("vip under payment") << enumIndex(OrderType::vip) << enumIndex(OrderStatus::under_payment) << true;
        QTest::newRow("vip cancelled") << enumIndex(OrderType::vip) << enumIndex(OrderStatus::cancelled) << true;
        QTest::newRow("vip paid") << enumIndex(OrderType::vip) << enumIndex(OrderStatus::paid) << false;
        QTest::newRow("vip ready") << enumIndex(OrderType::vip) << enumIndex(OrderStatus::ready) << false;
        QTest::newRow("vip completed") << enumIndex(OrderType::vip) << enumIndex(OrderStatus::completed) << false;
        QTest::newRow("eat-in pending") << enumIndex(OrderType::restaurant) << enumIndex(OrderStatus::pending) << false;
        QTest::newRow("delivery under payment") << enumIndex(OrderType::delivery)
                                                << enumIndex(OrderStatus::under_payment) << false;
        QTest::newRow("pickup pending") << enumIndex(OrderType::pickup) << enumIndex(OrderStatus::pending) << false;
    }

    void openTableService()
    {
        QFETCH(int, type);
        QFETCH(int, status);
        QFETCH(bool, open);
        const MemberSale sale = saleOf(*enumFromIndex<OrderType>(type), *enumFromIndex<OrderStatus>(status));
        QCOMPARE(SaleDetailView::showPayButton(sale), open);
        const auto entries = SaleDetailView::items(sale);
        QCOMPARE(entries.size(), open ? 2 : 1);
        QCOMPARE(!entries.first().has_value(), open);
        SaleDetailModel model;
        model.setSale(sale);
        const QVariantList tiles = model.tiles();
        QCOMPARE(tiles.first().toMap().value("add").toBool(), open);
    }

    // A line is returnable in manager mode only, when not returned and something is left.
    void returnable_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("returnedQty");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("returnable");
        const int manager = enumIndex(AppMode::manager);
        const int paid = enumIndex(OrderStatus::paid);
        QTest::newRow("manager") << manager << 2.0 << 0.0 << paid << true;
        QTest::newRow("manager, part returned") << manager << 2.0 << -1.0 << paid << true;
        QTest::newRow("manager, all returned") << manager << 2.0 << -2.0 << paid << false;
        QTest::newRow("manager, returned line") << manager << 2.0 << 0.0 << enumIndex(OrderStatus::returned) << false;
        QTest::newRow("manager, negative line") << manager << -1.0 << 0.0 << paid << false;
        QTest::newRow("waiter") << enumIndex(AppMode::waiter) << 2.0 << 0.0 << paid << false;
        QTest::newRow("user") << enumIndex(AppMode::user) << 2.0 << 0.0 << paid << false;
    }

    void returnable()
    {
        QFETCH(int, mode);
        QFETCH(double, qty);
        QFETCH(double, returnedQty);
        QFETCH(int, status);
        QFETCH(bool, returnable);
        Utils::state().setAppMode(*enumFromIndex<AppMode>(mode));
        const MemberSaleItem line = lineOf(qty, *enumFromIndex<OrderStatus>(status), returnedQty);
        QCOMPARE(SaleLineTile::of(line).returnable, returnable);

        // A tap on a line that cannot be returned opens nothing and sends nothing.
        MemberSale sale = saleOf(OrderType::restaurant, OrderStatus::paid);
        sale.items = {line};
        SaleDetailModel model;
        model.setSale(sale);
        const auto tapped = await(model.tapTileTask(0));
        QVERIFY(tapped);
        if (!returnable) {
            QVERIFY(!*tapped);
            QVERIFY(opened.isEmpty());
        } else {
            QCOMPARE(openedOf(ManagerScreens::itemReturnDialog().toString()).size(), 1);
        }
        QVERIFY(service->requestsTo(s("member/sale/item/return")).isEmpty());
    }

    // The tile's texts: quantity, name, price in thousands, status; a quantity of 0 shows "add".
    void tileTexts()
    {
        Utils::state().setAppMode(AppMode::manager);
        const SaleLineTile tile = SaleLineTile::of(lineOf(2.5, OrderStatus::ready));
        QCOMPARE(tile.qtyText, s("2.5"));
        QCOMPARE(tile.name, s("БУУЗ"));
        QCOMPARE(tile.priceBadge, s("9.5к"));
        QCOMPARE(tile.statusText, Lang::get(s("ready")));
        QVERIFY(!tile.plusCentre);
        const SaleLineTile empty = SaleLineTile::of(lineOf(0, OrderStatus::pending));
        QVERIFY(empty.plusCentre);
        QVERIFY(!empty.add);
        QCOMPARE(empty.priceBadge, s("9.5к"));
        const SaleLineTile add = SaleLineTile::of(std::nullopt);
        QVERIFY(add.add && add.plusCentre);
    }

    void statusColours_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("pending") << enumIndex(OrderStatus::pending) << 0xA300384Du;
        QTest::newRow("under payment") << enumIndex(OrderStatus::under_payment) << 0xDDD10606u;
        QTest::newRow("ready") << enumIndex(OrderStatus::ready) << 0xFFF4841Au;
        QTest::newRow("paid") << enumIndex(OrderStatus::paid) << 0xFF00394Du;
        QTest::newRow("completed") << enumIndex(OrderStatus::completed) << 0xFF00394Du;
        QTest::newRow("returned") << enumIndex(OrderStatus::returned) << 0xFF00394Du;
        QTest::newRow("none") << enumIndex(OrderStatus::none) << 0xFF00394Du;
    }

    void statusColours()
    {
        QFETCH(int, status);
        QFETCH(quint32, argb);
        QCOMPARE(SaleLineTile::statusColorOf(*enumFromIndex<OrderStatus>(status)).rgba(), QRgb(argb));
    }

    // The order rows by type and amounts; a missing table number shows "#" alone.
    void orderRows()
    {
        MemberSale sale = saleOf(OrderType::delivery, OrderStatus::ready);
        sale.tableNo.reset();
        sale.memberAddressName = s("СБД, 1-р хороо");
        sale.price = 30000;
        sale.pricePay = 27000;
        sale.pricePaid = 27000;
        sale.voucherPercent = 10;
        QStringList keys;
        QStringList values;
        for (const QVariant &row : SaleDetailView::orderRows(sale)) {
            keys << row.toMap().value("key").toString();
            values << row.toMap().value("value").toString();
        }
        QCOMPARE(keys, (QStringList{"number", "type", "address", "status", "total_payment", "discount_percentage",
                                    "pay_amount", "paid_amount"}));
        QCOMPARE(values.first(), s("#"));
        QCOMPARE(values.at(2), s("СБД, 1-р хороо"));
        QCOMPARE(values.at(4), s("30,000₮"));
        QCOMPARE(values.at(5), s("10%"));

        sale.orderType = OrderType::pickup;
        sale.arrivalTime = Duration(std::chrono::minutes(13 * 60 + 30));
        sale.price = sale.pricePay;
        sale.voucherPercent = 0;
        sale.priceService = 1500;
        keys.clear();
        values.clear();
        for (const QVariant &row : SaleDetailView::orderRows(sale)) {
            keys << row.toMap().value("key").toString();
            values << row.toMap().value("value").toString();
        }
        QCOMPARE(keys, (QStringList{"number", "type", "pickup_time", "status", "service_charge", "pay_amount",
                                    "paid_amount"}));
        QCOMPARE(values.at(2), s("13:30"));
        QCOMPARE(values.at(4), s("1,500₮"));
    }

    // A citizen's receipt is known by its lottery, any other by its customer; a failed one says
    // so and has its own "take_again"; the app bar's shows only without any result.
    void ebarimtRows()
    {
        MemberSale sale = saleOf(OrderType::restaurant, OrderStatus::paid);
        QVERIFY(SaleDetailView::ebarimtAgain(sale));
        MemberSalePosApi undated = receiptOf(true, "1");
        MemberSalePosApi company = receiptOf(true, "3");
        company.date = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
        sale.posapis = {undated, company, receiptOf(false)};
        QVERIFY(!SaleDetailView::ebarimtAgain(sale));
        const QVariantList rows = SaleDetailView::ebarimtRows(sale);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).toMap().value("title").toString(), s("QH 40215836"));
        QCOMPARE(rows.at(0).toMap().value("subtitle").toString(), Lang::get(s("date_missing")));
        QCOMPARE(rows.at(0).toMap().value("value").toString(), s("27,000₮"));
        QCOMPARE(rows.at(1).toMap().value("title").toString(), s("5317878 (Номин Трейдинг ХХК)"));
        QCOMPARE(rows.at(1).toMap().value("subtitle").toString(), s("2026.03.04 05:06:07"));
        QCOMPARE(rows.at(2).toMap().value("title").toString(), Lang::get(s("ebarimt_result_failed")));
        QVERIFY(!rows.at(2).toMap().value("success").toBool());
        QCOMPARE(Lang::get(s("ebarimt_result_failed")), s("Алдаатай"));
    }

    // The first load shows the order; a failed load keeps what is shown; a reply holding
    // another order changes nothing.
    void loading()
    {
        installDemo();
        auto model = loaded(s("S2502"));
        QVERIFY(model);
        QCOMPARE(model->sale().no, 2502);
        QCOMPARE(model->subtitle(), s("#2502"));
        QCOMPARE(service->requestsTo(s("member/sale/get")).last().rawQuery, s("id=S2502"));
        QVERIFY(!model->refreshing());

        service->script("GET", s("member/sale/get"), FakeReply::failure(s("Алдаа")));
        const auto failed = await(model->refreshTask());
        QVERIFY(failed && !*failed);
        QCOMPARE(model->sale().no, 2502);

        QJsonObject other = DemoOrders::demoOrder(s("S9"), 9, 5, 1, s("B1"));
        service->script("GET", s("member/sale/get"), FakeReply::envelope(other));
        const auto foreign = await(model->refreshTask());
        QVERIFY(foreign && !*foreign);
        QCOMPARE(model->sale().id, s("S2502"));
    }

    // The receipt goes to the local service with the printer of the device's current role; a
    // printer name holding a control character is never put into a header.
    void print_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("sent");
        QTest::newRow("plain") << s("POS-80") << true;
        QTest::newRow("Cyrillic") << s("Касс 1") << true;
        QTest::newRow("none") << QString() << true;
        QTest::newRow("line break") << s("POS-80\r\nX-Evil: 1") << false;
        QTest::newRow("new line") << s("POS-80\nX") << false;
        QTest::newRow("tab") << s("POS\t80") << false;
        QTest::newRow("NUL") << s("POS") + QChar(0) + s("80") << false;
        QTest::newRow("DEL") << s("POS") + QChar(0x7f) << false;
        QTest::newRow("C1") << s("POS") + QChar(0x85) << false;
        QTest::newRow("line separator") << s("POS") + QChar(0x2028) << false;
    }

    void print()
    {
        QFETCH(QString, printer);
        QFETCH(bool, sent);
        installDemo();
        FakeLocalService local;
        QVERIFY(local.start());
        local.useInSettings();
        LocalServiceProcess process; // no program: a restart is only counted
        process.setGraceMs(0);
        LocalService::setProcess(&process);
        const QJsonObject kiosk{{"id", "k-1"}, {"branchId", "B1"}, {"branchMemberId", "role-1"}, {"floorNo", 1},
                                {"isPrint", true}, {"printerName", printer}, {"isNoVat", false}};
        const QJsonArray roles{QJsonObject{{"id", "role-1"}, {"branchId", "B1"}, {"memberId", "m"}, {"deviceId", "d"},
                                           {"name", QJsonValue::Null}, {"memberType", enumIndex(BranchMemberType::manager)},
                                           {"lang", "mn"}, {"pin", "1234"}, {"kiosk", kiosk}}};
        service->script("POST", s("device/members"), FakeReply::envelope(roles));
        const auto read = await(DeviceHub::instance()->reqMembers());
        QVERIFY(read && read->status);
        QCOMPARE(DeviceHub::instance()->currentDeviceMember().kiosk.printerName, printer);
        Utils::state().setAppMode(AppMode::manager);

        auto model = loaded(s("S2502"));
        QVERIFY(model);
        const auto printed = await(model->printTask());
        LocalService::setProcess(nullptr);
        QVERIFY(printed);
        QCOMPARE(*printed, sent);
        const QList<RecordedRequest> prints = local.requestsFor(FakeLocalService::print);
        QCOMPARE(prints.size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(prints.first().header("Print"), printer.toUtf8());
            QCOMPARE(prints.first().json().toObject().value("Number").toString(), s("2502"));
        }
        for (const RecordedRequest &r : local.requests())
            for (const auto &header : r.headers)
                QVERIFY(header.first != QByteArray("x-evil"));
    }

    // In user mode there is no print button and nothing prints.
    void noPrintForCustomers()
    {
        Utils::state().setAppMode(AppMode::user);
        SaleDetailModel model;
        model.setSale(saleOf(OrderType::restaurant, OrderStatus::paid));
        QVERIFY(!model.showPrint());
        const auto printed = await(model.printTask());
        QVERIFY(printed && !*printed);
    }

    // "Pay" loads the order's own branch and opens the payment screen with it, the order made
    // the current one; the kiosk's branch value plays no part.
    void payWithTheOrdersBranch()
    {
        installDemo();
        Utils::state().setAppMode(AppMode::waiter);
        auto model = loaded(s("S2501"));
        QVERIFY(model);
        QVERIFY(model->showPay());
        QSignalSpy pushed(model.get(), &SaleDetailModel::pushRequested);
        const auto paid = await(model->payTask());
        QVERIFY(paid && *paid);
        QCOMPARE(service->requestsTo(s("branch")).size(), 1);
        QCOMPARE(service->requestsTo(s("branch")).first().rawQuery, s("id=B1"));
        QCOMPARE(pushed.size(), 1);
        QCOMPARE(pushed.first().at(0).toUrl(), QUrl(s("qrc:/Vurn/Payments/qml/PaymentWidget.qml")));
        const QVariantMap properties = pushed.first().at(1).toMap();
        QCOMPARE(properties.value("branch").value<Branch>().id, s("B1"));
        QVERIFY(properties.value("isVip").toBool());
        QCOMPARE(pushed.first().at(2).toString(), SaleDetailModel::payPage);
        QVERIFY(DataProvider::instance()->memberSale());
        QCOMPARE(DataProvider::instance()->memberSale()->id, s("S2501"));
        // Nothing is paid from here: the payment screen does that.
        QVERIFY(service->requestsTo(s("member/sale/pay")).isEmpty());

        // The screen closed with "refresh": the order is read again after the next frame.
        const qsizetype reads = service->requestsTo(s("member/sale/get")).size();
        model->pageClosed(SaleDetailModel::payPage, s("refresh"));
        QTRY_COMPARE(service->requestsTo(s("member/sale/get")).size(), reads + 1);
        model->pageClosed(SaleDetailModel::payPage, QString());
        // Closed without an answer: no further read arrives.
        QVERIFY(!QTest::qWaitFor([&] { return service->requestsTo(s("member/sale/get")).size() > reads + 1; }, 200));
        QCOMPARE(service->requestsTo(s("member/sale/get")).size(), reads + 1);
    }

    // The detail closed while a reload it awaits is on its way: the wait ends at once, telling
    // that nothing was shown.
    void closedDetailEndsItsReload()
    {
        installDemo();
        auto model = loaded(s("S2501"));
        QVERIFY(model);
        const qsizetype reads = service->requestsTo(s("member/sale/get")).size();
        FakeReply slow = FakeReply::envelope(stored(s("memberSales"), s("S2501")));
        slow.delayMs = 400;
        service->script("GET", s("member/sale/get"), slow);
        const TestSupport::TaskEnd<bool> shown(model->refreshTask());
        QTRY_COMPARE(service->requestsTo(s("member/sale/get")).size(), reads + 1);
        QVERIFY(model->busy());
        model.reset();
        QTRY_VERIFY(shown.ended());
        QVERIFY(!*shown.value());
    }

    // A reload asked for while a slow one runs is sent after it, and only its reply shows: the
    // older reply, coming last, is dropped.
    void reloadDuringSlowReload()
    {
        installDemo();
        auto model = loaded(s("S2501"));
        QVERIFY(model);
        const qsizetype reads = service->requestsTo(s("member/sale/get")).size();
        QJsonObject older = stored(s("memberSales"), s("S2501"));
        QVERIFY(!older.isEmpty());
        QJsonObject newer = older;
        older.insert("no", 7001);
        newer.insert("no", 7002);
        FakeReply slow = FakeReply::envelope(older);
        slow.delayMs = 600;
        service->script("GET", s("member/sale/get"), slow);
        service->script("GET", s("member/sale/get"), FakeReply::envelope(newer));
        model->refresh();
        QVERIFY(model->refreshing());
        const auto done = await(model->refreshTask());
        QVERIFY(done && *done);
        QCOMPARE(service->requestsTo(s("member/sale/get")).size(), reads + 2);
        QCOMPARE(model->sale().no, 7002);
        QVERIFY(!model->refreshing());
        // Nothing of the older reply comes afterwards.
        QVERIFY(!QTest::qWaitFor([&] { return model->sale().no != 7002; }, 300));
    }

    // A second tap on "pay" while the branch is still loading sends nothing more: one branch
    // read, one payment screen.
    void secondPayTapDuringSlowPay()
    {
        installDemo();
        Utils::state().setAppMode(AppMode::waiter);
        auto model = loaded(s("S2501"));
        QVERIFY(model);
        const QJsonObject branch = stored(s("branches"), s("B1"));
        QVERIFY(!branch.isEmpty());
        FakeReply slow = FakeReply::envelope(branch);
        slow.delayMs = 400;
        service->script("GET", s("branch"), slow);
        QSignalSpy pushed(model.get(), &SaleDetailModel::pushRequested);
        QCoro::Task<bool> first = model->payTask();
        QTRY_COMPARE(service->requestsTo(s("branch")).size(), 1);
        QVERIFY(model->busy());
        const auto second = await(model->payTask());
        QVERIFY(second && !*second);
        const auto paid = await(std::move(first));
        QVERIFY(paid && *paid);
        QCOMPARE(service->requestsTo(s("branch")).size(), 1);
        QCOMPARE(pushed.size(), 1);
        // Once it is over, a tap pays again.
        const auto again = await(model->payTask());
        QVERIFY(again && *again);
        QCOMPARE(service->requestsTo(s("branch")).size(), 2);
    }

    // A second tap on "take again" while the recipient's update is still on its way (its
    // overlay can be dismissed) opens no second sheet and issues the receipt once.
    void secondReissueTapDuringSlowUpdate()
    {
        installDemo();
        auto model = loaded(s("S2503"));
        QVERIFY(model);
        answering = [](const Opened &o) { return o.kind.contains(s("EbarimtSheet")) ? ebarimtConfirmedAnswer : QString(); };
        FakeReply slow = FakeReply::envelope();
        slow.delayMs = 400;
        service->script("PUT", s("member/sale/update/ebarimt/info"), slow);
        QCoro::Task<bool> first = model->takeAgainTask();
        QTRY_COMPARE(service->requestsTo(s("member/sale/update/ebarimt/info")).size(), 1);
        const auto second = await(model->takeAgainTask());
        QVERIFY(second && !*second);
        const auto issued = await(std::move(first));
        QVERIFY(issued && *issued);
        QCOMPARE(openedOf(s("EbarimtSheet")).size(), 1);
        QCOMPARE(service->requestsTo(s("member/sale/update/ebarimt/info")).size(), 1);
        QCOMPARE(service->requestsTo(s("member/sale/ebarimt/take/again")).size(), 1);
    }

    // A branch that does not load opens no payment screen; a paid order has no pay.
    void payRefused()
    {
        installDemo();
        auto model = loaded(s("S2501"));
        QVERIFY(model);
        QSignalSpy pushed(model.get(), &SaleDetailModel::pushRequested);
        service->script("GET", s("branch"), FakeReply::failure(s("Салбар олдсонгүй")));
        const auto paid = await(model->payTask());
        QVERIFY(paid && !*paid);
        QVERIFY(pushed.isEmpty());

        auto settled = loaded(s("S2502"));
        QVERIFY(settled);
        QVERIFY(!settled->showPay());
        QSignalSpy none(settled.get(), &SaleDetailModel::pushRequested);
        const auto refused = await(settled->payTask());
        QVERIFY(refused && !*refused);
        QVERIFY(none.isEmpty());
    }

    // The "add" tile opens the menu of the order's branch to add to this order; its
    // "refreshData" reloads the order (a kiosk goes back to eat-in).
    void addLines_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("typeAfter");
        QTest::newRow("waiter") << enumIndex(AppMode::waiter) << enumIndex(OrderType::vip);
        QTest::newRow("kiosk") << enumIndex(AppMode::kiosk) << enumIndex(OrderType::restaurant);
    }

    void addLines()
    {
        QFETCH(int, mode);
        QFETCH(int, typeAfter);
        installDemo();
        Utils::state().setAppMode(*enumFromIndex<AppMode>(mode));
        Utils::state().setOrderTableNo(s("5"));
        auto model = loaded(s("S2501"));
        QVERIFY(model);
        QSignalSpy pushed(model.get(), &SaleDetailModel::pushRequested);
        const auto added = await(model->tapTileTask(0));
        QVERIFY(added && *added);
        QCOMPARE(Utils::state().orderType(), OrderType::vip);
        QCOMPARE(Utils::state().selectedOrderType(), OrderType::vip);
        QCOMPARE(Utils::state().orderTableNo(), QString());
        QCOMPARE(pushed.size(), 1);
        QCOMPARE(pushed.first().at(0).toUrl(), QUrl(s("qrc:/Vurn/Ordering/qml/MenuWidget.qml")));
        const QVariantMap properties = pushed.first().at(1).toMap();
        QCOMPARE(properties.value("branchId").toString(), s("B1"));
        QCOMPARE(properties.value("memberSale").toMap().value("id").toString(), s("S2501"));
        QVERIFY(properties.value("showBackButton").toBool());
        QVERIFY(!properties.value("isKiosk").toBool());

        const qsizetype reads = service->requestsTo(s("member/sale/get")).size();
        model->pageClosed(SaleDetailModel::menuPage, s("refreshData"));
        QTRY_COMPARE(service->requestsTo(s("member/sale/get")).size(), reads + 1);
        QCOMPARE(enumIndex(Utils::state().orderType()), typeAfter);
        QCOMPARE(enumIndex(Utils::state().selectedOrderType()), typeAfter);
    }

    // A long press on the number asks first, then opens the table-number sheet with the order;
    // in user mode it does nothing.
    void tableNumber()
    {
        installDemo();
        RecordingDialogs dialogs;
        Utils::state().setAppMode(AppMode::waiter);
        auto model = loaded(s("S2501"));
        QVERIFY(model);
        dialogs.yesNoAnswers = {DialogAnswer::no, DialogAnswer::yes};
        const auto declined = await(model->changeTableTask());
        QVERIFY(declined && !*declined);
        QVERIFY(openedOf(TextEntrySheets::tableNoSheet).isEmpty());
        const auto changed = await(model->changeTableTask());
        QVERIFY(changed && *changed);
        QCOMPARE(dialogs.questions.size(), 2);
        QVERIFY(dialogs.questions.last().contains(s("#10")));
        QVERIFY(dialogs.questions.last().contains(Lang::get(s("change_table_number"))));
        const QList<Opened> sheets = openedOf(TextEntrySheets::tableNoSheet);
        QCOMPARE(sheets.size(), 1);
        const QVariantMap properties = sheets.first().properties;
        QCOMPARE(properties.value("tableNo").toString(), s("10"));
        QCOMPARE(properties.value("orderId").toString(), s("S2501"));
        QVERIFY(!properties.value("changeTable").toBool());
        QVERIFY(!properties.value("onlyReturn").toBool());

        Utils::state().setAppMode(AppMode::user);
        const auto customer = await(model->changeTableTask());
        QVERIFY(customer && !*customer);
        QCOMPARE(dialogs.questions.size(), 2);
    }

    // Once the table-number sheet changed the number on the service, the order is read again and
    // shows the new number; a dismissed sheet reads nothing.
    void tableNumberSaved_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("dismissed") << false;
    }

    void tableNumberSaved()
    {
        QFETCH(bool, saved);
        installDemo();
        RecordingDialogs dialogs;
        Utils::state().setAppMode(AppMode::waiter);
        auto model = loaded(s("S2501"));
        QVERIFY(model);
        const auto numberShown = [&model] {
            for (const QVariant &row : model->orderRows()) {
                if (row.toMap().value("key").toString() == s("number"))
                    return row.toMap().value("value").toString();
            }
            return s("<none>");
        };
        QCOMPARE(numberShown(), s("#10"));
        const qsizetype reads = service->requestsTo(s("member/sale/get")).size();
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        answering = [this, saved](const Opened &o) {
            if (!saved || !o.kind.contains(TextEntrySheets::tableNoSheet))
                return QString();
            // The sheet's save changes the table on the service, then closes.
            QJsonArray &orders = service->collection(s("memberSales"));
            for (qsizetype i = 0; i < orders.size(); ++i) {
                QJsonObject order = orders.at(i).toObject();
                if (order.value("id").toString() == s("S2501")) {
                    order.insert("tableNo", s("12"));
                    orders.replace(i, order);
                }
            }
            return TableNoEntry::refreshAnswer;
        };
        const auto changed = await(model->changeTableTask());
        QVERIFY(changed && *changed);
        QCOMPARE(openedOf(TextEntrySheets::tableNoSheet).size(), 1);
        if (saved) {
            QTRY_COMPARE(numberShown(), s("#12"));
            QTRY_VERIFY(!model->busy());
            QCOMPARE(service->requestsTo(s("member/sale/get")).size(), reads + 1);
        } else {
            QVERIFY(!model->busy());
            QCOMPARE(service->requestsTo(s("member/sale/get")).size(), reads);
            QCOMPARE(numberShown(), s("#10"));
        }
    }

    // A dismissed recipient sheet ends the re-issue: nothing is sent.
    void reissueDismissed()
    {
        installDemo();
        auto model = loaded(s("S2503"));
        QVERIFY(model);
        const auto issued = await(model->takeAgainTask());
        QVERIFY(issued && !*issued);
        QCOMPARE(openedOf(s("EbarimtSheet")).size(), 1);
        QVERIFY(service->requestsTo(s("member/sale/update/ebarimt/info")).isEmpty());
        QVERIFY(service->requestsTo(s("member/sale/ebarimt/take/again")).isEmpty());
    }

    // The sheet starts from this order's recipient, whatever another order left in the process;
    // the update carries the sheet's choice, then the receipt is issued, the order read again
    // and its receipt shown. The process's own values come back afterwards.
    void reissueForThisOrder()
    {
        installDemo();
        // This order's recipient: a company.
        QJsonArray &orders = service->collection(s("memberSales"));
        for (qsizetype i = 0; i < orders.size(); ++i) {
            QJsonObject order = orders.at(i).toObject();
            if (order.value("id").toString() == s("S2503")) {
                order.insert("posApiBillType", enumIndex(EbarimtType::company));
                order.insert("posApiCustomerNo", s("6235972"));
                orders.replace(i, order);
            }
        }
        // Another order's recipient, left in the process.
        AppState &state = Utils::state();
        state.setEbarimtBillType(EbarimtType::vatPerson);
        state.setPosApiCustomerNo(s("УБ99010112"));
        state.setPosApiCustomerName(s("Бат"));
        auto model = loaded(s("S2503"));
        QVERIFY(model);
        answering = [](const Opened &o) {
            if (!o.kind.contains(s("EbarimtSheet")))
                return QString();
            // The sheet's confirm writes its choice, then closes.
            Utils::state().setEbarimtBillType(EbarimtType::company);
            Utils::state().setPosApiCustomerNo(s("6235972"));
            Utils::state().setPosApiCustomerName(s("Говь ХК"));
            return ebarimtConfirmedAnswer;
        };
        const auto issued = await(model->takeAgainTask());
        QVERIFY(issued && *issued);
        const QList<Opened> sheets = openedOf(s("EbarimtSheet"));
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.first().properties.value("billType").toInt(), enumIndex(EbarimtType::company));
        QCOMPARE(sheets.first().properties.value("customerNo").toString(), s("6235972"));
        const QList<RecordedRequest> updates = service->requestsTo(s("member/sale/update/ebarimt/info"));
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.first().method, QByteArray("PUT"));
        QCOMPARE(updates.first().json().toObject(),
                 (QJsonObject{{"id", "S2503"}, {"type", enumIndex(EbarimtType::company)}, {"name", "Говь ХК"},
                              {"no", "6235972"}}));
        const QList<RecordedRequest> again = service->requestsTo(s("member/sale/ebarimt/take/again"));
        QCOMPARE(again.size(), 1);
        QCOMPARE(again.first().rawQuery, s("saleId=S2503"));
        // Read again, and the new receipt shown.
        QCOMPARE(model->sale().posapis.size(), 2);
        const QList<Opened> dialogs = openedOf(s("SaleEbarimtDialog"));
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first().properties.value("qrData").toString(), model->sale().firstPosApi()->qrData);
        // The process's values are those of the order being taken here, as before.
        QCOMPARE(state.ebarimtBillType(), EbarimtType::vatPerson);
        QCOMPARE(state.posApiCustomerNo(), s("УБ99010112"));
        QCOMPARE(state.posApiCustomerName(), s("Бат"));
    }

    // A refused update stops the flow before the receipt is issued.
    void reissueRefused()
    {
        installDemo();
        auto model = loaded(s("S2503"));
        QVERIFY(model);
        answering = [](const Opened &o) { return o.kind.contains(s("EbarimtSheet")) ? ebarimtConfirmedAnswer : QString(); };
        service->script("PUT", s("member/sale/update/ebarimt/info"), FakeReply::failure(s("Регистр буруу")));
        const auto issued = await(model->takeAgainTask());
        QVERIFY(issued && !*issued);
        QCOMPARE(service->requestsTo(s("member/sale/update/ebarimt/info")).size(), 1);
        QVERIFY(service->requestsTo(s("member/sale/ebarimt/take/again")).isEmpty());
        QVERIFY(openedOf(s("SaleEbarimtDialog")).isEmpty());
    }

    // A tap on a successful receipt shows that receipt's own code and lottery; a failed one
    // shows nothing.
    void tappedReceiptIsShown()
    {
        installDemo();
        auto model = loaded(s("S2502"));
        QVERIFY(model);
        const QList<MemberSalePosApi> receipts = model->sale().posapis;
        QCOMPARE(receipts.size(), 2);
        QVERIFY(receipts.at(0).qrData != receipts.at(1).qrData);
        for (int i = 0; i < 2; ++i) {
            opened.clear();
            const auto shown = await(model->tapEbarimtTask(i));
            QVERIFY(shown && *shown);
            const QList<Opened> dialogs = openedOf(s("SaleEbarimtDialog"));
            QCOMPARE(dialogs.size(), 1);
            QCOMPARE(dialogs.first().properties.value("qrData").toString(), receipts.at(i).qrData);
            QCOMPARE(dialogs.first().properties.value("text").toString(), SaleDetailView::ebarimtText(receipts.at(i)));
            QCOMPARE(dialogs.first().properties.value("title").toString(), Lang::get(s("ebarimt_info")).toUpper());
        }
        QVERIFY(SaleDetailView::ebarimtText(receipts.at(0)).startsWith(Lang::get(s("lottery_no")).toUpper()
                                                                        + s(": QH 40215836\n ")));
        QVERIFY(SaleDetailView::ebarimtText(receipts.at(0)).endsWith(ExtendedString::toMoney(receipts.at(0).amount) + s("₮")));
        // The registered amount is written in the program's money format, as the paid view does.
        MemberSalePosApi whole = receipts.at(0);
        whole.amount = s("30000.00");
        QVERIFY2(SaleDetailView::ebarimtText(whole).endsWith(s(": 30,000₮")), qPrintable(SaleDetailView::ebarimtText(whole)));

        auto failed = loaded(s("S2503"));
        QVERIFY(failed);
        opened.clear();
        const auto none = await(failed->tapEbarimtTask(0));
        QVERIFY(none && !*none);
        QVERIFY(opened.isEmpty());
    }

    // A refund row opens the returned lines; a line returned through its tile is sent and the
    // order read again.
    void returns()
    {
        installDemo();
        Utils::state().setAppMode(AppMode::manager);
        auto model = loaded(s("S2502"));
        QVERIFY(model);
        const QList<MemberSaleItem> back = SaleDetailView::returnItems(model->sale());
        QCOMPARE(back.size(), 1);
        QVERIFY(back.first().qty < 0);
        const QVariantList payments = model->paymentRows();
        QCOMPARE(payments.size(), 3);
        QVERIFY(payments.at(2).toMap().value("refund").toBool());
        const auto plain = await(model->tapPaymentTask(0));
        QVERIFY(plain && !*plain);
        QVERIFY(opened.isEmpty());
        const auto refund = await(model->tapPaymentTask(2));
        QVERIFY(refund && *refund);
        const QList<Opened> sheets = openedOf(s("ReturnHistorySheet"));
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.first().properties.value("rows").toList().size(), 1);

        answering = [](const Opened &o) {
            return o.kind == ManagerScreens::itemReturnDialog().toString() ? ItemReturnAnswer{1, s("Хүйтэн")}.toAnswer()
                                                                           : QString();
        };
        const qsizetype reads = service->requestsTo(s("member/sale/get")).size();
        const auto returned = await(model->tapTileTask(0));
        QVERIFY(returned && *returned);
        const QList<RecordedRequest> posts = service->requestsTo(s("member/sale/item/return"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json().toObject().value("saleItemId").toString(), model->sale().items.first().id);
        QCOMPARE(posts.first().json().toObject().value("qty").toInt(), 1);
        QTRY_COMPARE(service->requestsTo(s("member/sale/get")).size(), reads + 1);
    }

    // The delivery point opens the web map search in the browser; one the system cannot open
    // is told.
    void mapLink()
    {
        installDemo();
        AppSettings::instance().mapSearchUrl = s("https://maps.example.test");
        QCOMPARE(SaleDetailView::mapSearchUrl(47.91702, 106.9142),
                 QUrl(s("https://maps.example.test/maps/search/?api=1&query=47.91702,106.9142")));
        auto model = loaded(s("S2503"));
        QVERIFY(model);
        QVERIFY(model->showMap());
        TestSupport::RecordingLinkOpener opener;
        RecordingDialogs dialogs;
        const auto opened1 = await(model->openMapTask());
        QVERIFY(opened1 && *opened1);
        QCOMPARE(opener.opened, (QList<QUrl>{QUrl(s("https://maps.example.test/maps/search/?api=1&query=47.91702,106.9142"))}));
        QVERIFY(dialogs.infos.isEmpty());
        opener.answer = false;
        const auto refused = await(model->openMapTask());
        QVERIFY(refused && !*refused);
        QCOMPARE(dialogs.infos, QStringList{Lang::get(s("could_not_launch_maps"))});

        auto eatIn = loaded(s("S2502"));
        QVERIFY(eatIn);
        QVERIFY(!eatIn->showMap());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestSaleDetail test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_saleDetail.moc"
