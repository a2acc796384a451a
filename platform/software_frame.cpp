/*
 * Keeps one game frame in 32-bit pixels and blows it up into a larger surface. A SoftwareFrame
 * points either at its own vector, which Clear with a size makes, or at a caller's buffer given to
 * DrawInto. The layout it holds decides both how colours become pixels and the background that
 * EnlargeInto fills with.
 */
#include "platform/software_frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {

// Rounds to the nearest whole number, halves up: 1.25 gives 1, 1.5 gives 2, 2.5 gives 3, and 8 or
// more gives 8.
int WindowScale(double factor) {
    // Also the answer to a figure that is no number at all.
    if (!(factor >= 1.5)) {
        return 1;
    }
    return factor >= MaxWindowScale ? MaxWindowScale : static_cast<int>(std::lround(factor));
}

void SoftwareFrame::Clear(int width, int height) {
    if (width <= 0 || height <= 0) {
        Drop();
        return;
    }
    // A frame that DrawInto last pointed at another buffer fails the first test, so it gets pixels
    // of its own again even at the same size.
    if (frame_.pixels != own_.data() || frame_.width != width || frame_.height != height) {
        own_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        frame_ = {own_.data(), width, height, width};
    }
    Clear();
}

void SoftwareFrame::DrawInto(const PixelBuffer& target, PixelLayout layout) {
    frame_ = target;
    SetLayout(layout);
}

void SoftwareFrame::Clear() {
    if (frame_.pixels != nullptr) {
        FillPixels(frame_, Pixel(Background));
    }
}

// The cached pixel was made in the old layout, so the cache starts again.
void SoftwareFrame::SetLayout(PixelLayout layout) {
    layout_ = layout;
    lastColour_ = Background;
    lastPixel_ = layout.Pixel(Background);
}

void SoftwareFrame::EnlargeInto(const PixelBuffer& target, int scale) const {
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0 || scale < 1) {
        return;
    }
    const std::uint32_t background = layout_.Pixel(Background);
    const bool drawn = frame_.pixels != nullptr;
    const int across = drawn ? std::min(frame_.width, target.width / scale) : 0;
    const int down = drawn ? std::min(frame_.height, target.height / scale) : 0;
    const auto row = [&target](int y) {
        return target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    };
    for (int y = 0; y < down; ++y) {
        // The first screen row of this row of blocks is made pixel by pixel;
        // the rest of the block's rows are copies of it.
        const std::uint32_t* from = frame_.pixels + static_cast<std::ptrdiff_t>(y) * frame_.pitch;
        std::uint32_t* const first = row(y * scale);
        if (scale == 2) {
            // The usual high-DPI scale, in a loop the compiler vectorises.
            for (std::ptrdiff_t x = 0; x < across; ++x) {
                first[2 * x] = from[x];
                first[2 * x + 1] = from[x];
            }
        } else {
            std::uint32_t* to = first;
            for (int x = 0; x < across; ++x) {
                to = std::fill_n(to, scale, from[x]);
            }
        }
        std::fill(first + std::ptrdiff_t{across} * scale, first + target.width, background);
        for (int copy = 1; copy < scale; ++copy) {
            std::copy_n(first, target.width, row(y * scale + copy));
        }
    }
    for (int y = down * scale; y < target.height; ++y) {
        std::fill_n(row(y), target.width, background);
    }
}

}  // namespace platform
