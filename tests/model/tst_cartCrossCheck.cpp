// The menu's cart figures come from an index of the products; here they are checked against a
// plain walk over every product after each of many random changes to the cart and the menu.
#include "menu.h"
#include "testSupport.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

namespace {

using Cart = QList<MemberSaleItem>;

// ---- the figures by a walk over the whole menu ----

int qtyOf(const Product &p, const Cart &cart)
{
    // The first line with the id decides even when it holds 0 or less, and later lines with the
    // same id are ignored.
    for (const MemberSaleItem &line : cart) {
        if (line.productId == p.id)
            return static_cast<int>(std::trunc(line.qty));
    }
    return 0;
}

int walkTotalQty(const Menu &menu, const Cart &cart)
{
    // Products that share an id each count the same line, so a line of 2 for an id held twice adds
    // 4. A negative quantity lowers the sum.
    int sum = 0;
    for (const Product &p : menu.products)
        sum += qtyOf(p, cart);
    return sum;
}

double walkTotalPrice(const Menu &menu, const Cart &cart)
{
    // check() compares this sum with ==, so the order of the additions matters: products in menu
    // order, then containers. In doubles, (0.1 + 0.2) + 0.3 is not equal to 0.1 + (0.2 + 0.3).
    double sum = 0;
    for (const Product &p : menu.products)
        sum += qtyOf(p, cart) * p.discountedPrice;
    for (const ProductPackage &c : menu.packages)
        sum += c.count * c.price;
    return sum;
}

QStringList walkSelected(const Menu &menu, const Cart &cart, bool packagedOnly)
{
    // The name is joined to the id because ids can repeat. The name tells such twins apart and so
    // exposes a wrong pick or order.
    QStringList out;
    for (const Product &p : menu.products) {
        if (qtyOf(p, cart) > 0 && (!packagedOnly || (p.isPackaged() && p.toTake)))
            out.append(p.id + QLatin1Char('@') + p.name);
    }
    return out;
}

QList<double> walkContainerCounts(const Menu &menu, const Cart &cart)
{
    // Entry i belongs to the container at index i of menu.packages, the same order that counts()
    // returns.
    QList<double> counts(menu.packages.size(), 0);
    for (const Product &p : menu.products) {
        const int q = qtyOf(p, cart);
        // Skipping quantities below 1 keeps a negative line from lowering a count, and the
        // isPackaged() test makes it valid to dereference packageId below.
        if (q <= 0 || !p.isPackaged() || !p.toTake)
            continue;
        for (qsizetype i = 0; i < menu.packages.size(); ++i) {
            if (menu.packages.at(i).id == *p.packageId) {
                // The ceiling is taken per product: 4 portions at 2 per 3 need 8 / 3 = 2.67, so 3
                // containers.
                counts[i] += p.packageInQty == 0 ? 0 : std::ceil(double(q) * double(p.packageQty) / double(p.packageInQty));
                // Without the break, a second container with the same id would be counted too, and
                // randomMenu() does put BOX in twice.
                break;
            }
        }
    }
    return counts;
}

Cart walkSaleItems(const Menu &menu, const Cart &cart)
{
    Cart out;
    for (const Product &p : menu.products) {
        if (qtyOf(p, cart) > 0) {
            // toSaleItem() returns nothing for a product without a group. Such a product counts in
            // the totals yet yields no sale line.
            if (auto line = p.toSaleItem(cart))
                out.append(*line);
        }
    }
    for (const ProductPackage &c : menu.packages) {
        if (c.count > 0) {
            MemberSaleItem line;
            line.productId = c.id;
            line.price = c.price;
            line.discountedPrice = c.price;
            line.qty = c.count;
            line.orderStatus = OrderStatus::none;
            line.toTake = true;
            out.append(line);
        }
    }
    return out;
}

QStringList names(const QList<Product> &products)
{
    QStringList out;
    for (const Product &p : products)
        out.append(p.id + QLatin1Char('@') + p.name);
    return out;
}

QList<double> counts(const Menu &menu)
{
    QList<double> out;
    for (const ProductPackage &c : menu.packages)
        out.append(c.count);
    return out;
}

// ---- random menus and carts ----

class Random
{
public:
    // The same seed gives the same numbers again, so a failing step can be replayed.
    explicit Random(quint32 seed) : m_generator(seed) {}
    // Gives 0 to n - 1. n has to be above 0, so callers must not pass the size of an empty list.
    int below(int n) { return int(m_generator.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    QRandomGenerator m_generator;
};

// Ids are drawn from a small range so that the cart names products the menu lacks and the menu
// now and then holds an id twice.
QString productId(Random &random) { return QStringLiteral("P%1").arg(random.below(70)); }

Product randomProduct(Random &random, int serial)
{
    Product p;
    p.id = productId(random);
    p.name = QStringLiteral("n%1").arg(serial);
    p.groupId = random.chance(95) ? std::optional<QString>(QStringLiteral("G%1").arg(random.below(5))) : std::nullopt;
    p.categoryId = QStringLiteral("K%1").arg(random.below(8));
    // Tenths mostly have no exact binary form, so these prices make the total sensitive to the
    // order in which it is summed.
    p.price = 100 * (1 + random.below(50)) + 0.1 * random.below(10);
    p.discountedPrice = p.price - 0.05 * random.below(20);
    p.toTake = random.chance(50);
    const int package = random.below(5);
    // Covers each kind of packageId: unset, set but empty, the two ids the menu has, and NONE,
    // which matches no container.
    p.packageId = package == 0 ? std::nullopt : std::optional<QString>(QStringList{QString(), QStringLiteral("BOX"), QStringLiteral("CUP"), QStringLiteral("NONE")}.at(package - 1));
    p.packageQty = random.below(3);
    // Ranges from 0 to 3, so the division by zero case turns up as well.
    p.packageInQty = random.below(4);
    return p;
}

Menu randomMenu(Random &random, int products)
{
    Menu menu;
    for (int i = 0; i < products; ++i)
        menu.products.append(randomProduct(random, i));
    for (const char *id : {"BOX", "CUP", "BOX"}) {
        ProductPackage c;
        c.id = QString::fromLatin1(id);
        c.price = 50 + random.below(300);
        menu.packages.append(c);
    }
    return menu;
}

MemberSaleItem randomLine(Random &random)
{
    MemberSaleItem line;
    line.productId = productId(random);
    line.groupId = QStringLiteral("G%1").arg(random.below(5));
    // One line in five holds tenths from 0.0 to 3.9. The others hold whole numbers from 0 to 5,
    // now and then lowered by 3, so zero and negative quantities occur too.
    line.qty = random.chance(20) ? random.below(40) / 10.0 : random.below(6) - (random.chance(5) ? 3 : 0);
    return line;
}

} // namespace

class TestCartCrossCheck : public QObject
{
    Q_OBJECT

