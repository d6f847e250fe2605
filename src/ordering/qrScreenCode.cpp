/*
 * Encodes a text with ZXing into a one-bit image of QR modules and paints its dark modules as
 * squares, either in a Qt Quick item or in a stand-alone image. The item encodes only in setText()
 * and keeps the matrix, so a resize or a new colour repaints without encoding again. A text that
 * cannot be encoded gives a null matrix, which both drawing paths test first.
 */
#include "qrScreenCode.h"

#include <QPainter>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <exception>

QrCodeItem::QrCodeItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void QrCodeItem::setText(const QString &text)
{
    // While the matrix is null, setting the same text again still encodes and emits textChanged().
    if (m_text == text && !m_matrix.isNull())
        return;
    m_text = text;
    m_matrix = matrixOf(text);
    emit textChanged();
    update();
}

void QrCodeItem::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

QImage QrCodeItem::matrixOf(const QString &text)
{
    // An empty text has no QR code (ZXing refuses it).
    if (text.isEmpty())
        return QImage();
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        // No margin here: each drawing path adds its own quiet zone.
        writer.setMargin(0);
        // Asking for 0 x 0 gives the smallest matrix, one bit per module.
        const ZXing::BitMatrix bits = writer.encode(text.toStdWString(), 0, 0);
        QImage image(bits.width(), bits.height(), QImage::Format_Mono);
        image.setColor(0, qRgb(255, 255, 255));
        image.setColor(1, qRgb(0, 0, 0));
        for (int y = 0; y < bits.height(); ++y) {
            for (int x = 0; x < bits.width(); ++x)
                image.setPixel(x, y, bits.get(x, y) ? 1 : 0);
        }
        return image;
    } catch (const std::exception &) {
        // A text too long for a QR code: nothing is drawn.
        return QImage();
    }
}

QImage QrCodeItem::pictureOf(const QString &text, int scale)
{
    const QImage matrix = matrixOf(text);
    if (matrix.isNull())
        return QImage();
    const int quiet = 4;
    // 21 modules at scale 4 give (21 + 8) * 4 = 116 pixels a side.
    QImage out((matrix.width() + 2 * quiet) * scale, (matrix.height() + 2 * quiet) * scale, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.pixelIndex(x, y) == 1)
                painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
        }
    }
    return out;
}

void QrCodeItem::paint(QPainter *painter)
{
    if (m_matrix.isNull())
        return;
    // The two extra modules are the quiet zone. For 21 modules in a 230 x 300 item, side is 230,
    // module 10, left 10 and top 35 + 10 = 45.
    const int count = m_matrix.width() + 2;
    const qreal side = std::min(width(), height());
    const qreal module = side / count;
    const qreal left = (width() - side) / 2 + module;
    const qreal top = (height() - side) / 2 + module;
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    for (int y = 0; y < m_matrix.height(); ++y) {
        for (int x = 0; x < m_matrix.width(); ++x) {
            // The extra 0.01 makes neighbouring squares overlap, so that rounding leaves no
            // hairline gap between them.
            if (m_matrix.pixelIndex(x, y) == 1)
                painter->drawRect(QRectF(left + x * module, top + y * module, module + 0.01, module + 0.01));
        }
    }
}
