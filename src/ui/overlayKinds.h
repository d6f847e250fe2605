#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The QML file that shows each dialog kind of the overlay bridge. The overlay host makes a file's
// component when a dialog of it first opens, so the window's first frame waits for none of the
// dialog files (nor for the modules they import).
class OverlayKinds : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The kit's file of a kit kind (OverlayBridge::kindName); any other kind is itself the
    // address of its file.
    Q_INVOKABLE static QString source(const QString &kind);
};
