/*
 * Registers the bundled font file once per run and serves its family name, both to C++ and through
 * a QML singleton.
 */
#include "displayFont.h"

#include "theme.h"

#include <QFontDatabase>
#include <QQmlEngine>

namespace {
struct Registered
{
    bool bundled = false;
    QString family;
};

const Registered &registered()
{
    static const Registered once = [] {
        Registered r;
        const int id = QFontDatabase::addApplicationFont(DisplayFont::resource);
        // addApplicationFont() gives -1 on failure; the empty list then selects the theme's
        // family.
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        r.bundled = !families.isEmpty();
        r.family = r.bundled ? families.first() : Theme::instance()->fontFamily();
        return r;
    }();
    return once;
}
} // namespace

DisplayFont *DisplayFont::create(QQmlEngine *, QJSEngine *)
{
    static DisplayFont *object = [] {
        auto *o = new DisplayFont(nullptr);
        // The static pointer outlives any one engine, so no engine may delete the object.
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

QString DisplayFont::family()
{
    return registered().family;
}

bool DisplayFont::bundled()
{
    return registered().bundled;
}
