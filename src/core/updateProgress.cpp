/*
 * Holds the single progress state shared by C++ and QML: setters announce changed() for redrawing,
 * and closed() releases the update waiting for the dialog.
 */
#include "updateProgress.h"

#include <QQmlEngine>

UpdateProgress::UpdateProgress(QObject *parent)
    : QObject(parent)
{
}

UpdateProgress *UpdateProgress::instance()
{
    static UpdateProgress *object = [] {
        auto *o = new UpdateProgress(nullptr);
        // Keeps the QML engine from deleting an object that C++ still uses.
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

UpdateProgress *UpdateProgress::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

void UpdateProgress::setProgress(int progress)
{
    progress = qBound(0, progress, 100);
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit changed();
}

void UpdateProgress::show()
{
    m_progress = 0;
    m_open = true;
    emit changed();
}

void UpdateProgress::close()
{
    if (!m_open)
        return;
    // Cleared before the signals, so listeners already read the dialog as closed.
    m_open = false;
    emit changed();
    emit closed();
}
