/*
 * Compares, byte by byte or command by command, what the ESC/POS generator makes of text and
 * pictures, and checks the pages, PDF files and images of the sample receipts. Short streams are
 * spelled out with b(); long ones are turned into words by commandsOf() and compared with the list
 * from pageCommands(). The generator remembers alignment and style between calls, so several tests
 * use one generator for successive calls and the order of those calls is part of what they prove.
 */
#include "escPos.h"
#include "folders.h"
#include "printerPdf.h"
#include "printerTestPageReceipt.h"
#include "testSupport.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QtTest>

namespace {
// Takes ints because values above 0x7f don't fit a signed char in a braced list. Zero bytes are
// kept, where a plain string literal would end at them.
QByteArray b(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The commands of a bit-image stream, one word each: "center", "kanjiOff", "spacing0",
// "band:<width>", "spacingDefault", "lf", "cut"; "?" for a byte that is none of them.
QStringList commandsOf(const QByteArray &bytes)
{
    // Reading stops at the first unknown byte with a final "?", since the position of later
    // commands can't be trusted after it.
    QStringList out;
    qsizetype i = 0;
    // Reads past the end give 0xff, which begins or completes none of the commands. A stream cut
    // short therefore ends in "?" instead of reading outside the array.
    auto at = [&bytes](qsizetype k) { return k < bytes.size() ? quint8(bytes.at(k)) : 0xff; };
    while (i < bytes.size()) {
        if (at(i) == 0x1b && at(i + 1) == 'a' && at(i + 2) == 1) {
            out << QStringLiteral("center");
            i += 3;
        } else if (at(i) == 0x1c && at(i + 1) == '.') {
            out << QStringLiteral("kanjiOff");
            i += 2;
        } else if (at(i) == 0x1b && at(i + 1) == '3' && at(i + 2) == 0) {
            out << QStringLiteral("spacing0");
            i += 3;
        } else if (at(i) == 0x1b && at(i + 1) == '*' && at(i + 2) == 33) {
            // The width comes low byte first: 567 is sent as 55, 2, as 55 + 2 * 256 = 567.
            const int width = at(i + 3) | (at(i + 4) << 8);
            out << QStringLiteral("band:%1").arg(width);
            // Five command bytes, then three bytes for each column of 24 dots. For a width of 567
            // that is 5 + 1701 = 1706.
            i += 5 + 3 * width;
            // The line feed that ends a band is taken as part of it, so "lf" in the result stands
            // only for paper feeds.
            if (at(i) != 0x0a)
                return out << QStringLiteral("?");
            ++i;
        } else if (at(i) == 0x1b && at(i + 1) == '2') {
            out << QStringLiteral("spacingDefault");
            i += 2;
        } else if (at(i) == 0x0a) {
            out << QStringLiteral("lf");
            ++i;
        } else if (at(i) == 0x1d && at(i + 1) == 'V' && at(i + 2) == 48) {
            out << QStringLiteral("cut");
            i += 3;
        } else {
            return out << QStringLiteral("?");
        }
    }
    return out;
}

// The expected commands of one page of the given height in dots.
QStringList pageCommands(int width, int height, bool first)
{
    QStringList out;
    // Centring stays in force for later pages, so only the first one carries the command.
    if (first)
        out << QStringLiteral("center");
    out << QStringLiteral("kanjiOff") << QStringLiteral("spacing0");
    // A last band that is partly filled counts in full: 979 dots make 41 bands, 479 dots make 20.
    for (int top = 0; top < height; top += 24)
        out << QStringLiteral("band:%1").arg(width);
    out << QStringLiteral("spacingDefault");
    for (int n = 0; n < 5; ++n)
        out << QStringLiteral("lf");
    out << QStringLiteral("cut");
    return out;
}

// Uses the generator's own threshold, so it counts the dots that would be printed. The tests use
// it to prove that a picture isn't blank.
int darkDots(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += EscPos::isDark(image.pixel(x, y)) ? 1 : 0;
    return n;
}
} // namespace

// The bytes the printer test page sends and the sample receipts it draws.
class TestPrinterBytes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void textReceiptIsExact()
    {
        // Position 0, bold on, threefold width and height, then the double-byte character mode
        // off.
        QByteArray expected = b({0x1b, '$', 0, 0, 0x1b, 'E', 1, 0x1d, '!', 0x22, 0x1c, '.'});
        expected += "Teste Network print";
        // The first line feed ends the text line; the other five move the paper on before the cut.
        expected += b({0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x1d, 'V', 48});
        QCOMPARE(EscPos::generateReceipt(), expected);
        QCOMPARE(QByteArray("Teste Network print").size(), 19);
    }

