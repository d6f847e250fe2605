#pragma once

#include <QColor>

// The roles of the current theme's colour scheme that logic below the screens needs (status
// and icon colours of records). The current scheme is the application state's themeColors,
// which the root sets whenever the theme changes; until then the light scheme holds.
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

    bool operator==(const ThemeColors &) const = default;

    static ThemeColors light();
    static ThemeColors dark();

    // The application state's scheme (AppState::themeColors) and its setter.
    static const ThemeColors &current();
    static void setCurrent(const ThemeColors &colors);
};
