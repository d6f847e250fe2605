/*
 * Drives the cart sheet in a real QML window by clicks and checks both what is drawn and what the
 * cart holds afterwards. One window and one fake service serve the whole run, while the
 * application state, theme, cart and pickup slots are shared singletons that are reset around
 * every test. A test sets the order type, loads the menu, fills the cart and scripts the branch
 * reply, and only then opens the sheet, because opening it requests the branch. Changes made on
 * screen are then awaited, since rows and popups appear some event loop turns later.
 */
#include "cartSheet.h"
#include "cartSheetModel.h"
#include "fixedClock.h"
#include "dataProvider.h"
#include "demoMenu.h"
#include "fakeMainService.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "pickUpTime.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "textFormat.h"
#include "theme.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// The strip draws whatever list is put into the window's chosen property; nothing in this QML
// follows the cart, so showStrip() has to push each new state.
const QByteArray windowQml = ScreenHarness::kitWindow(800, 1000, R"(    // The footer's strip of chosen products, as the menu shows it.
    property var chosen: []

    Row {
        objectName: "strip"
        x: 16
        y: 16
        spacing: 8
        Repeater {
            model: window.chosen
            delegate: ProductMini {
                required property var modelData
                width: 96
                height: 96
                product: modelData
                f: 1.2
            }
        }
    }
)", "import Vurn.Ordering");

// The branch as the service sends it (its location as decimal texts).
QJsonObject branchJson(const Branch &branch)
{
    // The inserts replace any number toMap() wrote under the same keys, so the reply carries text
    // there.
    QJsonObject json = branch.toMap();
    json.insert(s("latitude"), s("47.9191"));
    json.insert(s("longitude"), s("106.9175"));
    return json;
}
} // namespace

// The cart sheet on screen against the demo menu with three products: the header, the rows,
// the total, the take-away switch, removing a line with its question, and the strip tiles; light
// and dark, saved as pictures.
class TestCartScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestCartScreen()
        : ScreenHarness({.pictures = QStringLiteral("cart")})
    {
    }

private:
    MainServiceFixture service;

    const Product &product(const QString &id) const
    {
        // Static because the function returns a reference, which has to outlive the call when no
        // product has the id.
        static const Product none;
        for (const Product &p : DataProvider::instance()->menu().products)
            if (p.id == id)
                return p;
        return none;
    }
    // Hands the window a snapshot of the selected products. Call it again after the cart changes,
    // as the test does once the steak is gone, or the tiles keep showing the old choice.
    void showStrip()
    {
        QVariantList chosen;
        for (const Product &p : DataProvider::instance()->menu().selectedProducts())
            chosen.append(QVariant::fromValue(p));
        window->setProperty("chosen", chosen);
    }
    // The row of the sheet for the product.
    QQuickItem *rowOf(const QString &productId) const
    {
        // Matches by product id and not by position, because removing a product moves the rows
        // below it. Look the row up again after a change instead of keeping the pointer.
        return listRow(s("cartSheetRows"), [&productId](QQuickItem *row) {
            return row->objectName() == QLatin1String("cartTile") && row->property("row").value<CartRow>().productId == productId;
        });
    }

