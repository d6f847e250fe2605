/*
 * Tests the models and rules behind the cart sheet with no window, by calling them directly and
 * comparing rows, signals and the requests a fake service receives. Before each test init() resets
 * the shared state, restarts from the demo menu with a few changed container figures and begins an
 * empty order. A test then sets the order type and the clock where they matter, fills the cart
 * through the data provider and builds a sheet model, which reads that shared state. Dialogs go
 * through the overlay bridge to a scripted host, so whole roads such as paying or opening the
 * sheet run to their end unattended.
 */
#include "cartSheet.h"
#include "cartSheetModel.h"
#include "cartTile.h"
#include "fixedClock.h"
#include "dataProvider.h"
#include "demoMenu.h"
#include "fakeMainService.h"
#include "keypads.h"
#include "lang.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "menuFakes.h"
#include "overlayBridge.h"
#include "pickUpTime.h"
#include "productMini.h"
#include "recordingNavigator.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "textFormat.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QtTest>
#include <functional>

using TestSupport::await;

namespace {
// Decodes the source text as UTF-8, which the Mongolian names and messages need.
QString s(const char *text) { return QString::fromUtf8(text); }

const QString branchId = QStringLiteral("B1");

// Stands in for the window's overlay host: records every dialog and sheet it is asked to open
// and answers each from the script (the loading overlay stays until it is closed).
class ScriptedHost : public QObject
{
public:
    // The dialog's id is not kept: the answer is sent by the handler that received it, and the
    // tests look dialogs up by kind.
    struct Opened
    {
        QString kind;
        QVariantMap properties;
    };
    QList<Opened> opened;
    // The answer to a dialog of a kind; "" (no answer) when it gives none.
    std::function<QString(const QString &kind, const QVariantMap &properties)> answer;

    // Connects to the one shared bridge, so every overlay opened while this object lives comes
    // here. A test creates it before the call that may open a dialog; otherwise nobody would
    // answer and the call would keep waiting.
    ScriptedHost()
    {
        auto *bridge = OverlayBridge::instance();
        connect(bridge, &OverlayBridge::openRequested, this,
                [this, bridge](int id, const QString &kind, const QVariantMap &properties, bool) {
                    // Recorded before the kind is looked at, so the loading overlay is in the list
                    // too and the first entry need not be the sheet.
                    opened.append({kind, properties});
                    if (kind == OverlayBridge::kindName(OverlayBridge::Kind::Loading))
                        return;
                    const QString word = answer ? answer(kind, properties) : QString();
                    // Queued, so the answer arrives on a later event loop turn, after the code
                    // that asked for the dialog has left the opening signal and can be waiting for
                    // it.
                    QMetaObject::invokeMethod(bridge, [bridge, id, word] { bridge->answer(id, word); }, Qt::QueuedConnection);
                });
        // Answering at once with an empty text is how the loading overlay ends here, as it gets no
        // scripted answer.
        connect(bridge, &OverlayBridge::closeRequested, this, [bridge](int id) { bridge->answer(id, QString()); });
    }
    // Answers whatever is still open, such as a loading overlay showing an error, so that it does
    // not stay open in the shared bridge for the next test.
    ~ScriptedHost() override
    {
        for (int id : OverlayBridge::instance()->openIds())
            OverlayBridge::instance()->answer(id, QString());
    }
    int count(const QString &kind) const
    {
        return int(std::count_if(opened.cbegin(), opened.cend(), [&](const Opened &o) { return o.kind == kind; }));
    }
};

QString numberKind() { return OverlayBridge::kindName(OverlayBridge::Kind::Number); }
QString conusKind() { return OverlayBridge::kindName(OverlayBridge::Kind::Conus); }

// One order line as the service must receive it.
QJsonObject line(const QString &productId, double price, double discountPercent, double discountedPrice, double qty, bool toTake)
{
    // Container lines have the same shape as product lines, with the container's id as productId,
    // so both are written with this helper.
    return {{s("productId"), productId}, {s("price"), price}, {s("discountPercent"), discountPercent},
            {s("discountedPrice"), discountedPrice}, {s("qty"), qty}, {s("toTake"), toTake}};
}

// The default range of 10 to 99 lets a pager number be asked for; passing std::nullopt twice gives
// a branch without a range. isPickup keeps the record's own default, and tests that depend on it
// set it themselves.
Branch branchOf(SaleNoType numbering, std::optional<qint64> start = 10, std::optional<qint64> end = 99)
{
    Branch b;
    b.id = branchId;
    b.name = s("Төв салбар");
    b.masterId = DemoMenu::masterId;
    b.saleNoType = numbering;
    b.conusStartNo = start;
    b.conusEndNo = end;
    // A closing hour at the end of the day, so in the late evening tests only midnight limits the
    // slots and not the branch.
    b.pickupClosedHour = std::chrono::hours(24);
    return b;
}
// The branch as the service sends it (its location as decimal texts).
QJsonObject branchJson(const Branch &branch)
{
    QJsonObject json = branch.toMap();
    json.insert(s("latitude"), s("47.9191"));
    json.insert(s("longitude"), s("106.9175"));
    return json;
}
} // namespace

