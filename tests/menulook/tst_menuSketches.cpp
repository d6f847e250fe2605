/*
 * Checks pure calculations, with no window and no service: which layout a miniature tile stands
 * for, where its cards lie, how a colour maps to a point on the wheel and back, and how high the
 * group area of the product order is. The expected rectangles are worked out by hand, for the card
 * positions on a tile of 300 whose frame is 120 wide and 240 high. Comparisons of doubles and of
 * QRectF allow for rounding, so fractions such as 116 / 6 can be written as they are.
 */
#include "colourWheel.h"
#include "menuSketches.h"
#include "productOrderModel.h"

#include <QtTest>

// The arithmetic of the layout miniatures, the colour wheel and the product order's group area.
class TestMenuSketches : public QObject
{
    Q_OBJECT

private slots:
    // The aspect ratio is width over height, so 6.0 is a flat list row and 0.65 an upright card.
    // The layout is passed as an int, which needs no registered type and prints as a number when a
    // row fails.
    void eachProductTileStandsForItsLayout_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("aspectRatio");
        QTest::addColumn<int>("cardCount");
        QTest::newRow("0") << 0 << int(MenuModel::r2W1H1) << 2 << 1.0 << 20;
        QTest::newRow("1") << 1 << int(MenuModel::list) << 1 << 6.0 << 20;
        QTest::newRow("2") << 2 << int(MenuModel::r1W2H1) << 1 << 2.0 << 10;
        QTest::newRow("3") << 3 << int(MenuModel::r1W1H1) << 1 << 1.0 << 10;
        QTest::newRow("4") << 4 << int(MenuModel::r1W7H2) << 1 << 4.0 << 20;
        QTest::newRow("5") << 5 << int(MenuModel::r3W1H1) << 3 << 1.0 << 42;
        QTest::newRow("6") << 6 << int(MenuModel::r2W2H3f) << 2 << 0.65 << 20;
        QTest::newRow("7") << 7 << int(MenuModel::r4W1H1) << 4 << 1.0 << 52;
    }

    void eachProductTileStandsForItsLayout()
    {
        QFETCH(int, index);
        QFETCH(int, layout);
        QFETCH(int, columns);
        QFETCH(double, aspectRatio);
        QFETCH(int, cardCount);
        const auto tile = MenuSketches::productTile(index);
        QVERIFY(tile);
        QCOMPARE(int(tile->layout), layout);
        QCOMPARE(tile->columns, columns);
        QCOMPARE(tile->aspectRatio, aspectRatio);
        QCOMPARE(tile->cardCount, cardCount);
        // The way back from layout to tile has to agree with the way there, or a stored layout
        // would mark the wrong tile.
        QCOMPARE(MenuSketches::productTileOf(MenuModel(layout)), index);
        // The number of cards is fixed by the tile, whether or not they fit in the frame.
        QCOMPARE(int(MenuSketches::productCards(300, 6, columns, aspectRatio, cardCount, true).size()), cardCount);
    }

    void layoutsWithoutATileAreNeverMarked()
    {
        // The mixed layout has an index of its own but no tile description, because its rows
        // differ and one column count and ratio cannot describe them.
        QCOMPARE(MenuSketches::productTileOf(MenuModel::dynamic), MenuSketches::dynamicTile);
        QVERIFY(!MenuSketches::productTile(MenuSketches::dynamicTile));
        // For layouts that no tile shows the answer is -1, which matches no tile index, so nothing
        // is marked.
        for (MenuModel layout : {MenuModel::r1W3H1, MenuModel::r2W2H3h, MenuModel::r3W2H3, MenuModel::simple, MenuModel::staggered})
            QCOMPARE(MenuSketches::productTileOf(layout), -1);
        QCOMPARE(MenuSketches::groupTileOf(MenuGroupModel::listText), -1);
        // Group tiles run from 0 to 5. Beyond that there is no layout, and groupCards gives an
        // empty list instead of failing.
        QVERIFY(!MenuSketches::groupTileLayout(6));
        QVERIFY(!MenuSketches::groupTileLayout(7));
        QVERIFY(MenuSketches::groupCards(6, 300, 6, true).isEmpty());
        // The position in this array is the tile index, so its order has to follow the order of
        // the tiles.
        const MenuGroupModel groups[] = {MenuGroupModel::gridText, MenuGroupModel::list, MenuGroupModel::grid,
                                         MenuGroupModel::listIcon, MenuGroupModel::stack, MenuGroupModel::fab};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(MenuSketches::groupTileLayout(i), groups[i]);
    }

    void theChoosersMeasureFromTheContentWidth()
    {
        // The width is capped at 600, and narrower windows are used in full.
        QCOMPARE(MenuSketches::contentWidth(1280), 600.0);
        QCOMPARE(MenuSketches::contentWidth(500), 500.0);
        QCOMPARE(MenuSketches::tileSize(600), 276.0);
        // The frame is centred in the tile: 90 + 120 + 90 = 300 across and 30 + 240 + 30 = 300
        // down.
        QCOMPARE(MenuSketches::frame(300), QRectF(90, 30, 120, 240));
    }

    // On a small tile a padding of 6 becomes a gap of 2, on an enlarged one 12 becomes 10. With
    // padding 0 a grid still keeps 0.7, so that its cards do not run into one another.
    void gapsAndCornersFollowThePaddingAndRadius_data()
    {
        QTest::addColumn<double>("padding");
        QTest::addColumn<bool>("isSmall");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<double>("gap");
        QTest::newRow("small") << 6.0 << true << true << 2.0;
        QTest::newRow("enlarged") << 12.0 << false << true << 10.0;
        QTest::newRow("no padding: a grid keeps 0.7") << 0.0 << true << true << 0.7;
        QTest::newRow("no padding, enlarged grid") << 0.0 << false << true << 0.7;
        QTest::newRow("no padding, other miniatures: none") << 0.0 << true << false << 0.0;
    }

    void gapsAndCornersFollowThePaddingAndRadius()
    {
        QFETCH(double, padding);
        QFETCH(bool, isSmall);
        QFETCH(bool, grid);
        QFETCH(double, gap);
        QCOMPARE(MenuSketches::gap(padding, isSmall, grid), gap);
        // One radius of 12 gives three results: 4 on a small tile for cards and buttons alike, 10
        // for an enlarged card and the full 12 for an enlarged button.
        QCOMPARE(MenuSketches::cardRadius(12, true), 4.0);
        QCOMPARE(MenuSketches::cardRadius(12, false), 10.0);
        QCOMPARE(MenuSketches::buttonRadius(12, true), 4.0);
        QCOMPARE(MenuSketches::buttonRadius(12, false), 12.0);
    }

    void gridCardsLieInRowsFromTheFramesCorner()
    {
        // A 300 tile: frame 120 wide; padding 6 on a chooser tile: gaps of 2.
        const QList<QRectF> cards = MenuSketches::productCards(300, 6, 2, 1, 20, true);
        // Two columns leave (120 - 3 × 2) / 2 = 57 for a square card, so the next column and the
        // next row start at 2 + 57 + 2 = 61. Twenty cards make ten rows, the last one starting at
        // 2 + 9 × 59 = 533.
        QCOMPARE(cards.size(), 20);
        QCOMPARE(cards.at(0), QRectF(2, 2, 57, 57));
        QCOMPARE(cards.at(1), QRectF(61, 2, 57, 57));
        QCOMPARE(cards.at(3), QRectF(61, 61, 57, 57));
        // Cards that do not fit lie beyond the frame's lower edge (240).
        QVERIFY(cards.last().top() > 240);
        // A single column is 120 - 2 × 2 = 116 wide, and a ratio of 6 makes it 116 / 6 high.
        const QList<QRectF> wide = MenuSketches::productCards(300, 6, 1, 6, 20, true);
        QCOMPARE(wide.at(1), QRectF(2, 2 + 116.0 / 6 + 2, 116, 116.0 / 6));
        // For QRectF, right() is left plus width, so the difference is the gap itself.
        const QList<QRectF> none = MenuSketches::productCards(300, 0, 4, 1, 52, true);
        QCOMPARE(none.at(1).left() - none.at(0).right(), 0.7);
    }

    void theMixedMiniatureHasSevenRows()
    {
        const QList<QRectF> cards = MenuSketches::dynamicCards(300, 6, true);
        // The sum is written row by row: one card, four, one, two, one, three and two, 14
        // together.
        QCOMPARE(cards.size(), 1 + 4 + 1 + 2 + 1 + 3 + 2);
        QCOMPARE(cards.at(0), QRectF(2, 2, 116, 116));
        // Four columns leave (120 - 5 × 2) / 4 = 27.5 for a card, with a step of 29.5; the row
        // starts below the big card at 2 + 116 + 2 = 120. Each later top is found the same way,
        // for example 120 + 27.5 + 2 = 149.5.
        QCOMPARE(cards.at(1), QRectF(2, 120, 27.5, 27.5));
        QCOMPARE(cards.at(4), QRectF(2 + 3 * 29.5, 120, 27.5, 27.5));
        QCOMPARE(cards.at(5), QRectF(2, 149.5, 116, 58));
        QCOMPARE(cards.at(6), QRectF(2, 209.5, 57, 57));
        QCOMPARE(cards.at(8), QRectF(2, 268.5, 116, 23.2));
        // The last card lies below the flat card of 23.2 and a row of three squares, each (120 - 4
        // × 2) / 3 = 112 / 3. Its height is 57 / 0.65, the same as 114 / 1.3.
        QCOMPARE(cards.at(13), QRectF(61, 268.5 + 23.2 + 2 + 112.0 / 3 + 2, 57, 114 / 1.3));
        // No 0.7 here: padding 0 leaves no gap.
        QCOMPARE(MenuSketches::dynamicCards(300, 0, true).at(1).left(), 0.0);
    }

    // The count with the first and last card pins down the grid. For the flat tiles a width of 57
    // gives a height of 19, and the third row starts at 2 + 2 × 21 = 44.
    void groupMiniatures_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QRectF>("first");
        QTest::addColumn<QRectF>("last");
        // 300 tile, frame 120 × 240, padding 6 small: g = 2.
        QTest::newRow("two columns of flat tiles") << 0 << 6 << QRectF(2, 2, 57, 19) << QRectF(61, 44, 57, 19);
        // The last chip starts after the left gap of 2, the widths of the five chips before it and
        // five gaps of 2. That is about 143, so the strip runs on past the frame's width of 120.
        QTest::newRow("strip of chips") << 1 << 6 << QRectF(2, 2, 20, 20)
                                        << QRectF(2 + 20 + 40 + 30 + 120.0 / 7 + 24 + 10, 2, 60, 20);
        QTest::newRow("grid of squares") << 2 << 8 << QRectF(2, 2, 27.5, 27.5) << QRectF(2 + 3 * 29.5, 31.5, 27.5, 27.5);
        QTest::newRow("strip of icons") << 3 << 6 << QRectF(2, 2, 12, 12) << QRectF(2 + 5 * 14, 2, 12, 12);
        QTest::newRow("fixed button") << 4 << 1 << QRectF(0, 40, 12, 12) << QRectF(0, 40, 12, 12);
        // The button ends at 96 + 12 = 108 and 188 + 12 = 200, which leaves 12 to the frame's
        // right edge and 40 to its lower edge.
        QTest::newRow("floating button") << 5 << 1 << QRectF(96, 188, 12, 12) << QRectF(96, 188, 12, 12);
    }

    void groupMiniatures()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QRectF, first);
        QFETCH(QRectF, last);
        const QList<QRectF> cards = MenuSketches::groupCards(index, 300, 6, true);
        QCOMPARE(cards.size(), count);
        QCOMPARE(cards.first(), first);
        QCOMPARE(cards.last(), last);
    }

    void enlargedGroupMiniaturesUseTheLargeSizes()
    {
        QCOMPARE(MenuSketches::groupCards(1, 300, 12, false).first().height(), 40.0);
        QCOMPARE(MenuSketches::groupCards(3, 300, 12, false).first().width(), 40.0);
        QCOMPARE(MenuSketches::groupIconSize(3, 300, 12, false), 16.0);
        QCOMPARE(MenuSketches::groupIconSize(4, 300, 12, true), 6.0);
        // In the grid of flat tiles the icon is a fifth of the card's width of 57.
        QCOMPARE(MenuSketches::groupIconSize(0, 300, 6, true), 57.0 / 5);
    }

    void theColourWheelGoesRoundAndBack_data()
    {
        QTest::addColumn<QColor>("colour");
        // fromRgba reads the alpha first, so the leading FF makes this colour opaque.
        QTest::newRow("dark teal") << QColor::fromRgba(0xFF00394Du);
        QTest::newRow("orange") << QColor(QStringLiteral("#f4841a"));
        QTest::newRow("blue") << QColor(QStringLiteral("#2e86c1"));
        QTest::newRow("grey") << QColor(QStringLiteral("#808080"));
    }

    void theColourWheelGoesRoundAndBack()
    {
        QFETCH(QColor, colour);
        // The point is relative to the wheel's centre, with a radius of 150. It carries only hue
        // and saturation, so the brightness has to be handed over separately to get the colour
        // back.
        const QPointF at = ColourWheel::positionOf(colour, 150);
        const QColor back = ColourWheel::colourAt(at.x(), at.y(), 150, ColourWheel::brightnessOf(colour));
        // A difference of 1 per channel is allowed, since the channels are rounded to whole
        // numbers on the way.
        QVERIFY2(std::abs(back.red() - colour.red()) <= 1 && std::abs(back.green() - colour.green()) <= 1 &&
                     std::abs(back.blue() - colour.blue()) <= 1,
                 qPrintable(back.name() + QStringLiteral(" for ") + colour.name()));
        QCOMPARE(ColourWheel::colourAt(0, 0, 150, 1).rgb(), QColor(Qt::white).rgb());
        // A point outside the wheel counts as the rim in the same direction: 500 to the right,
        // with a radius of 150, still gives full red.
        QCOMPARE(ColourWheel::colourAt(500, 0, 150, 1).rgb(), QColor(Qt::red).rgb());
        QCOMPARE(ColourWheel::hexOf(QColor(QStringLiteral("#F4841A"))), QStringLiteral("#f4841a"));
    }

    void theProductOrdersGroupAreaHeight_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("fab");
        QTest::addColumn<int>("groups");
        QTest::addColumn<double>("expected");
        // Width 400, padding 8: gridText has 2 columns of (400 - 16 - 8) / 2 = 188, rows of
        // (188 + 8) × 0.3 - 8 = 50.8; grid has 4 columns of (400 - 16 - 24) / 4 = 90.
        QTest::newRow("no groups") << int(MenuGroupModel::grid) << false << 0 << 0.0;
        QTest::newRow("stack") << int(MenuGroupModel::stack) << false << 3 << 56.0;
        QTest::newRow("list") << int(MenuGroupModel::list) << false << 3 << 64.0;
        QTest::newRow("listIcon") << int(MenuGroupModel::listIcon) << false << 3 << 64.0;
        QTest::newRow("listText") << int(MenuGroupModel::listText) << false << 3 << 64.0;
        QTest::newRow("fab") << int(MenuGroupModel::fab) << true << 3 << 0.0;
        // The stored floating button decides here, even though the layout passed in is a grid that
        // would need room.
        QTest::newRow("kiosk grid over a stored fab") << int(MenuGroupModel::grid) << true << 3 << 0.0;
        // Three groups in two columns make two rows: 2 × 50.8, one gap of 8 between them and 8
        // above and below, 125.6 in all.
        QTest::newRow("gridText, 3 groups") << int(MenuGroupModel::gridText) << false << 3 << 2 * 50.8 + 8 + 16;
        // Three groups fit in one row of four, so there is no inner gap; a fifth group opens a
        // second row and adds 90 + 8.
        QTest::newRow("grid, 3 groups") << int(MenuGroupModel::grid) << false << 3 << 90.0 + 16;
        QTest::newRow("grid, 5 groups") << int(MenuGroupModel::grid) << false << 5 << 2 * 90.0 + 8 + 16;
        // Ten groups in four columns make three rows with two gaps between them: 270 + 16 + 16 =
        // 302.
        QTest::newRow("grid, 12 groups: the ten shown") << int(MenuGroupModel::grid) << false << 12 << 3 * 90.0 + 16 + 16;
    }

    void theProductOrdersGroupAreaHeight()
    {
        QFETCH(int, layout);
        QFETCH(bool, fab);
        QFETCH(int, groups);
        QFETCH(double, expected);
        QCOMPARE(ProductOrderModel::groupAreaHeight(MenuGroupModel(layout), fab, groups, 8, 400), expected);
    }
};

// No GUI application is needed, as QColor and QRectF are plain values that work without one.
QTEST_GUILESS_MAIN(TestMenuSketches)
#include "tst_menuSketches.moc"
