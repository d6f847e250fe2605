/*
 * Replaces the device identity and the window with objects whose values are plain public fields
 * that a test can set and read. Each hands itself to its base class's install() when built and
 * passes nullptr there when destroyed. Keep one of each kind alive at a time, because the end of
 * either of two passes nullptr while the other still lives.
 */
#pragma once

#include "deviceInfo.h"
#include "windowControl.h"

#include <QSize>
#include <QString>
#include <QStringList>

// An installation identity with fixed values; installs itself while it lives.
class FakeDeviceInfo final : public DeviceInfo
{
public:
    explicit FakeDeviceInfo(QString code = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0"),
                            QString name = QStringLiteral("KIOSK-01"))
        : code(std::move(code)), name(std::move(name))
    {
        DeviceInfo::install(this);
    }
    ~FakeDeviceInfo() override { DeviceInfo::install(nullptr); }

    QString deviceCode() const override { return code; }
    QString computerName() const override { return name; }

    QString code;
    QString name;
};

// A window that records what it was told; installs itself while it lives.
class FakeWindowControl final : public WindowControl
{
public:
    FakeWindowControl() { WindowControl::install(this); }
    ~FakeWindowControl() override { WindowControl::install(nullptr); }

    bool isFullScreen() const override { return fullScreen; }
    void setFullScreen(bool on) override { fullScreen = on; calls << (on ? QStringLiteral("fullScreen") : QStringLiteral("normal")); }
    void setTitleBarVisible(bool visible) override { titleBar = visible; calls << (visible ? QStringLiteral("titleBar") : QStringLiteral("noTitleBar")); }
    QSize size() const override { return windowSize; }
    void setSize(const QSize &s) override { windowSize = s; calls << QStringLiteral("size %1x%2").arg(s.width()).arg(s.height()); }
    void setMinimumSize(const QSize &s) override { minimumSize = s; calls << QStringLiteral("minimum %1x%2").arg(s.width()).arg(s.height()); }
    void center() override { calls << QStringLiteral("center"); }
    int screenMinSize() const override { return screenMin; }

    bool fullScreen = false;
    bool titleBar = true;
    QSize windowSize{800, 600};
    // Invalid (-1 by -1) until setMinimumSize() is called; setSize() does not check against it.
    QSize minimumSize;
    int screenMin = 1000;
    // Setters and center() add an entry in call order, even when nothing changes; getters add
    // none. setFullScreen(true) and setSize(800 by 600) leave "fullScreen" and "size 800x600".
    QStringList calls;
};
