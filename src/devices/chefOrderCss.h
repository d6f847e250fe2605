#pragma once

#include <QObject>
#include <qqmlintegration.h>

// The kitchen grid's sizes from the window's width W (logical pixels): W / 300 columns
// (truncated, at least one), 8-pixel margins on both sides and gaps between the columns, and the
// card width that leaves. A card is 98 pixels of header and 58 per line tall.
class ChefOrderCss : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr int gap = 8;

    Q_INVOKABLE static int crossAxisCount(double width);
    Q_INVOKABLE static int whiteSpace(double width) { return (crossAxisCount(width) + 1) * gap; }
    Q_INVOKABLE static double width(double windowWidth);
    Q_INVOKABLE static double tileHeight(int lines) { return 98 + 58 * lines; }
};
