/*
 * Checks the group selector's layout arithmetic first as plain functions, then through the two
 * item models that use it. A table of layouts, group counts and widths feeds the header, height
 * and column checks, and fixed cases cover sizes, margins, colours and corners. The model tests
 * set a style, load rows, then read roles back while the app mode, the selection and the cart
 * change. App state and the cart are reached through shared accessors rather than passed in, so
 * the setup and cleanup slots run around every test.
 */
#include "dataProvider.h"
#include "groupLayouts.h"
#include "groupStripModel.h"
#include "menuStyles.h"
#include "product.h"
#include "testSupport.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace GroupLayouts;

namespace {
// Ids, names and icon addresses carry the row index, so row 4 is always G-4 and a product can be
// tied to a row through its group id. The icon address names the local machine, so a fetch would
// not leave it. A count of 0 gives an empty list.
QList<ProductGroup> groups(int count)
{
    QList<ProductGroup> out;
    for (int i = 0; i < count; ++i) {
        ProductGroup g;
        g.id = QStringLiteral("G-%1").arg(i);
        g.name = QStringLiteral("Бүлэг %1").arg(i);
        g.svgUrl = QStringLiteral("http://127.0.0.1:1/demo/icons/G-%1.svg").arg(i);
        out.append(g);
    }
    return out;
}
} // namespace

