#pragma once

#include <cstdint>
#include <vector>

#include "platform/raster.h"
#include "platform/runtime.h"

namespace platform {

// One frame of the game, drawn in memory in the canvas's own pixel layout
// (bytes R, G, B, A), ready to go to the page in one putImageData.
class CanvasFrame {
  public:
    // Starts a frame of `width` x `height` pixels, all background.
    void Clear(int width, int height);
    void Line(float x1, float y1, float x2, float y2, Colour colour) {
        PlotLine(frame_, x1, y1, x2, y2, Pixel(colour));
    }
    void Circle(float x, float y, float radius, Colour colour) {
        PlotCircle(frame_, x, y, radius, Pixel(colour));
    }

    [[nodiscard]] const std::uint32_t* Pixels() const { return frame_.pixels; }
    [[nodiscard]] int Width() const { return frame_.width; }
    [[nodiscard]] int Height() const { return frame_.height; }

  private:
    // As a little-endian word a canvas pixel is 0xAABBGGRR: the game's
    // colour (0x00BBGGRR) with the alpha byte set.
    static constexpr std::uint32_t Opaque = 0xFF000000U;
    static constexpr std::uint32_t Pixel(Colour colour) { return colour | Opaque; }

    std::vector<std::uint32_t> pixels_;
    PixelBuffer frame_;
};

}  // namespace platform