private slots:
    // The order matters: the service must run and hold the demo menu before anything is requested.
    // A failed QVERIFY here makes Qt Test skip all the tests.
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoMenu::install(*service);
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, s("tst_cartScreen")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        TestSupport::freshState();
        // The dark data row leaves the theme dark, so each test starts again from light.
        Theme::instance()->setDark(false);
    }

    // Overlays close first, while the menu and cart behind an open sheet still exist. The pickup
    // test relies on this, as it ends with its sheet open.
    void cleanup()
    {
        QVERIFY(closeOverlays());
        DataProvider::instance()->clear();
        PickUpTime::times.clear();
        window->setProperty("chosen", QVariantList());
    }

    void sheetOnTheDemoMenu_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void sheetOnTheDemoMenu()
    {
        QFETCH(bool, dark);
        Theme::instance()->setDark(dark);
        Utils::state().setAppMode(AppMode::user);
        Utils::state().setOrderType(OrderType::restaurant);
        auto load = DataProvider::instance()->reqMenu(s("B1"));
        const auto loaded = await(std::move(load));
        QVERIFY(loaded && loaded->status);
        // Each call adds one portion, so the loops make 2 buuz, 1 steak and 3 colas: six portions
        // but three rows, the 3 passed to cartModal().
        for (int i = 0; i < 2; ++i)
            DataProvider::instance()->addMemberSaleItem(product(s("P-BUUZ")));
        DataProvider::instance()->addMemberSaleItem(product(s("P-STEAK")));
        for (int i = 0; i < 3; ++i)
            DataProvider::instance()->addMemberSaleItem(product(s("P-COLA")));
        showStrip();
        QTRY_VERIFY(find(s("productMiniQty")));

        Branch branch;
        branch.id = s("B1");
        branch.name = s("Төв салбар");
        branch.masterId = DemoMenu::masterId;
        branch.saleNoType = SaleNoType::auto_;
        service->script("GET", s("branch"), FakeReply::envelope(branchJson(branch)));
        // The outer optional tells whether the sheet has closed and the inner one holds its
        // answer. That keeps "still open" apart from "closed with no answer", which the end of the
        // test needs.
        std::optional<std::optional<QString>> result;
        Lifetime::deliver(CartSheet::cartModal(s("B1"), 3), this, [&](const std::optional<QString> &answer) { result = answer; });
        QVERIFY(waitOpened(s("cartSheet")));
        QObject *sheet = popupOf(s("cartSheet"));
        QVERIFY(sheet);
        // 96 x 3 + 80 + 16 + 64 + 116 = 564 is less than 0.6 x 1000, but 9/16 of 1000 caps it.
        QCOMPARE(sheet->property("height").toDouble(), 562.5);
        const double total = DataProvider::instance()->menu().totalPrice();
        // 19,000 + 25,200 + 9,000 = 53,200: the steak counts at nine tenths of its 28,000.
        QCOMPARE(total, 2 * 9500 + 28000 * 0.9 + 3 * 3000);
        QCOMPARE(textOf(s("cartSheetTotal")), s("53,200₮"));
        QTRY_VERIFY(rowOf(s("P-BUUZ")) && rowOf(s("P-STEAK")) && rowOf(s("P-COLA")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("sheet-%1").arg(dark ? s("dark") : s("light")));

        // Buuz taken away: its switch ticks and its container line shows.
        QQuickItem *buuz = rowOf(s("P-BUUZ"));
        QVERIFY(buuz);
        QQuickItem *takeAway = shown(s("cartTileTakeAway"), buuz);
        QVERIFY(takeAway);
        click(takeAway);
        QTRY_VERIFY(product(s("P-BUUZ")).toTake);
        QTRY_VERIFY(shown(s("cartTileContainer"), rowOf(s("P-BUUZ"))));
        const double box = DataProvider::instance()->getPackagePrice(s("PKG-BOX"));
        // Two portions of buuz add two containers to the total; the price comes from the provider,
        // so the test holds no copy of it.
        QTRY_COMPARE(textOf(s("cartSheetTotal")), TextFormat::moneyWithCurrency(total + 2 * box));
        QVERIFY(waitForFrame());
        save(QStringLiteral("sheet-take-away-%1").arg(dark ? s("dark") : s("light")));

        // The steak removed after its question.
        QQuickItem *steak = rowOf(s("P-STEAK"));
        QVERIFY(steak);
        QQuickItem *remove = shown(s("cartTileDelete"), steak);
        QVERIFY(remove);
        click(remove);
        QTRY_VERIFY(shown(s("yesButton")));
        // Lets the question come to rest before the picture is taken, so that no half-opened
        // dialog is saved.
        QVERIFY(waitSettled());
        save(QStringLiteral("sheet-remove-question-%1").arg(dark ? s("dark") : s("light")));
        QQuickItem *yes = shown(s("yesButton"));
        QVERIFY(yes);
        click(yes);
        QTRY_VERIFY(!rowOf(s("P-STEAK")));
        QCOMPARE(product(s("P-STEAK")).qty(), 0);
        showStrip();
        QVERIFY(waitSettled());
        QVERIFY(waitForFrame());
        save(QStringLiteral("sheet-removed-%1").arg(dark ? s("dark") : s("light")));
        // Two products are left, so the sheet must still be open at this point.
        QVERIFY(!result);

        // Taking the rest out closes the sheet with no answer.
        DataProvider::instance()->removeAllMemberSaleItem(product(s("P-BUUZ")));
        DataProvider::instance()->removeAllMemberSaleItem(product(s("P-COLA")));
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, std::optional<QString>());
        QVERIFY(waitNoOverlay());
    }

    // A pickup order on a user's screen: the slot row above the first product, the first slot
    // chosen; a later slot becomes the arrival time.
    void pickupSlotsOnScreen()
    {
        // The clock is fixed before the sheet opens, because the slots are computed from the
        // current time: noon gives 12:20 as the first one, whenever the test runs.
        FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(12, 0)));
        Utils::state().setAppMode(AppMode::user);
        Utils::state().setOrderType(OrderType::pickup);
        auto load = DataProvider::instance()->reqMenu(s("B1"));
        const auto loaded = await(std::move(load));
        QVERIFY(loaded && loaded->status);
        DataProvider::instance()->addMemberSaleItem(product(s("P-TSUIVAN")));
        DataProvider::instance()->addMemberSaleItem(product(s("P-MILKTEA")));
        Branch branch;
        branch.id = s("B1");
        branch.name = s("Төв салбар");
        branch.masterId = DemoMenu::masterId;
        // Closing at 22:00 leaves ample room for slots after noon.
        branch.pickupClosedHour = std::chrono::hours(22);
        service->script("GET", s("branch"), FakeReply::envelope(branchJson(branch)));
        // The answer does not matter here; the sheet stays open until cleanup() closes it.
        Lifetime::deliver(CartSheet::cartModal(s("B1"), 2), this, [](const std::optional<QString> &) {});
        QVERIFY(waitOpened(s("cartSheet")));
        QQuickItem *slotRow = waitFor(s("cartSheetPickupRow"));
        QVERIFY(slotRow);
        QTRY_VERIFY(find(s("cartSheetSlot"), slotRow));
        QCOMPARE(Utils::state().arrivalTime(), Duration(std::chrono::hours(12) + std::chrono::minutes(20)));
        QVERIFY(waitForFrame());
        save(s("sheet-pickup"));
    }
};

// QTEST_MAIN creates a GUI application, which the Qt Quick window needs.
QTEST_MAIN(TestCartScreen)
#include "tst_cartScreen.moc"
