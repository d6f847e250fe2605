#pragma once

#include <QPointer>
#include <QSize>

class QWindow;

// Control of the program's main window: full screen, title bar, size, minimum size and
// centring. The program uses WindowControl::instance(); tests install a fake.
class WindowControl
{
public:
    virtual ~WindowControl() = default;

    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual void setTitleBarVisible(bool visible) = 0;
    virtual QSize size() const = 0;
    virtual void setSize(const QSize &size) = 0;
    virtual void setMinimumSize(const QSize &size) = 0;
    // Places the window in the middle of its screen's available area.
    virtual void center() = 0;
    // The smaller side of the screen's available (safe) area in logical pixels; 0 without a screen.
    virtual int screenMinSize() const = 0;

    // The installed implementation; the one over the main window when none is installed.
    static WindowControl &instance();
    // Installs an implementation (not owned); null goes back to the main window's one.
    static void install(WindowControl *control);
    // Tells the main window's implementation which window it controls.
    static void useWindow(QWindow *window);
};

// The implementation over a QWindow; every call does nothing while it has no window.
class QtWindowControl final : public WindowControl
{
public:
    explicit QtWindowControl(QWindow *window = nullptr);
    void setWindow(QWindow *window);

    bool isFullScreen() const override;
    void setFullScreen(bool on) override;
    void setTitleBarVisible(bool visible) override;
    QSize size() const override;
    void setSize(const QSize &size) override;
    void setMinimumSize(const QSize &size) override;
    void center() override;
    int screenMinSize() const override;

private:
    QPointer<QWindow> m_window;
};
