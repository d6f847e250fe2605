#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The size of a list sheet as shares of the height the sheet host gives it.
struct ListSheetSize
{
    double initial = 0;
    double max = 0;
    double min = 0;
};

// The size rules of the bottom sheets and of their header (modalAppBar).
class SheetMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The widest content column of a sheet.
    static constexpr double screenMaxWidth = 600;
    // The widest sheet that does not span the window.
    static constexpr double defaultSheetMaxWidth = 640;
    Q_INVOKABLE static double sheetWidth(double windowWidth, bool fullWidth)
    {
        return fullWidth || windowWidth < defaultSheetMaxWidth ? windowWidth : defaultSheetMaxWidth;
    }

    // A list sheet's share of the safe-area height: its rows, header and foot plus 16, at most
    // the cap (a share that only reaches the cap keeps its own value).
    Q_INVOKABLE static double modalSize(double rowHeight, int rows, double top, double bottom, double cap,
                                        double safeAreaHeight);
    // The draggable sheet opens at the share and may shrink to two thirds of it.
    static ListSheetSize listSheetSize(double rowHeight, int rows, double top, double bottom, double cap,
                                       double safeAreaHeight);
    Q_INVOKABLE static double minModalSize(double size) { return size / 3 * 2; }

    // The side margin of a sheet's list: 16, or what centres a 600-wide column in a wider sheet.
    // The width is the sheet's own (BottomSheet.columnMargin): it is the window's only for a sheet
    // that spans the window.
    Q_INVOKABLE static double listSideMargin(double sheetWidth)
    {
        return sheetWidth > screenMaxWidth ? (sheetWidth - screenMaxWidth) / 2 : 16;
    }

    // The header's text scale: 1, in kiosk mode 1.1, or 1.4 on a portrait window wider than 800.
    Q_INVOKABLE static double appBarScale(bool kiosk, double windowWidth, double windowHeight);
    // The same for the installation's mode now (Utils::state().appMode()).
    Q_INVOKABLE static double currentAppBarScale(double windowWidth, double windowHeight);
    Q_INVOKABLE static bool isKioskMode();

    // The width the language sheet's rows lay themselves out for.
    Q_INVOKABLE static double languageRowWidth(double windowWidth, bool kiosk)
    {
        return windowWidth > screenMaxWidth && kiosk ? screenMaxWidth : windowWidth;
    }
    // A list row's widths (DefaultTile): the row is the safe width (`width`, or the window's
    // when 0) less the inset and a solid border's two pixels; the leading part is leadingSize,
    // or the gap when there is no leading element; the trailing icon takes its size and padding
    // when shown, else 16; the text takes what is left after the trailing box.
    Q_INVOKABLE static double tileRowWidth(double width, double windowWidth, double horizontalInset, bool solidBorder)
    {
        return (width != 0 ? width : windowWidth) - horizontalInset - (solidBorder ? 2 : 0);
    }
    Q_INVOKABLE static double tileLeadingExtent(bool hasLeading, double leadingSize, double leadingGap)
    {
        return hasLeading ? leadingSize : leadingGap;
    }
    Q_INVOKABLE static double tileTrailingIconExtent(bool showTrailingIcon, double iconSize, double paddingLeft,
                                                     double paddingRight)
    {
        return showTrailingIcon ? iconSize + paddingLeft + paddingRight : 16;
    }
    Q_INVOKABLE static double tileTextWidth(double rowWidth, double leadingExtent, double trailingIconExtent,
                                            double trailingWidth)
    {
        return rowWidth - leadingExtent - trailingIconExtent - trailingWidth;
    }

    // The width the role sheet's rows lay themselves out for.
    Q_INVOKABLE static double roleRowWidth(double windowWidth)
    {
        return windowWidth > screenMaxWidth ? screenMaxWidth : windowWidth;
    }
};
