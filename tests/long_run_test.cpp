// Long runs on the scripted clock: the tick's two wraps, a start at a negative
// tick, held fire up to the shot counter's limit and past it, and a client
// area that shrinks to nothing and comes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "fixtures/preloaded_shots.h"
#include "session/scripted_runtime.h"
#include "tests/replay_fixture.h"

namespace ship {

namespace {

using platform::DrawCall;

constexpr std::int16_t KeyCtrl = 17;
constexpr std::int16_t KeyUp = 38;
constexpr std::int16_t KeyRight = 39;
constexpr std::int32_t FrameMs = ScriptBuilder::FrameMs;
constexpr int FramesPerShot = 8;  // 200 ms between shots at 25 ms a frame
constexpr std::int16_t ShotLimit = std::numeric_limits<std::int16_t>::max();

// What one shown frame held.
struct FrameSeen {
    std::int32_t tick = 0;
    std::int32_t lastShotTick = 0;
    std::int16_t shotCount = 0;
    float shipX = 0;
    float shipY = 0;
    float heading = 0;
    int lines = 0;
    int circles = 0;
};

// Plays `script` and sums up every shown frame.
std::vector<FrameSeen> PlayFrames(const ScriptBuilder& script, const Preload& preload = {},
                                  GameState* last = nullptr) {
    std::vector<FrameSeen> frames;
    const Ending ending = PlayWatched(
        script.Built(),
        [&](const GameState& s, const std::vector<DrawCall>& drawing) {
            FrameSeen seen{s.LastFrameTick, s.LastShotTick, s.ShotCount, s.ShipX,
                           s.ShipY,         s.Heading,      0,           0};
            for (const DrawCall& call : drawing) {
                seen.lines += call.kind == DrawCall::Kind::Line ? 1 : 0;
                seen.circles += call.kind == DrawCall::Kind::Circle ? 1 : 0;
            }
            frames.push_back(seen);
        },
        preload);
    EXPECT_EQ(ending.status, 0);
    if (last != nullptr) {
        *last = ending.last;
    }
    return frames;
}

// The tick `ms` after `start` on the 32-bit system clock, worked out in 64
// bits and folded back into the signed range.
std::int32_t TickAfter(std::int32_t start, std::int64_t ms) {
    constexpr std::int64_t Span = std::int64_t{1} << 32;
    std::int64_t t = (std::int64_t{start} + ms) % Span;
    if (t > std::numeric_limits<std::int32_t>::max()) {
        t -= Span;
    }
    if (t < std::numeric_limits<std::int32_t>::min()) {
        t += Span;
    }
    return static_cast<std::int32_t>(t);
}

struct HeldFireCase {
    const char* name;
    std::int32_t start;

