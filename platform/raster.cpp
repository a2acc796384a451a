#include "platform/raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The pixel that holds a point: pixel k covers [k, k + 1). The floor is
// taken as a cut towards zero, one lower where that went up: exact in this
// range, and no library call for the shots that sit on an edge.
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

void PlotCircleClipped(const PixelBuffer& target, float x, float y, float radius,
                       std::uint32_t value) {
    int cx = 0;
    int cy = 0;
    int r = 0;
    if (!ToPixel(x, cx) || !ToPixel(y, cy) || !ToPixel(radius + 0.5F, r) || r < 0) {
        return;
    }
    // Midpoint circle: walk one octant and mirror it into the other seven.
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

}  // namespace platform
