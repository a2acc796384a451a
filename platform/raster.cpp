#include "platform/raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Coordinates further out than this cannot touch the buffer and are not
// worth converting; it also keeps NaN and infinities out of integer casts.
constexpr float FarOut = 1.0e6F;

// The pixel that holds a point: pixel k covers [k, k + 1). The floor is
// taken as a cut towards zero, one lower where that went up, which is exact
// in this range and needs no library call.
bool ToPixel(float v, int& pixel) {
    if (!(v > -FarOut && v < FarOut)) {
        return false;
    }
    int cut = static_cast<int>(v);
    if (static_cast<float>(cut) > v) {
        --cut;
    }
    pixel = cut;
    return true;
}

void Plot(const PixelBuffer& target, int x, int y, std::uint32_t value) {
    if (x >= 0 && y >= 0 && x < target.width && y < target.height) {
        target.pixels[static_cast<std::ptrdiff_t>(y) * target.pitch + x] = value;
    }
}

// What the midpoint walk below draws for radius 1: the four pixels beside
// the centre. Every shot is drawn so, thousands of times a frame, so the
// bounds are tested once where the whole outline lies inside.
void PlotSmallCircle(const PixelBuffer& target, int cx, int cy, std::uint32_t value) {
    const std::ptrdiff_t pitch = target.pitch;
    if (cx >= 1 && cy >= 1 && cx < target.width - 1 && cy < target.height - 1) {
        std::uint32_t* centre = target.pixels + cy * pitch + cx;
        centre[-1] = value;
        centre[1] = value;
        centre[-pitch] = value;
        centre[pitch] = value;
        return;
    }
    Plot(target, cx + 1, cy, value);
    Plot(target, cx, cy + 1, value);
    Plot(target, cx - 1, cy, value);
    Plot(target, cx, cy - 1, value);
}

// Midpoint circle: walk one octant and mirror it into the other seven. Kept
// out of line, so that the small circles every frame is full of pay for none
// of its registers.
[[gnu::noinline]] void PlotMidpointCircle(const PixelBuffer& target, int cx, int cy, int r,
                                          std::uint32_t value) {
    int px = r;
    int py = 0;
    int decision = 1 - r;
    while (px >= py) {
        Plot(target, cx + px, cy + py, value);
        Plot(target, cx + py, cy + px, value);
        Plot(target, cx - py, cy + px, value);
        Plot(target, cx - px, cy + py, value);
        Plot(target, cx - px, cy - py, value);
        Plot(target, cx - py, cy - px, value);
        Plot(target, cx + py, cy - px, value);
        Plot(target, cx + px, cy - py, value);
        ++py;
        if (decision < 0) {
            decision += 2 * py + 1;
        } else {
            --px;
            decision += 2 * (py - px) + 1;
        }
    }
}

}  // namespace

void FillPixels(const PixelBuffer& target, std::uint32_t value) {
    if (target.width <= 0 || target.height <= 0) {
        return;
    }
    // Rows that follow on without a gap are one run. A value whose four
    // bytes are alike (black, most of all) goes to memset, which the C
    // library runs with the widest stores this processor has.
    const bool contiguous = target.pitch == target.width;
    const std::size_t runs = contiguous ? 1 : static_cast<std::size_t>(target.height);
    const std::size_t runLength = static_cast<std::size_t>(target.width) *
                                  (contiguous ? static_cast<std::size_t>(target.height) : 1);
    const auto byte = static_cast<unsigned char>(value & 0xFFU);
    const bool bytesAlike = value == byte * 0x01010101U;
    for (std::size_t run = 0; run < runs; ++run) {
        std::uint32_t* start = target.pixels + run * static_cast<std::size_t>(target.pitch);
        if (bytesAlike) {
            std::memset(start, byte, runLength * sizeof(std::uint32_t));
        } else {
            std::fill_n(start, runLength, value);
        }
    }
}

void PlotLine(const PixelBuffer& target, float x1, float y1, float x2, float y2,
              std::uint32_t value) {
    int x = 0;
    int y = 0;
    int xEnd = 0;
    int yEnd = 0;
    if (!ToPixel(x1, x) || !ToPixel(y1, y) || !ToPixel(x2, xEnd) || !ToPixel(y2, yEnd)) {
        return;
    }
    // Bresenham: every step moves one pixel along the longer axis.
    const int dx = std::abs(xEnd - x);
    const int dy = -std::abs(yEnd - y);
    const int sx = x < xEnd ? 1 : -1;
    const int sy = y < yEnd ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        Plot(target, x, y, value);
        if (x == xEnd && y == yEnd) {
            return;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void PlotCircle(const PixelBuffer& target, float x, float y, float radius, std::uint32_t value) {
    int cx = 0;
    int cy = 0;
    if (!ToPixel(x, cx) || !ToPixel(y, cy)) {
        return;
    }
    // The radius in whole pixels is the pixel that holds radius + 0.5.
    const float reach = radius + 0.5F;
    if (reach >= 1.0F && reach < 2.0F) {
        PlotSmallCircle(target, cx, cy, value);
        return;
    }
    int r = 0;
    if (!ToPixel(reach, r) || r < 0) {
        return;
    }
    PlotMidpointCircle(target, cx, cy, r, value);
}

}  // namespace platform
