#pragma once

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// Makes the brand colour of the program's SVG assets follow the theme: every colour exactly
// equal to the brand colour (all four channels) becomes the target colour; every other colour,
// the brand colour at another opacity included, stays as it is.
class SvgColorMapper
{
public:
    static inline const QColor brandColor = QColor::fromRgba(0xFF00394Du);

    explicit SvgColorMapper(QColor to, QColor from = brandColor);

    QColor substitute(const QColor &color) const;
    // The SVG text with every colour written in it (hex, rgb() or rgba(), in attributes, style
    // attributes and style sheets) passed through substitute().
    QByteArray apply(const QByteArray &svg) const;

    // The text form a colour is written back in.
    static QString svgColorText(const QColor &color);

private:
    QColor m_from;
    QColor m_to;
};

// Draws an SVG asset through SvgColorMapper, for QML images: "image://svg/<aarrggbb>/<asset>",
// where the colour is the target of the brand colour and the asset a resource path.
class SvgImageProvider : public QQuickImageProvider
{
public:
    SvgImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The resource path of an asset given as "assets/icons/x.svg", ":/icons/x.svg" or
    // "qrc:/icons/x.svg".
    static QString resourcePath(const QString &source);
};

// The SVG assets for QML: SvgAssets.url(source, color) is the address of the asset drawn with
// the brand colour replaced by the colour. Installs the image provider on first use.
// pixelRatio is the largest pixel ratio of the screens, at which pictures are rasterised: one
// value for every picture, where each picture's own Screen attachment would tie it to the screen
// by connections that cost more to undo the more pictures exist.
class SvgAssets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal pixelRatio READ pixelRatio NOTIFY pixelRatioChanged)

public:
    // No default argument: QML must take the shared instance through create().
    explicit SvgAssets(QObject *parent);
    static SvgAssets *create(QQmlEngine *engine, QJSEngine *);

    // Installs the image provider "svg" on an engine (once).
    static void install(QQmlEngine *engine);

    Q_INVOKABLE QUrl url(const QString &source, const QColor &color) const;

    qreal pixelRatio() const;

signals:
    void pixelRatioChanged();
};
