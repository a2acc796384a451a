#pragma once

#include "platform/raster.h"

// The game's icon: the ship, nose up, with its two red sides and white base on
// black. The window's icon and the desktop's bitmap icons are all drawn by
// this one function, so they cannot drift apart.
namespace platform {

// Fills the buffer with the icon as opaque 0xAARRGGBB pixels, edges smoothed,
// scaled to the buffer's shorter side (icons are square).
void DrawShipIcon(const PixelBuffer& target);

}  // namespace platform
