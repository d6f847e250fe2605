#pragma once

#include "mapCamera.h"

#include <QByteArray>
#include <QImage>

// The demo's map tiles: a drawn town of streets, avenues, blocks, parks and ponds that runs on
// across tiles (everything is laid out in the world's pixels of the tile's zoom), with the
// tile's "z/x/y" written faintly in its corner. Drawn without fonts, so the demo service needs
// no windowing system.
namespace DemoTiles {
QImage draw(const MapTile &tile);
QByteArray png(const MapTile &tile);
} // namespace DemoTiles
