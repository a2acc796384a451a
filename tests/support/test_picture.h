#pragma once

// A small frame in memory for the raster tests, and the geometry their
// expected pixels are worked out from.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/raster.h"

namespace ship::test_support {

inline constexpr std::uint32_t Paper = 0x11223344;
inline constexpr std::uint32_t Ink = 0xFFFFFF;
// Pixels past the end of each row, which nothing may touch.
inline constexpr std::uint32_t Margin = 0xDEADBEEF;

// A small picture whose rows are further apart than its width, as window
// surfaces often are, with the gap filled with a marker.
struct Picture {
    static constexpr int Width = 20;
    static constexpr int Height = 12;
    static constexpr int Pitch = 23;

    Picture() : pixels(static_cast<std::size_t>(Pitch) * Height, Margin) {
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                At(x, y) = Paper;
            }
        }
    }
    platform::PixelBuffer Buffer() { return {pixels.data(), Width, Height, Pitch}; }
    std::uint32_t& At(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * Pitch + static_cast<std::size_t>(x)];
    }

    std::vector<std::uint32_t> pixels;
};

// How far out of the picture, in pixels, the tests' coordinates go.
inline constexpr int Reach = 64;

// The pixel that holds a coordinate: pixel k covers [k, k + 1). Found by
// looking at each pixel's span in turn, out to Reach on either side.
inline std::optional<int> PixelHolding(float v) {
    for (int k = -Reach; k < Reach; ++k) {
        if (static_cast<float>(k) <= v && v < static_cast<float>(k + 1)) {
            return k;
        }
    }
    return std::nullopt;
}

}  // namespace ship::test_support
