// The frame loop on the scripted clock: when frames run, what they see, and
// how the game ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/frm_ship.h"
#include "game/runtime.h"
#include "game/tick.h"
#include "tests/replay_fixture.h"

namespace ship {

namespace {

// LastFrameTick of each shown frame, in the order shown.
std::vector<std::int32_t> FrameTicks(const Session& session) {
    std::vector<std::int32_t> ticks;
    for (const ShownFrame& frame : session.frames) {
        ticks.push_back(frame.state.LastFrameTick);
    }
    return ticks;
}

std::string Repeat(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += line;
    }
    return out;
}

// Play's clock starts at 1000000. After 24 ms nothing is due, and one more ms brings the first
// frame at 1000025.
TEST(FrameLoop, FirstFrameComesTwentyFiveMsAfterTheReadingBeforeShowing) {
    EXPECT_TRUE(Play("wait 24\n").frames.empty());
    const Session session = Play("wait 24\nwait 1\n");
    ASSERT_EQ(session.frames.size(), 1U);
    EXPECT_EQ(session.frames[0].state.LastFrameTick, 1000025);
    EXPECT_EQ(session.status, 0);
}

TEST(FrameLoop, LateFrameDoesNotBringTheNextOneForward) {
    // The frame at +40 is late; the next is due 25 ms after it, at +65.
    const Session session = Play("wait 40\nwait 10\nwait 14\nwait 1\nwait 24\nwait 1\n");
    // The third frame is 25 ms after the second: 1000065 + 25 = 1000090.
    EXPECT_EQ(FrameTicks(session), (std::vector<std::int32_t>{1000040, 1000065, 1000090}));
}

// A frame moves the ship one step however long it came after the last. At 50 ms spacing the ship's
// Y per frame matches the 25 ms run, while the ticks run 1000050, 1000100 and on.
TEST(FrameLoop, SlowFramesSlowTheGameButMoveOneStepEach) {
    const std::string thrust = "down 38\n";
    const Session fast = Play(thrust + Repeat("wait 25\n", 8));
    const Session slow = Play(thrust + Repeat("wait 50\n", 8));
    ASSERT_EQ(fast.frames.size(), 8U);
    ASSERT_EQ(slow.frames.size(), 8U);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(slow.frames[i].state.ShipY, fast.frames[i].state.ShipY) << "frame " << i + 1;
        EXPECT_EQ(slow.frames[i].state.LastFrameTick, 1000000 + 50 * static_cast<int>(i + 1));
    }
}

// Keys are only seen through their state when a frame runs. A press and release between frames
// leaves the heading at 0. A key held across a frame turns the ship.
TEST(FrameLoop, KeyPressedAndReleasedBetweenTwoFramesHasNoEffect) {
    const Session tapped = Play("wait 25\ndown 39\nup 39\nwait 25\n");
    ASSERT_EQ(tapped.frames.size(), 2U);
    EXPECT_EQ(tapped.frames[1].state.Heading, 0.0F);
    EXPECT_EQ(tapped.frames[1].state.RightDown, FlagFalse);

    const Session held = Play("wait 25\ndown 39\nwait 25\nup 39\n");
    ASSERT_EQ(held.frames.size(), 2U);
    EXPECT_GT(held.frames[1].state.Heading, 0.0F);
}

TEST(FrameLoop, CloseEndsTheLoopWithoutAnotherFrame) {
    const Session session = Play("wait 25\nclose\nwait 25\nwait 25\n");
    EXPECT_EQ(session.frames.size(), 1U);
    EXPECT_EQ(session.status, 0);
    // session.last is the state after the loop ended.
    EXPECT_EQ(session.last.Running, FlagFalse);

    // Closed before the first frame was due: the field was never drawn.
    EXPECT_TRUE(Play("wait 10\nclose\nwait 25\n").frames.empty());
}

// Key 17 held when the frame runs gives one shot, so after the clear come three ship lines and one
// circle.
TEST(FrameLoop, EveryFrameClearsThenDrawsShipThenShots) {
    const Session session = Play("down 17\nwait 25\n");
    ASSERT_EQ(session.frames.size(), 1U);
    const auto& drawing = session.frames[0].drawing;
    ASSERT_EQ(drawing.size(), 5U);
    EXPECT_EQ(drawing[0].kind, platform::DrawCall::Kind::Clear);
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(drawing[i].kind, platform::DrawCall::Kind::Line);
    }
    EXPECT_EQ(drawing[4].kind, platform::DrawCall::Kind::Circle);
}

struct TickCase {
    std::int32_t now;
    std::int32_t since;
    bool due;
};

// A frame is due when now minus since, taken in 32 bits with wrap, is 25 or more, or is negative.
// From -2147483628 since 2147483643 the difference wraps to 25, so the frame is due. With 19 the
// difference is 24, so it is not. The last case wraps to -2147483647 and is due.
TEST(FrameLoop, TickRuleIsWrapSafe) {
    const TickCase cases[] = {
        {1000025, 1000000, true},
        {1000024, 1000000, false},
        {1000000, 1000000, false},
        // The signed step 2147483647 -> -2147483648.
        {-2147483648 + 20, 2147483647 - 4, true},
        {-2147483648 + 19, 2147483647 - 4, false},
        {-2147483648, 2147483647, false},
        // -1 -> 0.
        {20, -5, true},
        {19, -5, false},
        // More than 2^31 ms apart reads as negative: long overdue.
        {-2147483648 + 5, 4, true},
    };
    for (const TickCase& c : cases) {
        EXPECT_EQ(platform::TickDue(c.now, c.since, 25), c.due) << c.now << " since " << c.since;
    }
}

TEST(FrameLoop, FramesKeepComingAcrossTheTicksWraps) {
    // One start is just below the signed limit and one is just below zero, so the six frames cross
    // each wrap.
    for (const std::int32_t start : {2147483600, -60}) {
        const Session session =
            Play("start " + std::to_string(start) + "\n" + Repeat("wait 25\n", 6));
        const std::vector<std::int32_t> ticks = FrameTicks(session);
        ASSERT_EQ(ticks.size(), 6U) << "start " << start;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            // Unsigned arithmetic lets the expected tick wrap the way the clock does: 2147483600 +
            // 50 gives -2147483646.
            const auto expected = static_cast<std::int32_t>(
                static_cast<std::uint32_t>(start) + 25U * static_cast<std::uint32_t>(i + 1));
            EXPECT_EQ(ticks[i], expected) << "start " << start << ", frame " << i + 1;
        }
    }
}

}  // namespace

}  // namespace ship