// The group selector's rules: the header and its height for every layout, the staggered grid
// at exact widths, the components' sizes, margins and colours, and the strip's cart counts.
class TestGroupLayouts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and before each data row of a data-driven one,
    // whereas initTestCase runs once ahead of them all.
    void init() { TestSupport::freshState(); }
    void initTestCase() { TestSupport::isolate(); }
    // Runs after each test even when a check failed. Both model tests add to the same DataProvider
    // instance, and items left in it would be counted by the next test.
    void cleanup() { DataProvider::instance()->clear(); }

    void headerAndItsHeight_data()
    {
        // Qt Test matches the streamed values to these columns by order and exact type. That is
        // why widths are written 1000.0 and not 1000, and why the Header values are cast to int.
        QTest::addColumn<MenuGroupModel>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("header");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("shown");
        const int none = int(Header::none), grid = int(Header::staggered), list = int(Header::horizontalList),
                  stack = int(Header::stackTitle);
        // grid at 1000, g 8: 10 columns; 11 groups are sized for 8: one row of (1000 - 16 - 72) / 10.
        QTest::newRow("grid, 11 groups, 1000") << MenuGroupModel::grid << 11 << 1000.0 << grid << 91.2 + 16 << 10 << 10;
        // gridText at 1000: 5 columns, 8 groups in 2 rows of (198.4 x 0.3 - 8).
        QTest::newRow("gridText, 11 groups, 1000") << MenuGroupModel::gridText << 11 << 1000.0 << grid
                                                   << (198.4 * 0.3 - 8) * 2 + 8 + 16 << 5 << 10;
        // Three groups fit in one row of five. A tile is (1000 - 16 - 4 x 8) / 5 = 190.4 wide,
        // 198.4 with its gap, so the row is 198.4 x 0.3 - 8 = 51.52 high and the header 67.52 with
        // 8 above and below.
        QTest::newRow("gridText, 3 groups, 1000") << MenuGroupModel::gridText << 3 << 1000.0 << grid
                                                  << (198.4 * 0.3 - 8) + 16 << 5 << 3;
        // 1920: grid 19 columns, gridText 10.
        QTest::newRow("grid, 8 groups, 1920") << MenuGroupModel::grid << 8 << 1920.0 << grid
                                              << (1920.0 - 16 - 18 * 8) / 19 + 16 << 19 << 8;
        // Ten columns hold all ten groups in one row: the tile is 183.2 wide, so the height is
        // 191.2 x 0.3 - 8 + 16 = 65.36.
        QTest::newRow("gridText, 10 groups, 1920") << MenuGroupModel::gridText << 10 << 1920.0 << grid
                                                   << ((1920.0 - 16 - 9 * 8) / 10 + 8) * 0.3 - 8 + 16 << 10 << 10;
        // Below 450: 2 and 4 columns; at 900: 5 and 9.
        QTest::newRow("gridText, 449") << MenuGroupModel::gridText << 4 << 449.0 << grid
                                       << ((449.0 - 24) / 2 + 8) * 0.3 - 8 + ((449.0 - 24) / 2 + 8) * 0.3 - 8 + 8 + 16 << 2 << 4;
        // Grid tiles are as high as they are wide: 449 less 16 for the edges and 24 for three
        // gaps, over 4 columns, is 102.25, giving a header of 118.25.
        QTest::newRow("grid, 449") << MenuGroupModel::grid << 4 << 449.0 << grid << (449.0 - 40) / 4 + 16 << 4 << 4;
        QTest::newRow("gridText, 900") << MenuGroupModel::gridText << 5 << 900.0 << grid << ((900.0 - 48) / 5 + 8) * 0.3 - 8 + 16 << 5 << 5;
        QTest::newRow("grid, 900") << MenuGroupModel::grid << 9 << 900.0 << grid << (900.0 - 80) / 9 + 16 << 9 << 9;
        // List headers have a fixed height whatever the count. The staggered result is still
        // computed for layouts that don't use it: 4 columns, and at most 10 groups shown out of
        // 11.
        QTest::newRow("listText") << MenuGroupModel::listText << 11 << 1000.0 << list << 64.0 << 4 << 10;
        QTest::newRow("list") << MenuGroupModel::list << 2 << 1000.0 << list << 64.0 << 4 << 2;
        QTest::newRow("listIcon") << MenuGroupModel::listIcon << 2 << 1000.0 << list << 64.0 << 4 << 2;
        QTest::newRow("stack") << MenuGroupModel::stack << 2 << 1000.0 << stack << 56.0 << 4 << 2;
        QTest::newRow("fab") << MenuGroupModel::fab << 2 << 1000.0 << none << 0.0 << 4 << 2;
        // Without groups there is no header and no height, but the column count still follows from
        // the layout and the width, so it stays 10.
        QTest::newRow("grid, no groups") << MenuGroupModel::grid << 0 << 1000.0 << none << 0.0 << 10 << 0;
        QTest::newRow("listText, no groups") << MenuGroupModel::listText << 0 << 1000.0 << none << 0.0 << 4 << 0;
    }

    void headerAndItsHeight()
    {
        QFETCH(MenuGroupModel, layout);
        QFETCH(int, count);
        QFETCH(double, width);
        QFETCH(int, header);
        QFETCH(double, height);
        QFETCH(int, columns);
        QFETCH(int, shown);
        QCOMPARE(int(headerFor(layout, count)), header);
        const double g = 8;
        // The expected heights are worked out in a different order of operations than the code may
        // use, so they are compared within an absolute tolerance, which also suits the 0.0 rows.
        // The message prints the height actually returned.
        QVERIFY2(qAbs(menuHeight(layout, count, width, g) - height) < 1e-9,
                 qPrintable(QString::number(menuHeight(layout, count, width, g))));
        const Staggered grid = staggered(layout, count, width, g);
        QCOMPARE(grid.columns, columns);
        QCOMPARE(grid.shown, shown);
    }

    void componentRules()
    {
        // The grid tile's icon: 45 only in a portrait window wider than 800.
        QCOMPARE(gridIconSize(true, 801), 45.0);
        QCOMPARE(gridIconSize(true, 800), 28.0);
        QCOMPARE(gridIconSize(false, 1920), 28.0);
        // No icon: an empty address or the bare icon folder.
        const QString base = QStringLiteral("https://api.example.mn/");
        QVERIFY(iconIsEmpty(QString(), base));
        QVERIFY(iconIsEmpty(base + QStringLiteral("images/icons/svg/"), base));
        QVERIFY(!iconIsEmpty(base + QStringLiteral("images/icons/svg/soup.svg"), base));
        // The badge sits 8 + radius / 10 in.
        QCOMPARE(badgeInset(20), 10.0);
        QCOMPARE(badgeInset(0), 8.0);
        // Colours: #F4841A when the style gives none.
        QCOMPARE(colorOr(QString(), defaultAccent), QColor(0xF4, 0x84, 0x1A));
        QCOMPARE(colorOr(QStringLiteral("#00394D"), defaultAccent), QColor(0x00, 0x39, 0x4D));
        // Lists: 8 before the first and after the last, g before the others.
        QCOMPARE(listLeftMargin(0, 12), 8.0);
        // The second argument is g, which the first item ignores in favour of the fixed 8.
        QCOMPARE(listLeftMargin(3, 12), 12.0);
        QCOMPARE(listRightMargin(4, 5), 8.0);
        QCOMPARE(listRightMargin(3, 5), 0.0);
        // Unlike the group list, whose last item gets a fixed 8, the last category gets the
        // padding passed in, here 12.
        QCOMPARE(categoryRightMargin(4, 5, 12), 12.0);
        QCOMPARE(categoryRightMargin(0, 5, 12), 0.0);
        // Stack: the first rounds its top-right corner, the last its bottom-right, one alone both.
        QCOMPARE(stackCorners(0, 3), (CornerRadii{0, 20, 0, 0}));
        // The radii run with top-right second and bottom-right fourth. A tile in the middle of the
        // stack keeps all four corners square.
        QCOMPARE(stackCorners(1, 3), (CornerRadii{}));
        QCOMPARE(stackCorners(2, 3), (CornerRadii{0, 0, 0, 20}));
        QCOMPARE(stackCorners(0, 1), (CornerRadii{0, 20, 0, 20}));
        QCOMPARE(bottomOffset(true), 92.0);
        QCOMPARE(bottomOffset(false), 24.0);
        QCOMPARE(gridNameSize(true), 15.0);
        QCOMPARE(gridNameSize(false), 12.0);
    }

    void stripPlacesTilesAndFollowsTheCart()
    {
        // User mode has to be set first, because kiosk mode would override the listText style and
        // the list checks below would see a grid.
        Utils::state().setAppMode(AppMode::user);
        GroupStripModel strip;
        // Watches the strip for the whole test and reports any breach of the item model contract,
        // such as a wrong row count or signal order, as a test failure.
        QAbstractItemModelTester tester(&strip, QAbstractItemModelTester::FailureReportingMode::QtTest);
        MenuStyles style;
        style.groupModel = MenuGroupModel::listText;
        // This padding is the g of the formulas: it sets the gaps of the kiosk grid below, where a
        // tile is (1000 - 16 - 9 x 8) / 10 = 91.2 wide. The radius of 20 gives the badge inset 8 +
        // 20 / 10 = 10.
        style.groupPadding = 8;
        style.groupRadius = 20;
        style.defaultColor = QString();
        strip.setStyle(style);
        strip.setSafeWidth(1000);
        strip.setPortrait(false);
        QList<ProductGroup> list = groups(11);
        list[1].selected = true;
        strip.setGroups(list);
        QCOMPARE(strip.headerName(), QStringLiteral("list"));
        QCOMPARE(strip.menuHeight(), 64.0);
        // An empty default colour gives list dots in #F4841A.
        QCOMPARE(strip.defaultAccent(), QColor(0xF4, 0x84, 0x1A));
        QCOMPARE(strip.badgeInset(), 10.0);
        QCOMPARE(strip.selectedName(), list[1].name);
        // Holds the strip by reference and asks for the role on every call, so the same helper
        // sees the values after the mode, cart or selection has changed.
        const auto value = [&strip](int row, int role) { return strip.data(strip.index(row), role); };
        QCOMPARE(value(0, GroupStripModel::LeftMarginRole).toDouble(), 8.0);
        QCOMPARE(value(10, GroupStripModel::RightMarginRole).toDouble(), 8.0);
        // Only the first ten groups belong to the grid, so row 9 is the last one in and row 10 is
        // out. The role says so even while the list layout is in use.
        QCOMPARE(value(9, GroupStripModel::InGridRole).toBool(), true);
        QCOMPARE(value(10, GroupStripModel::InGridRole).toBool(), false);

        // A kiosk always shows the grid: 11 groups in a header sized for 8.
        Utils::state().setAppMode(AppMode::kiosk);
        // Nothing is set on the strip between the mode change and these reads, so it has to follow
        // the app mode by itself, with its style still saying listText.
        QCOMPARE(strip.layout(), MenuGroupModel::grid);
        QCOMPARE(strip.headerName(), QStringLiteral("staggered"));
        QVERIFY(qAbs(strip.menuHeight() - (91.2 + 16)) < 1e-9);
        // Row 3 stands in the fourth column: 8 at the edge plus three steps of 99.2, a tile and
        // its gap, makes 305.6.
        QCOMPARE(value(3, GroupStripModel::TileXRole).toDouble(), 8 + 3 * (91.2 + 8));
        QCOMPARE(value(3, GroupStripModel::TileYRole).toDouble(), 8.0);
        QCOMPARE(strip.nameSize(), 15.0);

        // Three of a product of an unselected group: its count shows 3; the selected group none.
        Product p;
        p.id = QStringLiteral("P-1");
        p.name = QStringLiteral("Шөл");
        p.groupId = list[4].id;
        p.categoryId = QStringLiteral("K-1");
        p.price = p.discountedPrice = 1000;
        // Created after the mode change so that it records only what the cart causes. Each of the
        // three adds must give exactly one dataChanged, hence the size of 3 below.
        QSignalSpy changed(&strip, &QAbstractItemModel::dataChanged);
        for (int i = 0; i < 3; ++i)
            DataProvider::instance()->addMemberSaleItem(p);
        QCOMPARE(value(4, GroupStripModel::QtyRole).toInt(), 3);
        QCOMPARE(value(1, GroupStripModel::QtyRole).toInt(), 0);
        QCOMPARE(changed.size(), 3);

        // Selection is exclusive: choosing row 4 must also clear row 1, which was selected when
        // the groups were loaded.
        strip.select(4);
        QCOMPARE(value(4, GroupStripModel::SelectedRole).toBool(), true);
        QCOMPARE(value(1, GroupStripModel::SelectedRole).toBool(), false);
        QCOMPARE(strip.selectedName(), list[4].name);
    }

    void categoriesCarryTheirMarginsAndCounts()
    {
        GroupCategoryModel categories;
        QAbstractItemModelTester tester(&categories, QAbstractItemModelTester::FailureReportingMode::QtTest);
        MenuStyles style;
        style.groupPadding = 12;
        categories.setStyle(style);
        QList<ProductCategory> list;
        for (int i = 0; i < 3; ++i) {
            ProductCategory c;
            c.id = QStringLiteral("K-%1").arg(i);
            c.groupId = QStringLiteral("G-1");
            c.name = QStringLiteral("Ангилал %1").arg(i);
            list.append(c);
        }
        categories.setCategories(list);
        // The style above sets only the padding, so this is the colour a default MenuStyles leads
        // to.
        QCOMPARE(categories.color(), QColor(0xF4, 0x84, 0x1A));
        const auto value = [&categories](int row, int role) { return categories.data(categories.index(row), role); };
        QCOMPARE(value(2, GroupCategoryModel::RightMarginRole).toDouble(), 12.0);
        QCOMPARE(value(0, GroupCategoryModel::RightMarginRole).toDouble(), 0.0);
        Product p;
        p.id = QStringLiteral("P-1");
        p.groupId = QStringLiteral("G-1");
        // K-2 is the id of row 2, which ties the product to that category, and one add makes its
        // count 1. The count is read before the row is selected.
        p.categoryId = QStringLiteral("K-2");
        DataProvider::instance()->addMemberSaleItem(p);
        QCOMPARE(value(2, GroupCategoryModel::QtyRole).toInt(), 1);
        categories.select(2);
        QCOMPARE(value(2, GroupCategoryModel::SelectedRole).toBool(), true);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGroupLayouts)
#include "tst_groupLayouts.moc"