    friend void PrintTo(const HeldFireCase& c, std::ostream* os) { *os << c.name; }
};

class HeldFireAcrossTheClock : public testing::TestWithParam<HeldFireCase> {};

// Ctrl held from the start for 3 s of 25 ms waits: a frame every wait, with
// its tick exactly 25 ms on, and a shot on the first frame and every 8th
// after it, through both steps of the signed tick.
TEST_P(HeldFireAcrossTheClock, FramesAndShotsKeepTheirPace) {
    const HeldFireCase& c = GetParam();
    constexpr int Frames = 120;
    const std::vector<FrameSeen> frames =
        PlayFrames(ScriptBuilder(c.start).Down(KeyCtrl).Waits(Frames));

    ASSERT_EQ(frames.size(), static_cast<std::size_t>(Frames));
    std::int32_t lastShotTick = 0;
    for (int n = 1; n <= Frames; ++n) {
        const FrameSeen& f = frames[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(f.tick, TickAfter(c.start, std::int64_t{FrameMs} * n)) << "frame " << n;
        const int shots = 1 + (n - 1) / FramesPerShot;
        EXPECT_EQ(f.shotCount, shots) << "frame " << n;
        if ((n - 1) % FramesPerShot == 0) {
            lastShotTick = f.tick;
        }
        EXPECT_EQ(f.lastShotTick, lastShotTick) << "frame " << n;
        EXPECT_EQ(f.circles, shots) << "frame " << n;
        EXPECT_EQ(f.lines, 3) << "frame " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, HeldFireAcrossTheClock,
    testing::Values(
        // 2147483647 -> -2147483648 one second in.
        HeldFireCase{"PastSignedMax", std::numeric_limits<std::int32_t>::max() - 1000},
        // -1 -> 0 one second in.
        HeldFireCase{"PastMinusOne", -1000},
        // The lowest tick there is: the gun counts as fired at tick 0,
        // which reads as more than 2^31 ms ago.
        HeldFireCase{"AtSignedMin", std::numeric_limits<std::int32_t>::min()}),
    [](const testing::TestParamInfo<HeldFireCase>& param) { return param.param.name; });

// Waits too long for the signed difference: more than 2^31 ms between two
// frames reads as negative, and a frame and a shot still come.
TEST(LongStall, MoreThanHalfTheClockStillGivesAFrameAndAShot) {
    constexpr std::int32_t Longest = std::numeric_limits<std::int32_t>::max();
    // 10 ms short of a frame, then the longest wait: 2^31 + 9 ms since the
    // frame before.
    const std::vector<FrameSeen> frames = PlayFrames(
        ScriptBuilder(0).Waits(1).Down(KeyCtrl).Waits(1, FrameMs - 10).Waits(1, Longest));

    ASSERT_EQ(frames.size(), 2U);
    EXPECT_EQ(frames[0].shotCount, 0);
    EXPECT_EQ(frames[1].tick, TickAfter(0, std::int64_t{FrameMs} * 2 - 10 + Longest));
    EXPECT_EQ(frames[1].shotCount, 1);
    EXPECT_EQ(frames[1].lastShotTick, frames[1].tick);
}

// Ctrl and the up arrow held from 7 shots short of the limit: the last 7
// shots go off 200 ms apart, then fire requests change nothing, not even the
// time of the last shot, while the frames, the ship and the shots go on.
TEST(ShotLimit, HeldFireStopsAtTheLimitAndTheGameGoesOn) {
    constexpr std::int16_t Preloaded = ShotLimit - 7;
    constexpr int Frames = 100;
    // Shots that never move: where they stand afterwards tells whether
    // anything touched them.
    const std::vector<Shot> still = SampleShots(Preloaded, ShotMotion::Still);
    GameState s;
    const std::vector<FrameSeen> frames = PlayFrames(
        ScriptBuilder(1000000)
            .Down(KeyCtrl)
            .Down(KeyUp)
            .Waits(Frames / 2)
            .Down(KeyRight)
            .Waits(Frames / 2),
        [&](GameState& state) { PreloadShots(state, still); }, &s);

    ASSERT_EQ(frames.size(), static_cast<std::size_t>(Frames));
    constexpr int LastShotFrame = 1 + 6 * FramesPerShot;
    for (int n = 1; n <= Frames; ++n) {
        const FrameSeen& f = frames[static_cast<std::size_t>(n - 1)];
        const int fired = n >= LastShotFrame ? 7 : 1 + (n - 1) / FramesPerShot;
        EXPECT_EQ(f.shotCount, Preloaded + fired) << "frame " << n;
        EXPECT_EQ(f.circles, Preloaded + fired) << "frame " << n;
    }
    EXPECT_EQ(frames.back().lastShotTick, frames[LastShotFrame - 1].tick);
    // The ship kept flying and, once the right arrow went down, turning.
    for (std::size_t i = LastShotFrame; i < frames.size(); ++i) {
        EXPECT_TRUE(frames[i].shipX != frames[i - 1].shipX ||
                    frames[i].shipY != frames[i - 1].shipY)
            << "the ship stood still in frame " << i + 1;
    }
    EXPECT_GT(frames.back().heading, frames[Frames / 2 - 1].heading);

    ASSERT_EQ(s.Shots.size(), static_cast<std::size_t>(ShotLimit));
    for (std::size_t i = 0; i < still.size(); ++i) {
        const Shot& shot = s.Shots[i];
        ASSERT_TRUE(shot.X == still[i].X && shot.Y == still[i].Y && shot.Speed == 0 &&
                    shot.Course == still[i].Course)
            << "shot " << i << " changed";
    }
    // The shots fired near the limit keep flying.
    for (std::size_t i = static_cast<std::size_t>(Preloaded); i < s.Shots.size(); ++i) {
        EXPECT_GT(s.Shots[i].Speed, 0) << "shot " << i;
    }
}

// The client area shrinks to 0 x 0 while the ship and a shot fly, and comes
// back: everything sits at the origin meanwhile, the frames go on, and once
// the area is back everything moves again inside it.
TEST(ClientArea, ShrinkingToNothingAndBack) {
    ScriptBuilder script(1000000);
    script.Down(KeyCtrl).Down(KeyUp).Waits(1).Up(KeyCtrl).Waits(9);
    script.Size(0, 0).Waits(10).Size(413, 380).Waits(20);
    GameState s;
    const std::vector<FrameSeen> frames = PlayFrames(script, {}, &s);

    ASSERT_EQ(frames.size(), 40U);
    for (std::size_t i = 10; i < 20; ++i) {
        EXPECT_EQ(frames[i].shipX, 0) << "frame " << i + 1;
        EXPECT_EQ(frames[i].shipY, 0) << "frame " << i + 1;
        EXPECT_EQ(frames[i].lines, 3) << "frame " << i + 1;
        EXPECT_EQ(frames[i].circles, frames[i].shotCount) << "frame " << i + 1;
    }
    // Flying up from the origin, the ship comes in at the bottom edge and climbs.
    EXPECT_EQ(frames[20].shipY, 380);
    EXPECT_LT(frames[39].shipY, frames[20].shipY);
    ASSERT_EQ(s.ShotCount, 1);
    for (const Shot& shot : s.Shots) {
        EXPECT_TRUE(shot.X >= 0 && shot.X <= 413 && shot.Y >= 0 && shot.Y <= 380);
        EXPECT_NE(shot.Y, 0);
    }
}

}  // namespace

}  // namespace ship
