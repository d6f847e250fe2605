#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <qqmlintegration.h>

// A QR code of a text, drawn square in the item in one colour on transparent ground, with a
// quiet zone of one module.
class QrCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(QrCode)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The modules across (0 when the text cannot be encoded).
    Q_PROPERTY(int modules READ modules NOTIFY textChanged)

public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int modules() const { return m_matrix.width(); }

    void paint(QPainter *painter) override;

    // The code's modules as a one-bit picture (set: dark), one pixel per module, without a
    // quiet zone; a null image when the text cannot be encoded.
    static QImage matrixOf(const QString &text);
    // The code drawn at this many pixels per module, dark on white, with a quiet zone of four
    // modules (for reading it back).
    static QImage pictureOf(const QString &text, int scale);

signals:
    void textChanged();
    void colorChanged();

private:
    QString m_text;
    QColor m_color = Qt::black;
    QImage m_matrix;
};