    // Position and character mode are sent with each text; alignment, bold and size only when they
    // differ from the text before. The three calls must stay in this order on one generator.
    void textSendsOnlyWhatChanges()
    {
        EscPosGenerator generator;
        // Characters go out as Latin-1: Ü is 0xdc and ï is 0xef, while the euro sign has no place
        // there and becomes a question mark.
        QCOMPARE(generator.text(QStringLiteral("Ünï €"), {}),
                 b({0x1b, '$', 0, 0, 0x1c, '.', 0xdc, 'n', 0xef, ' ', '?', 0x0a}));
        QCOMPARE(generator.text(QStringLiteral("x"), {.bold = true, .align = EscPosGenerator::Align::right}),
                 b({0x1b, '$', 0, 0, 0x1b, 'a', 2, 0x1b, 'E', 1, 0x1c, '.', 'x', 0x0a}));
        // Back to normal: bold off and alignment back, size unchanged.
        QCOMPARE(generator.text(QStringLiteral("y"), {}),
                 b({0x1b, '$', 0, 0, 0x1b, 'a', 0, 0x1b, 'E', 0, 0x1c, '.', 'y', 0x0a}));
    }

    void rasterImageInStrips()
    {
        // Neither side is a round number: 12 dots need two bytes with four bits unused, and 70
        // rows leave a short last strip.
        QImage image(12, 70, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(0, 0, qRgb(0, 0, 0));
        image.setPixel(11, 69, qRgb(40, 40, 40));
        image.setPixel(5, 30, qRgb(200, 200, 200)); // light grey: paper
        EscPosGenerator generator;
        const QByteArray bytes = generator.imageRaster(image);
        // Rows of two bytes; strips of 30, 30 and 10 rows.
        const int stripBytes[] = {30, 30, 10};
        qsizetype at = 0;
        for (int strip = 0; strip < 3; ++strip) {
            // Each strip has its own 8-byte header: command and mode, then bytes per row and
            // number of rows, both low byte first.
            QCOMPARE(bytes.mid(at, 8), b({0x1d, 'v', '0', 0, 2, 0, stripBytes[strip], 0}));
            at += 8 + 2 * stripBytes[strip];
        }
        // 68 + 68 + 28 = 164 bytes; nothing may follow the last strip.
        QCOMPARE(at, bytes.size());
        QCOMPARE(quint8(bytes.at(8)), quint8(0x80));                   // the first dot
        // Column 11 is bit 3 of the second byte, counted from the left: 0x80 >> 3 = 0x10. The dark
        // grey dot is printed like a black one.
        QCOMPARE(quint8(bytes.at(bytes.size() - 1)), quint8(0x10));    // the last row's twelfth dot

        // A picture wider than 80 mm paper is scaled down to 576 dots (72 bytes).
        QImage wide(1000, 10, QImage::Format_RGB32);
        wide.fill(Qt::black);
        const QByteArray scaled = generator.imageRaster(wide);
        // The height shrinks in proportion: 10 * 576 / 1000 = 5.76, rounded to 6 rows.
        QCOMPARE(scaled.mid(0, 8), b({0x1d, 'v', '0', 0, 72, 0, 6, 0}));
    }

    // A band is 24 dots high and is sent column by column, three bytes each with the top dot in
    // the highest bit. Thirty rows make two bands, the second filled up with white.
    void bitImageBands()
    {
        QImage image(10, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(0, 0, qRgb(0, 0, 0));   // band 1, column 0, top dot
        image.setPixel(3, 9, qRgb(0, 0, 0));   // band 1, column 3, second byte, second bit
        image.setPixel(9, 29, qRgb(0, 0, 0));  // band 2, column 9, dot 5
        EscPosGenerator generator;
        const QByteArray bytes = generator.image(image);
        QByteArray expected = b({0x1b, 'a', 1, 0x1c, '.', 0x1b, '3', 0});
        QByteArray band1 = b({0x1b, '*', 33, 10, 0});
        QByteArray columns1(30, '\0');
        columns1[0] = char(0x80);
        // Three bytes per column put column 3 at offset 9. Row 9 lies in the second of its bytes,
        // at the second bit from the top.
        columns1[3 * 3 + 1] = char(0x40);
        band1 += columns1 + '\n';
        QByteArray band2 = b({0x1b, '*', 33, 10, 0});
        QByteArray columns2(30, '\0');
        // Row 29 is row 5 of the second band, 29 - 24.
        columns2[9 * 3] = char(0x80 >> 5);
        band2 += columns2 + '\n';
        // Line spacing was set to 0 so that bands join without a gap; it goes back to the default
        // for the text that follows.
        expected += band1 + band2 + b({0x1b, '2'});
        QCOMPARE(bytes, expected);
        QCOMPARE(generator.alignment(), EscPosGenerator::Align::center);
        // Already centred: the next picture does not centre again.
        QVERIFY(generator.image(image).startsWith(b({0x1c, '.', 0x1b, '3', 0})));
    }

    // The last column is quantity times price with 19 % added: for Coffee 3 * 5.99 * 1.19 =
    // 21.3843, shown as 21.38. The index counts from 0, the first column from 1.
    void invoiceRows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("Coffee") << 0 << QStringList{"1", "Coffee", "3", "5.99", "19 %", "21.38"};
        QTest::newRow("Water") << 1 << QStringList{"2", "Water", "8", "0.99", "19 %", "9.42"};
        QTest::newRow("Mango") << 4 << QStringList{"5", "Mango", "1", "1.59", "19 %", "1.89"};
        QTest::newRow("Blue Berries") << 5 << QStringList{"6", "Blue Berries", "5", "0.99", "19 %", "5.89"};
        QTest::newRow("Lemon") << 6 << QStringList{"7", "Lemon", "4", "1.29", "19 %", "6.14"};
    }

    void invoiceRows()
    {
        QFETCH(int, index);
        QFETCH(QStringList, row);
        const Invoice invoice = Invoice::demo();
        QCOMPARE(invoice.items.size(), 7);
        QCOMPARE(invoice.items.at(index).row(), row);
        // A whole price prints without decimals.
        QCOMPARE((InvoiceItem{1, QStringLiteral("X"), 2, 0.19, 3.0}).row().at(3), QStringLiteral("3"));
        // The argument limits the number of items; without it there are seven.
        QCOMPARE(Invoice::demo(3).items.size(), 3);
    }

    void pdfSampleHasTwoPagesAndTwoImages()
    {
        const ReceiptDocument sample = PrinterPdf::buildDocument1();
        QVERIFY(sample.errors().isEmpty());
        QCOMPARE(sample.pageCount(), 2);
        // Page sizes are in points, 72 to the inch. The picture sizes below correspond to 200 dots
        // per inch: 204.09 / 72 * 200 = 566.9, so 567.
        QCOMPARE(sample.pageSize(0), QSizeF(204.09, 352.46));
        QCOMPARE(sample.pageSize(1), QSizeF(204.09, 172.46));

        const QList<QImage> pages = sample.rasterise(PrinterPdf::rasterDpi);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages.at(0).size(), QSize(567, 979));
        QCOMPARE(pages.at(1).size(), QSize(567, 479));
        for (const QImage &page : pages)
            QVERIFY(darkDots(page) > 1000);
        // The pictures, to look at.
        const QString output = qEnvironmentVariable("VURN_TEST_OUTPUT");
        // Pictures are written only when the variable names a folder; an ordinary run leaves none
        // behind.
        if (!output.isEmpty() && QDir().mkpath(output)) {
            for (int i = 0; i < pages.size(); ++i)
                QVERIFY(pages.at(i).save(output + QStringLiteral("/printer-pdf-page%1.png").arg(i + 1)));
            QVERIFY(SampleReceipt::render(1).save(output + QStringLiteral("/printer-sample-receipt.png")));
        }

        // Road 3: each page a bit image followed by the cut, centred once.
        const QStringList commands = commandsOf(PrinterPdf::generateReceiptPdf(sample));
        QCOMPARE(commands, pageCommands(567, 979, true) + pageCommands(567, 479, false));

        const QByteArray pdf = sample.toPdf();
        QVERIFY(pdf.startsWith("%PDF"));
        // The page tree of a PDF states its number of pages under this key.
        QVERIFY(pdf.contains("/Count 2"));

        // The receipt of all seven items fits one receipt page.
        const ReceiptDocument receipt = PrinterPdf::buildDocument();
        QCOMPARE(receipt.pageCount(), 1);
        QCOMPARE(commandsOf(PrinterPdf::generateReceiptPdf(receipt)), pageCommands(567, 979, true));
    }

