/*
 * Checks the arithmetic behind bottom sheets, list margins, the app bar and list tiles, with
 * numbers in place of real windows. Most rules have a width or height at which they switch, and
 * the tables place rows on both sides of it. The app bar test also goes through the shared
 * application state, which supplies the mode there; the other functions get their input as
 * arguments.
 */
#include "sheetMetrics.h"
#include "testSupport.h"
#include "utils.h"

#include <QtTest>

class TestSheetRules : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // The share is the content height over the safe height, held to the cap. The expected values
    // include 16 on top of rows and margins: three rows of 72 plus 76 plus 16 make 308, or 0.308
    // of 1000.
    void modalSize_data()
    {
        QTest::addColumn<double>("rowHeight");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("cap");
        QTest::addColumn<double>("safeHeight");
        QTest::addColumn<double>("share");
        QTest::newRow("three languages") << 72.0 << 3 << 76.0 << 0.0 << 0.9 << 1000.0 << 0.308;
        // The content is 20 * 64 + 80 + 16 = 1376, or about 0.983 of 1400, so the cap of 0.95
        // applies. In the next row the same content is about 0.917 of 1500 and fits.
        QTest::newRow("twenty restaurants over the cap") << 64.0 << 20 << 80.0 << 0.0 << 0.95 << 1400.0 << 0.95;
        QTest::newRow("twenty restaurants, tall window") << 64.0 << 20 << 80.0 << 0.0 << 0.95 << 1500.0 << 1376.0 / 1500.0;
        QTest::newRow("exactly the cap keeps it") << 60.0 << 8 << 20.0 << 0.0 << 0.9 << 560.0 << 0.9;
        QTest::newRow("return history, eight rows") << 60.0 << 8 << 70.0 << 0.0 << 0.9 << 1000.0 << 0.566;
        QTest::newRow("product sort") << 60.0 << 2 << 70.0 << 0.0 << 0.9 << 800.0 << 206.0 / 800.0;
        // A safe height of zero has to give the cap, not a division by zero.
        QTest::newRow("no height: the cap") << 60.0 << 2 << 70.0 << 0.0 << 0.9 << 0.0 << 0.9;
    }

    void modalSize()
    {
        QFETCH(double, rowHeight);
        QFETCH(int, rows);
        QFETCH(double, top);
        QFETCH(double, bottom);
        QFETCH(double, cap);
        QFETCH(double, safeHeight);
        QFETCH(double, share);
        const ListSheetSize size = SheetMetrics::listSheetSize(rowHeight, rows, top, bottom, cap, safeHeight);
        QVERIFY2(qAbs(size.initial - share) < 1e-9, qPrintable(QString::number(size.initial)));
        // The sheet opens at its largest size and can shrink to two thirds of it, for example from
        // 0.9 to 0.6.
        QCOMPARE(size.max, size.initial);
        QVERIFY(qAbs(size.min - share / 3 * 2) < 1e-9);
    }

    // Above a width of 600 the margin centres a 600 wide column: (1000 - 600) / 2 = 200. Up to and
    // including 600 it is a fixed 16, so it drops to 0.5 at 601.
    void listSideMargin_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("margin");
        QTest::newRow("1000 wide") << 1000.0 << 200.0;
        QTest::newRow("500 wide") << 500.0 << 16.0;
        QTest::newRow("600 wide") << 600.0 << 16.0;
        QTest::newRow("601 wide") << 601.0 << 0.5;
    }

    void listSideMargin()
    {
        QFETCH(double, width);
        QFETCH(double, margin);
        QCOMPARE(SheetMetrics::listSideMargin(width), margin);
    }

    // The title sizes are 16 times the scale: 22.4 means 1.4 and 17.6 means 1.1. The larger scale
    // needs a kiosk, portrait format and enough width, as 900 gets it and 800 does not.
    void appBarScale_data()
    {
        QTest::addColumn<bool>("kiosk");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("titleSize");
        QTest::newRow("not a kiosk") << false << 900.0 << 1600.0 << 16.0;
        QTest::newRow("portrait kiosk 900 wide") << true << 900.0 << 1600.0 << 22.4;
        QTest::newRow("portrait kiosk 800 wide") << true << 800.0 << 1280.0 << 17.6;
        QTest::newRow("landscape kiosk") << true << 1920.0 << 1080.0 << 17.6;
    }

    void appBarScale()
    {
        QFETCH(bool, kiosk);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, titleSize);
        QVERIFY(qAbs(16 * SheetMetrics::appBarScale(kiosk, width, height) - titleSize) < 1e-9);
        // The second check repeats the first with the mode read from the application state, so
        // both ways of asking must agree.
        Utils::state().setAppMode(kiosk ? AppMode::kiosk : AppMode::waiter);
        QVERIFY(qAbs(16 * SheetMetrics::currentAppBarScale(width, height) - titleSize) < 1e-9);
        Utils::state().setAppMode(AppMode::user);
    }

    // The text gets what is left of the row after the inset, the leading part, the trailing icon
    // part and the trailing box. The first row leaves 500 - 32 - 60 - 16 = 392, the last one 400 -
    // 32 - 60 - 42 - 60 = 206.
    void tileWidths_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("solid");
        QTest::addColumn<bool>("leading");
        QTest::addColumn<bool>("trailingIcon");
        QTest::addColumn<double>("trailingWidth");
        QTest::addColumn<double>("textWidth");
        // Window 500 wide, inset 32, leading 60 / gap 24, icon 22 + 4 + 16.
        QTest::newRow("width 0 takes the window") << 0.0 << false << true << false << 0.0 << 500.0 - 32 - 60 - 16;
        QTest::newRow("solid border takes 2 more") << 0.0 << true << true << false << 0.0 << 500.0 - 34 - 60 - 16;
        QTest::newRow("no leading: the gap") << 400.0 << false << false << false << 0.0 << 400.0 - 32 - 24 - 16;
        QTest::newRow("trailing icon and box") << 400.0 << false << true << true << 60.0 << 400.0 - 32 - 60 - 42 - 60;
    }

    void tileWidths()
    {
        QFETCH(double, width);
        QFETCH(bool, solid);
        QFETCH(bool, leading);
        QFETCH(bool, trailingIcon);
        QFETCH(double, trailingWidth);
        QFETCH(double, textWidth);
        const double row = SheetMetrics::tileRowWidth(width, 500, 32, solid);
        const double s = SheetMetrics::tileLeadingExtent(leading, 60, 24);
        // Without an icon this still takes the 16 at the edge; with one it takes 22 + 4 + 16 = 42.
        const double t = SheetMetrics::tileTrailingIconExtent(trailingIcon, 22, 4, 16);
        QCOMPARE(SheetMetrics::tileTextWidth(row, s, t, trailingWidth), textWidth);
    }

    void sheetWidthAndHost()
    {
        // The limit of 640 holds when the flag is false; with true the sheet takes the full width.
        // A narrower window is never exceeded.
        QCOMPARE(SheetMetrics::sheetWidth(1000, false), 640.0);
        QCOMPARE(SheetMetrics::sheetWidth(1000, true), 1000.0);
        QCOMPARE(SheetMetrics::sheetWidth(500, false), 500.0);
    }

    void rowWidths()
    {
        // The flag turns the limit of 600 on for language rows, while role rows have that limit
        // without a flag.
        QCOMPARE(SheetMetrics::languageRowWidth(1000, true), 600.0);
        QCOMPARE(SheetMetrics::languageRowWidth(1000, false), 1000.0);
        QCOMPARE(SheetMetrics::languageRowWidth(500, true), 500.0);
        QCOMPARE(SheetMetrics::roleRowWidth(1000), 600.0);
        QCOMPARE(SheetMetrics::roleRowWidth(500), 500.0);
    }
};

QTEST_GUILESS_MAIN(TestSheetRules)
#include "tst_sheetRules.moc"
