/*
 * Checks how products are turned into cards on screen, from plain sizing and text rules up to the
 * models a view reads. The table-driven tests call free functions with a screen width, price or
 * name and compare exact results. The later tests chain the parts as they are used: products go
 * into a ProductGridModel, which places them as tiles, and a TileBand on top of it holds the rows
 * of the tiles between two heights. Quantities come from the cart in the shared DataProvider, not
 * from the grid, so that instance is cleared after each test to keep one test's cart out of the
 * next.
 */
#include "dataProvider.h"
#include "productCardRules.h"
#include "productCards.h"
#include "productGridModel.h"
#include "tileBand.h"
#include "productTile.h"
#include "testSupport.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QStringListModel>
#include <QtTest>

using namespace ProductCards;

namespace {
// Products built here differ only in what a test passes: group and category are the same
// throughout. The default prices are equal, so a product counts as discounted only when a test
// gives a second, different price.
Product product(const QString &id, MenuModel model, double price = 9500, double discounted = 9500, const QString &subTitle = {})
{
    Product p;
    p.id = id;
    p.name = QStringLiteral("Бууз ") + id;
    p.subTitle = subTitle;
    p.groupId = QStringLiteral("G-1");
    p.categoryId = QStringLiteral("K-1");
    p.model = model;
    p.price = price;
    p.discountedPrice = discounted;
    return p;
}
} // namespace

