/*
 * Draws a tile from nothing but its z, x and y. Places are computed in world pixels and then
 * shifted by the tile's left and top edge, and a block's look comes from a hash of its world
 * position, so neighbouring tiles agree without shared state. Blocks are painted first, then
 * streets, avenues and the label on top; png() encodes the finished image.
 */
#include "demoTiles.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int size = MapCamera::tileSize;
// Streets every 64 world pixels, avenues every 256.
constexpr int street = 64;
// A multiple of `street`, so an avenue covers a street line and does not cut through blocks.
constexpr int avenue = 256;

// Gives the same number for the same three inputs in every run, which keeps the town stable. The
// arithmetic is unsigned, so overflow simply wraps, and the last step folds the high half into the
// 32 bits returned.
quint32 mix(qint64 a, qint64 b, qint64 c)
{
    quint64 h = 1469598103934665603ull;
    for (qint64 v : {a, b, c}) {
        h ^= quint64(v);
        h *= 1099511628211ull;
        h ^= h >> 29;
    }
    return quint32(h ^ (h >> 32));
}

// Seven-segment strokes of a digit, as segments a..g in a 6 × 10 box.
void drawDigit(QPainter &p, QPointF at, int digit)
{
    // Bit i switches on segments[i], so the masks and the order of the segments must change
    // together.
    static const int masks[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const QLineF segments[7] = {
        {0, 0, 6, 0},   // a
        {6, 0, 6, 5},   // b
        {6, 5, 6, 10},  // c
        {0, 10, 6, 10}, // d
        {0, 5, 0, 10},  // e
        {0, 0, 0, 5},   // f
        {0, 5, 6, 5},   // g
    };
    for (int i = 0; i < 7; ++i) {
        if (masks[digit] & (1 << i))
            p.drawLine(segments[i].translated(at));
    }
}

// Tile numbers must not be negative: the text may hold only digits and slashes, since drawDigit()
// uses the digit's value as an index.
void drawLabel(QPainter &p, const MapTile &tile)
{
    const QString text = QStringLiteral("%1/%2/%3").arg(tile.z).arg(tile.x).arg(tile.y);
    QPointF at(6, 6);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1.4, Qt::SolidLine, Qt::RoundCap));
    for (const QChar c : text) {
        if (c == QLatin1Char('/'))
            p.drawLine(QLineF(at.x(), at.y() + 10, at.x() + 5, at.y()));
        else
            drawDigit(p, at, c.digitValue());
        at.rx() += 10;
    }
}
} // namespace

namespace DemoTiles {
QImage draw(const MapTile &tile)
{
    QImage image(size, size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the ground colour must cover it before anything
    // else is drawn.
    image.fill(QColor(0xF2, 0xEF, 0xE9));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Widened before multiplying, because world pixels outgrow int at deep zooms: with tiles of
    // 256 pixels, x = 8388608 already gives 2^31.
    const qint64 left = qint64(tile.x) * size;
    const qint64 top = qint64(tile.y) * size;

    // Blocks between the streets: buildings, and now and then a park or a pond.
    const qint64 firstX = left / street * street;
    const qint64 firstY = top / street * street;
    for (qint64 by = firstY; by < top + size; by += street) {
        for (qint64 bx = firstX; bx < left + size; bx += street) {
            // Uses world indices, not places within the tile, so a block gets the same look
            // whichever tile draws it. The zoom is mixed in too, so each zoom has a town of its
            // own.
            const quint32 h = mix(tile.z, bx / street, by / street);
            const QRectF block(bx - left + 6, by - top + 6, street - 12, street - 12);
            // The park test comes first, so a hash divisible by both 11 and 17, such as 187, gives
            // a park.
            if (h % 11 == 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xC8, 0xE6, 0xC0));
                p.drawRoundedRect(block, 6, 6);
                p.setBrush(QColor(0xA5, 0xD6, 0x9A));
                p.drawEllipse(block.center(), 7, 7);
            } else if (h % 17 == 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xAA, 0xD3, 0xDF));
                p.drawEllipse(block.adjusted(4, 8, -4, -6));
            } else {
                p.setPen(QPen(QColor(0xD9, 0xD0, 0xC9), 1));
                p.setBrush(QColor(0xE4, 0xDD, 0xD4));
                // One to three buildings share the 52 pixels of a block; with two, each has 26 and
                // is drawn 24 wide, leaving a gap.
                const int parts = 1 + int(h % 3);
                const double w = block.width() / parts;
                for (int i = 0; i < parts; ++i)
                    p.drawRect(QRectF(block.left() + i * w + 1, block.top() + 1, w - 2, block.height() - 2));
            }
        }
    }

    // Streets, then avenues over them.
    p.setBrush(Qt::NoBrush);
    for (const bool avenues : {false, true}) {
        const int step = avenues ? avenue : street;
        const QColor casing = avenues ? QColor(0xE0, 0xB0, 0x60) : QColor(0xD6, 0xD0, 0xC8);
        const QColor fill = avenues ? QColor(0xFC, 0xD6, 0xA4) : QColor(0xFF, 0xFF, 0xFF);
        const double width = avenues ? 9 : 5;
        // All casings of a kind go down before its fills, so the fills run unbroken through
        // crossings. A street's casing is 7 wide under a fill of 5, which leaves an edge of 1 on
        // each side.
        for (const bool casingPass : {true, false}) {
            p.setPen(QPen(casingPass ? casing : fill, casingPass ? width + 2 : width, Qt::SolidLine, Qt::FlatCap));
            // Starts at the first multiple at or after the left edge. The right edge is included
            // because half the width of a line there falls on this tile; the neighbour draws the
            // other half.
            for (qint64 gx = (left + step - 1) / step * step; gx <= left + size; gx += step)
                p.drawLine(QLineF(gx - left, 0, gx - left, size));
            for (qint64 gy = (top + step - 1) / step * step; gy <= top + size; gy += step)
                p.drawLine(QLineF(0, gy - top, size, gy - top));
        }
    }
    drawLabel(p, tile);
    // Ends painting explicitly, since the painter would otherwise still be active on the image
    // while it is being returned.
    p.end();
    return image;
}

QByteArray png(const MapTile &tile)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    draw(tile).save(&buffer, "PNG");
    return bytes;
}
} // namespace DemoTiles
