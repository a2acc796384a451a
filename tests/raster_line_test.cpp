// Lines in a frame built in memory: both ends drawn, each in the pixel that
// holds it, the pixels between as near the straight line as pixels can be,
// and of a line that leaves the picture only the part inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

using Pixels = std::set<std::pair<int, int>>;

// n / d to the nearest whole number, d > 0. The cases are chosen so that
// the straight line never passes exactly between two pixels, where either
// would do; `tie` says when one does.
int Nearest(int n, int d, bool& tie) {
    int q = n / d;
    if (q * d > n) {
        --q;
    }
    const int r = n - q * d;
    tie = tie || 2 * r == d;
    return 2 * r > d ? q + 1 : q;
}

// The pixels of the straight line from the centre of pixel (x1, y1) to the
// centre of pixel (x2, y2): one for each pixel along the longer axis, and
// across it the one whose centre is nearest the line; then only those in
// the picture.
Pixels IdealLine(int x1, int y1, int x2, int y2, bool& tie) {
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    Pixels line;
    for (int i = 0; i <= steps; ++i) {
        const int x = steps == 0 ? x1 : x1 + Nearest(dx * i, steps, tie);
        const int y = steps == 0 ? y1 : y1 + Nearest(dy * i, steps, tie);
        if (x >= 0 && y >= 0 && x < Picture::Width && y < Picture::Height) {
            line.emplace(x, y);
        }
    }
    return line;
}

struct LineCase {
    const char* name;
    float x1, y1, x2, y2;
};

TEST(RasterLine, EndsAndThePixelsBetweenFollowTheStraightLine) {
    const LineCase cases[] = {
        {"a point", 5.5F, 5.5F, 5.5F, 5.5F},
        {"each end in the pixel that holds it", 2.9F, 3.0F, 7.99F, 3.5F},
        {"an end on a pixel's far side belongs to the next", 4.0F, 6.999F, 9.0F, 7.0F},
        {"along a row", 3.0F, 4.0F, 15.0F, 4.0F},
        {"down a column, edge to edge", 6.0F, 0.0F, 6.0F, 11.0F},
        {"along the bottom-right edges", 19.0F, 0.0F, 19.0F, 11.5F},
        {"diagonal", 0.0F, 0.0F, 11.0F, 11.0F},
        {"shallow", 0.0F, 0.0F, 5.0F, 2.0F},
        {"steep", 3.0F, 1.0F, 5.0F, 10.0F},
        {"falling to the left", 18.0F, 2.0F, 1.0F, 9.0F},
        {"one step across a long run", 1.0F, 5.0F, 18.0F, 6.0F},
        // Leaving the picture: only what is inside is drawn, where the whole
        // line would put it.
        {"out at the left and right", -5.0F, 3.0F, 26.0F, 8.0F},
        {"out at every edge", -4.0F, -6.0F, 23.0F, 17.0F},
        {"ends beyond two corners", -30.0F, -30.0F, 40.0F, 40.0F},
        {"an end just left of the picture", -0.5F, 5.0F, 3.2F, 5.0F},
        {"an end just below it", 8.0F, 12.0F, 8.0F, 9.0F},
        {"wholly above", -10.0F, -3.0F, 31.0F, -1.0F},
        {"wholly to the right", 20.0F, 0.0F, 41.0F, 11.0F},
    };
    for (const LineCase& c : cases) {
        const std::optional<int> x1 = PixelHolding(c.x1);
        const std::optional<int> y1 = PixelHolding(c.y1);
        const std::optional<int> x2 = PixelHolding(c.x2);
        const std::optional<int> y2 = PixelHolding(c.y2);
        ASSERT_TRUE(x1 && y1 && x2 && y2) << c.name;
        bool tie = false;
        const Pixels expected = IdealLine(*x1, *y1, *x2, *y2, tie);
        ASSERT_FALSE(tie) << c.name << ": the line passes between two pixels";
        // Either way round, the same pixels.
        for (const bool reversed : {false, true}) {
            Picture picture;
            const PixelBuffer buffer = picture.Buffer();
            if (reversed) {
                platform::PlotLine(buffer, c.x2, c.y2, c.x1, c.y1, Ink);
            } else {
                platform::PlotLine(buffer, c.x1, c.y1, c.x2, c.y2, Ink);
            }
            for (int py = 0; py < Picture::Height; ++py) {
                for (int px = 0; px < Picture::Pitch; ++px) {
                    const std::uint32_t want = px >= Picture::Width             ? Margin
                                               : expected.count({px, py}) != 0U ? Ink
                                                                                : Paper;
                    ASSERT_EQ(picture.At(px, py), want)
                        << c.name << (reversed ? ", drawn backwards" : "") << ", pixel (" << px
                        << ", " << py << ")";
                }
            }
        }
    }
}

TEST(RasterLine, AnEndNoPixelCanHoldLeavesTheLineOut) {
    // Not a number, infinite, or beyond platform::FarOut: the line is not
    // drawn at all, and nothing is touched.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const LineCase cases[] = {
        {"not a number", nan, 5.0F, 10.0F, 5.0F},
        {"infinite", 5.0F, 5.0F, 5.0F, inf},
        {"minus infinity", -inf, -inf, 3.0F, 3.0F},
        {"beyond reach", 5.0F, 5.0F, 2.0e6F, 5.0F},
    };
    for (const LineCase& c : cases) {
        Picture picture;
        const Picture untouched;
        platform::PlotLine(picture.Buffer(), c.x1, c.y1, c.x2, c.y2, Ink);
        EXPECT_EQ(picture.pixels, untouched.pixels) << c.name;
    }
}

}  // namespace
