// The picture of a frame, through the drawing calls the scripted runtime keeps.
#include <gtest/gtest.h>

#include <vector>

#include "game/frame_drawing.h"
#include "session/scripted_runtime.h"

namespace ship {

namespace {

using platform::DrawCall;
constexpr platform::Colour Red = 0x0000FF;
constexpr platform::Colour White = 0xFFFFFF;

// Plays no script: a runtime at tick 0 with no commands. It clears first, as a frame would, so the
// ship's and shots' calls follow the clear.
std::vector<DrawCall> Draw(const GameState& state) {
    platform::ScriptedRuntime runtime(0, {});
    runtime.SetKeepDrawing(true);
    runtime.ClearWindow();
    DrawShip(state, runtime);
    DrawShots(state, runtime);
    const std::vector<DrawCall>& drawing = runtime.Drawing();
    // Dropping the clear makes index 0 the ship's first side, so the tests index ship lines from 0
    // and shots from 3.
    return {drawing.begin() + 1, drawing.end()};  // without the clear
}

// Fields in DrawCall order: kind, both ends, colour.
DrawCall Line(float x1, float y1, float x2, float y2, platform::Colour colour) {
    return {DrawCall::Kind::Line, x1, y1, x2, y2, colour};
}

// A ship's place and heading, with its three corners as whole pixels: the nose, then the other two
// in drawing order.
struct ShipCase {
    const char* name;
    float x, y, heading;
    float nose[2], second[2], third[2];
};

// Each case expects three sides in this order: nose to second in red, second to third in white,
// third back to the nose in red.
TEST(Drawing, ShipCornersAreRoundedHalfToEven) {
    const ShipCase cases[] = {
        // 208.66 -> 209, 204.99998 -> 205; 191.33 -> 191, 205.00003 -> 205.
        {"start", 200, 200, 0, {200, 190}, {209, 205}, {191, 205}},
        {"one right turn", 200, 200, 0.2617992F, {203, 190}, {207, 207}, {190, 203}},
        // The nose's x is exactly 200.5 and 201.5: halves go to the even side.
        {"half down to even", 200.5F, 200, 0, {200, 190}, {209, 205}, {192, 205}},
        {"half up to even", 201.5F, 200, 0, {202, 190}, {210, 205}, {193, 205}},
        {"half in y", 200, 190.5F, 0, {200, 180}, {209, 195}, {191, 196}},
        {"on the left edge", 0, 0, 0, {0, -10}, {9, 5}, {-9, 5}},
    };
    for (const ShipCase& c : cases) {
        GameState state;
        state.ShipX = c.x;
        state.ShipY = c.y;
        state.Heading = c.heading;
        const std::vector<DrawCall> expected = {
            Line(c.nose[0], c.nose[1], c.second[0], c.second[1], Red),
            Line(c.second[0], c.second[1], c.third[0], c.third[1], White),
            Line(c.third[0], c.third[1], c.nose[0], c.nose[1], Red),
        };
        // The case's name labels any failure.
        EXPECT_EQ(Draw(state), expected) << c.name;
    }
}

// From the start case, the second corner lies 9 right and 5 down of the ship: 32776 and 32772.
// Both are beyond 32767, so both are held there. The nose, 10 up, is within range at 32757.
TEST(Drawing, CornersBeyondSixteenBitsAreHeldAtTheLimit) {
    GameState state;
    state.ShipX = 32767;
    state.ShipY = 32767;
    const std::vector<DrawCall> drawing = Draw(state);
    ASSERT_EQ(drawing.size(), 3U);
    EXPECT_EQ(drawing[0], Line(32767, 32757, 32767, 32767, Red));
}

// Shot centres keep their fractions, for example 10.25, with no rounding. Each circle has radius
// 1, and circles come in the order of Shots.
TEST(Drawing, ShotsAreWhiteCirclesAtTheirExactCentresNewestLast) {
    GameState state;
    state.ShipX = 200;
    state.ShipY = 200;
    EXPECT_EQ(Draw(state).size(), 3U);  // no shots, no circles

    state.Shots = {{10.25F, 20.75F, 3, 0}, {0.1F, 379.9F, 1, 2}, {413, 0, 2, 1}};
    // ShotCount is kept equal to Shots.size(), as the game's invariants require.
    state.ShotCount = 3;
    const std::vector<DrawCall> drawing = Draw(state);
    ASSERT_EQ(drawing.size(), 6U);
    EXPECT_EQ(drawing[3], (DrawCall{DrawCall::Kind::Circle, 10.25F, 20.75F, 1, 0, White}));
    EXPECT_EQ(drawing[4], (DrawCall{DrawCall::Kind::Circle, 0.1F, 379.9F, 1, 0, White}));
    EXPECT_EQ(drawing[5], (DrawCall{DrawCall::Kind::Circle, 413, 0, 1, 0, White}));
}

}  // namespace

}  // namespace ship
