/*
 * Runs a shared DataProvider, reached through one pointer, against a fake main service and checks
 * its cart, menu and current order. Cart operations change the sale lines and the order built from
 * them, while the menu and order requests go through the fake and bring back an envelope whose
 * status the tests read. Both the provider and Utils::state() outlive a single test, so init() has
 * to reset them, start the service and install the demo handlers before a test body runs. Signal
 * spies are placed after the setup steps where a test counts notifications, so that the setup
 * itself isn't counted.
 */
#include "dataProvider.h"
#include "demoMenu.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {

// Decodes as UTF-8 because some literals here are Cyrillic; a Latin-1 conversion would garble the
// messages that are compared later.
QString s(const char *text) { return QString::fromUtf8(text); }

// Builds a product without a discount, since price and discountedPrice get the same value. The
// group id matters: a product without one is refused by the cart, as
// productWithoutGroupIsNotAdded() shows.
Product product(const char *id, double price = 1000, const char *groupId = "g1")
{
    Product p;
    p.id = s(id);
    p.groupId = s(groupId);
    p.categoryId = s("c1");
    p.price = price;
    p.discountedPrice = price;
    return p;
}

} // namespace

class TestOrderingState : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    // Borrowed from DataProvider::instance() in initTestCase() and not deleted here. The tests
    // share the object, so whatever one leaves behind is visible to the next until init() clears
    // it.
    DataProvider *state = nullptr;

