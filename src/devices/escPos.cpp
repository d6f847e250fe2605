/*
 * Turns text and pictures into ESC/POS command bytes and returns them; nothing here talks to a
 * printer. text() and image() share the remembered style, so their bytes must reach the printer in
 * the order they were built, or a style command left out as unchanged leaves the wrong look. Both
 * picture methods flatten the picture with printable() and then ask isDark() dot by dot; they
 * differ in how the bits are packed, by rows or by columns.
 */
#include "escPos.h"

#include <QList>
#include <algorithm>

namespace {
constexpr char ESC = 0x1b;
constexpr char GS = 0x1d;
constexpr char FS = 0x1c;
constexpr char LF = 0x0a;
constexpr int rasterStripDots = 30;
constexpr int bandDots = 24;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(int(values.size()));
    for (int v : values)
        out.append(char(v & 0xff));
    return out;
}

// Goes by UTF-16 units, so a character outside the basic plane comes out as two question marks.
QByteArray latin1(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text)
        out.append(c.unicode() < 0x100 ? char(c.unicode()) : '?');
    return out;
}

int alignCode(EscPosGenerator::Align align)
{
    switch (align) {
    case EscPosGenerator::Align::left:
        return 0;
    case EscPosGenerator::Align::center:
        return 1;
    case EscPosGenerator::Align::right:
        return 2;
    }
    return 0;
}

int clampSize(int n)
{
    return std::clamp(n, 1, 8);
}

// The picture as grey dots on white, no wider than the paper.
QImage printable(const QImage &image)
{
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    if (grey.width() > EscPosGenerator::paperWidthDots)
        grey = grey.scaledToWidth(EscPosGenerator::paperWidthDots, Qt::SmoothTransformation);
    // Transparent parts are paper.
    QImage flat(grey.size(), QImage::Format_ARGB32);
    flat.fill(Qt::white);
    for (int y = 0; y < grey.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(grey.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(flat.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int a = qAlpha(in[x]);
            const int g = qGray(in[x]);
            // Blends the grey over white by its opacity: black at alpha 128 gives 255 * 127 / 255
            // = 127, which isDark() prints, while black at alpha 127 gives 128 and stays paper.
            const int v = (g * a + 255 * (255 - a)) / 255;
            out[x] = qRgb(v, v, v);
        }
    }
    return flat;
}
} // namespace

bool EscPos::isDark(QRgb pixel)
{
    return qAlpha(pixel) >= 128 && qGray(pixel) < 128;
}

QByteArray EscPosGenerator::styleChanges(const Style &style)
{
    QByteArray out;
    if (style.align != m_style.align)
        out += bytes({ESC, 'a', alignCode(style.align)});
    if (style.bold != m_style.bold)
        out += bytes({ESC, 'E', style.bold ? 1 : 0});
    // Clamped before the comparison and kept clamped, so asking for 9 twice sends size 8 once.
    const int w = clampSize(style.width);
    const int h = clampSize(style.height);
    // The width goes in the high four bits and the height in the low four, each less one: 3 by 3
    // gives 0x22.
    if (w != m_style.width || h != m_style.height)
        out += bytes({GS, '!', ((w - 1) << 4) | (h - 1)});
    m_style = {style.bold, w, h, style.align};
    return out;
}

QByteArray EscPosGenerator::text(const QString &text, Style style)
{
    QByteArray out = bytes({ESC, '$', 0, 0});
    out += styleChanges(style);
    out += bytes({FS, '.'});
    out += latin1(text);
    out += LF;
    return out;
}

QByteArray EscPosGenerator::cut()
{
    QByteArray out(5, LF);
    out += bytes({GS, 'V', 48});
    return out;
}

QByteArray EscPosGenerator::imageRaster(const QImage &image)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return {};
    const QImage flat = printable(image);
    // Rounded up to whole bytes: 576 dots need 72 bytes, 10 dots need 2.
    const int widthBytes = (flat.width() + 7) / 8;
    QByteArray out;
    for (int top = 0; top < flat.height(); top += rasterStripDots) {
        // The last strip may be shorter: 70 rows go out as 30, 30 and 10.
        const int rows = std::min(rasterStripDots, flat.height() - top);
        out += bytes({GS, 'v', '0', 0, widthBytes & 0xff, widthBytes >> 8, rows & 0xff, rows >> 8});
        for (int y = top; y < top + rows; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(flat.constScanLine(y));
            for (int b = 0; b < widthBytes; ++b) {
                int byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = b * 8 + bit;
                    // The leftmost dot is the highest bit. Positions past the right edge are
                    // padding and stay white; testing for them first keeps the read inside the
                    // line.
                    if (x < flat.width() && EscPos::isDark(line[x]))
                        byte |= 0x80 >> bit;
                }
                out.append(char(byte));
            }
        }
    }
    return out;
}

QByteArray EscPosGenerator::image(const QImage &image)
{
    QByteArray out;
    if (m_style.align != Align::center) {
        out += bytes({ESC, 'a', 1});
        // Remembered, so a left-aligned text() after the picture sends its alignment again.
        m_style.align = Align::center;
    }
    out += bytes({FS, '.'});
    out += bytes({ESC, '3', 0});
    // A null picture still sends the alignment and spacing commands, but no bands.
    if (!image.isNull()) {
        const QImage flat = printable(image);
        const int width = flat.width();
        for (int top = 0; top < flat.height(); top += bandDots) {
            out += bytes({ESC, '*', 33, width & 0xff, (width >> 8) & 0xff});
            // Zeroed, so the rows missing from a short last band stay white.
            QByteArray columns(width * 3, '\0');
            for (int dy = 0; dy < bandDots && top + dy < flat.height(); ++dy) {
                const QRgb *line = reinterpret_cast<const QRgb *>(flat.constScanLine(top + dy));
                // Row 10 of a band falls in the column's second byte, at bit 0x80 >> 2 = 0x20.
                const int byteOfColumn = dy / 8;
                const char bit = char(0x80 >> (dy % 8));
                for (int x = 0; x < width; ++x) {
                    if (EscPos::isDark(line[x]))
                        columns[x * 3 + byteOfColumn] = char(columns[x * 3 + byteOfColumn] | bit);
                }
            }
            out += columns;
            out += LF;
        }
    }
    out += bytes({ESC, '2'});
    return out;
}

QByteArray EscPos::generateReceipt()
{
    // A fresh builder starts left-aligned, so the bold and size commands go out here but no
    // alignment.
    EscPosGenerator generator;
    QByteArray out = generator.text(QStringLiteral("Teste Network print"), {.bold = true, .width = 3, .height = 3});
    out += generator.cut();
    return out;
}