// The card rules: the factory, the staggered scale at exact widths, the badges' texts, the
// ingredient chips' tint and size, the product grid's tiles and cart quantities, and the band of
// tiles the product area makes cards for.
class TestProductCards : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before every test function and every data row, and initTestCase once
    // before the first of them, whatever their order here.
    void init() { TestSupport::freshState(); }
    void initTestCase() { TestSupport::isolate(); }
    // Runs after each data row too, also when the row failed, so a cart left half filled by a
    // failed check does not reach the next row.
    void cleanup() { DataProvider::instance()->clear(); }

    void factoryGivesEachLayoutItsCardAndTile_data()
    {
        // Sizes are counted in cells, 120 across the grid: 120 is a full-width tile, 60 a half, 40
        // a third and 30 a quarter. The main count uses the same unit, so 120 by 60 is a tile half
        // as high as it is wide.
        QTest::addColumn<MenuModel>("model");
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("cross");
        QTest::addColumn<int>("main");
        QTest::addColumn<int>("noteLines");
        QTest::newRow("r1W1H1") << MenuModel::r1W1H1 << "Product4x4" << 120 << 120 << 0;
        QTest::newRow("r1W2H1") << MenuModel::r1W2H1 << "Product4x2" << 120 << 60 << 6;
        QTest::newRow("r1W3H1") << MenuModel::r1W3H1 << "Product4x3x1" << 120 << 20 << 0;
        QTest::newRow("r1W7H2") << MenuModel::r1W7H2 << "Product4x2" << 120 << 36 << 2;
        QTest::newRow("r2W1H1") << MenuModel::r2W1H1 << "Product2xn" << 60 << 60 << 0;
        QTest::newRow("r2W2H3f") << MenuModel::r2W2H3f << "Product2xn" << 60 << 90 << 0;
        QTest::newRow("r2W2H3h") << MenuModel::r2W2H3h << "Product2x3b" << 60 << 90 << 0;
        QTest::newRow("r3W1H1") << MenuModel::r3W1H1 << "Product3xn" << 40 << 40 << 0;
        QTest::newRow("r3W2H3") << MenuModel::r3W2H3 << "Product3xn" << 40 << 60 << 0;
        QTest::newRow("r4W1H1") << MenuModel::r4W1H1 << "Product1x1" << 30 << 30 << 0;
        QTest::newRow("simple: the r1W1H1 card and tile") << MenuModel::simple << "Product4x4" << 120 << 120 << 0;
        QTest::newRow("dynamic: the r1W1H1 card and tile") << MenuModel::dynamic << "Product4x4" << 120 << 120 << 0;
        QTest::newRow("list") << MenuModel::list << "ProductList" << 120 << 28 << 0;
    }

    void factoryGivesEachLayoutItsCardAndTile()
    {
        QFETCH(MenuModel, model);
        QFETCH(QString, card);
        QFETCH(int, cross);
        QFETCH(int, main);
        QFETCH(int, noteLines);
        QCOMPARE(cardName(cardFor(model)), card);
        // Width, portrait, full screen, in that order. The tiles in this table are expected to
        // have fixed cell counts; the one that follows the screen, staggered, has its own test
        // below.
        const TileContext context{1000, false, false};
        QCOMPARE(ProductTile::crossAxisCellCount(model, context), cross);
        QCOMPARE(ProductTile::mainAxisCellCount(model, context, true), main);
        QCOMPARE(noteLineLimit(model), noteLines);
    }

    void staggeredTileAndScaleFollowTheScreen_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("anySubtitle");
        QTest::addColumn<int>("cross");
        QTest::addColumn<int>("main");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("tileWidth");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("large");
        // 1000 px: 5 columns of 24 cells; w = (1000 - 48) / 5.
        QTest::newRow("1000 landscape, no subtitle") << 1000.0 << false << false << false << 24 << 28 << 5 << 190.4 << 190.4 / 210 << false;
        // One product with a subtitle anywhere makes the tile higher, 33 cells instead of 28,
        // while width and scale stay as they were. The tile width also follows from the cells: 24
        // * 992 / 120 - 8 = 190.4.
        QTest::newRow("1000 landscape, a subtitle") << 1000.0 << false << false << true << 24 << 33 << 5 << 190.4 << 190.4 / 210 << false;
        // Portrait alone adds height, 31 cells against 28; at this width it does not make the card
        // large.
        QTest::newRow("1000 portrait") << 1000.0 << true << false << false << 24 << 31 << 5 << 190.4 << 190.4 / 210 << false;
        // 1920 px: 9 columns of 13 cells; full screen 10 of 12.
        QTest::newRow("1920") << 1920.0 << false << false << false << 13 << 15 << 9 << (1920.0 - 80) / 9 << (1920.0 - 80) / 9 / 210 << false;
        // Ten columns need 11 gaps of 8, so (1920 - 88) / 10 = 183.2. In each row of this table
        // the columns are 120 / cross cells rounded down: here 120 / 12 = 10, and 120 / 13 gives
        // the 9 of the row above.
        QTest::newRow("1920 full screen") << 1920.0 << false << true << false << 12 << 14 << 10 << 183.2 << 183.2 / 210 << false;
        // A portrait screen above 1200 px draws 1.2 times larger.
        QTest::newRow("1440 portrait: large") << 1440.0 << true << false << false << 17 << 22 << 7 << (1440.0 - 64) / 7 << (1440.0 - 64) / 7 * 1.2 / 210 << true;
        // The limit itself is not above the limit: at exactly 1200 px the 1.2 factor must stay
        // off, so a change from > to >= shows up here.
        QTest::newRow("1200 portrait: not large") << 1200.0 << true << false << false << 20 << 26 << 6 << (1200.0 - 56) / 6 << (1200.0 - 56) / 6 / 210 << false;
    }

    void staggeredTileAndScaleFollowTheScreen()
    {
        QFETCH(double, width);
        QFETCH(bool, portrait);
        QFETCH(bool, fullScreen);
        QFETCH(bool, anySubtitle);
        QFETCH(int, cross);
        QFETCH(int, main);
        QFETCH(int, columns);
        QFETCH(double, tileWidth);
        QFETCH(double, scale);
        QFETCH(bool, large);
        const TileContext context{width, portrait, fullScreen};
        QCOMPARE(ProductTile::crossAxisCellCount(MenuModel::staggered, context), cross);
        QCOMPARE(ProductTile::mainAxisCellCount(MenuModel::staggered, context, anySubtitle), main);
        // Full screen is not passed here; it reaches the scale only through the cross cell count,
        // which sets the number of columns.
        const Staggered s = staggered(width, portrait, cross);
        QCOMPARE(s.columns, columns);
        QCOMPARE(s.large, large);
        // The width comes from divisions that do not end evenly, such as 1840 / 9, hence a
        // tolerance instead of an exact match. The message prints the value received.
        QVERIFY2(qAbs(s.tileWidth - tileWidth) < 1e-9, qPrintable(QString::number(s.tileWidth)));
        QVERIFY2(qAbs(s.scale - scale) < 1e-9, qPrintable(QString::number(s.scale)));
        // The button row hangs from the tile's width, not its height: 20 scaled pixels and 24
        // fixed ones above that mark. At 1000 px this is 190.4 - 18.13 - 24 = 148.27.
        QVERIFY(qAbs(s.buttonRowTop - (tileWidth - 20 * scale - 24)) < 1e-9);
    }

    void staggeredNameAt1000IsAbout17Pixels()
    {
        // 190.4 / 210 = 0.9067, and a size of 19 in the design becomes 19 * 0.9067 = 17.23 pixels.
        const Staggered s = staggered(1000, false, 24);
        QVERIFY2(qAbs(s.scale - 0.9067) < 0.0001, qPrintable(QString::number(s.scale)));
        QVERIFY2(qAbs(s.size(19) - 17.2) < 0.05, qPrintable(QString::number(s.size(19))));
        // The large flag kept from the card's making wins over the screen of a later build.
        QVERIFY(staggered(1440, true, 17, 0).scale < staggered(1440, true, 17).scale);
    }

    void discountedOnlyWhenThePricesDiffer_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discountedPrice");
        QTest::addColumn<bool>("discounted");
        QTest::newRow("equal") << 9500.0 << 9500.0 << false;
        QTest::newRow("lower") << 9500.0 << 8550.0 << true;
        // Any difference counts, not only a reduction: a second price above the first, or of zero,
        // also marks the product as discounted.
        QTest::newRow("higher") << 9500.0 << 9900.0 << true;
        QTest::newRow("zero") << 9500.0 << 0.0 << true;
        QTest::newRow("both zero") << 0.0 << 0.0 << false;
    }

    void discountedOnlyWhenThePricesDiffer()
    {
        QFETCH(double, price);
        QFETCH(double, discountedPrice);
        QFETCH(bool, discounted);
        QCOMPARE(isDiscounted(price, discountedPrice), discounted);
    }

    void priceTextsShortenToThousands_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("withCurrency");
        QTest::newRow("0") << 0.0 << "0к" << "0₮";
        QTest::newRow("12500") << 12500.0 << "12.5к" << "12,500₮";
        QTest::newRow("1000") << 1000.0 << "1к" << "1,000₮";
        // The badge divides by 1000 and keeps at most two decimals without trailing zeros, so
        // 0.999 rounds up to 1 and reads the same as 1000. The text with the currency keeps the
        // full amount.
        QTest::newRow("999") << 999.0 << "1к" << "999₮";
        // 1234.567 rounds to 1,234.57; the thousands separator is also used in the shortened text.
        QTest::newRow("1234567") << 1234567.0 << "1,234.57к" << "1,234,567₮";
        QTest::newRow("8550") << 8550.0 << "8.55к" << "8,550₮";
    }

    void priceTextsShortenToThousands()
    {
        QFETCH(double, amount);
        QFETCH(QString, badge);
        QFETCH(QString, withCurrency);
        QCOMPARE(priceBadgeText(amount), badge);
        ProductCardRules rules;
        QCOMPARE(rules.moneyWithCurrency(amount), withCurrency);
    }

    void ingredientChipsTintAndSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<double>("height");
        QTest::newRow("chili: red, l") << "chili.svg" << "l" << QColor(Qt::red) << 22.0;
        // An invalid QColor stands for no tint: the drawing keeps the colours it has.
        QTest::newRow("chili1: own colours, m") << "chili1.svg" << "m" << QColor() << 18.0;
        QTest::newRow("chili2: own colours, s") << "chili2.svg" << "s" << QColor() << 14.0;
        QTest::newRow("other: dark teal, no size") << "salt.svg" << "" << QColor(0x00, 0x39, 0x4D) << 14.0;
        // The name must match as a whole; a match on its beginning would leave this one without
        // the teal tint.
        QTest::newRow("a name like chili is not chili") << "chili.svg.png" << "x" << QColor(0x00, 0x39, 0x4D) << 14.0;
        // Sizes are case-sensitive. Whatever is not exactly l or m gets the smallest height, 14.
        QTest::newRow("upper-case size is no size") << "leaf.svg" << "L" << QColor(0x00, 0x39, 0x4D) << 14.0;
    }

    void ingredientChipsTintAndSize()
    {
        QFETCH(QString, name);
        QFETCH(QString, size);
        QFETCH(QColor, tint);
        QFETCH(double, height);
        QCOMPARE(ingredTint(name), tint);
        QCOMPARE(ingredHeight(size), height);
        ProductCardRules rules;
        // The rule offered through ProductCardRules must agree with the tint: colours are kept
        // exactly when there is no valid tint. Changing one without the other fails here.
        QCOMPARE(rules.ingredKeepsColours(name), !tint.isValid());
    }

    void textColourFallsBackToDarkTeal_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QColor>("color");
        QTest::newRow("none") << "" << QColor(0x00, 0x39, 0x4D);
        // Qt itself can read this word as a named colour, #008080. The row therefore also pins
        // that textColor does not accept colour names.
        QTest::newRow("not a colour") << "teal" << QColor(0x00, 0x39, 0x4D);
        QTest::newRow("red") << "#FF0000" << QColor(Qt::red);
    }

    void textColourFallsBackToDarkTeal()
    {
        QFETCH(QString, hex);
        QFETCH(QColor, color);
        QCOMPARE(textColor(hex), color);
    }

    void twoPartCardsWorkOutTheirParts()
    {
        // Product4x2's picture ends (safe width - 2 gaps) / 2 from the right edge; Product2x3b
        // keeps (safe width - 5 gaps) / 4 below its picture.
        QCOMPARE(rightWidth(1280, 8), 632.0);
        // (1280 - 5 * 8) / 4 = 310, and for the line above (1280 - 2 * 8) / 2 = 632.
        QCOMPARE(imageWidth(1280, 8), 310.0);
    }

    void tilesGoToTheHighestFreePlace()
    {
        // 1000 wide, gap 8: a cell is 8.2667 px. A full-width tile, then two halves side by side,
        // then a third that goes below the shorter half.
        double height = 0;
        // Each entry is cross cells by main cells. With a cell of 992 / 120 the tiles start at y =
        // 8, 1000, 1000 and 1496: the second tile ends its 60 cells at 1496 and the third its 90
        // cells at 1744, so the fourth goes under the second.
        const auto tiles = ProductGridModel::place({{120, 120}, {60, 60}, {60, 90}, {40, 40}}, 1000, 8, &height);
        QCOMPARE(tiles.size(), 4);
        const double cell = 992.0 / 120;
        QCOMPARE(tiles[0].x, 8.0);
        QCOMPARE(tiles[0].y, 8.0);
        // A tile's cells include the gap after it, so its drawn width is one gap less than its
        // cells: 992 - 8 = 984.
        QVERIFY(qAbs(tiles[0].width - (120 * cell - 8)) < 1e-9);
        QVERIFY(qAbs(tiles[1].y - (8 + 120 * cell)) < 1e-9);
        QCOMPARE(tiles[1].x, 8.0);
        QVERIFY(qAbs(tiles[2].x - (8 + 60 * cell)) < 1e-9);
        QCOMPARE(tiles[2].y, tiles[1].y);
        QCOMPARE(tiles[3].x, 8.0);
        QVERIFY(qAbs(tiles[3].y - (tiles[1].y + 60 * cell)) < 1e-9);
        // The total reaches the end of the lowest tile's cells, its trailing gap included: 1496 +
        // 330.67 = 1826.67. The third tile ends higher, at 1744, though it is the taller one.
        QVERIFY(qAbs(height - (tiles[3].y + 40 * cell)) < 1e-9);
        // Nothing placed takes no height.
        ProductGridModel::place({}, 1000, 8, &height);
        // The variable still held 1826.67 from the call above, so place must write the height even
        // when it is given no tiles.
        QCOMPARE(height, 0.0);
    }

    void gridFollowsTheCart()
    {
        ProductGridModel grid;
        // Attached before the first change, the tester watches every signal the grid sends from
        // here on and turns a breach of the model rules into a test failure.
        QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.setWidth(1000);
        grid.setScreenWidth(1000);
        grid.setPortrait(false);
        grid.setProducts({product("P-1", MenuModel::r1W1H1), product("P-2", MenuModel::r2W1H1, 9500, 8550),
                          product("P-3", MenuModel::staggered)});
        QCOMPARE(grid.rowCount(), 3);
        QVERIFY(!grid.isList());
        // Makes a new index for each read, so no index is kept across a change of the products.
        const auto value = [&grid](int row, int role) { return grid.data(grid.index(row), role); };
        QCOMPARE(value(0, ProductGridModel::CardRole).toString(), QStringLiteral("Product4x4"));
        QCOMPARE(value(1, ProductGridModel::DiscountedRole).toBool(), true);
        QCOMPARE(value(0, ProductGridModel::DiscountedRole).toBool(), false);
        QCOMPARE(value(2, ProductGridModel::CrossCellsRole).toInt(), 24);
        // 28 and not 33, since none of the three products has a subtitle; this is the 1000
        // landscape row of the staggered table.
        QCOMPARE(value(2, ProductGridModel::MainCellsRole).toInt(), 28);
        QCOMPARE(value(1, ProductGridModel::QtyRole).toInt(), 0);

        // Created after the products are set, so it counts only the changes made through the cart
        // calls below.
        QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
        grid.add(1);
        grid.add(1);
        QCOMPARE(value(1, ProductGridModel::QtyRole).toInt(), 2);
        QCOMPARE(value(0, ProductGridModel::QtyRole).toInt(), 0);
        grid.remove(1);
        QCOMPARE(value(1, ProductGridModel::QtyRole).toInt(), 1);
        grid.removeAll(1);
        QCOMPARE(value(1, ProductGridModel::QtyRole).toInt(), 0);
        // Four cart calls, each of which must be announced. The check is a lower bound because one
        // call may send more than one signal.
        QVERIFY(changed.size() >= 4);
        // Out of range changes nothing.
        grid.add(7);
        grid.add(-1);
        // The cart was already empty after removeAll, so a size of 0 shows two things: removeAll
        // leaves no line with a quantity of zero behind, and the two calls with bad rows added
        // none.
        QCOMPARE(DataProvider::instance()->memberSaleItems().size(), 0);

        // One list product turns the whole category into rows.
        grid.setProducts({product("P-1", MenuModel::r1W1H1), product("P-4", MenuModel::list)});
        QVERIFY(grid.isList());
    }
    // An index the grid did not give for its rows as they stand reads as nothing, for every
    // role: none at all, one of another model (in or past the grid's rows), and one of a row
    // gone since a shorter menu came.
    void dataOfAnIndexNotOfTheGrid_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no index") << QStringLiteral("none");
        QTest::newRow("a row of another model") << QStringLiteral("other");
        QTest::newRow("past the end, of another model") << QStringLiteral("other past the end");
        QTest::newRow("a row removed since") << QStringLiteral("stale");
    }
    void dataOfAnIndexNotOfTheGrid()
    {
        QFETCH(QString, kind);
        ProductGridModel grid;
        grid.setWidth(1000);
        grid.setScreenWidth(1000);
        grid.setPortrait(false);
        grid.setProducts({product("P-1", MenuModel::r1W1H1), product("P-2", MenuModel::r2W1H1),
                          product("P-3", MenuModel::staggered)});
        // Forty rows, so that row 30 is a valid index there but lies past the three rows of the
        // grid, while row 1 exists in both models. Only the index's model tells the latter apart.
        QStringListModel other(QStringList(40, QStringLiteral("x")));
        // Stays invalid for the first kind, which none of the branches below handles.
        QModelIndex index;
        if (kind == QLatin1String("other"))
            index = other.index(1);
        else if (kind == QLatin1String("other past the end"))
            index = other.index(30);
        else if (kind == QLatin1String("stale")) {
            // A plain QModelIndex is not updated when the model changes. It is taken while row 2
            // exists and still says row 2 once a single product is left, although it names this
            // very grid as its model.
            index = grid.index(2);
            grid.setProducts({product("P-1", MenuModel::r1W1H1)});
        }
        QCOMPARE(grid.rowCount(), kind == QLatin1String("stale") ? 1 : 3);
        // The row number first: it reads nothing of the grid's rows.
        QVERIFY(!grid.data(index, ProductGridModel::RowRole).isValid());
        const QList<int> roles = grid.roleNames().keys();
        for (const int role : roles)
            QVERIFY2(!grid.data(index, role).isValid(), grid.roleNames().value(role).constData());
        // Asked separately, as the loop covers only the roles the grid gives a name to.
        QVERIFY(!grid.data(index, Qt::DisplayRole).isValid());
    }

    void windowFollowsTheBand_data()
    {
        // Ten full-width tiles in a grid 1000 wide with a gap of 8: tile k spans
        // [8 + 992 k, 992 + 992 k], with 8 pixels free between two tiles.
        QTest::addColumn<double>("fromTop");
        QTest::addColumn<double>("fromBottom");
        QTest::addColumn<QList<int>>("fromRows");
        QTest::addColumn<double>("toTop");
        QTest::addColumn<double>("toBottom");
        QTest::addColumn<QList<int>>("toRows");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        // The band from 1200 to 1700 lies wholly inside tile 1, which spans 1000 to 1984. A tile
        // is held as soon as the band overlaps it; it need not fit in.
        QTest::newRow("down one tile") << 0.0 << 500.0 << QList<int>{0} << 1200.0 << 1700.0 << QList<int>{1} << 1 << 1;
        QTest::newRow("grows over two") << 0.0 << 500.0 << QList<int>{0} << 0.0 << 1500.0 << QList<int>{0, 1} << 1 << 0;
        QTest::newRow("shrinks to one") << 0.0 << 2500.0 << QList<int>{0, 1, 2} << 2000.0 << 2500.0 << QList<int>{2} << 0 << 2;
        // Tile 7 spans 6952 to 7936 and tile 8 spans 7944 to 8928, so 7000 to 8000 touches both.
        // Only two rows may come in: the tiles jumped over must not be loaded on the way.
        QTest::newRow("jumps far") << 0.0 << 1500.0 << QList<int>{0, 1} << 7000.0 << 8000.0 << QList<int>{7, 8} << 2 << 2;
        QTest::newRow("into a gap") << 0.0 << 500.0 << QList<int>{0} << 993.0 << 999.0 << QList<int>{} << 0 << 1;
        // Two pixels on either side of the gap are enough to hold both neighbours: tile 0 ends at
        // 992 and tile 1 starts at 1000.
        QTest::newRow("over a gap") << 993.0 << 999.0 << QList<int>{} << 990.0 << 1002.0 << QList<int>{0, 1} << 2 << 0;
        // The last tile, 9, spans 8936 to 9920. A band beyond it is legal and simply holds
        // nothing.
        QTest::newRow("past the end") << 9000.0 << 9500.0 << QList<int>{9} << 12000.0 << 13000.0 << QList<int>{} << 0 << 1;
    }

    // The band's rows as it moves: rows come and go one by one (the cards of the tiles that stay
    // are kept), never by a reset.
    void windowFollowsTheBand()
    {
        QFETCH(double, fromTop);
        QFETCH(double, fromBottom);
        QFETCH(QList<int>, fromRows);
        QFETCH(double, toTop);
        QFETCH(double, toBottom);
        QFETCH(QList<int>, toRows);
        QFETCH(int, inserted);
        QFETCH(int, removed);

        ProductGridModel grid;
        grid.setWidth(1000);
        grid.setScreenWidth(1000);
        grid.setPortrait(false);
        QList<Product> products;
        for (int i = 0; i < 10; ++i)
            products.append(product(QStringLiteral("P-%1").arg(i), MenuModel::r1W1H1));
        grid.setProducts(products);
        QCOMPARE(grid.rowCount(), 10);

        TileBand band;
        QAbstractItemModelTester tester(&band, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // No margin: the band is exactly [top, bottom].
        band.setMargin(0);
        // Here the edges are set before the source; windowFollowsTheGrid does it the other way
        // round. The band has to come out right in both orders.
        band.setTop(fromTop);
        band.setBottom(fromBottom);
        band.setSource(&grid);
        const auto rows = [&band] {
            QList<int> held;
            // Reads the row in the grid, not the place in the band: a band holding tiles 7 and 8
            // gives 7 and 8, at its own rows 0 and 1.
            for (int i = 0; i < band.rowCount(); ++i)
                held.append(band.data(band.index(i, 0), ProductGridModel::RowRole).toInt());
            return held;
        };
        QCOMPARE(rows(), fromRows);

        // The spies start only now, so the rows that came in with the source are not counted.
        QSignalSpy in(&band, &QAbstractItemModel::rowsInserted);
        QSignalSpy out(&band, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&band, &QAbstractItemModel::modelReset);
        // Counts rows, not signals. The arguments are parent, first and last, so one signal for
        // rows 0 to 1 adds 1 - 0 + 1 = 2, the same as two signals of one row.
        const auto count = [](const QSignalSpy &spy) {
            int n = 0;
            for (const QList<QVariant> &args : spy)
                n += args.at(2).toInt() - args.at(1).toInt() + 1;
            return n;
        };
        // The edges move one after the other, so the band passes through a state in between: in
        // the far jump its top is 7000 while its bottom is still 1500. The exact counts below
        // allow no row to come and go in that state. The rows are read without returning to the
        // event loop, so the band has to follow at once.
        band.setTop(toTop);
        band.setBottom(toBottom);
        QCOMPARE(rows(), toRows);
        QCOMPARE(count(in), inserted);
        QCOMPARE(count(out), removed);
        QCOMPARE(reset.size(), 0);
        // The band's rows carry the grid's roles.
        for (int i = 0; i < band.rowCount(); ++i)
            QCOMPARE(band.data(band.index(i, 0), ProductGridModel::ProductRole).value<Product>().id,
                     QStringLiteral("P-%1").arg(toRows.at(i)));
    }

    // A new menu resets the band to the new tiles; a hidden product area holds none; a new width
    // moves the tiles and the band follows.
    void windowFollowsTheGrid()
    {
        ProductGridModel grid;
        grid.setWidth(1000);
        grid.setScreenWidth(1000);
        grid.setPortrait(false);
        QList<Product> products;
        for (int i = 0; i < 6; ++i)
            products.append(product(QStringLiteral("P-%1").arg(i), MenuModel::r1W1H1));
        grid.setProducts(products);

        TileBand band;
        QAbstractItemModelTester tester(&band, QAbstractItemModelTester::FailureReportingMode::QtTest);
        band.setMargin(0);
        band.setSource(&grid);
        band.setTop(0);
        band.setBottom(1500);
        // Tiles 0 and 1, since tile 1 spans 1000 to 1984 and tile 2 starts at 1992.
        QCOMPARE(band.rowCount(), 2);

        QSignalSpy reset(&band, &QAbstractItemModel::modelReset);
        grid.setProducts({product("N-1", MenuModel::r1W1H1)});
        // Exactly one reset for a new menu, unlike a move of the band, which must cause none.
        QCOMPARE(reset.size(), 1);
        QCOMPARE(band.rowCount(), 1);
        QCOMPARE(band.data(band.index(0, 0), ProductGridModel::ProductRole).value<Product>().id, QStringLiteral("N-1"));

        // Switching the band off drops its rows but keeps its source and edges, so switching it on
        // again brings the tile back with nothing set anew.
        band.setActive(false);
        QCOMPARE(band.rowCount(), 0);
        band.setActive(true);
        QCOMPARE(band.rowCount(), 1);

        // Half as wide: tiles half as high, so the same band holds more of them.
        grid.setProducts(products);
        QCOMPARE(band.rowCount(), 2);
        // A cell is now 492 / 120 = 4.1 px and the tiles start 492 px apart. Tile 3 starts at 8 +
        // 3 * 492 = 1484, just inside the band's bottom of 1500, and tile 4 at 1976, so four are
        // held.
        grid.setWidth(500);
        QCOMPARE(band.rowCount(), 4);
        grid.setProducts({});
        QCOMPARE(band.rowCount(), 0);
    }
};

// Runs with a QCoreApplication and needs no display; a test added here cannot open windows. The
// moc include after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestProductCards)
#include "tst_productCards.moc"
