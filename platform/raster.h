#pragma once

#include <cstdint>

// Plain drawing into a 32-bit pixel buffer, for the backends that build each
// frame in memory and show it in one go.
namespace platform {

struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // pixels from one row to the next
};

void FillPixels(const PixelBuffer& target, std::uint32_t value);

// A solid 1-pixel line between two points, both ends included; what falls
// outside the buffer is not drawn.
void PlotLine(const PixelBuffer& target, float x1, float y1, float x2, float y2,
              std::uint32_t value);

// The outline of a circle of the given radius, in pixels.
void PlotCircle(const PixelBuffer& target, float x, float y, float radius, std::uint32_t value);

}  // namespace platform
