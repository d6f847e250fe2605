#include "printerPdf.h"

#include "appSettings.h"
#include "devicesLogging.h"
#include "escPos.h"
#include "fileWrite.h"
#include "folders.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <cerrno>
#include <cmath>
#include <exception>

using Block = ReceiptDocument::Block;

namespace {
// A line of text is this many times its size high.
constexpr qreal lineFactor = 1.05;
// Pages are drawn in points: the devices' logical resolution.
constexpr int pointsPerInch = 72;
const QString qrText = QStringLiteral("1234556fdfefewrvrvrv758");

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QFont fontOf(qreal size, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

struct Cell {
    QString text;
    qreal size = 7;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;
};

// A text too wide for its cell is set smaller until it fits.
void drawCell(QPainter &painter, const QRectF &rect, const Cell &cell)
{
    QFont font = fontOf(cell.size, cell.bold);
    const qreal wide = QFontMetricsF(font, painter.device()).horizontalAdvance(cell.text);
    if (wide > rect.width() && rect.width() > 0)
        font.setPointSizeF(cell.size * rect.width() / wide * 0.98);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(rect, int(cell.align | Qt::AlignVCenter | Qt::TextSingleLine), cell.text);
}

Block gap(qreal height)
{
    return {height, [](QPainter &, const QRectF &) {}};
}

Block text(const QString &words, qreal size, bool bold, Qt::Alignment align)
{
    const Cell cell{words, size, bold, align};
    return {size * lineFactor, [cell](QPainter &painter, const QRectF &rect) { drawCell(painter, rect, cell); }};
}

// A black line 0.5 thick with 4 above and below.
Block divider()
{
    return {8.5, [](QPainter &painter, const QRectF &rect) {
                painter.fillRect(QRectF(rect.left(), rect.top() + 4, rect.width(), 0.5), Qt::black);
            }};
}

// Cells side by side in columns of the given ratios.
Block columns(const QList<Cell> &cells, const QList<qreal> &ratios)
{
    qreal height = 0;
    for (const Cell &cell : cells)
        height = std::max(height, cell.size * lineFactor);
    return {height, [cells, ratios](QPainter &painter, const QRectF &rect) {
                qreal total = 0;
                for (qreal r : ratios)
                    total += r;
                qreal x = rect.left();
                for (int i = 0; i < cells.size() && i < ratios.size(); ++i) {
                    const qreal w = rect.width() * ratios.at(i) / total;
                    drawCell(painter, QRectF(x, rect.top(), w, rect.height()), cells.at(i));
                    x += w;
                }
            }};
}

// Blocks one under the other as one block.
Block stack(const QList<Block> &blocks)
{
    qreal height = 0;
    for (const Block &b : blocks)
        height += b.height;
    return {height, [blocks](QPainter &painter, const QRectF &rect) {
                qreal y = rect.top();
                for (const Block &b : blocks) {
                    b.paint(painter, QRectF(rect.left(), y, rect.width(), b.height));
                    y += b.height;
                }
            }};
}

// Two texts side by side, centred on the page.
Block centredPair(const Cell &first, const Cell &second)
{
    const qreal height = std::max(first.size, second.size) * lineFactor;
    return {height, [first, second](QPainter &painter, const QRectF &rect) {
                const QFont a = fontOf(first.size, first.bold);
                const QFont b = fontOf(second.size, second.bold);
                const qreal wa = QFontMetricsF(a, painter.device()).horizontalAdvance(first.text + QLatin1Char(' '));
                const qreal wb = QFontMetricsF(b, painter.device()).horizontalAdvance(second.text);
                const qreal x = rect.left() + (rect.width() - wa - wb) / 2;
                drawCell(painter, QRectF(x, rect.top(), wa, rect.height()), first);
                drawCell(painter, QRectF(x + wa, rect.top(), wb + 1, rect.height()), second);
            }};
}

Block buildInfo()
{
    const QList<qreal> ratios{1, 4, 1.4, 5};
    return stack({columns({{u("ТТД:")}, {u("12312423154")}, {u("Огноо:")}, {u("2025.03.05 08:12")}}, ratios), gap(2),
                  columns({{u("Касс:")}, {u("Киоск")}, {u("№:")}, {u("123456")}}, ratios)});
}

Block buildHeader()
{
    return stack({text(u("ИРГЭН ТАНД ОЧИХ БАРИМТ"), 7, true, Qt::AlignHCenter), divider(),
                  centredPair({u("ТТ:"), 14}, {u("31"), 14, true}), gap(4), buildInfo(), gap(4),
                  text(u("Худалдан авагч"), 6, false, Qt::AlignHCenter), divider()});
}

Block buildVatInfo()
{
    const QList<qreal> ratios{1, 6};
    return stack({columns({{u("ТТД:")}, {u("12312423154")}}, ratios), gap(2),
                  columns({{u("Нэр:")}, {u("Киоск")}}, ratios)});
}

Block buildTitle()
{
    return text(u("НӨАТ тооцох бараа"), 7, true, Qt::AlignHCenter);
}

// The item table: a header row and one row per item, each its own block so that a long table
// flows over pages.
QList<Block> buildInvoice(const Invoice &invoice)
{
    const QList<qreal> ratios{0.7, 2.6, 0.8, 1.0, 1.0, 1.3};
    const QList<Qt::Alignment> aligns{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter,
                                      Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
    const QStringList headers{u("Д/д"), u("Бараа, үйлчилгээ"), u("Тоо"), u("Үнэ"), u("НӨАТ"), u("Бүгд үнэ")};
    QList<Block> rows;
    QList<Cell> head;
    for (int i = 0; i < headers.size(); ++i)
        head.append({headers.at(i), 8, true, aligns.at(i)});
    rows.append(columns(head, ratios));
    for (const InvoiceItem &item : invoice.items) {
        const QStringList texts = item.row();
        QList<Cell> cells;
        for (int i = 0; i < texts.size(); ++i)
            cells.append({texts.at(i), 7, false, aligns.at(i)});
        rows.append(columns(cells, ratios));
    }
    return rows;
}

Block buildVatQr(ReceiptDocument &document)
{
    QImage code;
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setMargin(0);
        const ZXing::BitMatrix bits = writer.encode(qrText.toStdWString(), 0, 0);
        code = QImage(bits.width(), bits.height(), QImage::Format_Mono);
        code.setColor(0, qRgb(255, 255, 255));
        code.setColor(1, qRgb(0, 0, 0));
        for (int y = 0; y < bits.height(); ++y)
            for (int x = 0; x < bits.width(); ++x)
                code.setPixel(x, y, bits.get(x, y) ? 1 : 0);
    } catch (const std::exception &e) {
        document.addError(QString::fromUtf8(e.what()));
    }
    const Block side = stack({gap(20), text(u("Сугалааны дугаар"), 8, false, Qt::AlignHCenter), gap(5),
                              text(u("GJ4586922"), 8, true, Qt::AlignHCenter), gap(5),
                              text(u("0₮"), 9, true, Qt::AlignHCenter)});
    const qreal height = std::max<qreal>(80, side.height);
    return {height, [code, side](QPainter &painter, const QRectF &rect) {
                const qreal half = rect.width() / 2;
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing, false);
                if (!code.isNull()) {
                    // Modules as squares, sharp at any resolution.
                    const qreal module = 80.0 / code.width();
                    for (int y = 0; y < code.height(); ++y)
                        for (int x = 0; x < code.width(); ++x)
                            if (code.pixelIndex(x, y) == 1)
                                painter.fillRect(QRectF(rect.left() + 8 + x * module, rect.top() + y * module, module, module),
                                                 Qt::black);
                }
                painter.restore();
                side.paint(painter, QRectF(rect.left() + half, rect.top(), half, side.height));
            }};
}

// A Codabar barcode of the empty text (the start character A and the stop character B with the
// narrow gap between them) across the whole width.
Block codabar(qreal height)
{
    // Narrow elements are one module, wide ones two; bars are '1'.
    static const QString modules = QStringLiteral("1011001001") + QLatin1Char('0') + QStringLiteral("1001001011");
    return {height, [](QPainter &painter, const QRectF &rect) {
                const qreal module = rect.width() / modules.size();
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing, false);
                for (int i = 0; i < modules.size(); ++i)
                    if (modules.at(i) == QLatin1Char('1'))
                        painter.fillRect(QRectF(rect.left() + i * module, rect.top(), module, rect.height()), Qt::black);
                painter.restore();
            }};
}

