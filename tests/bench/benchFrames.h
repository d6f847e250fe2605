#pragma once

#include <QEventLoop>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>

// Asks the window for a frame and returns as soon as it has been swapped (false after three
// seconds without one). The screen harness's own wait polls with pauses of up to 10 ms, which
// would count as frame time in a benchmark.
inline bool nextFrame(QQuickWindow *window)
{
    QEventLoop loop;
    bool drawn = false;
    const auto swapped = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        drawn = true;
        loop.quit();
    });
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    window->update();
    loop.exec();
    QObject::disconnect(swapped);
    return drawn;
}
