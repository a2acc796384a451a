#include "platform/raster.h"

#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

// Coordinates further out than this cannot touch the buffer and are not
// worth converting; it also keeps NaN and infinities out of integer casts.
constexpr float FarOut = 1.0e6F;

// The pixel that holds a point: pixel k covers [k, k + 1).
bool ToPixel(float v, int& pixel) {
    if (!(v > -FarOut && v < FarOut)) {
        return false;
    }
    pixel = static_cast<int>(std::floor(v));
    return true;
}

void Plot(const PixelBuffer& target, int x, int y, std::uint32_t value) {
    if (x >= 0 && y >= 0 && x < target.width && y < target.height) {
        target.pixels[static_cast<std::ptrdiff_t>(y) * target.pitch + x] = value;
    }
}

}  // namespace

void FillPixels(const PixelBuffer& target, std::uint32_t value) {
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        for (int x = 0; x < target.width; ++x) {
            row[x] = value;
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
