#pragma once

#include <SDL.h>

#include "platform/software_frame.h"

namespace platform {

// The pixel layout of a 32-bit SDL surface, so that the frame is drawn
// straight into the surface whatever order the display keeps the channels
// in; every alpha bit is set.
inline PixelLayout SurfaceLayout(const SDL_PixelFormat& format) {
    return {format.Rshift, format.Gshift, format.Bshift, format.Rloss,
            format.Gloss,  format.Bloss,  format.Amask};
}

}  // namespace platform
