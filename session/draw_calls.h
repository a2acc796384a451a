#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/runtime.h"
#include "platform/software_frame.h"

namespace platform {

// One drawing call as the game made it, kept to be drawn or printed later.
struct DrawCall {
    enum class Kind : std::uint8_t { Clear, Line, Circle };
    Kind kind = Kind::Clear;
    float a = 0, b = 0, c = 0, d = 0;  // line: x1 y1 x2 y2; circle: x y radius
    Colour colour = 0;

    friend bool operator==(const DrawCall&, const DrawCall&) = default;
};

// The most pixels one picture of a frame may have: a 16384 x 4096 window,
// or four screens of 8K side by side. A script can state a larger window;
// its frames are refused rather than drawn into gigabytes.
inline constexpr std::int64_t MaxPictureArea = std::int64_t{1} << 26;

// Why a picture of `width` x `height` pixels is refused ("W x H pixels is
// more than a picture may have (N)"), or an empty string when it is not.
[[nodiscard]] std::string PictureTooLarge(int width, int height);

// A frame's kept calls turned into the picture a window showed: `picture`
// becomes `width` x `height` pixels of background (no pixels at all for a
// window with no area), then each call is drawn in turn by the raster every
// window uses. ship-replay --png and the session viewer both draw their
// frames here, so their pictures are the same pixels.
void PaintFrame(SoftwareFrame& picture, int width, int height, std::span<const DrawCall> calls);

}  // namespace platform
