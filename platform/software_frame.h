#pragma once

#include <cstdint>
#include <vector>

#include "game/runtime.h"
#include "platform/raster.h"

namespace platform {

// Where a 32-bit pixel keeps each channel: a colour becomes a pixel by
// shifts alone, so drawing a shot calls into nothing. Each 8-bit channel
// loses its low `loss` bits and moves up by `shift`; `opaque` (every alpha
// bit) is set in every pixel.
struct PixelLayout {
    std::uint8_t redShift = 0;
    std::uint8_t greenShift = 8;
    std::uint8_t blueShift = 16;
    std::uint8_t redLoss = 0;
    std::uint8_t greenLoss = 0;
    std::uint8_t blueLoss = 0;
    std::uint32_t opaque = 0;

    // The pixel of a colour (0x00BBGGRR).
    [[nodiscard]] constexpr std::uint32_t Pixel(Colour colour) const {
        const std::uint32_t red = colour & 0xFFU;
        const std::uint32_t green = (colour >> 8U) & 0xFFU;
        const std::uint32_t blue = (colour >> 16U) & 0xFFU;
        return ((red >> redLoss) << redShift) | ((green >> greenLoss) << greenShift) |
               ((blue >> blueLoss) << blueShift) | opaque;
    }
};

// A Windows device-independent bitmap's pixel: 0x00RRGGBB.
inline constexpr PixelLayout DibLayout{16, 8, 0, 0, 0, 0, 0};
// A canvas's pixel, bytes R, G, B, A in memory: as a little-endian word,
// 0xAABBGGRR, the game's own colour with the alpha byte set.
inline constexpr PixelLayout CanvasLayout{0, 8, 16, 0, 0, 0, 0xFF000000U};

// The largest window scale taken: beyond it a desktop's figure is more
// likely wrong than a screen that dense.
inline constexpr int MaxWindowScale = 8;

// The whole-number scale of a window on a desktop that enlarges everything
// by `factor` (1 at 96 DPI): the nearest whole number, at least 1, so that
// at 125% a game pixel stays one screen pixel and at 150% or 200% it is a
// block of 2 x 2. Each game pixel is a whole block, so no line is ever
// drawn thicker or thinner than another, or smoothed.
[[nodiscard]] int WindowScale(double factor);

// One frame of the game drawn in memory with the shared raster, for the
// backends that show a whole frame in one go. Its pixels are either its own
// (Clear with a size makes them) or someone else's, such as a window
// surface's (DrawInto). Until it has pixels, drawing does nothing.
class SoftwareFrame {
  public:
    explicit SoftwareFrame(PixelLayout layout) { SetLayout(layout); }

    // Starts a frame of `width` x `height` pixels of its own, all
    // background. Its pixels are made again only when the size changes; a
    // size of nothing leaves it without pixels.
    void Clear(int width, int height);
    // From now on draws into `target`, whose pixels are laid out as `layout`
    // says and stay where they are until the next DrawInto or Drop.
    void DrawInto(const PixelBuffer& target, PixelLayout layout);
    // Starts a frame in the pixels it has, all background.
    void Clear();
    // No pixels any more (those drawn into are gone).
    void Drop() { frame_ = {}; }

    void Line(float x1, float y1, float x2, float y2, Colour colour) {
        if (frame_.pixels != nullptr) {
            PlotLine(frame_, x1, y1, x2, y2, Pixel(colour));
        }
    }
    void Circle(float x, float y, float radius, Colour colour) {
        if (frame_.pixels != nullptr) {
            PlotCircle(frame_, x, y, radius, Pixel(colour));
        }
    }

    // Shows the frame in `target`, laid out as the frame is, with each of
    // its pixels a block of `scale` x `scale` from the top left. Whatever of
    // `target` the blocks do not cover (a strip narrower than a block, or
    // all of it while the frame has no pixels) is background.
    void EnlargeInto(const PixelBuffer& target, int scale) const;

    // From now on makes its pixels in `layout` (a frame of its own that is
    // enlarged into a surface laid out that way).
    void SetLayout(PixelLayout layout);

    [[nodiscard]] bool HasPixels() const { return frame_.pixels != nullptr; }
    [[nodiscard]] const std::uint32_t* Pixels() const { return frame_.pixels; }
    [[nodiscard]] int Width() const { return frame_.width; }
    [[nodiscard]] int Height() const { return frame_.height; }
    [[nodiscard]] int Pitch() const { return frame_.pitch; }
    [[nodiscard]] const PixelBuffer& Buffer() const { return frame_; }

  private:
    // Nearly every drawing call of a frame has the colour of the one before
    // (thousands of shots, all white): its pixel is kept rather than made
    // again each time.
    std::uint32_t Pixel(Colour colour) {
        if (colour != lastColour_) {
            lastColour_ = colour;
            lastPixel_ = layout_.Pixel(colour);
        }
        return lastPixel_;
    }

    PixelLayout layout_;
    Colour lastColour_ = Background;
    std::uint32_t lastPixel_ = 0;
    std::vector<std::uint32_t> own_;
    PixelBuffer frame_;
};

}  // namespace platform
