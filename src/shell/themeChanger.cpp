/*
 * Holds the chosen theme in one shared object. loadStored() goes through setDark(), which changes
 * memory only, while toggleTheme() also writes the preference.
 */
#include "themeChanger.h"

#include "preferences.h"
#include "shellLogging.h"

#include <QQmlEngine>

ThemeChanger::ThemeChanger(QObject *parent)
    : QObject(parent)
{
}

ThemeChanger *ThemeChanger::instance()
{
    static ThemeChanger *changer = [] {
        auto *c = new ThemeChanger(nullptr);
        QQmlEngine::setObjectOwnership(c, QQmlEngine::CppOwnership);
        return c;
    }();
    return changer;
}

ThemeChanger *ThemeChanger::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

void ThemeChanger::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit changed();
}

void ThemeChanger::loadStored()
{
    setDark(Preferences::instance().getBool(isDarkKey, true));
}

QCoro::Task<> ThemeChanger::toggleTheme()
{
    const bool dark = !m_dark;
    // A failed write is only logged: the theme still changes for this run.
    if (!Preferences::instance().setBool(isDarkKey, dark))
        qCWarning(lcShell) << "the theme choice could not be stored";
    m_dark = dark;
    emit changed();
    co_return;
}

void ThemeChanger::toggle()
{
    // The task needs no awaiting: toggleTheme() has no suspension point and is finished when it
    // returns.
    toggleTheme();
}
