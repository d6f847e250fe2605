#pragma once

#include "geoPoint.h"
#include "locationService.h"
#include "mapController.h"
#include "viewModel.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The map picker's decisions: the chosen point (the initial position, then always the map's
// camera target), the map's controller once the map is ready, and the location button's road:
// location off, permission denied or denied for good each end with their snack bar; otherwise
// the device's position is asked and the map, when ready, moves there at zoom 16. A failure of
// the position or the move goes to the console only.
class MapPickerModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double initialLatitude READ initialLatitude NOTIFY initialChanged)
    Q_PROPERTY(double initialLongitude READ initialLongitude NOTIFY initialChanged)
    Q_PROPERTY(double latitude READ latitude NOTIFY centerChanged)
    Q_PROPERTY(double longitude READ longitude NOTIFY centerChanged)
    Q_PROPERTY(bool hasController READ hasController NOTIFY controllerChanged)
    Q_PROPERTY(int initialZoom READ initialZoom CONSTANT)
    Q_PROPERTY(int snackMs READ snackMs CONSTANT)
    // The credit the map shows for its tiles (the setting's).
    Q_PROPERTY(QString attribution READ attribution CONSTANT)

public:
    static constexpr int startZoom = 14;
    static constexpr int locationZoom = 16;
    static constexpr int snackDurationMs = 4000;
    static QString serviceOffText() { return QStringLiteral("Location services are disabled."); }
    static QString deniedText() { return QStringLiteral("Location permissions are denied"); }
    static QString deniedForeverText() { return QStringLiteral("Location permissions are permanently denied."); }
    static QString errorPrefix() { return QStringLiteral("Error getting current location: "); }

    // The location service is LocationService::make()'s (made at the first use of the location
    // button) unless one is given.
    explicit MapPickerModel(QObject *parent = nullptr);
    MapPickerModel(std::shared_ptr<LocationService> location, QObject *parent = nullptr);

    double initialLatitude() const { return m_initial.latitude; }
    double initialLongitude() const { return m_initial.longitude; }
    double latitude() const { return m_center.latitude; }
    double longitude() const { return m_center.longitude; }
    GeoPoint center() const { return m_center; }
    bool hasController() const { return !m_controller.isNull(); }
    int initialZoom() const { return startZoom; }
    int snackMs() const { return snackDurationMs; }
    QString attribution() const;

    // The initial position, normalised; the chosen point starts there.
    Q_INVOKABLE void open(double latitude, double longitude);
    // The map is ready: its controller (a MapController) is kept for camera moves.
    Q_INVOKABLE void onMapCreated(QObject *controller);
    // Every camera movement: the chosen point is the camera's target.
    Q_INVOKABLE void onCameraMove(double latitude, double longitude);
    // The location button.
    Q_INVOKABLE void getCurrentLocation();
    QCoro::Task<> currentLocation();
    // What the page closes with on confirm: {latitude, longitude}.
    Q_INVOKABLE QVariantMap chosenPoint() const;

signals:
    void initialChanged();
    void centerChanged();
    void controllerChanged();
    // A snack bar for the page to show for durationMs.
    void snackRequested(const QString &text, int durationMs);

private:
    std::shared_ptr<LocationService> m_location;
    GeoPoint m_initial;
    GeoPoint m_center;
    QPointer<MapController> m_controller;
};
