#pragma once

#include "enums.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The theme the member chose: light or dark. Created light; the root then applies the stored
// choice. The theme on screen is this choice, except that a kiosk always shows the light theme
// (effectiveDark). One shared, change-notifying object lives for the whole process.
class ThemeChanger : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isDark READ isDark NOTIFY changed)

public:
    // The preference of the choice; written only by toggleTheme.
    static inline const QString isDarkKey = QStringLiteral("isDark");

    // No default argument: QML must take the shared instance through create().
    explicit ThemeChanger(QObject *parent);
    static ThemeChanger *instance();
    static ThemeChanger *create(QQmlEngine *, QJSEngine *);

    bool isDark() const { return m_dark; }
    // Sets the mode without storing it; notifies when it changes.
    void setDark(bool dark);
    // Applies the stored choice: dark when "isDark" is missing.
    void loadStored();

    // Dark becomes light and light dark; the new choice is stored under "isDark". Notifies.
    QCoro::Task<> toggleTheme();
    Q_INVOKABLE void toggle();

    // Whether the screens are drawn dark: never in kiosk mode, otherwise the member's choice.
    static bool effectiveDark(bool chosenDark, AppMode mode) { return chosenDark && mode != AppMode::kiosk; }

signals:
    void changed();

private:
    bool m_dark = false;
};
