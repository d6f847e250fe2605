#include "geoPoint.h"

#include <algorithm>
#include <cmath>

double GeoPoint::clampLatitude(double latitude)
{
    if (std::isnan(latitude))
        return 0;
    return std::clamp(latitude, -90.0, 90.0);
}

double GeoPoint::wrapLongitude(double longitude)
{
    if (!std::isfinite(longitude))
        return 0;
    if (longitude >= -180 && longitude < 180)
        return longitude;
    double wrapped = std::fmod(longitude + 180, 360.0);
    if (wrapped < 0)
        wrapped += 360;
    wrapped -= 180;
    // fmod of a value just under a multiple of 360 can round up to 360 itself.
    return wrapped >= 180 ? -180 : wrapped;
}

GeoPoint GeoPoint::normalised(double latitude, double longitude)
{
    return {clampLatitude(latitude), wrapLongitude(longitude)};
}
