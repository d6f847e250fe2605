#pragma once

#include "geoPoint.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The answer to reading or asking for the location permission.
enum class LocationPermission {
    denied,        // not given (yet): asking may still give it
    deniedForever, // refused for good: only the system's settings can give it
    granted,
};

// The device's position, or why there is none.
struct PositionAnswer
{
    std::optional<GeoPoint> point;
    QString error;
};

// The device's location service: whether it is switched on, the permission to use it, and the
// current position. The program's own reads Qt Positioning; tests install a fake through
// setFactory.
class LocationService
{
public:
    virtual ~LocationService();

    virtual QCoro::Task<bool> serviceEnabled() = 0;
    virtual QCoro::Task<LocationPermission> checkPermission() = 0;
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    // The current position at high accuracy.
    virtual QCoro::Task<PositionAnswer> currentPosition() = 0;

    using Factory = std::function<std::shared_ptr<LocationService>()>;
    // Every later make() calls it; an empty one goes back to the system's service.
    static void setFactory(Factory factory);
    static std::shared_ptr<LocationService> make();
    // The system's service (Qt Positioning's default source of the machine).
    static std::shared_ptr<LocationService> makeSystem();
};
