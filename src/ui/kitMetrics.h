#pragma once

#include <QObject>
#include <qqmlintegration.h>

// The size rules of the kit's components, given the window's size in logical pixels.
class KitMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The widest content column: the width, but 600 when wider.
    Q_INVOKABLE static double screenMaxWidth(double width) { return width > 600 ? 600 : width; }

    // A size scaled by the window's area; larger on windows whose shorter side is at most 1000.
    Q_INVOKABLE static double dynamicSize1(double width, double height, double x)
    {
        const double s = width * height / 1000000.0 * 0.75 * x;
        const double shorter = width > height ? height : width;
        return shorter > 1000 ? s : s * 1.5;
    }

    // The height of the empty-list animation.
    Q_INVOKABLE static double emptyWidgetHeight(double width, double height)
    {
        const double maxWidth = screenMaxWidth(width);
        return height > maxWidth ? 0.7 * maxWidth : 0.5 * height;
    }
};