// The cart sheet, its rows and the strip tile without a window: the size rules, the rows and
// their controls, the pickup slots, both roads of the pay button as the service receives them,
// the pager dialog, the push of the payment screen, and the strip tile's quantity dialog.
class TestCartSheet : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

    const Product &product(const QString &id) const
    {
        const QList<Product> &all = DataProvider::instance()->menu().products;
        static const Product none;
        for (const Product &p : all)
            if (p.id == id)
                return p;
        // An unknown id gives an empty product and not a crash, so a mistyped id shows up as a
        // failed comparison.
        return none;
    }
    void add(const QString &id, int times)
    {
        // The product is looked up again on each pass, so every call works from the menu as the
        // previous call left it.
        for (int i = 0; i < times; ++i)
            DataProvider::instance()->addMemberSaleItem(product(id));
    }
    // Changes a product of the demo menu in the service's store (before the menu loads).
    void changeStored(const QString &id, const QString &key, const QJsonValue &value)
    {
        QJsonArray &products = service->collection(QStringLiteral("menu.products"));
        for (qsizetype i = 0; i < products.size(); ++i) {
            QJsonObject p = products.at(i).toObject();
            if (p.value(s("id")).toString() == id) {
                // toObject() gives a copy, so the changed object has to be written back into the
                // array to reach the store.
                p.insert(key, value);
                products[i] = p;
            }
        }
    }
    bool loadMenu()
    {
        auto task = DataProvider::instance()->reqMenu(branchId);
        const auto loaded = await(std::move(task));
        // An empty menu counts as a failure as well; otherwise each lookup would quietly give the
        // empty product.
        return loaded && loaded->status && !DataProvider::instance()->menu().products.isEmpty();
    }
    // Builds the model as the opened sheet would have it. Set the order type, the application
    // mode, the clock and the cart beforehand, since the model takes them from the shared state
    // and not from these arguments.
    std::unique_ptr<CartSheetModel> sheetFor(const Branch &branch, int itemCount)
    {
        auto model = std::make_unique<CartSheetModel>();
        model->setBranch(branch);
        model->setProperty("itemCount", itemCount);
        return model;
    }
    static CartRow rowAt(const CartSheetModel &sheet, int i)
    {
        // Gives a copy of the row as it is now, so tests fetch it again after each change instead
        // of keeping one.
        return sheet.rows()->get(i).value<CartRow>();
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // The steps build on each other: the service starts, gets the demo menu, has its container
    // figures changed, and only then is the menu loaded, because a later change to the store would
    // not reach the loaded products. The sale is begun last, on the loaded menu.
    void init()
    {
        TestSupport::freshState();
        // Zero delays let the loading overlay come and go without slowing down every awaited call.
        loadingTimings() = {.closeDelayMs = 0, .cancelButtonDelayMs = 300, .cardStartDelayMs = 0};
        QVERIFY(service.start());
        DemoMenu::install(*service);
        // Three containers for every two portions of buuz; tsuivan names a container but gives
        // no portions per container.
        changeStored(s("P-BUUZ"), s("packageQty"), 3);
        changeStored(s("P-BUUZ"), s("packageInQty"), 2);
        // Zero is the edge case for the container count, which would otherwise divide by it; the
        // expected count is 0.
        changeStored(s("P-TSUIVAN"), s("packageInQty"), 0);
        QVERIFY(loadMenu());
        DataProvider::instance()->initSale();
    }

    void cleanup()
    {
        DataProvider::instance()->clear();
        // The slots are a static list that outlives every sheet, so one pickup test would leave
        // them to the next.
        PickUpTime::times.clear();
    }

    // The requested height is 96 per line, plus the header, 16, 64, and 116 that table service
    // goes without, limited to 0.6 of the safe height. The given height is limited further to 9/16
    // of it.
    void heights_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("safeHeight");
        QTest::addColumn<double>("header");
        QTest::addColumn<double>("requested");
        QTest::addColumn<double>("given");
        // 96 x 5 + 80 + 16 + 64 + 116 = 756 is more than 0.6 x 1000; 9/16 of 1000 is less still.
        QTest::newRow("five lines capped") << 5 << false << 800.0 << 1000.0 << 80.0 << 600.0 << 562.5;
        // At 1400 the limits are 840 and 787.5, both above 756, so the content decides.
        QTest::newRow("five lines, tall window") << 5 << false << 800.0 << 1400.0 << 80.0 << 756.0 << 756.0;
        // 192 + 76 + 16 + 64 + 0.
        QTest::newRow("two vip lines") << 2 << true << 800.0 << 1000.0 << 76.0 << 348.0 << 348.0;
        // Below a width of 500 the header shrinks from 80 to 60: 96 + 60 + 16 + 64 + 116 = 352.
        QTest::newRow("narrow window") << 1 << false << 450.0 << 1000.0 << 60.0 << 352.0 << 352.0;
        // Exactly 500 still gets the full header, so the boundary belongs to the wide side: 96 +
        // 80 + 16 + 64 + 116 = 372.
        QTest::newRow("content width 500") << 1 << false << 500.0 << 1000.0 << 80.0 << 372.0 << 372.0;
        // The table-service header is 76 at either width: 96 + 76 + 16 + 64 = 252.
        QTest::newRow("narrow vip") << 1 << true << 450.0 << 1000.0 << 76.0 << 252.0 << 252.0;
    }

    // Checks the plain rules first and then the model with the same figures, so a failure tells
    // whether the arithmetic or the model's use of it is wrong.
    void heights()
    {
        QFETCH(int, items);
        QFETCH(bool, vip);
        QFETCH(double, width);
        QFETCH(double, safeHeight);
        QFETCH(double, header);
        QFETCH(double, requested);
        QFETCH(double, given);
        QCOMPARE(CartSheetRules::headerHeight(vip, width), header);
        QCOMPARE(CartSheetRules::requestedHeight(items, vip, width, safeHeight), requested);
        QCOMPARE(CartSheetRules::sheetHeight(items, vip, width, safeHeight, safeHeight), given);

        // The model reads the order type in effect when the sheet opens.
        Utils::state().setOrderType(vip ? OrderType::vip : OrderType::restaurant);
        const auto sheet = sheetFor(branchOf(SaleNoType::auto_), items);
        QCOMPARE(sheet->vip(), vip);
        QCOMPARE(sheet->headerHeight(width), header);
        QCOMPARE(sheet->sheetHeight(width, safeHeight), given);
        // With no need known yet the sheet keeps its height, and with a need of twice the window
        // it stops at 0.9 of it.
        QCOMPARE(sheet->fittedHeight(width, safeHeight, 0), given);
        QCOMPARE(sheet->fittedHeight(width, safeHeight, 2 * safeHeight), 0.9 * safeHeight);
        // Table service sends an order and does not pay here, so the button's text differs.
        QCOMPARE(sheet->payTitle(), Lang::get(vip ? s("to_order") : s("pay1")));
    }

    // Laid out, the sheet keeps its height while its rows fit and grows to what they need, up
    // to 0.9 of the window; beyond that the rows scroll.
    void fittedHeights_data()
    {
        QTest::addColumn<double>("sheetHeight");
        QTest::addColumn<double>("needed");
        QTest::addColumn<double>("windowHeight");
        QTest::addColumn<double>("fitted");
        QTest::newRow("rows fit") << 432.0 << 400.0 << 768.0 << 432.0;
        QTest::newRow("three rows with containers") << 432.0 << 500.0 << 768.0 << 500.0;
        // 0.9 x 768 = 691.2, so the need exactly meets the limit.
        QTest::newRow("just the window's share") << 432.0 << 691.2 << 768.0 << 691.2;
        // 0.9 x 800 = 720 wins over the 1200 needed.
        QTest::newRow("more than the window holds") << 450.0 << 1200.0 << 800.0 << 720.0;
        // A need of 0, before the rows have a size, must not shrink the sheet.
        QTest::newRow("nothing laid out yet") << 562.5 << 0.0 << 1000.0 << 562.5;
    }

    // In all these rows the result is the larger of the sheet's own height and the need, once the
    // need is limited to 0.9 of the window.
    void fittedHeights()
    {
        QFETCH(double, sheetHeight);
        QFETCH(double, needed);
        QFETCH(double, windowHeight);
        QFETCH(double, fitted);
        QCOMPARE(CartSheetRules::fittedHeight(sheetHeight, needed, windowHeight), fitted);
    }

    // Only kiosk mode enlarges anything, as the user row has the same size as the widest kiosk row
    // and stays at 1. Among kiosks the largest scales need a portrait window that is wide as well:
    // 1080 is not enough, 1300 is.
    void scales_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("footer");
        QTest::addColumn<double>("row");
        QTest::newRow("user") << AppMode::user << 1300.0 << 1900.0 << 1.0 << 1.0;
        QTest::newRow("waiter") << AppMode::waiter << 800.0 << 600.0 << 1.0 << 1.0;
        QTest::newRow("kiosk landscape") << AppMode::kiosk << 1920.0 << 1080.0 << 1.5 << 1.1;
        QTest::newRow("kiosk portrait, narrow") << AppMode::kiosk << 1080.0 << 1920.0 << 1.5 << 1.1;
        QTest::newRow("kiosk portrait, wide") << AppMode::kiosk << 1300.0 << 1900.0 << 2.5 << 1.4;
    }

    void scales()
    {
        QFETCH(AppMode, mode);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, footer);
        QFETCH(double, row);
        // The scale functions take only the size, so the mode has to be in the shared state before
        // they are called.
        Utils::state().setAppMode(mode);
        QCOMPARE(CartSheetModel::footerScale(width, height), footer);
        QCOMPARE(CartSheetModel::rowScale(width, height), row);
        // Half of what exceeds 600, divided by 1.2: a width of 1920 gives 1320 / 2 / 1.2 = 550 on
        // each side.
        QCOMPARE(CartSheetRules::sideInset(width), width > 600 ? (width - 600) / 2 / 1.2 : 0.0);
    }

    // The rows follow the cart: the products with a quantity above 0 in menu order, the line
    // total, the note or subtitle, the take-away switch and the container line.
    void rowsFollowTheCart()
    {
        Utils::state().setOrderType(OrderType::restaurant);
        // Added out of menu order on purpose: buuz must still come out as the first row, before
        // tsuivan.
        add(s("P-TSUIVAN"), 1);
        add(s("P-BUUZ"), 3);
        add(s("P-COLA"), 2);
        const auto sheet = sheetFor(branchOf(SaleNoType::auto_), 3);
        // The tester follows the row model's signals through all the changes below and reports a
        // broken insert, remove or reset as a test failure. It is declared after the sheet so that
        // it is destroyed before the model it watches.
        QAbstractItemModelTester tester(sheet->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(sheet->rows()->count(), 3);
        const CartRow buuz = rowAt(*sheet, 0);
        QCOMPARE(buuz.productId, s("P-BUUZ"));
        QCOMPARE(buuz.name, s("БУУЗ"));
        QCOMPARE(buuz.note, s("6 ширхэг"));
        QCOMPARE(buuz.qty, 3);
        // 3 x 9,500, written without the currency sign that the sheet's total carries.
        QCOMPARE(buuz.lineTotal, s("28,500"));
        // An eat-in order outside kiosk mode: the empty branch record takes pickup orders.
        QVERIFY(buuz.showTakeAway);
        QVERIFY(!buuz.showContainer);
        QCOMPARE(rowAt(*sheet, 1).productId, s("P-TSUIVAN"));
        QCOMPARE(rowAt(*sheet, 2).productId, s("P-COLA"));
        // 28,500 + 12,500 + 6,000 = 47,000, with no containers as nothing is taken away yet.
        QCOMPARE(sheet->total(), TextFormat::moneyWithCurrency(3 * 9500 + 12500 + 2 * 3000));

        // Taking buuz away: three portions need ceil(3 x 3 / 2) = 5 containers, in the total too.
        sheet->toggleTakeAway(s("P-BUUZ"));
        const double box = DataProvider::instance()->getPackagePrice(s("PKG-BOX"));
        // A price of 0 would let the total below pass even if the containers were left out.
        QVERIFY(box > 0);
        QVERIFY(rowAt(*sheet, 0).toTake);
        QVERIFY(rowAt(*sheet, 0).showContainer);
        QCOMPARE(rowAt(*sheet, 0).containerCount, 5);
        QCOMPARE(rowAt(*sheet, 0).containerPrice, TextFormat::money(box));
        QCOMPARE(sheet->total(), TextFormat::moneyWithCurrency(3 * 9500 + 12500 + 2 * 3000 + 5 * box));

        // Plus and minus.
        sheet->add(s("P-COLA"));
        QCOMPARE(rowAt(*sheet, 2).qty, 3);
        QCOMPARE(rowAt(*sheet, 2).lineTotal, s("9,000"));
        sheet->remove(s("P-COLA"));
        // Two steps down from 3 leave 1; going to 0 would drop the row, which
        // emptiedCartClosesTheSheet() covers.
        sheet->remove(s("P-COLA"));
        QCOMPARE(rowAt(*sheet, 2).qty, 1);
        // An id the menu does not hold changes nothing.
        sheet->add(s("P-NONE"));
        QCOMPARE(sheet->rows()->count(), 3);
    }

    // The count is containers times quantity over portions, rounded up: 3 x 1 / 2 = 1.5 gives 2. A
    // product that names a container without portions still shows its line, with a count of 0,
    // while one that names none shows no line.
    void containerCounts_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<int>("qty");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("containers");
        QTest::newRow("3 x 1 / 2 rounds up") << s("P-BUUZ") << 1 << true << 2;
        QTest::newRow("3 x 2 / 2") << s("P-BUUZ") << 2 << true << 3;
        QTest::newRow("no portions per container") << s("P-TSUIVAN") << 4 << true << 0;
        QTest::newRow("no container") << s("P-COLA") << 2 << false << 0;
    }

    void containerCounts()
    {
        QFETCH(QString, productId);
        QFETCH(int, qty);
        QFETCH(bool, shown);
        QFETCH(int, containers);
        add(productId, qty);
        // Switched through the provider before the sheet exists, so this also shows that a new
        // sheet picks up an earlier choice.
        DataProvider::instance()->changeToTake(productId);
        const auto sheet = sheetFor(branchOf(SaleNoType::auto_), 1);
        QCOMPARE(sheet->rows()->count(), 1);
        const CartRow row = rowAt(*sheet, 0);
        // The choice is kept even for cola, which has no container: showContainer is decided apart
        // from toTake.
        QVERIFY(row.toTake);
        QCOMPARE(row.showContainer, shown);
        QCOMPARE(row.containerCount, containers);
    }

    // The switch needs both an eat-in order and a branch that takes pickup orders. Pickup and
    // table service are refused even where the branch would allow it.
    void takeAwaySwitchIsOffered_data()
    {
        QTest::addColumn<OrderType>("orderType");
        QTest::addColumn<bool>("kioskBranchTakesPickup");
        QTest::addColumn<bool>("offered");
        QTest::newRow("eat-in, pickup branch") << OrderType::restaurant << true << true;
        QTest::newRow("eat-in, no pickup") << OrderType::restaurant << false << false;
        QTest::newRow("pickup order") << OrderType::pickup << true << false;
        QTest::newRow("table service") << OrderType::vip << true << false;
    }

    void takeAwaySwitchIsOffered()
    {
        QFETCH(OrderType, orderType);
        QFETCH(bool, kioskBranchTakesPickup);
        QFETCH(bool, offered);
        Branch kiosk = branchOf(SaleNoType::auto_);
        kiosk.isPickup = kioskBranchTakesPickup;
        // The same record goes into the application state and into the sheet, so the two cannot
        // disagree about pickup.
        Utils::state().setBranch(QVariant::fromValue(kiosk));
        Utils::state().setOrderType(orderType);
        add(s("P-BUUZ"), 1);
        const auto sheet = sheetFor(kiosk, 1);
        QCOMPARE(rowAt(*sheet, 0).showTakeAway, offered);
    }

    // The delete button asks first; only "yes" takes the product out.
    void deleteAsksFirst_data()
    {
        QTest::addColumn<DialogAnswer>("answer");
        QTest::addColumn<bool>("removed");
        QTest::newRow("yes") << DialogAnswer::yes << true;
        QTest::newRow("no") << DialogAnswer::no << false;
        QTest::newRow("dismissed") << DialogAnswer::none << false;
    }

    void deleteAsksFirst()
    {
        QFETCH(DialogAnswer, answer);
        QFETCH(bool, removed);
        // Answers the yes/no question from a list, so no overlay host is needed in this test.
        TestSupport::RecordingDialogs dialogs;
        dialogs.yesNoAnswers = {answer};
        add(s("P-BUUZ"), 2);
        add(s("P-COLA"), 1);
        const auto sheet = sheetFor(branchOf(SaleNoType::auto_), 2);
        // The outer value tells whether the task finished at all, and the inner one whether the
        // product was removed.
        const auto done = await(sheet->confirmRemove(s("P-BUUZ")));
        QVERIFY(done);
        QCOMPARE(*done, removed);
        QCOMPARE(dialogs.questions.size(), 1);
        // The question uses the name as the menu writes it, while the row shows it in capitals.
        QVERIFY(dialogs.questions.first().contains(s("Бууз")));
        QVERIFY(dialogs.questions.first().contains(Lang::get(s("remove_product_from_order"))));
        QCOMPARE(sheet->rows()->count(), removed ? 1 : 2);
        QCOMPARE(product(s("P-BUUZ")).qty(), removed ? 0 : 2);
    }

    // Minus down to 0 takes the product off the sheet but keeps its cart line; the last product
    // leaving closes the sheet with no answer.
    void emptiedCartClosesTheSheet()
    {
        add(s("P-BUUZ"), 1);
        add(s("P-COLA"), 1);
        const auto sheet = sheetFor(branchOf(SaleNoType::auto_), 2);
        // The spy is attached before the first change, so a close that came too early, with cola
        // still in the cart, would be caught.
        QSignalSpy close(sheet.get(), &CartSheetModel::closeRequested);
        sheet->remove(s("P-BUUZ"));
        QCOMPARE(sheet->rows()->count(), 1);
        QCOMPARE(DataProvider::instance()->memberSaleItems().size(), 2);
        QVERIFY(close.isEmpty());
        QVERIFY(!sheet->empty());
        // Removed through the provider and not through the sheet: the model must notice changes
        // made elsewhere.
        DataProvider::instance()->removeAllMemberSaleItem(product(s("P-COLA")));
        QVERIFY(sheet->empty());
        QCOMPARE(close.size(), 1);
        // An empty text in the signal stands for "no answer".
        QCOMPARE(close.first().first().toString(), QString());
    }

    // A new table-service order: the order as the state holds it at the tap, with the product
    // lines built afresh (current take-away choice, no line at 0) and the containers.
    void newTableServiceOrder()
    {
        // Records the routes that get opened; the test needs it to prove that table service opens
        // none.
        RecordingNavigator navigator;
        ScriptedHost host;
        Utils::state().setOrderType(OrderType::vip);
        Utils::state().setOrderTableNo(s("12"));
        Utils::state().setArrivalTime(std::chrono::hours(13) + std::chrono::minutes(30));
        Utils::state().setEbarimtBillType(EbarimtType::company);
        Utils::state().setPosApiCustomerNo(s("5317878"));
        Utils::state().setPosApiCustomerName(s("Демо ХХК"));
        add(s("P-BUUZ"), 2);
        add(s("P-KHUUSHUUR"), 1);
        add(s("P-COLA"), 1);
        const auto sheet = sheetFor(branchOf(SaleNoType::custom), 3);
        // Both changes come after the lines were made, so an order copied from the old lines would
        // have the wrong take-away flag for buuz and a khuushuur line at 0.
        sheet->toggleTakeAway(s("P-BUUZ"));
        sheet->remove(s("P-KHUUSHUUR"));
        const double box = DataProvider::instance()->getPackagePrice(s("PKG-BOX"));
        // Scripted before the tap, which sends the request at once.
        service->script("POST", s("member/sale/create"), FakeReply::envelope(QJsonObject{}));

        const auto answer = await(sheet->onTap());
        QVERIFY(answer);
        QCOMPARE(*answer, std::optional<QString>(s("back")));
        const auto calls = service->requestsTo(s("member/sale/create"));
        QCOMPARE(calls.size(), 1);
        // Compared as a whole object, so an extra or a missing key fails too. The container line
        // counts 3 because two portions of buuz need 3 x 2 / 2, and cola, eaten in, adds none.
        const QJsonObject expected{
            {s("id"), s("")},
            {s("branchId"), branchId},
            {s("tableNo"), s("12")},
            {s("orderType"), 4},
            {s("arrivalTime"), s("13:30:00")},
            {s("posApiBillType"), enumIndex(EbarimtType::company)},
            {s("posApiCustomerNo"), s("5317878")},
            {s("posApiCustomerName"), s("Демо ХХК")},
            {s("items"), QJsonArray{line(s("P-BUUZ"), 9500, 0, 9500, 2, true), line(s("P-COLA"), 3000, 0, 3000, 1, false),
                                    line(s("PKG-BOX"), box, 0, box, 3, true)}}};
        QCOMPARE(calls.first().json().toObject(), expected);
        QVERIFY(navigator.opened.isEmpty());
        // The current order keeps what was sent.
        QVERIFY(DataProvider::instance()->memberSale());
        QCOMPARE(DataProvider::instance()->memberSale()->branchId, branchId);
    }

    // An existing table-service order gets exactly what the sheet shows, built as for a new one.
    void itemsAddedToAnExistingOrder()
    {
        ScriptedHost host;
        Utils::state().setOrderType(OrderType::vip);
        // The sale id alone turns the tap from creating an order into adding to one.
        DataProvider::instance()->setMemberSaleId(s("S-77"));
        add(s("P-BUUZ"), 1);
        add(s("P-KHUUSHUUR"), 1);
        add(s("P-CHICKEN"), 2);
        const auto sheet = sheetFor(branchOf(SaleNoType::custom), 3);
        // Switched after the lines were made: the line still says eat-in, the sheet take-away.
        sheet->toggleTakeAway(s("P-CHICKEN"));
        sheet->remove(s("P-KHUUSHUUR"));
        const double box = DataProvider::instance()->getPackagePrice(s("PKG-BOX"));
        service->script("POST", s("member/sale/add/items"), FakeReply::envelope());

        const auto answer = await(sheet->onTap());
        QVERIFY(answer);
        QCOMPARE(*answer, std::optional<QString>(s("back")));
        const auto calls = service->requestsTo(s("member/sale/add/items"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().method, QByteArray("POST"));
        // The order's id travels in the query, and the body is the bare array of lines.
        QCOMPARE(calls.first().query, (QList<QPair<QString, QString>>{{s("saleId"), s("S-77")}}));
        // Only the chicken is taken away, so its two portions account for both containers and buuz
        // adds none.
        const QJsonArray expected{line(s("P-BUUZ"), 9500, 0, 9500, 1, false), line(s("P-CHICKEN"), 16900, 0, 16900, 2, true),
                                  line(s("PKG-BOX"), box, 0, box, 2, true)};
        QCOMPARE(calls.first().json().toArray(), expected);
        QVERIFY(service->requestsTo(s("member/sale/create")).isEmpty());
    }

    // A refused table-service request leaves the sheet open with its message on the overlay.
    void refusedTableServiceKeepsTheSheet()
    {
        ScriptedHost host;
        Utils::state().setOrderType(OrderType::vip);
        add(s("P-BUUZ"), 1);
        const auto sheet = sheetFor(branchOf(SaleNoType::custom), 1);
        service->script("POST", s("member/sale/create"), FakeReply::failure(s("Ширээ хаалттай байна")));
        QSignalSpy close(sheet.get(), &CartSheetModel::closeRequested);
        // pay() gives nothing to await, unlike onTap(), so the test waits for busy() to fall.
        sheet->pay();
        QTRY_VERIFY(!sheet->busy());
        QVERIFY(close.isEmpty());
        QCOMPARE(Loading::instance()->text(), s("Ширээ хаалттай байна"));
        // The cart keeps its line, so the guest can try again.
        QCOMPARE(DataProvider::instance()->memberSaleItems().size(), 1);
    }

    // The other orders open the payment screen; a kiosk whose branch numbers by pager asks for
    // the number first.
    void paymentRoad_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<int>("numbering");
        QTest::addColumn<bool>("range");
        QTest::addColumn<QString>("pagerAnswer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QString>("tableNo");
        QTest::addColumn<bool>("cashDesk");
        QTest::newRow("kiosk, pager entered") << AppMode::kiosk << 0 << true << s("success") << true << true << s("15") << false;
        QTest::newRow("cash desk, pager entered") << AppMode::kiosk << 0 << true << s("success") << true << true << s("15") << true;
        // Closing the pager dialog stops the payment, and the old number is not brought back.
        QTest::newRow("kiosk, pager closed") << AppMode::kiosk << 0 << true << s("") << true << false << s("") << false;
        QTest::newRow("kiosk, automatic numbers") << AppMode::kiosk << 1 << true << s("") << false << true << s("") << false;
        // Without a range there is nothing to ask within, so the payment screen opens directly.
        QTest::newRow("kiosk, pager without range") << AppMode::kiosk << 0 << false << s("") << false << true << s("") << false;
        QTest::newRow("user") << AppMode::user << 0 << true << s("") << false << true << s("7") << false;
    }

    void paymentRoad()
    {
        QFETCH(AppMode, mode);
        QFETCH(int, numbering);
        QFETCH(bool, range);
        QFETCH(QString, pagerAnswer);
        QFETCH(bool, asked);
        QFETCH(bool, pushed);
        QFETCH(QString, tableNo);
        QFETCH(bool, cashDesk);
        // The device's current role: a kiosk role, a cash desk or not.
        FakeMenuDevice device;
        device.role.isKiosk = true;
        device.role.isCashDesk = cashDesk;
        RecordingNavigator navigator;
        ScriptedHost host;
        QVariantMap pagerProperties;
        // Plays the pager dialog. The answer alone does not carry the number; it reaches the sheet
        // through the shared state, so both parts are needed here.
        host.answer = [&](const QString &kind, const QVariantMap &properties) {
            if (kind != conusKind())
                return QString();
            pagerProperties = properties;
            // The dialog stores the number it accepted.
            if (pagerAnswer == Keypads::successAnswer)
                Utils::state().setOrderTableNo(s("15"));
            return pagerAnswer;
        };
        Utils::state().setAppMode(mode);
        Utils::state().setOrderType(OrderType::restaurant);
        // A number left over from before, there to show whether the tap clears it.
        Utils::state().setOrderTableNo(s("7"));
        add(s("P-BUUZ"), 1);
        const Branch branch = range ? branchOf(SaleNoType(numbering)) : branchOf(SaleNoType(numbering), std::nullopt, std::nullopt);
        const auto sheet = sheetFor(branch, 1);

        const auto answer = await(sheet->onTap());
        QVERIFY(answer);
        // No answer in any row, even when the payment screen opens: the tap does not ask for the
        // sheet to be closed.
        QCOMPARE(*answer, std::optional<QString>());
        QCOMPARE(host.count(conusKind()), asked ? 1 : 0);
        if (asked) {
            // The dialog starts empty and does not offer the leftover 7.
            QCOMPARE(pagerProperties.value(s("number")).toString(), QString());
            QCOMPARE(pagerProperties.value(s("startNo")).toInt(), 10);
            QCOMPARE(pagerProperties.value(s("endNo")).toInt(), 99);
            // The dialog knows whether the current role is a cash desk.
            QCOMPARE(pagerProperties.value(s("cashDesk")).toBool(), cashDesk);
        }
        QCOMPARE(navigator.opened.size(), pushed ? 1 : 0);
        if (pushed) {
            QCOMPARE(navigator.opened.first().route, Routes::paymentWidget);
            // Pushed without a transition, over the sheet.
            QCOMPARE(navigator.opened.first().transition, Navigator::Transition::immediate);
            const QVariantMap arguments = navigator.opened.first().arguments;
            QCOMPARE(arguments.value(s("isVip")), QVariant(false));
            // The branch travels inside a QVariant, so its type is checked first; value() on
            // another type would quietly give an empty branch.
            QVERIFY(arguments.value(s("branch")).canConvert<Branch>());
            QCOMPARE(arguments.value(s("branch")).value<Branch>().id, branchId);
        }
        QCOMPARE(Utils::state().orderTableNo(), tableNo);
        QVERIFY(service->requestsTo(s("member/sale/create")).isEmpty());
    }

    // The slots of a pickup order never pass midnight, however late it is.
    void pickupSlotsNearMidnight_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("23:20") << QTime(23, 20) << QStringList{s("23:40"), s("23:50")};
        QTest::newRow("23:33") << QTime(23, 33) << QStringList{s("23:50")};
        QTest::newRow("23:36") << QTime(23, 36) << QStringList{};
        QTest::newRow("23:58") << QTime(23, 58) << QStringList{};
        QTest::newRow("20:00") << QTime(20, 0)
                               << QStringList{s("20:20"), s("20:30"), s("20:40"), s("20:50"), s("21:00"), s("21:10"),
                                              s("21:20"), s("21:30"), s("21:40"), s("21:50")};
        QTest::newRow("9:05") << QTime(9, 5) << QStringList{s("9:20"), s("9:30"), s("9:40"), s("9:50"), s("10:00"),
                                                             s("10:10"), s("10:20"), s("10:30"), s("10:40"), s("10:50")};
    }

    void pickupSlotsNearMidnight()
    {
        QFETCH(QTime, now);
        QFETCH(QStringList, expected);
        FixedClock clock(QDateTime(QDate(2026, 12, 15), now));
        Utils::state().setOrderType(OrderType::pickup);
        // Opening the sheet normally fills the slots; this test builds the model directly, so it
        // has to do that itself, after the clock and the order type are set.
        PickUpTime::setTimes(branchOf(SaleNoType::auto_).pickupClosedHour);
        add(s("P-BUUZ"), 1);
        const auto sheet = sheetFor(branchOf(SaleNoType::auto_), 1);
        QStringList shown;
        for (int i = 0; i < sheet->slotModel()->count(); ++i)
            shown << sheet->slotModel()->get(i).value<CartSlot>().text;
        QCOMPARE(shown, expected);
        if (!expected.isEmpty()) {
            QVERIFY(sheet->slotModel()->get(0).value<CartSlot>().selected);
            // "H:mm" because hours below ten are written with one digit, as in 9:20.
            const QTime first = QTime::fromString(expected.first(), s("H:mm"));
            QCOMPARE(Utils::state().arrivalTime(), TimeOfDayExtension::toDuration(first));
        }
    }

    // A later slot becomes the arrival time; one less than 14 minutes ahead makes the slots anew,
    // also just before midnight.
    void choosingASlot()
    {
        const QDate day(2026, 12, 15);
        FixedClock clock(QDateTime(day, QTime(23, 10)));
        Utils::state().setOrderType(OrderType::pickup);
        PickUpTime::setTimes(branchOf(SaleNoType::auto_).pickupClosedHour);
        add(s("P-BUUZ"), 1);
        const auto sheet = sheetFor(branchOf(SaleNoType::auto_), 1);
        QVERIFY(sheet->showsPickupRow());
        QCOMPARE(sheet->slotModel()->count(), 3); // 23:30, 23:40, 23:50
        // Index 2 is 23:50; the choice must also take the mark off the first slot, which was
        // selected on opening.
        sheet->chooseSlot(2);
        QCOMPARE(Utils::state().arrivalTime(), Duration(std::chrono::hours(23) + std::chrono::minutes(50)));
        QVERIFY(!sheet->slotModel()->get(0).value<CartSlot>().selected);
        QVERIFY(sheet->slotModel()->get(2).value<CartSlot>().selected);

        // Twenty minutes later 23:40 is less than 14 minutes ahead: only 23:50 is left.
        clock.fix(QDateTime(day, QTime(23, 30)));
        // Index 1 still means 23:40 of the old list, now ten minutes ahead. Instead of being taken
        // it causes a new list, whose first slot is selected.
        sheet->chooseSlot(1);
        QCOMPARE(sheet->slotModel()->count(), 1);
        QCOMPARE(sheet->slotModel()->get(0).value<CartSlot>().text, s("23:50"));
        QVERIFY(sheet->slotModel()->get(0).value<CartSlot>().selected);
        QCOMPARE(Utils::state().arrivalTime(), Duration(std::chrono::hours(23) + std::chrono::minutes(50)));
        // A slot outside the list changes nothing.
        sheet->chooseSlot(5);
        QCOMPARE(sheet->slotModel()->count(), 1);
    }

    // All three conditions are needed: user mode, a pickup order and a branch that takes pickups.
    // Each of the last three rows breaks exactly one.
    void pickupRowIsShown_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<OrderType>("orderType");
        QTest::addColumn<bool>("branchTakesPickup");
        QTest::addColumn<bool>("shown");
        QTest::newRow("user, pickup") << AppMode::user << OrderType::pickup << true << true;
        QTest::newRow("kiosk, pickup") << AppMode::kiosk << OrderType::pickup << true << false;
        QTest::newRow("user, eat-in") << AppMode::user << OrderType::restaurant << true << false;
        QTest::newRow("user, branch without pickup") << AppMode::user << OrderType::pickup << false << false;
    }

    void pickupRowIsShown()
    {
        QFETCH(AppMode, mode);
        QFETCH(OrderType, orderType);
        QFETCH(bool, branchTakesPickup);
        QFETCH(bool, shown);
        Utils::state().setAppMode(mode);
        Utils::state().setOrderType(orderType);
        Branch branch = branchOf(SaleNoType::auto_);
        branch.isPickup = branchTakesPickup;
        add(s("P-BUUZ"), 1);
        // No slots are made here, so the row's visibility is shown not to depend on having any.
        QCOMPARE(sheetFor(branch, 1)->showsPickupRow(), shown);
    }

    // Opening: the branch loads under the overlay; a branch that does not load opens no sheet.
    void opening_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("sheetAnswer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<std::optional<QString>>("result");
        const QJsonObject branch = branchJson(branchOf(SaleNoType::auto_));
        QTest::newRow("sent") << FakeReply::envelope(branch) << s("back") << true << std::optional<QString>(s("back"));
        QTest::newRow("dismissed") << FakeReply::envelope(branch) << s("") << true << std::optional<QString>();
        // The host would answer "back" if the sheet did open, so an empty result shows that it did
        // not.
        QTest::newRow("refused") << FakeReply::failure(s("Салбар олдсонгүй")) << s("back") << false << std::optional<QString>();
        // The id is a number where the branch has a text, so the reply arrives with success but
        // cannot be read as a branch.
        QTest::newRow("unreadable") << FakeReply::envelope(QJsonObject{{s("id"), 5}}) << s("back") << false
                                    << std::optional<QString>();
    }

    void opening()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, sheetAnswer);
        QFETCH(bool, opened);
        QFETCH(std::optional<QString>, result);
        ScriptedHost host;
        // Only the sheet gets the row's answer, so another dialog cannot be mistaken for it.
        host.answer = [&](const QString &kind, const QVariantMap &) { return kind == CartSheet::sheet ? sheetAnswer : QString(); };
        // A slot left from an earlier opening, planted so that the emptying below has something to
        // remove.
        PickUpTime::times = {PickUpTime{QTime(10, 0), true}};
        service->script("GET", s("branch"), reply);
        const auto answer = await(CartSheet::cartModal(branchId, 4));
        QVERIFY(answer);
        QCOMPARE(*answer, result);
        QCOMPARE(service->requestsTo(s("branch")).size(), 1);
        QCOMPARE(service->requestsTo(s("branch")).first().queryValue(s("id")), branchId);
        QCOMPARE(host.count(CartSheet::sheet), opened ? 1 : 0);
        // The slots are emptied at every opening (an eat-in order fills none).
        QVERIFY(PickUpTime::times.isEmpty());
        if (opened) {
            // Searched by kind, because the loading overlay may stand before the sheet in the
            // list.
            const auto it = std::find_if(host.opened.cbegin(), host.opened.cend(),
                                         [](const ScriptedHost::Opened &o) { return o.kind == CartSheet::sheet; });
            QCOMPARE(it->properties.value(s("itemCount")).toInt(), 4);
            QCOMPARE(it->properties.value(s("branch")).value<Branch>().id, branchId);
        } else {
            // The message stays on the loading overlay, which is all the user sees when no sheet
            // opens.
            QVERIFY(!Loading::instance()->text().isEmpty());
        }
    }

    // A pickup order's slots are made when the sheet opens.
    void openingAPickupOrderMakesTheSlots()
    {
        ScriptedHost host;
        FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(12, 0)));
        Utils::state().setOrderType(OrderType::pickup);
        service->script("GET", s("branch"), FakeReply::envelope(branchJson(branchOf(SaleNoType::auto_))));
        // The host has no script, so the sheet is dismissed as soon as it opens; the slots and the
        // arrival time set on the way must remain.
        const auto answer = await(CartSheet::cartModal(branchId, 1));
        QVERIFY(answer);
        // From noon to a closing hour of 24 there is more room than the limit allows, so the list
        // is full.
        QCOMPARE(PickUpTime::times.size(), PickUpTime::maxSlots);
        QCOMPARE(PickUpTime::times.first().time, QTime(12, 20));
        QCOMPARE(Utils::state().arrivalTime(), Duration(std::chrono::hours(12) + std::chrono::minutes(20)));
    }

    // The strip tile's quantity dialog: opened with the quantity, at most four digits, the unit
    // "ш" and no leading zero; a typed quantity replaces the cart's, anything else leaves it.
    void stripTileQuantity_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("qty");
        QTest::newRow("erased, 12 typed") << s("entered:12") << 12;
        QTest::newRow("1 typed after 3") << s("entered:31") << 31;
        QTest::newRow("largest") << s("entered:9999") << 9999;
        QTest::newRow("close") << s("cancel") << 3;
        QTest::newRow("tap outside") << s("") << 3;
        // The dialog was confirmed but with no digits, which must not be read as 0 and empty the
        // cart line.
        QTest::newRow("every digit erased") << s("entered:") << 3;
    }

    void stripTileQuantity()
    {
        QFETCH(QString, answer);
        QFETCH(int, qty);
        ScriptedHost host;
        QVariantMap asked;
        host.answer = [&](const QString &kind, const QVariantMap &properties) {
            if (kind != numberKind())
                return QString();
            asked = properties;
            return answer;
        };
        add(s("P-BUUZ"), 3);
        ProductMiniModel mini;
        mini.setProduct(product(s("P-BUUZ")));
        QCOMPARE(mini.qty(), 3);
        QCOMPARE(mini.name(), s("БУУЗ"));
        // Attached after setProduct(), so only changes caused by the dialog are counted.
        QSignalSpy changed(&mini, &ProductMiniModel::qtyChanged);
        QVERIFY(await(mini.askQty()));
        QCOMPARE(asked.value(s("title")).toString(), Lang::get(s("qty")));
        QCOMPARE(asked.value(s("value")).toString(), s("3"));
        QCOMPARE(asked.value(s("maxLength")).toInt(), 4);
        QCOMPARE(asked.value(s("suffix")).toString(), s("ш"));
        QCOMPARE(asked.value(s("allowLeadingZero")).toBool(), false);
        QCOMPARE(product(s("P-BUUZ")).qty(), qty);
        QCOMPARE(mini.qty(), qty);
        // An unchanged quantity sends no signal, so the tile is not told to redraw for nothing.
        QCOMPARE(changed.size(), qty == 3 ? 0 : 1);
    }

    // The keypad as the tile opens it refuses a fifth digit and a leading 0.
    void stripTileKeypad()
    {
        NumberEntry entry;
        // The limit is the tile's own constant, so the test follows if it changes.
        entry.setProperty("maxLength", ProductMiniModel::maxDigits);
        entry.setProperty("allowLeadingZero", false);
        entry.setValue(s("3"));
        entry.addKey(s("1"));
        QCOMPARE(entry.value(), s("31"));
        entry.addKey(s("2"));
        entry.addKey(s("4"));
        entry.addKey(s("5"));
        // 3, 1, 2 and 4 fill the four places and the 5 is dropped.
        QCOMPARE(entry.value(), s("3124"));
        for (int i = 0; i < 4; ++i)
            entry.addKey(Keypads::backspace);
        // After four erasures the entry is empty, so this 0 would be a leading one and is refused.
        entry.addKey(s("0"));
        QCOMPARE(entry.value(), QString());
        // Follows the empty entry all the way back: the finished answer holds no number, so no
        // quantity comes out.
        QCOMPARE(ProductMiniModel::quantityOf(Keypads::enteredNumber(entry.doneAnswer())), std::optional<int>());
    }

    // The cross takes every line of the product out.
    void stripTileCross()
    {
        add(s("P-BUUZ"), 2);
        add(s("P-COLA"), 1);
        ProductMiniModel mini;
        mini.setProduct(product(s("P-BUUZ")));
        mini.removeAll();
        QCOMPARE(mini.qty(), 0);
        // The line itself is gone, unlike with the sheet's minus button, which keeps a line at 0.
        QCOMPARE(DataProvider::instance()->memberSaleItems().size(), 1);
    }
};

// A guiless main is enough because only models run here, so the tests need no display.
QTEST_GUILESS_MAIN(TestCartSheet)
#include "tst_cartSheet.moc"
