#pragma once

#include <string>

// The game's icon as a scalable picture.
namespace ship::icon {

// An SVG document of the icon on a 64-unit square canvas, written from the
// figure that draws the bitmap icons (platform/ship_icon.h).
std::string ShipIconSvg();

}  // namespace ship::icon
