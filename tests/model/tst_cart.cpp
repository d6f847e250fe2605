/*
 * Pins down how a cart, a list of MemberSaleItem lines, turns into quantities, totals, container
 * counts and sale lines when it is read against products, groups, categories and a menu. The
 * builders at the top make small products, lines and containers whose defaults let a test spell
 * out just the fields it is about. Most tests pass the cart as an argument, while the last one
 * leaves it out and fills the cart of the DataProvider instance. Container counts are stored in
 * the menu, so setPackages() has to run before container lines are read.
 */
#include "dataProvider.h"
#include "menu.h"
#include "product.h"
#include "productCategory.h"
#include "productGroup.h"
#include "testSupport.h"

#include <QtTest>

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

// Both prices get the same value, so a test that needs a discount has to overwrite one of them
// afterwards.
Product product(const char *id, double discountedPrice = 0, const char *groupId = "g1", const char *categoryId = "c1")
{
    Product p;
    p.id = s(id);
    p.groupId = s(groupId);
    p.categoryId = s(categoryId);
    p.price = discountedPrice;
    p.discountedPrice = discountedPrice;
    return p;
}

// A product counts towards a container when it is both marked toTake and given a packageId. The
// two quantities mean packageQty containers for every packageInQty portions.
Product takeAway(const char *id, const char *packageId, qint64 packageQty, qint64 packageInQty)
{
    Product p = product(id, 1000);
    p.toTake = true;
    p.packageId = s(packageId);
    p.packageQty = packageQty;
    p.packageInQty = packageInQty;
    return p;
}

// Sets no price on the line, so the money expected in totals() has to come from the menu's
// products.
MemberSaleItem line(const char *productId, double qty, const char *groupId = "g1", const char *categoryId = "c1")
{
    MemberSaleItem l;
    l.productId = s(productId);
    l.groupId = s(groupId);
    l.categoryId = s(categoryId);
    l.qty = qty;
    return l;
}

ProductPackage container(const char *id, double price)
{
    ProductPackage c;
    c.id = s(id);
    c.name = s(id);
    c.price = price;
    return c;
}

using Cart = QList<MemberSaleItem>;

} // namespace

