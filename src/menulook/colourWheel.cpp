/*
 * Converts between points on a hue and saturation disc and QColor, using Qt's HSV floats from 0 to
 * 1. Brightness has no place on the disc and is handled separately.
 */
#include "colourWheel.h"

#include "smallUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

QColor ColourWheel::colourAt(double dx, double dy, double radius, double brightness)
{
    if (radius <= 0)
        return QColor::fromHsvF(0, 0, std::clamp(brightness, 0.0, 1.0));
    // Screen y grows downwards; the hue grows counter-clockwise as drawn.
    double angle = std::atan2(-dy, dx) / (2 * std::numbers::pi);
    // atan2 gives half a turn either way: straight down (dx 0, dy 1) is -0.25 and becomes 0.75.
    if (angle < 0)
        angle += 1;
    const double saturation = std::clamp(std::hypot(dx, dy) / radius, 0.0, 1.0);
    // Adding 1 to a tiny negative angle can round to exactly 1, which fmod brings back to 0.
    return QColor::fromHsvF(float(std::fmod(angle, 1.0)), float(saturation), float(std::clamp(brightness, 0.0, 1.0)));
}

QPointF ColourWheel::positionOf(const QColor &colour, double radius)
{
    const QColor hsv = colour.toHsv();
    // Qt gives greys the hue -1.
    const double hue = std::max(0.0f, hsv.hsvHueF());
    const double distance = hsv.hsvSaturationF() * radius;
    const double angle = hue * 2 * std::numbers::pi;
    return QPointF(distance * std::cos(angle), -distance * std::sin(angle));
}

double ColourWheel::brightnessOf(const QColor &colour)
{
    return colour.toHsv().valueF();
}

QColor ColourWheel::withBrightness(const QColor &colour, double brightness)
{
    const QColor hsv = colour.toHsv();
    return QColor::fromHsvF(std::max(0.0f, hsv.hsvHueF()), hsv.hsvSaturationF(), float(std::clamp(brightness, 0.0, 1.0)));
}

QString ColourWheel::hexOf(const QColor &colour)
{
    return HexColor::toHex(colour);
}
