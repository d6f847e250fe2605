/*
 * Keeps two points: where the map starts and where its camera stands, the latter being the one
 * handed back on confirm. open sets both, and between its calls only onCameraMove changes the
 * second. The location button writes no point itself: currentLocation questions the service step
 * by step and has the controller animate the map, whose camera moves then bring the new point in.
 * Each wait there goes through Lifetime::whileAlive, and an empty result ends the road before a
 * member is touched.
 */
#include "mapPickerModel.h"

#include "appSettings.h"
#include "lifetime.h"

#include <QDebug>

// The location service is made when the location button is first used.
MapPickerModel::MapPickerModel(QObject *parent) : MapPickerModel(nullptr, parent) {}

MapPickerModel::MapPickerModel(std::shared_ptr<LocationService> location, QObject *parent)
    : ViewModel(parent)
    , m_location(std::move(location))
{
}

void MapPickerModel::open(double latitude, double longitude)
{
    m_initial = GeoPoint::normalised(latitude, longitude);
    m_center = m_initial;
    emit initialChanged();
    emit centerChanged();
}

void MapPickerModel::onMapCreated(QObject *object)
{
    // The cast gives null for an object that is not a MapController; that null replaces a
    // controller held before, and hasController turns false.
    auto *controller = qobject_cast<MapController *>(object);
    if (m_controller == controller)
        return;
    m_controller = controller;
    emit controllerChanged();
}

void MapPickerModel::onCameraMove(double latitude, double longitude)
{
    // Normalised before the comparison because m_center is held in that form; a repeated position
    // then emits nothing.
    const GeoPoint next = GeoPoint::normalised(latitude, longitude);
    if (next == m_center)
        return;
    m_center = next;
    emit centerChanged();
}

QString MapPickerModel::attribution() const
{
    return AppSettings::instance().mapAttribution;
}

QVariantMap MapPickerModel::chosenPoint() const
{
    return {{QStringLiteral("latitude"), m_center.latitude}, {QStringLiteral("longitude"), m_center.longitude}};
}

void MapPickerModel::getCurrentLocation()
{
    // A QCoro task starts at the call and runs on after its task object is dropped, so the result
    // can be ignored.
    currentLocation();
}

QCoro::Task<> MapPickerModel::currentLocation()
{
    if (!m_location)
        m_location = LocationService::make();
    // The service stays while this road runs, even when the page closes meanwhile.
    const std::shared_ptr<LocationService> location = m_location;
    if (!location)
        co_return;
    const std::optional<bool> enabled = co_await Lifetime::whileAlive(this, location->serviceEnabled());
    if (!enabled)
        co_return;
    if (!*enabled) {
        emit snackRequested(serviceOffText(), snackDurationMs);
        co_return;
    }
    std::optional<LocationPermission> permission = co_await Lifetime::whileAlive(this, location->checkPermission());
    if (!permission)
        co_return;
    if (*permission == LocationPermission::denied) {
        permission = co_await Lifetime::whileAlive(this, location->requestPermission());
        if (!permission)
            co_return;
        if (*permission == LocationPermission::denied) {
            emit snackRequested(deniedText(), snackDurationMs);
            co_return;
        }
    }
    // Stands after the denied block because this answer can come from the first check or from the
    // request just made.
    if (*permission == LocationPermission::deniedForever) {
        emit snackRequested(deniedForeverText(), snackDurationMs);
        co_return;
    }
    const std::optional<PositionAnswer> answer = co_await Lifetime::whileAlive(this, location->currentPosition());
    if (!answer)
        co_return;
    if (!answer->point) {
        qWarning().noquote() << errorPrefix() + answer->error;
        co_return;
    }
    // Without a controller (the map is not ready) nothing moves. The chosen point follows the
    // camera's moves, as for a move by hand.
    if (m_controller)
        m_controller->animateTo(answer->point->latitude, answer->point->longitude, locationZoom);
}
