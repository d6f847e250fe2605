#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// ESC/POS command bytes for receipt printers, built as the printer test page sends them: 80 mm
// paper, the default printer profile, Latin-1 text and the default style (left-aligned, not
// bold, normal size). The builder remembers the style it last sent, so it only sends what
// changes.
class EscPosGenerator
{
public:
    enum class Align { left, center, right };

    // The style of one printed text. Width and height are multiples of the normal size (1 to 8).
    struct Style {
        bool bold = false;
        int width = 1;
        int height = 1;
        Align align = Align::left;
    };

    // Dots across the printable width of 80 mm paper.
    static constexpr int paperWidthDots = 576;

    // One line of text: the absolute print position 0 (ESC $ 0 0), the style's changes
    // (ESC a, ESC E, GS !), Kanji mode off (FS .), the text in Latin-1 (other characters as "?")
    // and LF.
    QByteArray text(const QString &text, Style style);
    // Five line feeds and a full cut (GS V 48).
    QByteArray cut();
    // A picture as GS v 0 raster images in strips 30 dots high: grey, one bit a dot (dark dots
    // print), each row padded to whole bytes; a picture wider than the paper is scaled down to it.
    QByteArray imageRaster(const QImage &image);
    // A picture as bit images: centred (ESC a 1, only when not centred already), Kanji off,
    // line spacing 0 (ESC 3 0), then bands 24 dots high, each ESC * 33 with the width in dots
    // (low byte, high byte), three bytes per column (the top dot in the highest bit) and LF;
    // then the default line spacing (ESC 2).
    QByteArray image(const QImage &image);

    Align alignment() const { return m_style.align; }

private:
    QByteArray styleChanges(const Style &style);

    Style m_style;
};

// The command bytes of the printer test page's roads.
namespace EscPos {
// Road 1: "Teste Network print" bold at three times the normal size, then the cut.
QByteArray generateReceipt();
// Whether a dot of a picture prints (dark enough).
bool isDark(QRgb pixel);
} // namespace EscPos
