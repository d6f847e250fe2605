#include "kitMetrics.h"
#include "testSupport.h"
#include "myTextSpan.h"
#include "svgColorMapper.h"
#include "theme.h"
#include "versionInfo.h"

#include <QtTest>

class TestKitRules : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // The rows sit right beside the match: the same red, green and blue at alpha 0x80, and blue 4E
    // instead of 4D. A comparison that ignores alpha or allows a tolerance would fail here.
    // fromRgba takes the alpha in the top byte, unlike the SVG text further down, where it comes
    // last.
    void mapperReplacesOnlyTheExactBrandColour_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("brand") << QColor::fromRgba(0xFF00394D) << true;
        QTest::newRow("brand at half opacity") << QColor::fromRgba(0x8000394D) << false;
        QTest::newRow("one step off in blue") << QColor::fromRgba(0xFF00394E) << false;
        QTest::newRow("orange") << QColor::fromRgba(0xFFF4841A) << false;
    }

    void mapperReplacesOnlyTheExactBrandColour()
    {
        QFETCH(QColor, colour);
        QFETCH(bool, replaced);
        const SvgColorMapper mapper(Qt::white);
        // A colour that is not replaced must come back equal to the input, alpha included.
        QCOMPARE(mapper.substitute(colour), replaced ? QColor(Qt::white) : colour);
    }

    // Covers the spellings a colour can have inside SVG text. Whatever is not an opaque brand
    // colour must leave the bytes as they were, including the case of the hex digits.
    void mapperRewritesTheColoursWrittenInTheText_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("attribute") << QByteArray("<path fill=\"#00394D\" stroke=\"#00394d\"/>")
                                   << QByteArray("<path fill=\"#ffffff\" stroke=\"#ffffff\"/>");
        QTest::newRow("style") << QByteArray("<path style=\"fill:#00394D;stroke:#F4841A\"/>")
                               << QByteArray("<path style=\"fill:#ffffff;stroke:#F4841A\"/>");
        // The decimal form of the same colour: 0x39 is 57 and 0x4D is 77. The whole rgb(...)
        // expression gives way to a hex colour.
        QTest::newRow("rgb") << QByteArray("<stop stop-color=\"rgb(0, 57, 77)\"/>")
                             << QByteArray("<stop stop-color=\"#ffffff\"/>");
        // With eight digits the alpha is the last pair, so FF is opaque and matches, and the
        // result is written with six digits.
        QTest::newRow("8 digits, opaque") << QByteArray("<path fill=\"#00394DFF\"/>") << QByteArray("<path fill=\"#ffffff\"/>");
        QTest::newRow("8 digits, half") << QByteArray("<path fill=\"#00394D80\"/>") << QByteArray("<path fill=\"#00394D80\"/>");
        QTest::newRow("rgba half") << QByteArray("<path fill=\"rgba(0,57,77,0.5)\"/>") << QByteArray("<path fill=\"rgba(0,57,77,0.5)\"/>");
        // A plain search for the six brand digits would turn this into #ffffff12, so the match has
        // to look at the digits that follow.
        QTest::newRow("longer hex") << QByteArray("<path fill=\"#00394D12\"/>") << QByteArray("<path fill=\"#00394D12\"/>");
        QTest::newRow("other") << QByteArray("<path fill=\"#00394E\"/>") << QByteArray("<path fill=\"#00394E\"/>");
    }

    void mapperRewritesTheColoursWrittenInTheText()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QByteArray, expected);
        QCOMPARE(SvgColorMapper(Qt::white).apply(svg), expected);
    }

    void everyIconIsDrawnInTheBrandColour()
    {
        // The icons follow the theme only if they are drawn in the brand colour; the language
        // flags are pictures in their own colours.
        const QDir icons(QStringLiteral(":/icons"));
        const QStringList files = icons.entryList({QStringLiteral("*.svg")});
        // Without a lower bound on the count, an empty or missing resource folder would skip the
        // loop and the test would pass having looked at nothing.
        QVERIFY(files.size() >= 20);
        for (const QString &name : files) {
            if (name.startsWith(QLatin1String("flag-")))
                continue;
            QFile file(icons.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray svg = file.readAll();
            // The search is case-sensitive, so an icon must write the colour in capitals, although
            // the mapper itself also accepts #00394d.
            QVERIFY2(svg.contains("#00394D"), qPrintable(name));
            // This also catches an icon that uses the brand colour half transparent: #00394D80 is
            // left alone by the mapper and still contains the searched text.
            QVERIFY2(!SvgColorMapper(Qt::white).apply(svg).contains("#00394D"), qPrintable(name));
        }
        QVERIFY(QFile::exists(QStringLiteral(":/images/logo.svg")));
        QVERIFY(QFile::exists(QStringLiteral(":/json/empty-comp.json")));
        QVERIFY(QFile::exists(QStringLiteral(":/json/cardreadresize.json")));
    }

    // Follows a colour through both halves of the icon path: SvgAssets writes target and file into
    // an image URL, and SvgImageProvider reads them back and draws. The two must agree on the
    // form, eight hex digits with alpha first, then the path below the resource root.
    void svgUrlCarriesTheOpaqueTarget()
    {
        SvgAssets assets(nullptr);
        // Both the assets/ prefix and the qrc:/ prefix are dropped, so either way of naming a file
        // ends in the same kind of URL.
        QCOMPARE(assets.url(QStringLiteral("assets/icons/home.svg"), QColor(Qt::white)).toString(),
                 QStringLiteral("image://svg/ffffffff/icons/home.svg"));
        QCOMPARE(assets.url(QStringLiteral("qrc:/images/logo.svg"), QColor::fromRgba(0xFF00394D)).toString(),
                 QStringLiteral("image://svg/ff00394d/images/logo.svg"));
        SvgImageProvider provider;
        QSize size;
        const QImage image = provider.requestImage(QStringLiteral("ffffffff/icons/error.svg"), &size, QSize(48, 48));
        QCOMPARE(size, QSize(48, 48));
        // The filled circle of the error sign is drawn white, not in the brand colour.
        QCOMPARE(image.pixelColor(24, 6).rgb(), QColor(Qt::white).rgb());
    }

    // Pins the light and dark values, then uses the dark outline as the target for mapBrand. The
    // order matters, because setDark changes what the getters of the same object return.
    void themeTables()
    {
        Theme theme(nullptr);
        QCOMPARE(theme.outline(), QColor::fromRgba(0xFF00394D));
        QCOMPARE(theme.background(), QColor::fromRgba(0xFFF7F8FA));
        QCOMPARE(theme.onBackground(), QColor(Qt::white));
        // The colour part is 00384D, one step from the brand colour in green, so deriving this
        // value from the outline by changing just its alpha would fail.
        QCOMPARE(theme.outlineVariant(), QColor::fromRgba(0xA300384D));
        theme.setDark(true);
        QCOMPARE(theme.outline(), QColor(Qt::white));
        QCOMPARE(theme.background(), QColor::fromRgba(0xFF00394D));
        QCOMPARE(theme.onBackground(), QColor::fromRgba(0xFF00425A));
        QCOMPARE(theme.onSecondary(), QColor::fromRgba(0xFFF4841A));
        // The brand colour follows the outline colour; others stay.
        QCOMPARE(Theme::mapBrand(QColor::fromRgba(0xFF00394D), theme.outline()), QColor(Qt::white));
        QCOMPARE(Theme::mapBrand(QColor::fromRgba(0xFFF4841A), theme.outline()), QColor::fromRgba(0xFFF4841A));
    }

    void sizeRules()
    {
        QCOMPARE(KitMetrics::screenMaxWidth(1280), 600.0);
        QCOMPARE(KitMetrics::screenMaxWidth(500), 500.0);
        // The leading double keeps the whole product in floating point; in integers 1920 * 1080 /
        // 1000000 would be cut to 2. Here the result is 2.0736 * 0.75 * 10 = 15.552.
        QCOMPARE(KitMetrics::dynamicSize1(1920, 1080, 10), 1920.0 * 1080 / 1000000 * 0.75 * 10);
        // The smaller screen gets a further factor of 1.5: 0.9216 * 0.75 * 10 is 6.912, which
        // becomes 10.368.
        QCOMPARE(KitMetrics::dynamicSize1(1280, 720, 10), 1280.0 * 720 / 1000000 * 0.75 * 10 * 1.5);
        QCOMPARE(KitMetrics::emptyWidgetHeight(1280, 800), 420.0);
        QCOMPARE(KitMetrics::emptyWidgetHeight(500, 400), 200.0);
    }

    void copyRightShowsTheLocalVersionOnlyWhenKnown()
    {
        // An empty local version stands for unknown: the bracketed part must vanish whole, while
        // the space before the line break stays.
        const QString without = VersionInfo::copyRightText(2026, QStringLiteral("2.0.7"), QString());
        QVERIFY(without.contains(QStringLiteral("2026")));
        QVERIFY(without.contains(QStringLiteral(" - v2.0.7 ")));
        QVERIFY(!without.contains(QStringLiteral("(Lh")));
        QVERIFY(without.contains(QStringLiteral(" \n")));
        const QString with = VersionInfo::copyRightText(2026, QStringLiteral("2.0.7"), QStringLiteral("2.4.1"));
        QVERIFY(with.contains(QStringLiteral(" (Lh2.4.1) \n")));
        QCOMPARE(VersionInfo::appVersion(), QStringLiteral(VURN_APP_VERSION));
    }

    void spansEscapeAndStyle()
    {
        // This span sets no colour of its own, so the one passed to toHtml is used. The text has
        // all three special characters, because escaping & after < would turn &lt; into &amp;lt;.
        MyTextSpan bold{.text = QStringLiteral("a <b> & c"), .italic = true, .fontWeight = 700};
        const QString html = bold.toHtml(QColor::fromRgba(0xFF00394D));
        QVERIFY(html.contains(QStringLiteral("a &lt;b&gt; &amp; c")));
        QVERIFY(html.contains(QStringLiteral("font-weight:700")));
        QVERIFY(html.contains(QStringLiteral("font-style:italic")));
        QVERIFY(html.contains(QStringLiteral("color:#00394d")));
        // A colour set on the span wins over the one passed in, so white must not appear here.
        MyTextSpan orange{.text = QStringLiteral("x"), .color = QColor::fromRgba(0xFFF4841A)};
        QVERIFY(orange.toHtml(Qt::white).contains(QStringLiteral("color:#f4841a")));
    }
};

QTEST_GUILESS_MAIN(TestKitRules)
#include "tst_kitRules.moc"