    // Compares every figure of the menu with the walk's, on a copy of the menu for the
    // containers so that the menu itself is left as it was.
    void check(const Menu &menu, const Cart &cart, const QString &step)
    {
        // The byte array has to stay alive as long as the pointer taken from it, so it is kept in
        // a variable of its own.
        const QByteArray text = step.toUtf8();
        const char *where = text.constData();
        // A failing QVERIFY2 returns from check() alone, not from the test that called it.
        QVERIFY2(menu.totalQty(cart) == walkTotalQty(menu, cart), where);
        QVERIFY2(menu.totalPrice(cart) == walkTotalPrice(menu, cart), where);
        QVERIFY2(names(menu.selectedProducts(cart)) == walkSelected(menu, cart, false), where);
        QVERIFY2(names(menu.packagedItems(cart)) == walkSelected(menu, cart, true), where);
        Menu recounted = menu;
        recounted.setPackages(cart);
        QVERIFY2(counts(recounted) == walkContainerCounts(menu, cart), where);
        // The walk gets the recounted copy here because it reads the stored container counts,
        // which may be out of date in the menu itself.
        QVERIFY2(recounted.itemsToSaleItems(cart) == walkSaleItems(recounted, cart), where);
    }

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void initTestCase() { TestSupport::isolate(); }

