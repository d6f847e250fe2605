#pragma once

#include <QObject>
#include <qqmlintegration.h>

// What a map view hands over once it is ready: camera moves from code. The map reports every
// step of a move as its camera moves, as for a move by hand.
class MapController : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    // Starts an animated move of the camera to the point at the zoom and returns at once.
    Q_INVOKABLE virtual void animateTo(double latitude, double longitude, double zoom) = 0;
};