Block buildTotal()
{
    const QList<qreal> ratios{1, 1, 1, 1};
    auto row = [&ratios](const char *a, const char *b, const char *c, const char *d) {
        return columns({{u(a)}, {u(b), 7, false, Qt::AlignRight}, {u(c)}, {u(d), 7, false, Qt::AlignRight}}, ratios);
    };
    return stack({row("НИЙТ ДҮН:", "39014", " НХАТ:", "351.48"), gap(2),
                  row("НӨАТ-гүй ДҮН:", "35115.8", " НӨАТ:", "3546.73"), gap(2),
                  row("БЭЛЭН БУС:", "0", " БЭЛЭН:", "3546.73")});
}

Block buildTotalTitle()
{
    return columns({{u("ТӨЛСӨН ДҮН"), 10}, {u("39,014"), 14, false, Qt::AlignRight}}, {1, 1});
}

Block buildFooter()
{
    return stack({text(u("ТАНД БАЯРЛАЛАА!"), 6, true, Qt::AlignHCenter), gap(2),
                  text(AppSettings::instance().receiptFooterCredit, 6, false, Qt::AlignHCenter)});
}

QString shortest(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QPageLayout layoutOf(const QSizeF &size)
{
    return QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}
} // namespace

QStringList InvoiceItem::row() const
{
    const double percent = std::round(vat * 100 * 1e6) / 1e6;
    return {QString::number(no), name, QString::number(quantity), shortest(unitPrice),
            shortest(percent) + QStringLiteral(" %"), QString::number(unitPrice * quantity * (1 + vat), 'f', 2)};
}