    void figuresMatchAWalkOverTheWholeMenu_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 2") << 2u;
        QTest::newRow("seed 3") << 3u;
    }

    void figuresMatchAWalkOverTheWholeMenu()
    {
        QFETCH(quint32, seed);
        Random random(seed);
        Menu menu = randomMenu(random, 60);
        Menu earlier = menu; // a copy that must keep its own products and figures
        Cart cart;
        // Random menus hold at most 79 products, named from n0 up, so names from n1000 on stay
        // distinct for products added later.
        int serial = 1000;
        for (int step = 0; step < 400; ++step) {
            QString what;
            // Three values in ten add a line and one removes one, so the cart tends to grow over
            // the 400 steps.
            switch (random.below(10)) {
            case 0:
            case 1:
            case 2: {
                cart.append(randomLine(random));
                what = QStringLiteral("add line");
                break;
            }
            case 3:
                if (!cart.isEmpty())
                    cart[random.below(int(cart.size()))].qty = random.below(50) / 10.0;
                what = QStringLiteral("set quantity");
                break;
            case 4:
                if (!cart.isEmpty())
                    cart.removeAt(random.below(int(cart.size())));
                what = QStringLiteral("remove line");
                break;
            case 5: {
                const Product p = menu.products.at(random.below(int(menu.products.size())));
                // If the id is held twice, the toggle lands on the first product with it, which
                // need not be the one drawn.
                menu.toggleToTake(p.id);
                what = QStringLiteral("toggle take-away");
                break;
            }
            case 6: {
                // Fields and ids change in place, through the public list.
                Product &p = menu.products[random.below(int(menu.products.size()))];
                // No Menu method runs for these edits, so the figures must come out right although
                // the menu is not told that an id or a price has changed.
                if (random.chance(50))
                    p.id = productId(random);
                else
                    p.discountedPrice += 1;
                what = QStringLiteral("change a product in place");
                break;
            }
            case 7:
                if (random.chance(50))
                    menu.products.append(randomProduct(random, serial++));
                else if (menu.products.size() > 1)
                    menu.products.removeAt(random.below(int(menu.products.size())));
                what = QStringLiteral("add or remove a product");
                break;
            case 8:
                if (random.chance(20))
                    menu = randomMenu(random, 20 + random.below(60));
                else
                    earlier = menu;
                what = QStringLiteral("replace or copy the menu");
                break;
            default:
                // Between recounts the stored counts fall behind the cart. totalPrice() and the
                // walk both read the stored values, so they still have to agree.
                menu.setPackages(cart);
                what = QStringLiteral("recount containers");
                break;
            }
            const QString label = QStringLiteral("step %1 (%2)").arg(step).arg(what);
            check(menu, cart, label);
            // A later change to the menu that leaked into the copy, through shared data or a
            // shared index, would show here.
            check(earlier, cart, label + QStringLiteral(" on the earlier copy"));
            // Stops at the first step that fails, so its label names the change that brought the
            // difference about.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void toggleToTakeFindsTheFirstProductWithTheId()
    {
        Menu menu;
        Product a;
        a.id = QStringLiteral("A");
        Product twin = a;
        twin.name = QStringLiteral("twin");
        menu.products = {a, twin};
        // Taken before the toggle, so the change has to leave the copy's product as it was.
        const Menu copy = menu;
        QVERIFY(menu.toggleToTake(QStringLiteral("A")));
        QCOMPARE(menu.products.at(0).toTake, true);
        QCOMPARE(menu.products.at(1).toTake, false);
        QCOMPARE(copy.products.at(0).toTake, false);
        // The return value tells whether a product with the id was found.
        QVERIFY(!menu.toggleToTake(QStringLiteral("missing")));
    }
};

QTEST_GUILESS_MAIN(TestCartCrossCheck)
#include "tst_cartCrossCheck.moc"