class TestCart : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // Qt Test runs this once, ahead of the first init(), wherever it is declared, so isolate()
    // comes before any freshState().
    void initTestCase() { TestSupport::isolate(); }

    void qtyTruncatesAndTakesTheFirstLine()
    {
        const Product p = product("p1");
        QCOMPARE(p.qty(Cart{}), 0);
        // The fraction is dropped, not rounded: 2.7 gives 2, where rounding would give 3.
        QCOMPARE(p.qty(Cart{line("p1", 2.7)}), 2);
        // The first p1 line alone decides. The result is 1, neither the 9 of the later line nor
        // the sum of 10.
        QCOMPARE(p.qty(Cart{line("p2", 5), line("p1", 1), line("p1", 9)}), 1);
    }

    void toSaleItem()
    {
        Product p = product("p1", 1350, "g7", "c9");
        // 1500 less 10 percent is the 1350 set above, so the three price fields hold distinct
        // values and a mix-up between them would show.
        p.price = 1500;
        p.discountPercent = 10;
        p.toTake = true;

        const auto fresh = p.toSaleItem(Cart{});
        QVERIFY(fresh);
        // A product that is not in the cart yet starts at a quantity of 1, not 0.
        QCOMPARE(fresh->qty, 1.0);
        QCOMPARE(fresh->productId, s("p1"));
        QCOMPARE(fresh->groupId, s("g7"));
        QCOMPARE(fresh->categoryId, s("c9"));
        QCOMPARE(fresh->price, 1500.0);
        QCOMPARE(fresh->discountPercent, 10.0);
        QCOMPARE(fresh->discountedPrice, 1350.0);
        QCOMPARE(fresh->orderStatus, OrderStatus::none);
        QVERIFY(fresh->toTake);
        QCOMPARE(fresh->priceTotal, 0.0);
        QCOMPARE(fresh->returnedQty, 0.0);
        QVERIFY(fresh->id.isEmpty() && fresh->memberSaleId.isEmpty() && fresh->itemName.isEmpty());
        QCOMPARE(fresh->imageUrlText(), QString());
        QVERIFY(!fresh->date);

        // A line already in the cart hands its quantity over to the sale item.
        QCOMPARE(p.toSaleItem(Cart{line("p1", 4)})->qty, 4.0);

        // A product without a group cannot go into the cart.
        p.groupId.reset();
        QVERIFY(!p.toSaleItem(Cart{}));
    }

    void containers_data()
    {
        QTest::addColumn<qint64>("packageQty");
        QTest::addColumn<qint64>("packageInQty");
        QTest::addColumn<double>("cartQty");
        QTest::addColumn<int>("containers");

        // The expected number is portions times packageQty divided by packageInQty, taken to the
        // ceiling: 3 * 1 / 2 = 1.5 gives 2.
        QTest::newRow("1 per 2, 3 portions") << qint64(1) << qint64(2) << 3.0 << 2;
        QTest::newRow("1 per 2, 2 portions") << qint64(1) << qint64(2) << 2.0 << 1;
        QTest::newRow("1 per 2, 1 portion") << qint64(1) << qint64(2) << 1.0 << 1;
        QTest::newRow("2 per 1, 3 portions") << qint64(2) << qint64(1) << 3.0 << 6;
        QTest::newRow("1 per 3, 7 portions") << qint64(1) << qint64(3) << 7.0 << 3;
        // A packageInQty of 0 would be a division by zero, so the result has to be 0 containers.
        QTest::newRow("per 0: none") << qint64(1) << qint64(0) << 3.0 << 0;
        QTest::newRow("not in the cart") << qint64(1) << qint64(2) << 0.0 << 0;
        // Truncation comes before the ceiling. 2.7 becomes 2 portions and fills 1 container,
        // whereas 2.7 / 2 = 1.35 would give 2.
        QTest::newRow("2.7 counts as 2") << qint64(1) << qint64(2) << 2.7 << 1;
    }

    void containers()
    {
        QFETCH(qint64, packageQty);
        QFETCH(qint64, packageInQty);
        QFETCH(double, cartQty);
        QFETCH(int, containers);
        const Product p = takeAway("p1", "box", packageQty, packageInQty);
        // A quantity of 0 stands for a cart without the line, not for a line holding 0.
        const Cart cart = cartQty > 0 ? Cart{line("p1", cartQty)} : Cart{};
        QCOMPARE(p.totalPackage(cart), containers);
    }

    void isPackaged()
    {
        // toTake is left alone throughout, so being packaged depends on packageId and not on
        // whether the product is taken away.
        Product p = product("p1");
        QVERIFY(!p.isPackaged());
        p.packageId.reset();
        QVERIFY(!p.isPackaged());
        p.packageId = s("box");
        QVERIFY(p.isPackaged());
    }

    // Each product's containers are taken to their ceiling before they are added up.
    void setPackages_data()
    {
        QTest::addColumn<QList<Product>>("products");
        QTest::addColumn<Cart>("cart");
        QTest::addColumn<QList<double>>("counts"); // of the containers "box" and "cup"

        // Product a needs 3 / 2 = 1.5, so 2 boxes, and b needs 0.5, so 1. Adding first and
        // rounding up afterwards would give 2 instead of 3.
        QTest::newRow("ceilings per product: 1.5 + 0.5 gives 3")
            << QList<Product>{takeAway("a", "box", 1, 2), takeAway("b", "box", 1, 2)}
            << Cart{line("a", 3), line("b", 1)} << QList<double>{3, 0};
        QTest::newRow("two containers")
            << QList<Product>{takeAway("a", "box", 1, 1), takeAway("b", "cup", 1, 2)}
            << Cart{line("a", 2), line("b", 3)} << QList<double>{2, 2};
        Product eatIn = takeAway("a", "box", 1, 1);
        eatIn.toTake = false;
        QTest::newRow("eat-in adds none") << QList<Product>{eatIn} << Cart{line("a", 2)} << QList<double>{0, 0};
        // No container in the menu has the id "bag", so the product is passed over and both counts
        // stay 0.
        QTest::newRow("unknown container adds none")
            << QList<Product>{takeAway("a", "bag", 1, 1)} << Cart{line("a", 2)} << QList<double>{0, 0};
        QTest::newRow("empty cart") << QList<Product>{takeAway("a", "box", 1, 1)} << Cart{} << QList<double>{0, 0};
    }

    void setPackages()
    {
        QFETCH(QList<Product>, products);
        QFETCH(Cart, cart);
        QFETCH(QList<double>, counts);
        Menu menu;
        menu.products = products;
        menu.packages = {container("box", 200), container("cup", 50)};
        menu.packages[0].count = 99; // an old count is replaced, not added to
        menu.setPackages(cart);
        QCOMPARE(menu.packages.at(0).count, counts.at(0));
        QCOMPARE(menu.packages.at(1).count, counts.at(1));
    }

    void setPackagesUsesTheFirstContainerWithTheId()
    {
        Menu menu;
        menu.products = {takeAway("a", "box", 1, 1)};
        menu.packages = {container("box", 200), container("box", 300)};
        // Both containers share an id. The whole count of 2 goes to the first, and it is neither
        // split nor repeated on the second.
        menu.setPackages(Cart{line("a", 2)});
        QCOMPARE(menu.packages.at(0).count, 2.0);
        QCOMPARE(menu.packages.at(1).count, 0.0);
    }

    void totals()
    {
        Menu menu;
        Product boxed = takeAway("b", "box", 1, 1);
        boxed.discountedPrice = 3000;
        menu.products = {product("a", 1500), boxed, product("c", 800)};
        menu.packages = {container("box", 200)};
        const Cart cart{line("a", 2), line("b", 1)};
        menu.setPackages(cart);
        // setPackages() stored 1 here. Overwriting it shows that totalPrice() uses the stored
        // count and does not work it out from the cart again.
        menu.packages[0].count = 2; // one container of price 200 counted twice
        QCOMPARE(menu.totalQty(cart), 3);
        // 2 * 1500 + 1 * 3000 for the products plus 2 * 200 for the containers gives 6400. Product
        // b still has a price of 1000, so the sum has to use discountedPrice.
        QCOMPARE(menu.totalPrice(cart), 6400.0);

        QCOMPARE(menu.totalQty(Cart{}), 0);
        QCOMPARE(menu.totalQty(Cart{line("a", 2.7), line("zz", 4)}), 2); // lines of other products do not count
    }

    void selectedAndPackagedProductsInMenuOrder()
    {
        Menu menu;
        Product eatIn = takeAway("d", "box", 1, 1);
        eatIn.toTake = false;
        menu.products = {product("a"), takeAway("b", "box", 1, 1), product("c"), eatIn, takeAway("e", "box", 1, 1)};
        // The lines are deliberately out of menu order. The line for a holds 0, so a is not
        // selected, and d is selected but not packaged because it is eaten in.
        const Cart cart{line("e", 1), line("c", 1), line("a", 0), line("b", 2), line("d", 1)};
        QStringList selected, packaged;
        for (const Product &p : menu.selectedProducts(cart))
            selected << p.id;
        for (const Product &p : menu.packagedItems(cart))
            packaged << p.id;
        QCOMPARE(selected, (QStringList{s("b"), s("c"), s("d"), s("e")}));
        QCOMPARE(packaged, (QStringList{s("b"), s("e")}));
    }

    void itemsQty()
    {
        ProductGroup g;
        g.id = s("g1");
        ProductCategory c;
        c.id = s("c2");
        // Membership is read from each line's own groupId and categoryId, without a menu. Group g1
        // gets 2.7 and 1, reported as 3, and category c2 gets 1 and 5.
        const Cart cart{line("a", 2.7, "g1", "c1"), line("b", 1, "g1", "c2"), line("c", 5, "g2", "c2")};
        QCOMPARE(g.itemsQty(cart), 3);
        QCOMPARE(c.itemsQty(cart), 6);
        QCOMPARE(g.itemsQty(Cart{}), 0);
    }

    void itemsToSaleItems()
    {
        Menu menu;
        menu.products = {takeAway("b", "box", 1, 1), product("a", 1500), product("unsold", 10)};
        menu.packages = {container("cup", 50), container("box", 200)};
        const Cart cart{line("a", 2), line("b", 3)};
        // Stores 3 for the box, from 3 portions at 1 per 1. The container lines below are built
        // from these stored counts.
        menu.setPackages(cart);

        const QList<MemberSaleItem> lines = menu.itemsToSaleItems(cart);
        QCOMPARE(lines.size(), 3); // the cup's count is 0: no line
        // Product lines come first, in menu order rather than cart order, and the container lines
        // follow them.
        QCOMPARE(lines.at(0).productId, s("b"));
        QCOMPARE(lines.at(0).qty, 3.0);
        QCOMPARE(lines.at(1).productId, s("a"));
        QCOMPARE(lines.at(1).qty, 2.0);
        const MemberSaleItem &box = lines.at(2);
        // A container line carries the container's id in productId and has no group or category.
        QCOMPARE(box.productId, s("box"));
        QCOMPARE(box.qty, 3.0);
        QCOMPARE(box.price, 200.0);
        QCOMPARE(box.discountedPrice, 200.0);
        QCOMPARE(box.discountPercent, 0.0);
        QVERIFY(box.toTake);
        QCOMPARE(box.orderStatus, OrderStatus::none);
        QVERIFY(box.groupId.isEmpty() && box.categoryId.isEmpty() && box.id.isEmpty());
    }

    // Without a cart argument the operations read the shared state's cart.
    void readsTheSharedCart()
    {
        DataProvider *state = DataProvider::instance();
        state->clear();
        Menu menu;
        menu.products = {product("a", 100)};
        state->addMemberSaleItem(menu.products.at(0));
        state->addMemberSaleItem(menu.products.at(0));
        // qty() reads just the first line of a product, so 2 means that the second add raised the
        // existing line instead of appending another.
        QCOMPARE(menu.products.at(0).qty(), 2);
        QCOMPARE(menu.totalQty(), 2);
        QCOMPARE(menu.totalPrice(), 200.0);
        state->clear();
        QCOMPARE(menu.totalQty(), 0);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCart)
#include "tst_cart.moc"