Invoice Invoice::demo()
{
    return {{{1, u("Coffee"), 3, 0.19, 5.99},
             {2, u("Water"), 8, 0.19, 0.99},
             {3, u("Orange"), 3, 0.19, 2.99},
             {4, u("Apple"), 8, 0.19, 3.99},
             {5, u("Mango"), 1, 0.19, 1.59},
             {6, u("Blue Berries"), 5, 0.19, 0.99},
             {7, u("Lemon"), 4, 0.19, 1.29}}};
}

Invoice Invoice::demo(int n)
{
    Invoice all = demo();
    all.items = all.items.mid(0, n);
    return all;
}

QList<ReceiptDocument::Page> ReceiptDocument::pages() const
{
    QList<Page> out;
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section &section = m_sections.at(s);
        Page page{s, {}};
        qreal y = m_header.height;
        for (int b = 0; b < section.content.size(); ++b) {
            const qreal h = section.content.at(b).height;
            if (!page.blocks.isEmpty() && y + h > section.page.height() + 1e-6) {
                out.append(page);
                page = Page{s, {}};
                y = m_header.height;
            }
            page.blocks.append({b, y});
            y += h;
        }
        out.append(page);
    }
    return out;
}

QSizeF ReceiptDocument::pageSize(int page) const
{
    const QList<Page> all = pages();
    if (page < 0 || page >= all.size())
        return {};
    return m_sections.at(all.at(page).section).page;
}

