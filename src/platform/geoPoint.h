#pragma once

#include <QMetaType>

// A place on the earth in degrees. A point made through `normalised` has its latitude in
// [-90, 90] (a larger or smaller value is clamped) and its longitude in [-180, 180) (a value
// outside is wrapped: ((lon + 180) mod 360) - 180, so 180 is -180 and 190 is -170).
struct GeoPoint
{
    double latitude = 0;
    double longitude = 0;

    static GeoPoint normalised(double latitude, double longitude);
    static double clampLatitude(double latitude);
    static double wrapLongitude(double longitude);

    friend bool operator==(const GeoPoint &, const GeoPoint &) = default;
};

Q_DECLARE_METATYPE(GeoPoint)
