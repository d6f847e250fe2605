#pragma once

#include <QColor>

// The roles of the current theme's colour scheme that logic below the screens needs (status
// and icon colours of records). The theme sets the current scheme whenever it changes; until
// then the light scheme holds.
struct ThemeColors
{
    QColor secondary;
    QColor error;
    // Invalid when the theme sets no outline colour.
    QColor outline;
    QColor onBackground;

    // The foreground of texts and icons: the outline colour, or the on-background colour when
    // the theme sets no outline.
    QColor foreground() const { return outline.isValid() ? outline : onBackground; }

    static ThemeColors light();
    static ThemeColors dark();

    static const ThemeColors &current();
    static void setCurrent(const ThemeColors &colors);
};
