#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <qqmlintegration.h>

// The colour wheel of the colour page: the hue goes round the wheel (red at the right, counter-
// clockwise as drawn), the saturation grows from the white centre to the rim, and a separate
// brightness runs from black to full. Positions are measured from the wheel's centre.
class ColourWheel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The opaque colour under (dx, dy) from the centre of a wheel of that radius, at the
    // brightness (0 to 1); a point beyond the rim takes the rim's colour.
    Q_INVOKABLE static QColor colourAt(double dx, double dy, double radius, double brightness);
    // Where a colour lies on a wheel of that radius, from the centre.
    Q_INVOKABLE static QPointF positionOf(const QColor &colour, double radius);
    // A colour's brightness (0 to 1).
    Q_INVOKABLE static double brightnessOf(const QColor &colour);
    // The colour at another brightness, same hue and saturation.
    Q_INVOKABLE static QColor withBrightness(const QColor &colour, double brightness);
    // "#rrggbb" in lower case.
    Q_INVOKABLE static QString hexOf(const QColor &colour);
};
