/*
 * Defines the two built-in colour schemes and forwards reads and writes of the current one to the
 * application state, holding no copy itself.
 */
#include "themeColors.h"

#include "appState.h"

ThemeColors ThemeColors::light()
{
    // Values are 0xAARRGGBB, in field order: secondary, error, outline, onBackground.
    return {QColor::fromRgba(0xFFF4841A), QColor::fromRgba(0xFFD20606), QColor::fromRgba(0xFF00394D),
            QColor::fromRgba(0xFFFFFFFF)};
}

ThemeColors ThemeColors::dark()
{
    return {QColor::fromRgba(0xFFF4841A), QColor::fromRgba(0xFFD20606), QColor::fromRgba(0xFFFFFFFF),
            QColor::fromRgba(0xFF00425A)};
}

const ThemeColors &ThemeColors::current()
{
    return AppState::current().themeColors();
}

void ThemeColors::setCurrent(const ThemeColors &colors)
{
    AppState::current().setThemeColors(colors);
}