private slots:
    void initTestCase()
    {
        // Isolation runs before this class first asks for the provider; keep that order.
        TestSupport::isolate();
        state = DataProvider::instance();
    }

    // Qt Test calls this before each test function and again before each data row, so the rows of
    // reqMenuReselects() don't see each other's group or menu.
    void init()
    {
        TestSupport::freshState();
        Utils::state().setAppMode(AppMode::kiosk); // the PIN group is shown
        // A failed check here makes Qt Test skip the test body, so no test runs against a service
        // that didn't start.
        QVERIFY(service.start());
        DemoMenu::install(*service);
        DemoOrders::installHandlers(*service);
        state->clear();
        // Leaves no remembered group, so a later reqMenu() picks one by itself unless the test
        // sets one first.
        Utils::state().setSelectedGroupId({});
    }

    void cleanup() { service.stop(); }

    // Follows one line through the cart: two adds give quantity 2, setting it gives 1, and two
    // removals end at 0. Reaching 0 doesn't drop the line; that takes removeAllMemberSaleItem().
    void addAndRemove()
    {
        const Product p = product("a");
        QSignalSpy changed(state, &DataProvider::changed);

        state->addMemberSaleItem(p);
        state->addMemberSaleItem(p);
        QCOMPARE(state->memberSaleItems().size(), 1);
        QCOMPARE(state->memberSaleItems().at(0).qty, 2.0);

        // The quantity replaces the old one and isn't added to it: 2 becomes 1, not 3.
        state->addMemberSaleItemQty(p, 1);
        QCOMPARE(state->memberSaleItems().at(0).qty, 1.0);
        state->removeMemberSaleItem(p);
        state->removeMemberSaleItem(p); // at 0: stays at 0, the line stays
        QCOMPARE(state->memberSaleItems().size(), 1);
        QCOMPARE(state->memberSaleItems().at(0).qty, 0.0);
        // Two adds, one set and two removals make 5, so the removal that finds the quantity
        // already at 0 notifies as well.
        QCOMPARE(changed.count(), 5); // once per operation

        state->removeAllMemberSaleItem(p);
        QVERIFY(state->memberSaleItems().isEmpty());

        // The 7 is ignored because the line doesn't exist yet. Tests that need a larger quantity
        // therefore create the line first and then add to it.
        state->addMemberSaleItemQty(product("b"), 7); // a new line starts at 1
        QCOMPARE(state->memberSaleItems().at(0).qty, 1.0);
        state->removeMemberSaleItem(product("unknown")); // nothing to remove
        QCOMPARE(state->memberSaleItems().size(), 1);
    }

    // Both ways into the cart must refuse a product whose group is unset, and do so silently: no
    // line and no changed signal.
    void productWithoutGroupIsNotAdded()
    {
        Product p = product("a");
        p.groupId.reset();
        QSignalSpy changed(state, &DataProvider::changed);
        state->addMemberSaleItem(p);
        state->addMemberSaleItemQty(p, 3);
        QVERIFY(state->memberSaleItems().isEmpty());
        QCOMPARE(changed.count(), 0);
    }

    // The order's items must equal the cart after adding and after removing. Product "a" is built
    // anew for each call, so its line has to be found by its values and not by object identity.
    void theOrderFollowsTheCart()
    {
        state->initSale();
        state->addMemberSaleItem(product("a"));
        state->addMemberSaleItem(product("b"));
        state->addMemberSaleItem(product("a"));
        QVERIFY(state->memberSale());
        QCOMPARE(state->memberSale()->items, state->memberSaleItems());
        state->removeAllMemberSaleItem(product("a"));
        QCOMPARE(state->memberSale()->items, state->memberSaleItems());

        // Starting a sale again empties the cart and the order's items together; emptying just one
        // would break the equality checked above.
        state->initSale();
        QVERIFY(state->memberSaleItems().isEmpty());
        QVERIFY(state->memberSale()->items.isEmpty());
    }

    void menuSelectionAndContainers()
    {
        QVERIFY(await(state->reqMenu(s("B1")))->status);
        // Take-away buuz: one box per portion.
        state->changeToTake(s("P-BUUZ"));
        // Copied after changeToTake(), because the copy carries the toTake flag as it stands at
        // this moment and the cart receives this copy.
        const Product buuz = *std::find_if(state->menu().products.cbegin(), state->menu().products.cend(),
                                           [](const Product &p) { return p.id == QLatin1String("P-BUUZ"); });
        QVERIFY(buuz.toTake);
        // Creates the line at 1; the two adds that follow bring it to 3 portions.
        state->addMemberSaleItemQty(buuz, 1);
        state->addMemberSaleItem(buuz);
        state->addMemberSaleItem(buuz);
        QCOMPARE(state->menu().packages.at(0).id, s("PKG-BOX"));
        QCOMPARE(state->menu().packages.at(0).count, 3.0);
        QCOMPARE(state->menu().totalQty(state->memberSaleItems()), 3);
        // The price includes the boxes while the quantity above doesn't: 3 portions at 9500 make
        // 28500, 3 boxes at 500 make 1500, 30000 together, yet totalQty() stays 3.
        QCOMPARE(state->menu().totalPrice(state->memberSaleItems()), 3 * 9500.0 + 3 * 500.0);

        state->changeToTake(s("P-BUUZ")); // eat in again: no box
        QCOMPARE(state->menu().packages.at(0).count, 0.0);

        // Unknown ids must change nothing and emit nothing. The spy starts here so that the
        // earlier toggles and adds don't count.
        QSignalSpy changed(state, &DataProvider::changed);
        state->changeToTake(s("nope"));
        QVERIFY(!state->setMenuGroupItemSelected(s("nope")));
        QVERIFY(!state->setMenuCategoryItemSelected(s("nope")));
        QCOMPARE(changed.count(), 0);
        QVERIFY(state->setMenuCategoryItemSelected(s("K-EU")));
        QCOMPARE(changed.count(), 1);

        QCOMPARE(state->getPackagePrice(s("PKG-SOUP")), 700.0);
        // An unknown package costs 0 instead of failing, so a caller can't tell it from a free
        // one.
        QCOMPARE(state->getPackagePrice(s("nope")), 0.0);
    }

    // Each row pairs the group remembered before the request with the group expected afterwards. A
    // group the menu lacks is treated like no group: both fall back to G-FOOD.
    void reqMenuReselects_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("selected");
        QTest::newRow("remembered group") << s("G-DRINK") << s("G-DRINK");
        QTest::newRow("group the menu lacks") << s("G-GONE") << s("G-FOOD");
        QTest::newRow("nothing remembered") << QString() << s("G-FOOD");
    }

    void reqMenuReselects()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, selected);
        Utils::state().setSelectedGroupId(remembered);
        QSignalSpy changed(state, &DataProvider::changed);
        const auto result = await(state->reqMenu(s("B1")));
        QVERIFY(result && result->status);
        // Loading the menu and reselecting the group together make one notification, not two.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(service->last().queryValue(s("role")), s("0"));
        // Collects the flagged groups instead of looking for the expected one, so a second group
        // left selected fails the test too.
        QStringList chosen;
        for (const ProductGroup &g : state->menu().groups) {
            if (g.selected)
                chosen << g.id;
        }
        QCOMPARE(chosen, QStringList{selected});
        // The choice is also written back to the shared state, which replaces a remembered id that
        // the menu lacks.
        QCOMPARE(Utils::state().selectedGroupId(), selected);
    }

    void reqMenuEmptyAndFailed()
    {
        // Loads a filled menu first, so that the emptiness checked next comes from the later reply
        // and not from the initial state.
        QVERIFY(await(state->reqMenu(s("B1")))->status);
        QVERIFY(!state->menu().groups.isEmpty());

        // An empty menu selects nothing.
        service->script("GET", s("branch/menu"), FakeReply::envelope(QJsonObject{}));
        // G-FOOD is a group of the demo menu, but with no groups in the reply it can't be
        // selected.
        Utils::state().setSelectedGroupId(s("G-FOOD"));
        QVERIFY(await(state->reqMenu(s("B1")))->status);
        QVERIFY(state->menu().groups.isEmpty());

        // A failure leaves the empty menu, notifies and hands back the envelope.
        QVERIFY(await(state->reqMenu(s("B1")))->status);
        service->script("GET", s("branch/menu"), FakeReply::failure(s("Салбар олдсонгүй")));
        QSignalSpy changed(state, &DataProvider::changed);
        const auto failed = await(state->reqMenu(s("B1")));
        QVERIFY(failed && !failed->status);
        QCOMPARE(failed->message, std::optional<QString>(s("Салбар олдсонгүй")));
        QVERIFY(state->menu().products.isEmpty());
        QCOMPARE(changed.count(), 1);

        // A menu that does not read fails too.
        service->script("GET", s("branch/menu"),
                        FakeReply::envelope(QJsonObject{{s("groups"), QJsonArray{QJsonObject{{s("id"), 5}}}}}));
        // The envelope itself arrives as a success; the group id 5 is a number where text is
        // expected, so the provider turns the result into a failed one.
        const auto unreadable = await(state->reqMenu(s("B1")));
        QVERIFY(unreadable && !unreadable->status);
        QVERIFY(state->menu().groups.isEmpty());
    }

    void reqCreateMemberSale()
    {
        QVERIFY(await(state->reqMenu(s("B1")))->status);
        state->initSale();
        state->changeToTake(s("P-KHUUSHUUR")); // 1 box per 2 portions
        // Lines enter the cart in menu order, and the index checks on the sent items rely on
        // khuushuur coming before cola.
        for (const Product &p : state->menu().products) {
            if (p.id == QLatin1String("P-KHUUSHUUR"))
                state->addMemberSaleItemQty(p, 1), state->addMemberSaleItem(p), state->addMemberSaleItem(p);
            if (p.id == QLatin1String("P-COLA"))
                state->addMemberSaleItem(p);
        }
        // A copy, so filling in the branch, table and lines leaves the provider's own order alone
        // until the reply arrives.
        MemberSale sale = *state->memberSale();
        sale.branchId = s("B1");
        sale.tableNo = s("12");
        // Turns the boxes into sale lines of their own, so two cart lines become three.
        sale.items = state->menu().itemsToSaleItems(state->memberSaleItems());

        QSignalSpy changed(state, &DataProvider::changed);
        const auto result = await(state->reqCreateMemberSale(sale));
        QVERIFY(result && result->status);
        QCOMPARE(changed.count(), 1);

        const RecordedRequest sent = service->requestsTo(s("member/sale/create")).last();
        QCOMPARE(sent.method, QByteArray("POST"));
        const QJsonObject body = sent.json().toObject();
        QCOMPARE(body.value(s("branchId")).toString(), s("B1"));
        QCOMPARE(body.value(s("tableNo")).toString(), s("12"));
        const QJsonArray items = body.value(s("items")).toArray();
        QCOMPARE(items.size(), 3); // khuushuur, cola, then the boxes
        QCOMPARE(items.at(0).toObject().value(s("productId")).toString(), s("P-KHUUSHUUR"));
        QCOMPARE(items.at(0).toObject().value(s("qty")).toDouble(), 3.0);
        QCOMPARE(items.at(1).toObject().value(s("productId")).toString(), s("P-COLA"));
        QCOMPARE(items.at(2).toObject().value(s("productId")).toString(), s("PKG-BOX"));
        // 3 portions at 2 per box need 1.5 boxes, which is rounded up to 2.
        QCOMPARE(items.at(2).toObject().value(s("qty")).toDouble(), 2.0);
        QCOMPARE(items.at(2).toObject().value(s("toTake")).toBool(), true);

        // The order now comes from the reply: the id and number were not set by this test.
        QVERIFY(state->memberSale());
        QVERIFY(!state->memberSale()->id.isEmpty());
        QVERIFY(state->memberSale()->no > 0);
        QCOMPARE(state->memberSale()->items.size(), 3);
    }

    void reqCreateMemberSaleFailures()
    {
        state->initSale();
        // A marker id that shows whether a failed request has replaced the order.
        state->setMemberSaleId(s("kept"));
        service->script("POST", s("member/sale/create"), FakeReply::failure(s("Алдаа")));
        const auto failed = await(state->reqCreateMemberSale(*state->memberSale()));
        QVERIFY(failed && !failed->status);
        QCOMPARE(state->memberSale()->id, s("kept"));

        service->script("POST", s("member/sale/create"), FakeReply::envelope(QJsonObject{{s("id"), 5}}));
        const auto unreadable = await(state->reqCreateMemberSale(*state->memberSale()));
        QVERIFY(unreadable && !unreadable->status);
        QCOMPARE(state->memberSale()->id, s("kept"));

        // A success without data isn't an error: the status stays true, but the provider then
        // holds no order, and dereferencing memberSale() would be invalid.
        service->script("POST", s("member/sale/create"), FakeReply::envelope());
        const auto empty = await(state->reqCreateMemberSale(*state->memberSale()));
        QVERIFY(empty && empty->status);
        QVERIFY(!state->memberSale());

        state->setMemberSaleId(s("again")); // a new order first
        QVERIFY(state->memberSale());
        QCOMPARE(state->memberSale()->id, s("again"));
    }

    // Cancelling resets the order number from 41 to 0 but leaves under_payment in place.
    void cancelledKeepsTheStatus()
    {
        MemberSale sale;
        sale.no = 41;
        sale.orderStatus = OrderStatus::under_payment;
        state->setMemberSale(sale);
        state->setMemberSaleCancelled();
        QCOMPARE(state->memberSale()->no, 0);
        QCOMPARE(state->memberSale()->orderStatus, OrderStatus::under_payment);
    }

    void clearDoesNotNotify()
    {
        QVERIFY(await(state->reqMenu(s("B1")))->status);
        Member m;
        m.id = s("m1");
        state->setMember(m);
        state->addMemberSaleItem(product("a"));
        state->setBannerIndex(3);
        state->setMemberSaleId(s("x"));
        Utils::state().setOrderTableNo(s("7"));

        // Created after the setters above, so the count covers clear() alone.
        QSignalSpy changed(state, &DataProvider::changed);
        state->clear();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(Utils::state().orderTableNo(), QString());
        QVERIFY(state->member().id.isEmpty());
        QVERIFY(state->memberSaleItems().isEmpty());
        QVERIFY(state->menu().groups.isEmpty() && state->menu().products.isEmpty());
        QCOMPARE(state->bannerIndex(), 0);
        // After clear() there is an order again, equal to a default one; it isn't null as it is
        // after an empty create reply.
        QCOMPARE(*state->memberSale(), MemberSale());
    }

    // MemberSale::clear() takes no order: it works on the shared state and the provider. The
    // values set first differ from those expected later, such as printCount 3 against 1, so an
    // untouched field would show.
    void memberSaleClear()
    {
        QSignalSpy cleared(state, &DataProvider::orderCleared);
        Utils::state().setSelectedGroupId(s("G-FOOD"));
        Utils::state().setPosApiCustomerNo(s("123"));
        Utils::state().setPosApiCustomerName(s("ХХК"));
        Utils::state().setOrderTableNo(s("4"));
        Utils::state().setArrivalTime(std::chrono::minutes(30));
        Utils::state().setEbarimtBillType(EbarimtType::company);
        MemberSale sale;
        sale.no = 9;
        sale.printCount = 3;
        sale.orderStatus = OrderStatus::paid;
        state->setMemberSale(sale);
        state->addMemberSaleItem(product("a"));

        QVERIFY(await(MemberSale::clear()));
        QCOMPARE(cleared.count(), 1);
        QVERIFY(Utils::state().selectedGroupId().isEmpty() && Utils::state().posApiCustomerNo().isEmpty());
        QVERIFY(Utils::state().posApiCustomerName().isEmpty() && Utils::state().orderTableNo().isEmpty());
        QCOMPARE(Utils::state().arrivalTime(), Duration(0));
        QCOMPARE(Utils::state().ebarimtBillType(), EbarimtType::person);
        QCOMPARE(state->memberSale()->printCount, 1);
        QCOMPARE(state->memberSale()->orderStatus, OrderStatus::pending);
        QVERIFY(state->memberSaleItems().isEmpty());

        // Set again because the first clear replaced the order and emptied the cart.
        state->setMemberSale(sale);
        state->addMemberSaleItem(product("a"));
        // With true, the number goes from 9 to 0 while the paid status and the cart line stay.
        // orderCleared is still emitted, which makes 2.
        QVERIFY(await(MemberSale::clear(true)));
        QCOMPARE(cleared.count(), 2);
        QCOMPARE(state->memberSale()->no, 0);
        QCOMPARE(state->memberSale()->orderStatus, OrderStatus::paid);
        QCOMPARE(state->memberSaleItems().size(), 1); // a cancelled payment keeps the cart
    }
};

// Needs no GUI application, but does provide the core application whose event loop the awaited
// requests run on.
QTEST_GUILESS_MAIN(TestOrderingState)
#include "tst_orderingState.moc"