void ReceiptDocument::paintPage(QPainter &painter, const Page &page) const
{
    const Section &section = m_sections.at(page.section);
    const qreal width = section.page.width();
    if (m_header.paint)
        m_header.paint(painter, QRectF(0, 0, width, m_header.height));
    for (const Placed &placed : page.blocks) {
        const Block &block = section.content.at(placed.block);
        if (block.paint)
            block.paint(painter, QRectF(0, placed.y, width, block.height));
    }
}

QByteArray ReceiptDocument::toPdf() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QList<Page> all = pages();
    if (all.isEmpty())
        return bytes;
    QPdfWriter writer(&buffer);
    writer.setResolution(pointsPerInch);
    writer.setCreator(QStringLiteral("Vurn"));
    writer.setPageLayout(layoutOf(m_sections.at(all.first().section).page));
    QPainter painter(&writer);
    for (int i = 0; i < all.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutOf(m_sections.at(all.at(i).section).page));
            writer.newPage();
        }
        paintPage(painter, all.at(i));
    }
    painter.end();
    return bytes;
}

QList<QImage> ReceiptDocument::rasterise(int dpi) const
{
    QList<QImage> images;
    const qreal scale = qreal(dpi) / pointsPerInch;
    for (const Page &page : pages()) {
        const QSizeF size = m_sections.at(page.section).page;
        QImage image(qRound(size.width() * scale), qRound(size.height() * scale), QImage::Format_RGB32);
        // Fonts are sized in points on a 72-dot-per-inch surface, then the whole page is scaled.
        const int dotsPerMeter = qRound(pointsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        paintPage(painter, page);
        painter.end();
        images.append(image);
    }
    return images;
}

namespace PrinterPdf {

ReceiptDocument buildDocument()
{
    ReceiptDocument document;
    document.setHeader(buildHeader());
    QList<Block> content{buildVatInfo(), divider(), buildTitle()};
    content += buildInvoice(Invoice::demo());
    content += {gap(2), buildVatQr(document), divider(), buildTotal(), gap(4), buildTotalTitle(), gap(2), buildFooter()};
    document.addSection({QSizeF(pageWidth, receiptPageHeight), content});
    return document;
}

ReceiptDocument buildDocument1()
{
    ReceiptDocument document;
    document.setHeader(buildHeader());
    const Invoice invoice = Invoice::demo(3);
    QList<Block> first{buildVatInfo(), divider(), buildTitle()};
    first += buildInvoice(invoice);
    first += {gap(2), buildVatQr(document), codabar(20), divider(), buildTotal(), gap(2), buildTotalTitle(), gap(2),
              buildFooter()};
    document.addSection({QSizeF(pageWidth, receiptPageHeight), first});
    QList<Block> second{buildTitle()};
    second += buildInvoice(invoice);
    second += {gap(2), buildTotal(), gap(2), buildTotalTitle(), gap(2), buildFooter()};
    document.addSection({QSizeF(pageWidth, shortPageHeight), second});
    return document;
}

QByteArray generateReceiptPdf(const ReceiptDocument &document)
{
    EscPosGenerator generator;
    QByteArray bytes;
    for (const QImage &page : document.rasterise(rasterDpi)) {
        bytes += generator.image(page);
        bytes += generator.cut();
    }
    return bytes;
}

} // namespace PrinterPdf

QString PdfApi::saveDocument(const ReceiptDocument &document)
{
    const QString folder = Folders::documents();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + fileName;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcDevices) << "cannot write" << path << file.errorString();
        return QString();
    }
    QString why;
    if (!FileWrite::writeAll(file, document.toPdf(), &why)) {
        qCWarning(lcDevices) << "cannot write" << path << why;
        file.cancelWriting();
        return QString();
    }
    errno = 0;
    if (!file.commit()) {
        const int systemError = errno;
        qCWarning(lcDevices) << "cannot write" << path << FileWrite::reasonOf(file, systemError);
        return QString();
    }
    return path;
}
