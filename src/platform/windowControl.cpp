/*
 * Passes window requests on to a QWindow and decides which implementation the program talks to.
 * WindowControl::instance prefers the installed control and otherwise gives a static
 * QtWindowControl, which useWindow points at its window. The two are stored apart, so useWindow
 * reaches the static one even while another is installed.
 */
#include "windowControl.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

QtWindowControl::QtWindowControl(QWindow *window)
    : m_window(window)
{
}

void QtWindowControl::setWindow(QWindow *window)
{
    m_window = window;
}

bool QtWindowControl::isFullScreen() const
{
    return m_window && m_window->windowStates().testFlag(Qt::WindowFullScreen);
}

void QtWindowControl::setFullScreen(bool on)
{
    if (!m_window)
        return;
    // showNormal also ends a maximised or minimised state, not just full screen.
    if (on)
        m_window->showFullScreen();
    else
        m_window->showNormal();
}

void QtWindowControl::setTitleBarVisible(bool visible)
{
    if (!m_window)
        return;
    m_window->setFlag(Qt::FramelessWindowHint, !visible);
}

QSize QtWindowControl::size() const
{
    // A default QSize is -1 by -1, so isValid() tells a missing window from a real size.
    return m_window ? m_window->size() : QSize();
}

void QtWindowControl::setSize(const QSize &size)
{
    if (m_window)
        m_window->resize(size);
}

void QtWindowControl::setMinimumSize(const QSize &size)
{
    if (m_window)
        m_window->setMinimumSize(size);
}

void QtWindowControl::center()
{
    if (!m_window || !m_window->screen())
        return;
    // The area need not start at 0,0. With an area of 1920x1040 at 1920,0 and a window of 800x600,
    // the position is 1920 + 560 = 2480 and 220.
    const QRect area = m_window->screen()->availableGeometry();
    const QSize s = m_window->size();
    m_window->setPosition(area.x() + (area.width() - s.width()) / 2, area.y() + (area.height() - s.height()) / 2);
}

int QtWindowControl::screenMinSize() const
{
    QScreen *screen = m_window ? m_window->screen() : nullptr;
    // Screens belong to a QGuiApplication; the cast gives null under a plain QCoreApplication or
    // none at all, and the result is then 0.
    if (!screen && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const QSize area = screen->availableGeometry().size();
    return qMin(area.width(), area.height());
}

namespace {
WindowControl *&installedControl()
{
    static WindowControl *control = nullptr;
    return control;
}

QtWindowControl &mainWindowControl()
{
    static QtWindowControl control;
    return control;
}
} // namespace

WindowControl &WindowControl::instance()
{
    if (auto *control = installedControl())
        return *control;
    return mainWindowControl();
}

void WindowControl::install(WindowControl *control)
{
    // Only the pointer is kept, so the caller must install null or another control before
    // destroying this one.
    installedControl() = control;
}

void WindowControl::useWindow(QWindow *window)
{
    mainWindowControl().setWindow(window);
}
