// The frame the backends draw in memory: each system's pixel layout gets
// the game's colours right, a frame of its own is all background at every
// clear, a frame drawn into someone else's pixels stays inside them, and a
// frame enlarged for a high-DPI window is whole blocks of its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "game/runtime.h"
#include "platform/raster.h"
#include "platform/software_frame.h"

namespace platform {

namespace {

constexpr Colour Red = 0x0000FF;  // 0x00BBGGRR
constexpr Colour Green = 0x00FF00;
constexpr Colour Blue = 0xFF0000;
constexpr Colour White = 0xFFFFFF;
constexpr Colour Mixed = 0x563412;  // red 0x12, green 0x34, blue 0x56

struct LayoutCase {
    const char* name;
    PixelLayout layout;
    std::uint32_t red, green, blue, white, black, mixed;
};

TEST(SoftwareFrame, EachLayoutPutsTheChannelsWhereItsSystemReadsThem) {
    const LayoutCase cases[] = {
        {"Windows bitmap 0x00RRGGBB", DibLayout, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0,
         0x123456},
        {"canvas RGBA bytes", CanvasLayout, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF,
         0xFF000000, 0xFF563412},
        // A surface with an alpha channel, ARGB: alpha is always opaque.
        {"ARGB surface", PixelLayout{16, 8, 0, 0, 0, 0, 0xFF000000}, 0xFFFF0000, 0xFF00FF00,
         0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF123456},
        // Fewer bits than a byte: each channel keeps its top bits (5, 6, 5).
        {"16-bit 5-6-5 channels", PixelLayout{11, 5, 0, 3, 2, 3, 0}, 0xF800, 0x07E0, 0x001F, 0xFFFF,
         0, (0x12U >> 3U << 11U) | (0x34U >> 2U << 5U) | (0x56U >> 3U)},
    };
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(c.layout.Pixel(Red), c.red) << c.name;
        EXPECT_EQ(c.layout.Pixel(Green), c.green) << c.name;
        EXPECT_EQ(c.layout.Pixel(Blue), c.blue) << c.name;
        EXPECT_EQ(c.layout.Pixel(White), c.white) << c.name;
        EXPECT_EQ(c.layout.Pixel(Background), c.black) << c.name;
        EXPECT_EQ(c.layout.Pixel(Mixed), c.mixed) << c.name;
    }
}

TEST(SoftwareFrame, ACanvasPixelIsRedGreenBlueAlphaInMemory) {
    SoftwareFrame frame(CanvasLayout);
    frame.Clear(3, 3);
    frame.Circle(1.0F, 1.0F, 1.0F, Mixed);  // the four pixels beside (1, 1)
    std::uint8_t bytes[4] = {};
    std::memcpy(bytes, frame.Pixels() + 1, sizeof bytes);  // (1, 0)
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(bytes[2], 0x56);
    EXPECT_EQ(bytes[3], 0xFF);
    std::memcpy(bytes, frame.Pixels(), sizeof bytes);  // (0, 0): background
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0xFF);
}

std::vector<std::uint32_t> Copy(const SoftwareFrame& frame) {
    return {frame.Pixels(), frame.Pixels() + std::ptrdiff_t{frame.Height()} * frame.Pitch()};
}

TEST(SoftwareFrame, AFrameOfItsOwnIsAllBackgroundAtEachClear) {
    SoftwareFrame frame(DibLayout);
    EXPECT_FALSE(frame.HasPixels());
    frame.Line(0.0F, 0.0F, 3.0F, 0.0F, White);  // no pixels yet: nothing to draw on

    frame.Clear(4, 3);
    ASSERT_TRUE(frame.HasPixels());
    EXPECT_EQ(frame.Width(), 4);
    EXPECT_EQ(frame.Height(), 3);
    EXPECT_EQ(frame.Pitch(), 4);
    frame.Line(0.0F, 2.0F, 3.0F, 2.0F, Red);
    EXPECT_EQ(Copy(frame), (std::vector<std::uint32_t>{0, 0, 0, 0,  //
                                                       0, 0, 0, 0,  //
                                                       0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}));

    // The same size again: the same pixels, cleared, with nothing made anew.
    const std::uint32_t* pixels = frame.Pixels();
    frame.Clear(4, 3);
    EXPECT_EQ(frame.Pixels(), pixels);
    EXPECT_EQ(Copy(frame), std::vector<std::uint32_t>(12, 0));

    // A new size: pixels of that size, all background.
    frame.Line(0.0F, 0.0F, 3.0F, 0.0F, White);
    frame.Clear(2, 5);
    EXPECT_EQ(frame.Width(), 2);
    EXPECT_EQ(frame.Height(), 5);
    EXPECT_EQ(frame.Pitch(), 2);
    EXPECT_EQ(Copy(frame), std::vector<std::uint32_t>(10, 0));

    // A window shrunk to nothing: no pixels, and drawing is harmless.
    frame.Clear(0, 5);
    EXPECT_FALSE(frame.HasPixels());
    frame.Circle(1.0F, 1.0F, 1.0F, White);
    frame.Clear(3, -1);
    EXPECT_FALSE(frame.HasPixels());
    frame.Clear(2, 2);
    EXPECT_EQ(Copy(frame), std::vector<std::uint32_t>(4, 0));
}

