/*
 * Draws a fixed sample receipt into an image as one column of pieces. Each piece pairs a height
 * with a function that paints it at a given top edge, so render() can add up the heights before an
 * image exists, then allocate it and paint the same pieces from top to bottom. A piece must draw
 * within the height it states, since the next one starts right there.
 */
#include "printerTestPageReceipt.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QtMath>
#include <functional>

namespace {
constexpr int margin = 16;

QFont fontOf(int pixels, bool bold, bool italic = false)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// One piece of the column: its height and its drawing at a top edge.
struct Piece {
    qreal height;
    std::function<void(QPainter &, qreal)> paint;
};

Piece blankPiece(qreal h)
{
    return {h, [](QPainter &, qreal) {}};
}

Piece divider(qreal thickness)
{
    // A divider takes 16 pixels with its line in the middle.
    return {16, [thickness](QPainter &p, qreal top) {
                // With a thickness of 2 the line runs from top + 7 to top + 9 and is 380 - 32 =
                // 348 pixels wide.
                p.fillRect(QRectF(margin, top + (16 - thickness) / 2, SampleReceipt::width - 2 * margin, thickness),
                           Qt::black);
            }};
}

Piece centred(const QString &text, const QFont &font)
{
    const qreal h = QFontMetricsF(font).height();
    return {h, [text, font](QPainter &p, qreal top) {
                p.setFont(font);
                p.drawText(QRectF(margin, top, SampleReceipt::width - 2 * margin, QFontMetricsF(font).height()),
                           int(Qt::AlignHCenter | Qt::AlignVCenter), text);
            }};
}

// Two texts at the two ends, 4 pixels above and below.
Piece receiptRow(const QString &left, const QString &right, bool bold = false)
{
    const QFont font = fontOf(16, bold);
    // The 8 extra pixels are taken off again as h - 8 in the painter, so this sum and the top + 4
    // there must change together.
    const qreal h = QFontMetricsF(font).height() + 8;
    return {h, [left, right, font, h](QPainter &p, qreal top) {
                p.setFont(font);
                const QRectF line(margin, top + 4, SampleReceipt::width - 2 * margin, h - 8);
                p.drawText(line, int(Qt::AlignLeft | Qt::AlignVCenter), left);
                p.drawText(line, int(Qt::AlignRight | Qt::AlignVCenter), right);
            }};
}

QList<Piece> pieces()
{
    return {centred(QStringLiteral("Vurn test receipt"), fontOf(24, true)),
            divider(2),
            blankPiece(10),
            receiptRow(QStringLiteral("Item"), QStringLiteral("Price")),
            divider(1),
            receiptRow(QStringLiteral("Apple"), QStringLiteral("$1.00")),
            receiptRow(QStringLiteral("Banana"), QStringLiteral("$0.50")),
            receiptRow(QStringLiteral("Orange"), QStringLiteral("$0.75")),
            divider(2),
            receiptRow(QStringLiteral("Total"), QStringLiteral("$2.25"), true),
            blankPiece(20),
            receiptRow(QStringLiteral("Printer Type"), QStringLiteral("Network")),
            blankPiece(50),
            centred(QStringLiteral("Thank you for your purchase!"), fontOf(16, false, true))};
}
} // namespace

QImage SampleReceipt::render(qreal pixelRatio)
{
    // Zero, a negative ratio and NaN all fall back to 1.
    const qreal ratio = pixelRatio > 0 ? pixelRatio : 1;
    const QList<Piece> all = pieces();
    // Starts with the top and bottom margins, 32 pixels; the three dividers add 48 and the blanks
    // 80, the rest comes from the font's measured height.
    qreal height = 2 * margin;
    for (const Piece &piece : all)
        height += piece.height;
    // Rounded up so that a fractional height keeps its last pixel row; at ratio 1.5 the width is
    // 570.
    QImage image(qCeil(width * ratio), qCeil(height * ratio), QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The pieces draw in unscaled receipt pixels and must not apply the ratio themselves.
    painter.scale(ratio, ratio);
    painter.setPen(Qt::black);
    qreal top = margin;
    for (const Piece &piece : all) {
        piece.paint(painter, top);
        top += piece.height;
    }
    painter.end();
    return image;
}
