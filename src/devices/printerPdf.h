#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;

// One line of the sample receipts' item table.
struct InvoiceItem {
    int no = 0;
    QString name;
    int quantity = 0;
    // The VAT rate as a fraction (0.19 for 19 %).
    double vat = 0.19;
    double unitPrice = 0;

    // The texts of its row: number, name, quantity, unit price in its shortest decimal form, the
    // VAT rate as a percentage with " %", and unit price × quantity × (1 + rate) with two
    // decimals.
    QStringList row() const;
};

// The items of a sample receipt.
struct Invoice {
    QList<InvoiceItem> items;

    // The seven demo items (Coffee, Water, Orange, Apple, Mango, Blue Berries, Lemon).
    static Invoice demo();
    // The first n of them.
    static Invoice demo(int n);
};

// A receipt laid out on pages: a header at the top of every page, then sections whose content
// flows over as many pages of the section's size as it needs. The same drawing makes the PDF and
// the printable pictures. Sizes are in points (72 to the inch); margins are 0.
class ReceiptDocument
{
public:
    // A piece of content: its height and how it draws itself into a rectangle of that height
    // across the page.
    struct Block {
        qreal height = 0;
        std::function<void(QPainter &, const QRectF &)> paint;
    };
    struct Section {
        QSizeF page;
        QList<Block> content;
    };
    // Where a block stands on a page.
    struct Placed {
        int block = 0;
        qreal y = 0;
    };
    struct Page {
        int section = 0;
        QList<Placed> blocks;
    };

    void setHeader(Block header) { m_header = std::move(header); }
    void addSection(Section section) { m_sections.append(std::move(section)); }
    // A failure while the pages were set up (shown to the user); the rest is still drawn.
    void addError(const QString &text) { m_errors.append(text); }
    QStringList errors() const { return m_errors; }

    // The pages: blocks are placed one under the other below the header and go to a new page
    // when they do not fit in what is left of one (a block taller than a page stands alone).
    QList<Page> pages() const;
    int pageCount() const { return int(pages().size()); }
    QSizeF pageSize(int page) const;

    // The whole document as PDF.
    QByteArray toPdf() const;
    // Each page as a picture at the given resolution (dots per inch), white with black print.
    QList<QImage> rasterise(int dpi) const;

private:
    void paintPage(QPainter &painter, const Page &page) const;

    Block m_header;
    QList<Section> m_sections;
    QStringList m_errors;
};

// The sample PDF receipts of the printer test page.
namespace PrinterPdf {
// 72 mm wide; the receipt page 124.34 mm high, the short page 60.84 mm.
inline constexpr qreal pageWidth = 204.09;
inline constexpr qreal receiptPageHeight = 352.46;
inline constexpr qreal shortPageHeight = 172.46;
// The resolution at which pages become pictures for the printer.
inline constexpr int rasterDpi = 200;

// The receipt of all seven demo items on receipt pages.
ReceiptDocument buildDocument();
// The sample of "Generate pdf": the first three demo items on receipt pages, then a short
// section on short pages.
ReceiptDocument buildDocument1();

// Road 3's bytes: each page of the document as a bit image followed by the cut.
QByteArray generateReceiptPdf(const ReceiptDocument &document);
} // namespace PrinterPdf

namespace PdfApi {
// The file the sample is saved as, in the documents folder.
inline const QString fileName = QStringLiteral("my_invoice.pdf");
// Writes the document as "my_invoice.pdf" in the documents folder (replacing one that is there)
// and answers the file's path; empty when it could not be written.
QString saveDocument(const ReceiptDocument &document);
} // namespace PdfApi