TEST(SoftwareFrame, DrawnIntoGivenPixelsItStaysWithinTheirWidth) {
    // Three rows of three pixels, each row five pixels apart in memory, as
    // a surface with padding at the end of each row keeps them.
    constexpr std::uint32_t Untouched = 0xDEADBEEF;
    std::vector<std::uint32_t> surface(15, Untouched);
    const PixelLayout argb{16, 8, 0, 0, 0, 0, 0xFF000000};
    SoftwareFrame frame(DibLayout);
    frame.DrawInto({surface.data(), 3, 3, 5}, argb);
    ASSERT_EQ(frame.Pixels(), surface.data());

    frame.Clear();
    frame.Line(-5.0F, 1.0F, 10.0F, 1.0F, Green);
    frame.Circle(2.0F, 2.0F, 1.0F, Blue);  // its right and lower pixels fall outside
    constexpr std::uint32_t B = 0xFF000000;
    constexpr std::uint32_t G = 0xFF00FF00;
    constexpr std::uint32_t L = 0xFF0000FF;
    constexpr std::uint32_t U = Untouched;
    EXPECT_EQ(surface, (std::vector<std::uint32_t>{B, B, B, U, U,  //
                                                   G, G, L, U, U,  //
                                                   B, L, B, U, U}));

    // Once the pixels are gone, drawing leaves them alone.
    frame.Drop();
    EXPECT_FALSE(frame.HasPixels());
    const std::vector<std::uint32_t> before = surface;
    frame.Clear();
    frame.Line(0.0F, 0.0F, 2.0F, 2.0F, White);
    EXPECT_EQ(surface, before);
}

TEST(WindowScale, TheDesktopsFactorToTheNearestWholeNumberAtLeastOne) {
    const struct {
        double factor;
        int scale;
    } cases[] = {
        {1.0, 1},   {1.25, 1},         {1.49, 1},
        {1.5, 2},   {1.75, 2},         {2.0, 2},
        {2.49, 2},  {2.5, 3},          {3.0, 3},
        {0.5, 1},   {0.0, 1},          {-2.0, 1},
        {7.4, 7},   {8.0, 8},          {9.0, 8},
        {1e300, 8}, {std::nan(""), 1}, {std::numeric_limits<double>::infinity(), 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowScale(c.factor), c.scale) << c.factor;
    }
}

// A frame of 3 x 2 with a pixel of each kind, so that every block shows
// which game pixel it came from.
SoftwareFrame ThreeByTwo() {
    SoftwareFrame frame(DibLayout);
    frame.Clear(3, 2);
    frame.Line(0.0F, 0.0F, 0.0F, 0.0F, Red);    // 0xFF0000
    frame.Line(2.0F, 0.0F, 2.0F, 0.0F, White);  // 0xFFFFFF
    frame.Line(1.0F, 1.0F, 1.0F, 1.0F, Blue);   // 0x0000FF
    return frame;
}

TEST(SoftwareFrame, EnlargedEachPixelIsABlockAndTheLeftoverStripIsBackground) {
    constexpr std::uint32_t R = 0xFF0000;
    constexpr std::uint32_t W = 0xFFFFFF;
    constexpr std::uint32_t L = 0x0000FF;
    constexpr std::uint32_t U = 0xDEADBEEF;  // past the target's width: never touched
    const SoftwareFrame frame = ThreeByTwo();

    // Scale 2 into 7 x 5 pixels, rows 8 apart: one column and one row too
    // many for whole blocks, which stay black, like any stale pixel.
    std::vector<std::uint32_t> target(40, U);
    for (int y = 0; y < 5; ++y) {
        std::fill_n(target.begin() + std::ptrdiff_t{y} * 8, 7, 0x123456U);
    }
    frame.EnlargeInto({target.data(), 7, 5, 8}, 2);
    EXPECT_EQ(target, (std::vector<std::uint32_t>{R, R, 0, 0, W, W, 0, U,  //
                                                  R, R, 0, 0, W, W, 0, U,  //
                                                  0, 0, L, L, 0, 0, 0, U,  //
                                                  0, 0, L, L, 0, 0, 0, U,  //
                                                  0, 0, 0, 0, 0, 0, 0, U}));

    // Scale 1 is the frame itself; a target smaller than the frame shows
    // its top left in whole blocks, and one less than a block high none.
    std::vector<std::uint32_t> same(6, U);
    frame.EnlargeInto({same.data(), 3, 2, 3}, 1);
    EXPECT_EQ(same, Copy(frame));
    std::vector<std::uint32_t> corner(8, U);
    frame.EnlargeInto({corner.data(), 4, 2, 4}, 2);
    EXPECT_EQ(corner, (std::vector<std::uint32_t>{R, R, 0, 0, R, R, 0, 0}));
    std::vector<std::uint32_t> low(4, U);
    frame.EnlargeInto({low.data(), 4, 1, 4}, 2);
    EXPECT_EQ(low, std::vector<std::uint32_t>(4, 0));
}

TEST(SoftwareFrame, EnlargedWithoutPixelsTheTargetIsAllBackground) {
    SoftwareFrame frame(CanvasLayout);
    std::vector<std::uint32_t> target(6, 0xDEADBEEF);
    frame.EnlargeInto({target.data(), 3, 2, 3}, 2);
    EXPECT_EQ(target, std::vector<std::uint32_t>(6, 0xFF000000));

    // The layout is the one set last: the background of an ARGB surface.
    frame.SetLayout(PixelLayout{16, 8, 0, 0, 0, 0, 0xFF000000});
    frame.Clear(1, 1);
    frame.Line(0.0F, 0.0F, 0.0F, 0.0F, Red);
    frame.EnlargeInto({target.data(), 3, 2, 3}, 2);
    EXPECT_EQ(target, (std::vector<std::uint32_t>{0xFFFF0000, 0xFFFF0000, 0xFF000000,  //
                                                  0xFFFF0000, 0xFFFF0000, 0xFF000000}));
}

}  // namespace

}  // namespace platform
