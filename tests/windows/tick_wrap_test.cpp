// The Windows millisecond count is an unsigned DWORD that wraps to 0 after
// 49.7 days; the game reads it as a signed 32-bit tick. These tests take the
// count through the backend's own conversion, across both places where the
// signed reading jumps, and play the real game over them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "game/frm_ship.h"
#include "game/tick.h"
#include "platform/forwarding_runtime.h"
#include "platform/win32/system_tick.h"
#include "session/scripted_runtime.h"

namespace {

constexpr std::uint32_t DwordMax = 0xFFFFFFFFU;    // 49.7 days after start-up, ms
constexpr std::uint32_t SignedWrap = 0x80000000U;  // 24.9 days: the signed tick's jump

TEST(TickFromWindowsTime, ReadsTheDwordsBitsAsASignedTick) {
    struct Case {
        std::uint32_t windows;
        std::int32_t tick;
    };
    const Case cases[] = {{0, 0},
                          {1000, 1000},
                          {SignedWrap - 1, 2147483647},
                          {SignedWrap, -2147483647 - 1},
                          {DwordMax - 24, -25},
                          {DwordMax, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::TickFromWindowsTime(c.windows), c.tick) << c.windows;
    }
}

TEST(TickFromWindowsTime, ElapsedTimeHoldsAcrossBothJumps) {
    struct Case {
        std::uint32_t since;
        std::uint32_t now;
        std::int32_t elapsed;  // ms
    };
    const Case cases[] = {{DwordMax, 0, 1},                 // the DWORD's own wrap
                          {DwordMax - 9, 15, 25},           // a frame period across it
                          {SignedWrap - 1, SignedWrap, 1},  // the signed jump
                          {SignedWrap - 10, SignedWrap + 15, 25},
                          {DwordMax - 99, 100, 200}};  // a fire interval across the wrap
    for (const Case& c : cases) {
        const std::int32_t now = platform::TickFromWindowsTime(c.now);
        const std::int32_t since = platform::TickFromWindowsTime(c.since);
        EXPECT_EQ(platform::TickElapsed(now, since), c.elapsed) << c.since << " -> " << c.now;
        EXPECT_TRUE(platform::TickDue(now, since, c.elapsed));
        EXPECT_FALSE(platform::TickDue(now, since, c.elapsed + 1));
    }
}

// The game on a clock that reads like Windows': a DWORD count from
// `startCount` on, moved by the script's waits, through the backend's
// conversion. Keys and sizes come from the script as usual.
class WindowsClock final : public platform::ForwardingRuntime {
  public:
    WindowsClock(platform::ScriptedRuntime& script, std::uint32_t startCount)
        : ForwardingRuntime(script), script_(script), startCount_(startCount) {}

    std::int32_t GetTickCount() override {
        const auto moved = static_cast<std::uint32_t>(script_.Clock());  // since 0
        return platform::TickFromWindowsTime(startCount_ + moved);
    }

  private:
    platform::ScriptedRuntime& script_;
    std::uint32_t startCount_;
};

struct Frame {
    std::uint32_t since;  // ms on the Windows count since the session began
    ship::GameState state;
};

// Turns, thrusts and holds fire for ten seconds of frames, then lets go.
std::vector<Frame> Play(std::uint32_t startCount) {
    using Kind = platform::ScriptCommand::Kind;
    constexpr std::int32_t FrameMs = platform::FramePeriodMs;
    std::vector<platform::ScriptCommand> commands = {
        {Kind::KeyDown, 39, 0}, {Kind::KeyDown, 38, 0}, {Kind::KeyDown, 17, 0}};
    for (int i = 0; i < 400; ++i) {
        commands.push_back({Kind::Wait, FrameMs, 0});
        if (i == 150) {
            commands.push_back({Kind::KeyUp, 39, 0});
        }
    }
    commands.push_back({Kind::KeyUp, 17, 0});
    commands.push_back({Kind::Wait, FrameMs, 0});

    platform::ScriptedRuntime script(0, commands);
    WindowsClock clock(script, startCount);
    ship::frmShip window(clock);
    std::vector<Frame> frames;
    script.SetFrameShown([&](const std::vector<platform::DrawCall>&) {
        const auto tick = static_cast<std::uint32_t>(window.State().LastFrameTick);
        frames.push_back({tick - startCount, window.State()});
    });
    EXPECT_EQ(clock.Run(window), 0);
    return frames;
}

void ExpectSameGame(const std::vector<Frame>& expected, const std::vector<Frame>& got) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const ship::GameState& a = expected[i].state;
        const ship::GameState& b = got[i].state;
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].since, expected[i].since);
        EXPECT_EQ(b.Heading, a.Heading);
        EXPECT_EQ(b.ShipX, a.ShipX);
        EXPECT_EQ(b.ShipY, a.ShipY);
        EXPECT_EQ(b.Speed, a.Speed);
        EXPECT_EQ(b.ShotCount, a.ShotCount);
        EXPECT_EQ(static_cast<std::uint32_t>(b.LastFrameTick - b.LastShotTick),
                  static_cast<std::uint32_t>(a.LastFrameTick - a.LastShotTick));
    }
}

// Far from either jump, the session runs a frame every 25 ms and fires a
// shot every 200 ms while Ctrl is held: the yardstick for the others.
TEST(GameOnTheWindowsCount, PlaysAlikeAcrossTheSignedJumpAndTheDwordWrap) {
    const std::vector<Frame> calm = Play(1000000);
    ASSERT_EQ(calm.size(), 401U);
    for (std::size_t i = 0; i < calm.size(); ++i) {
        ASSERT_EQ(calm[i].since, 25U * (i + 1)) << "frame " << i + 1;
    }
    // Ctrl is held for frames 1 to 400: a shot on the first, then one every
    // 8 frames (200 ms).
    EXPECT_EQ(calm.back().state.ShotCount, 50);

    // Each jump comes 1 s into the session, with Ctrl held and turning.
    ExpectSameGame(calm, Play(SignedWrap - 1000));
    ExpectSameGame(calm, Play(DwordMax - 999));
}

// The count the backend reads is the system's, in milliseconds.
TEST(SystemTickCount, CountsMilliseconds) {
    constexpr auto Pause = std::chrono::milliseconds(200);
    constexpr double SlackMs = 20;
    const bool fine = platform::StartFineTicks();
    const auto begin = std::chrono::steady_clock::now();
    const std::int32_t first = platform::SystemTickCount();
    std::this_thread::sleep_for(Pause);
    const std::int32_t last = platform::SystemTickCount();
    const std::chrono::duration<double, std::milli> measured =
        std::chrono::steady_clock::now() - begin;
    if (fine) {
        platform::EndFineTicks();
    }
    EXPECT_NEAR(platform::TickElapsed(last, first), measured.count(), SlackMs);
}

}  // namespace
