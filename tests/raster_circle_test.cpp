// Pixel drawing for the backends that build a frame in memory: the quick way
// small circles and clears are drawn must put down exactly the pixels the
// plain way does, and nothing outside the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "fixtures/test_picture.h"
#include "platform/raster.h"

namespace {

using platform::PixelBuffer;

using ship::test_support::Ink;
using ship::test_support::Margin;
using ship::test_support::Paper;
using ship::test_support::Picture;
using ship::test_support::PixelHolding;

// Where a radius-1 outline goes: the four pixels beside the one that holds
// the centre; those outside the picture are dropped.
std::set<std::pair<int, int>> FourBeside(float x, float y) {
    std::set<std::pair<int, int>> inked;
    const std::optional<int> cx = PixelHolding(x);
    const std::optional<int> cy = PixelHolding(y);
    if (!cx || !cy) {
        return inked;
    }
    for (const auto& [px, py] :
         {std::pair{*cx - 1, *cy}, {*cx + 1, *cy}, {*cx, *cy - 1}, {*cx, *cy + 1}}) {
        if (px >= 0 && py >= 0 && px < Picture::Width && py < Picture::Height) {
            inked.emplace(px, py);
        }
    }
    return inked;
}

TEST(RasterCircle, RadiusOneIsTheFourPixelsBesideTheCentre) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float centres[][2] = {{10.0F, 6.0F},  {10.99F, 6.5F},     {1.0F, 1.0F},    {0.999F, 5.0F},
                                {0.0F, 0.0F},   {-0.5F, 5.0F},      {-1.0F, 5.0F},   {-1.5F, 5.0F},
                                {19.0F, 11.0F}, {18.999F, 10.999F}, {20.0F, 5.0F},   {20.5F, 5.0F},
                                {21.0F, 5.0F},  {5.0F, 12.0F},      {5.0F, 12.9F},   {5.0F, -0.25F},
                                {-0.0F, -0.0F}, {1.0e7F, 5.0F},     {5.0F, -1.0e7F}, {nan, 5.0F},
                                {5.0F, inf},    {-inf, -inf}};
    for (const auto& [x, y] : centres) {
        Picture picture;
        PixelBuffer buffer = picture.Buffer();
        platform::PlotCircle(buffer, x, y, 1.0F, Ink);
        const auto expected = FourBeside(x, y);
        for (int py = 0; py < Picture::Height; ++py) {
            for (int px = 0; px < Picture::Pitch; ++px) {
                const std::uint32_t want = px >= Picture::Width             ? Margin
                                           : expected.count({px, py}) != 0U ? Ink
                                                                            : Paper;
                ASSERT_EQ(picture.At(px, py), want)
                    << "centre (" << x << ", " << y << "), pixel (" << px << ", " << py << ")";
            }
        }
    }
}

TEST(RasterCircle, QuickPathDrawsWhatTheMidpointWalkDraws) {
    // Centres on a quarter-pixel grid from beyond one edge to beyond the
    // other, at radii that round to 0, 1, 2 and 4 pixels.
    const float radii[] = {0.3F, 0.5F, 0.75F, 1.0F, 1.4999F, 1.5F, 2.0F, 3.7F};
    for (const float radius : radii) {
        for (int row = -10; row <= 4 * Picture::Height + 10; ++row) {
            for (int column = -10; column <= 4 * Picture::Width + 10; ++column) {
                const float x = static_cast<float>(column) / 4;
                const float y = static_cast<float>(row) / 4;
                Picture quick;
                Picture walked;
                PixelBuffer quickBuffer = quick.Buffer();
                PixelBuffer walkedBuffer = walked.Buffer();
                platform::PlotCircle(quickBuffer, x, y, radius, Ink);
                platform::PlotCircleClipped(walkedBuffer, x, y, radius, Ink);
                ASSERT_EQ(quick.pixels, walked.pixels)
                    << "centre (" << x << ", " << y << "), radius " << radius;
            }
        }
    }
}

TEST(RasterFill, CoversEveryVisiblePixelAndNoneBetweenRows) {
    // Black and white go through the byte-wise clear, the others pixel by
    // pixel; rows with and without a gap after them.
    for (const std::uint32_t value : {0x00000000U, 0xFFFFFFFFU, 0x00FFFFFFU, 0x01010101U}) {
        for (const int pitch : {Picture::Width, Picture::Pitch}) {
            Picture picture;
            const PixelBuffer buffer{picture.pixels.data(), Picture::Width, Picture::Height, pitch};
            platform::FillPixels(buffer, value);
            for (int y = 0; y < Picture::Height; ++y) {
                for (int x = 0; x < pitch; ++x) {
                    const auto index =
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) +
                        static_cast<std::size_t>(x);
                    const bool visible = x < Picture::Width;
                    const std::uint32_t before =
                        (index % Picture::Pitch) < Picture::Width ? Paper : Margin;
                    ASSERT_EQ(picture.pixels[index], visible ? value : before)
                        << "value " << value << ", pitch " << pitch << ", pixel (" << x << ", " << y
                        << ")";
                }
            }
            // Past the last row nothing changed.
            for (std::size_t i =
                     static_cast<std::size_t>(Picture::Height) * static_cast<std::size_t>(pitch);
                 i < picture.pixels.size(); ++i) {
                const std::uint32_t before = (i % Picture::Pitch) < Picture::Width ? Paper : Margin;
                ASSERT_EQ(picture.pixels[i], before) << "value " << value << ", index " << i;
            }
        }
    }
}

}  // namespace
