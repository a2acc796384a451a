// What every windowed backend is built on, with the real game on it: the
// frame drawn in memory goes on screen whole, once, at the PumpEvents after
// it, and the window's events reach the game only while it runs and until
// it lets its window close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "game/frm_ship.h"
#include "game/game_state.h"
#include "game/runtime.h"
#include "platform/held_keys.h"
#include "platform/software_frame_runtime.h"
#include "platform/window_events.h"

namespace ship {

namespace {

using platform::CanvasLayout;
using platform::SoftwareFrame;

// Two passes of the game's loop make a little more than a frame period, so
// passes with a frame and passes without one take turns.
constexpr std::int32_t PassMs = 13;

// A frame as it went on screen.
struct Shown {
    int width = 0;
    int height = 0;
    std::int64_t red = 0;
    std::int64_t white = 0;
};

// One pass of the game's loop as the backend saw it at its PumpEvents: the
// frames it put on screen during the pass.
struct Pass {
    bool frameDrawn = false;
    std::vector<Shown> shown;
};

// A backend whose screen is a list: each pass's PumpEvents is written down,
// with the frame it put on screen, and the clock moves on PassMs a pass.
// After each pass `step` may resize the window or hand events to the game.
class ListBackend final : public platform::SoftwareFrameRuntime {
  public:
    using Step = std::function<void(int pass, ListBackend& backend)>;

    explicit ListBackend(Step step) : SoftwareFrameRuntime(CanvasLayout), step_(std::move(step)) {}

    int Run(platform::GameWindow& window) override {
        events.Run(window);
        return 0;
    }
    void ShowGameWindow() override {}
    std::int32_t GetTickCount() override { return clock_; }

    void Resize(int width, int height) { SetClientSize(width, height); }

    platform::WindowEvents events;
    std::vector<Pass> passes;

  private:
    void PutOnScreen(const SoftwareFrame& frame) override {
        const std::uint32_t* pixels = frame.Pixels();
        const auto count = [&](platform::Colour colour) -> std::int64_t {
            std::int64_t found = 0;
            for (int y = 0; y < frame.Height(); ++y) {
                const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * frame.Pitch();
                found += std::count(row, row + frame.Width(), CanvasLayout.Pixel(colour));
            }
            return found;
        };
        shown_.push_back(
            {frame.Width(), frame.Height(), count(platform::Red), count(platform::White)});
    }
    void TakeEvents(bool frameDrawn) override {
        passes.push_back({frameDrawn, std::move(shown_)});
        shown_.clear();
        clock_ += PassMs;
        step_(static_cast<int>(passes.size()), *this);
    }

    Step step_;
    std::int32_t clock_ = 0;
    std::vector<Shown> shown_;
};

// The game window in front of the game that refuses to close the first
// time it is asked, as a game that asks "are you sure?" would.
class RefusesOnce final : public platform::GameWindow {
  public:
    explicit RefusesOnce(frmShip& game) : game_(game) {}
    void Form_Load() override { game_.Form_Load(); }
    void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) override {
        game_.Form_KeyDown(KeyCode, Shift);
    }
    void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) override {
        game_.Form_KeyUp(KeyCode, Shift);
    }
    void Form_Unload(std::int16_t& Cancel) override {
        ++asked;
        if (asked == 1) {
            Cancel = -1;
            return;
        }
        game_.Form_Unload(Cancel);
    }

    int asked = 0;

  private:
    frmShip& game_;
};

constexpr platform::Input LeftKey = platform::KeyInput(0x4B);

// Passes 1 (tick 0) and 2 (13) come before the first frame is due; from
// pass 3 (26) on, every other pass runs one.
bool FrameDue(int pass) {
    return pass >= 3 && pass % 2 == 1;
}

