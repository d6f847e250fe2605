/*
 * Stores a light and a dark colour for every role in one table and looks them up by the role's
 * position in the enum. The getters of the header end in roleColor(), so a colour is changed here
 * and nowhere else. One shared object serves both C++ and QML, and setDark() on it announces the
 * switch to every binding.
 */
#include "theme.h"

#include <QQmlEngine>
#include <array>

namespace {
// Both values are 0xAARRGGBB, with the opacity in the top byte.
struct RoleColours {
    QRgb light;
    QRgb dark;
};

// In the order of Theme::Role.
constexpr std::array<RoleColours, 26> table{{
    {0xFF00394Du, 0xFF00394Du}, // primary
    {0xFF00394Du, 0xFF00425Au}, // onPrimary
    {0x1400394Du, 0xFF00394Du}, // primaryContainer
    {0xFFD6DEE5u, 0xFF00394Du}, // primaryFixed
    {0xFF00425Au, 0xFF00425Au}, // onPrimaryFixedVariant
    {0xFFF4841Au, 0xFFF4841Au}, // secondary
    {0xFF00394Du, 0xFFF4841Au}, // onSecondary
    {0xFFFFFFFFu, 0xFFF4841Au}, // secondaryFixed
    {0xFF000000u, 0xFFFFFFFFu}, // tertiary
    {0xFFD20606u, 0xFFD20606u}, // error
    {0xFFD20606u, 0xFFF4841Au}, // onError
    {0xFFFFFFFFu, 0xFFFFFFFFu}, // surface
    {0xFF00394Du, 0xFF00394Du}, // onSurface
    {0xFFB3B3B3u, 0xFFFFFFFFu}, // surfaceVariant
    {0xFFE6E6E6u, 0xFF00394Du}, // surfaceDim
    {0xFFD6DEE5u, 0xFFF4841Au}, // surfaceBright
    {0xFF00394Du, 0xFFFFFFFFu}, // outline
    {0xA300384Du, 0xFFFFFFFFu}, // outlineVariant
    {0xFFB3B3B3u, 0xFFB3B3B3u}, // surfaceTint
    {0xFFF7F8FAu, 0xFF00394Du}, // background
    {0xFFFFFFFFu, 0xFF00425Au}, // onBackground
    {0xFFF7F8FAu, 0xFF00394Du}, // screenBackground
    {0xFF00394Du, 0xFFD6DEE5u}, // themePrimary
    {0xFFFFFFFFu, 0xFFF7F8FAu}, // appBarBackground
    {0xFF000000u, 0xFFFFFFFFu}, // appBarTitle
    {0xFF00394Du, 0xFFF7F8FAu}, // progress
}};
} // namespace

Theme::Theme(QObject *parent)
    : QObject(parent)
{
}

Theme *Theme::instance()
{
    static Theme *object = [] {
        auto *o = new Theme(nullptr);
        // Without this the QML engine could take ownership of the object create() returns and
        // delete it while C++ still uses it.
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

void Theme::setDark(bool dark)
{
    // Setting the same value emits nothing, so bindings are not evaluated again for no change.
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit changed();
}

QColor Theme::roleColor(Role role, bool dark)
{
    const auto &entry = table.at(static_cast<size_t>(role));
    // fromRgba() keeps the opacity byte; the plain QColor(QRgb) constructor would make each colour
    // opaque.
    return QColor::fromRgba(dark ? entry.dark : entry.light);
}