    // The blocks have a height and no content, because only their placing is looked at.
    void longContentFlowsOverPages()
    {
        ReceiptDocument document;
        document.setHeader({50, {}});
        QList<ReceiptDocument::Block> rows;
        for (int i = 0; i < 10; ++i)
            rows.append(ReceiptDocument::Block{30, {}});
        document.addSection({QSizeF(100, 200), rows});
        // 150 points under the header: five rows a page.
        const auto pages = document.pages();
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages.at(0).blocks.size(), 5);
        // The header is repeated, so rows on the second page start below its 50 points and not at
        // 0.
        QCOMPARE(pages.at(1).blocks.first().y, 50.0);
        // A block taller than a page stands alone on its page.
        ReceiptDocument tall;
        // 300 doesn't fit behind the first block of 30, and nothing fits behind the 300, so three
        // blocks take three pages.
        tall.addSection({QSizeF(100, 100), {{30, {}}, {300, {}}, {30, {}}}});
        QCOMPARE(tall.pageCount(), 3);
    }

    void savingTwiceKeepsOneFileWithTheLatest()
    {
        const QString folder = Folders::documents();
        // The two documents differ in their page count, so the count found in the file tells which
        // of them was saved last.
        const ReceiptDocument sample = PrinterPdf::buildDocument1();
        const QString first = PdfApi::saveDocument(sample);
        QCOMPARE(first, folder + QStringLiteral("/my_invoice.pdf"));
        QFile saved(first);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("/Count 2"));
        // Closed before the second save, since some systems don't let an open file be replaced.
        // The same QFile is opened again afterwards.
        saved.close();

        const QString second = PdfApi::saveDocument(PrinterPdf::buildDocument());
        QCOMPARE(second, first);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("/Count 1"));
        // The second save must replace the file, without a numbered copy or a temporary file
        // beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("my_invoice.pdf")});
    }

    void sampleReceiptFollowsThePixelRatio()
    {
        const QImage one = SampleReceipt::render(1);
        const QImage two = SampleReceipt::render(2);
        QCOMPARE(one.width(), 380);
        QCOMPARE(two.width(), 760);
        // Two dots of tolerance, as text heights are rounded separately at each ratio.
        QVERIFY(two.height() >= 2 * one.height() - 2);
        QVERIFY(darkDots(one) > 500);
        // At twice the ratio the picture is wider than the paper: it goes out at 576 dots.
        EscPosGenerator generator;
        const QByteArray bytes = generator.imageRaster(two);
        // The first six bytes only: the two after them hold the row count of the strip, which
        // depends on the height of the picture.
        QCOMPARE(bytes.mid(0, 6), b({0x1d, 'v', '0', 0, 72, 0}));
    }
};

// Written by hand instead of using a QTEST macro because the platform must be chosen before the
// application object is made. A platform already set in the environment is kept; otherwise no
// display is needed. Drawing the receipts calls for a full QApplication.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestPrinterBytes test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printerBytes.moc"
