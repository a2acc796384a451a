#pragma once

#include <cstddef>
#include <cstdint>

// Plain drawing into a 32-bit pixel buffer, for the backends that build each
// frame in memory and show it in one go.
namespace platform {

// A line or circle with a coordinate further out than this, in pixels, is
// not drawn at all. The game draws only around its window, whose sides are
// at most 32767 pixels, so nothing it draws comes near; the test also keeps
// NaN and infinities out of integer casts.
inline constexpr float FarOut = 1.0e6F;

struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // pixels from one row to the next
};

void FillPixels(const PixelBuffer& target, std::uint32_t value);

// A solid 1-pixel line between two points, both ends included, each end in
// the pixel that holds it; between them one pixel for each step along the
// longer axis, the one nearest the straight line. What falls outside the
// buffer is not drawn.
void PlotLine(const PixelBuffer& target, float x1, float y1, float x2, float y2,
              std::uint32_t value);

// The outline of a circle of the given radius, in pixels, by the midpoint
// walk; what falls outside the buffer is not drawn. Kept out of line: folded
// into every caller it would make the common four-pixel case below pay for
// its registers on each of thousands of calls a frame.
[[gnu::noinline]] void PlotCircleClipped(const PixelBuffer& target, float x, float y, float radius,
                                         std::uint32_t value);

// The same circle. Most circles are the small ones of shots, thousands a
// frame and nearly all away from the edges, so that case is drawn right
// here: radius 1 (radius + 0.5 held by pixel 1) is the four pixels beside the
// centre's, and from 1 on, the pixel that holds a coordinate is the
// coordinate cut to an integer.
inline void PlotCircle(const PixelBuffer& target, float x, float y, float radius,
                       std::uint32_t value) {
    const float reach = radius + 0.5F;
    if (reach >= 1.0F && reach < 2.0F && x >= 1.0F && x < FarOut && y >= 1.0F && y < FarOut) {
        const int cx = static_cast<int>(x);
        const int cy = static_cast<int>(y);
        if (cx < target.width - 1 && cy < target.height - 1) {
            const std::ptrdiff_t pitch = target.pitch;
            std::uint32_t* centre = target.pixels + cy * pitch + cx;
            centre[-1] = value;
            centre[1] = value;
            centre[-pitch] = value;
            centre[pitch] = value;
            return;
        }
    }
    PlotCircleClipped(target, x, y, radius, value);
}

}  // namespace platform
