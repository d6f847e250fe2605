/*
 * Gives tests a location service with preset answers and a map controller that only logs. Each
 * service call raises its counter first, then waits in the shared pause(), and reads its answer
 * field only after that. A test that changes a field during the delay therefore changes the answer
 * still to come, while the counter already shows the call.
 */
#pragma once

#include "locationService.h"
#include "mapController.h"

#include <QList>
#include <chrono>
#include <qcoro/qcorotimer.h>

// A location service that answers as it is told and counts what it was asked; a delay plays a
// slow service.
class FakeLocationService : public LocationService
{
public:
    bool enabled = true;
    LocationPermission permission = LocationPermission::granted;
    LocationPermission answerToRequest = LocationPermission::granted;
    PositionAnswer position{GeoPoint{47.92, 106.92}, QString()};
    std::chrono::milliseconds delay{0};

    int enabledAsked = 0;
    int permissionRead = 0;
    int permissionRequested = 0;
    int positionAsked = 0;

    QCoro::Task<bool> serviceEnabled() override
    {
        ++enabledAsked;
        co_await pause();
        co_return enabled;
    }
    QCoro::Task<LocationPermission> checkPermission() override
    {
        ++permissionRead;
        co_await pause();
        co_return permission;
    }
    QCoro::Task<LocationPermission> requestPermission() override
    {
        ++permissionRequested;
        co_await pause();
        co_return answerToRequest;
    }
    QCoro::Task<PositionAnswer> currentPosition() override
    {
        ++positionAsked;
        co_await pause();
        co_return position;
    }

private:
    QCoro::Task<> pause()
    {
        // A zero or negative delay awaits nothing, so the answer is ready without a pass through
        // the event loop.
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
    }
};

// A map controller that records the moves asked of it.
class RecordingMapController : public MapController
{
public:
    struct Move
    {
        double latitude;
        double longitude;
        double zoom;
    };
    QList<Move> moves;

    void animateTo(double latitude, double longitude, double zoom) override { moves.append({latitude, longitude, zoom}); }
};