TEST(SharedRuntime, EachFrameGoesOnScreenWholeAtThePumpAfterIt) {
    constexpr int Passes = 12;
    ListBackend backend([](int pass, ListBackend& b) {
        if (pass == Passes) {
            b.events.Close();
        }
    });
    frmShip game(backend);
    ASSERT_EQ(backend.Run(game), 0);
    ASSERT_EQ(backend.passes.size(), static_cast<std::size_t>(Passes));
    for (std::size_t i = 0; i < backend.passes.size(); ++i) {
        const int pass = static_cast<int>(i) + 1;
        const Pass& seen = backend.passes[i];
        EXPECT_EQ(seen.frameDrawn, FrameDue(pass)) << "pass " << pass;
        ASSERT_EQ(seen.shown.size(), FrameDue(pass) ? 1U : 0U) << "pass " << pass;
        for (const Shown& shown : seen.shown) {
            // The whole ship, its red sides and its white base, at the size
            // of the window.
            EXPECT_GT(shown.red, 0) << "pass " << pass;
            EXPECT_GT(shown.white, 0) << "pass " << pass;
            EXPECT_EQ(shown.width, platform::StartClientWidth) << "pass " << pass;
            EXPECT_EQ(shown.height, platform::StartClientHeight) << "pass " << pass;
        }
    }
}

// A window of no pixels still runs its frames (a backend's once-a-frame
// work goes on), but has nothing to put on screen; the next frame after it
// grows again is made at the new size.
TEST(SharedRuntime, AWindowOfNothingRunsFramesItDoesNotShow) {
    ListBackend backend([](int pass, ListBackend& b) {
        if (pass == 3) {
            b.Resize(0, 0);
        } else if (pass == 5) {
            b.Resize(300, 150);
        } else if (pass == 8) {
            b.events.Close();
        }
    });
    frmShip game(backend);
    ASSERT_EQ(backend.Run(game), 0);
    ASSERT_EQ(backend.passes.size(), 8U);
    EXPECT_EQ(backend.passes[3 - 1].shown.size(), 1U);
    EXPECT_TRUE(backend.passes[5 - 1].frameDrawn);
    EXPECT_TRUE(backend.passes[5 - 1].shown.empty()) << "a frame of no pixels";
    ASSERT_EQ(backend.passes[7 - 1].shown.size(), 1U);
    EXPECT_EQ(backend.passes[7 - 1].shown[0].width, 300);
    EXPECT_EQ(backend.passes[7 - 1].shown[0].height, 150);
}

// Keys and closing reach the game only while it runs: not before its load
// event, and not after it let the window close. Until then a close it
// refuses changes nothing.
TEST(SharedRuntime, TheGameHearsItsWindowOnlyWhileItRunsAndUntilItLetsItClose) {
    const auto press = [](ListBackend& b, bool down) {
        b.events.Key(down, LeftKey, platform::LeftArrowKey, 0);
    };
    frmShip* ship = nullptr;
    ListBackend backend([&](int pass, ListBackend& b) {
        const GameState& state = ship->State();
        switch (pass) {
            case 1:
                EXPECT_EQ(state.LeftDown, FlagFalse) << "a key before the game ran";
                press(b, true);
                break;
            case 2:
                EXPECT_EQ(state.LeftDown, FlagTrue);
                b.events.ReleaseAll(0);
                break;
            case 3:
                EXPECT_EQ(state.LeftDown, FlagFalse) << "let go as the keyboard went";
                EXPECT_FALSE(b.events.Close()) << "the game refused";
                EXPECT_NE(b.events.Game(), nullptr);
                press(b, true);
                break;
            case 4:
                EXPECT_EQ(state.LeftDown, FlagTrue) << "a refused close changes nothing";
                EXPECT_TRUE(b.events.Close());
                EXPECT_EQ(b.events.Game(), nullptr);
                press(b, false);
                EXPECT_FALSE(b.events.Close()) << "closed already";
                break;
            default:
                ADD_FAILURE() << "the game ran on after its window closed";
                break;
        }
    });
    frmShip real(backend);
    RefusesOnce refusing(real);
    ship = &real;
    press(backend, true);
    EXPECT_FALSE(backend.events.Close()) << "the game is not running yet";
    ASSERT_EQ(backend.Run(refusing), 0);
    EXPECT_EQ(backend.passes.size(), 4U);
    EXPECT_EQ(real.State().LeftDown, FlagTrue) << "a key-up after the close";
    EXPECT_EQ(refusing.asked, 2);
    EXPECT_EQ(backend.events.Game(), nullptr);
    press(backend, false);
    EXPECT_EQ(real.State().LeftDown, FlagTrue) << "a key-up after the game's end";
}

}  // namespace

}  // namespace ship
