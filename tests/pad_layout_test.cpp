// The gamepad layout every backend shares, and pads whose state is looked at
// once a frame: which key events the game hears as their controls change.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <vector>

#include "game/runtime.h"
#include "platform/held_keys.h"
#include "platform/pad_layout.h"

namespace platform {

namespace {

constexpr std::int16_t Left = 37;
constexpr std::int16_t Up = 38;
constexpr std::int16_t Right = 39;
constexpr std::int16_t Ctrl = 17;

// The static_assert ties the table's length to PadControlCount, so adding a control without adding
// a row here fails to compile.
TEST(PadLayout, EachControlStandsForItsKey) {
    const struct {
        PadControl control;
        std::int16_t code;
    } table[] = {
        {PadControl::DPadLeft, Left},     {PadControl::DPadRight, Right},
        {PadControl::DPadUp, Up},         {PadControl::South, Ctrl},
        {PadControl::East, Up},           {PadControl::StickLeft, Left},
        {PadControl::StickRight, Right},  {PadControl::StickUp, Up},
        {PadControl::RightTrigger, Ctrl},
    };
    static_assert(std::size(table) == PadControlCount);
    for (const auto& row : table) {
        EXPECT_EQ(PadControlCode(row.control), row.code)
            << "control " << static_cast<int>(row.control);
    }
}

// The threshold is strict and works on magnitude: exactly ±0.5 does not count, while 0.5001 in
// either direction does.
TEST(PadLayout, AnAxisCountsPastHalfWayNotAtIt) {
    EXPECT_FALSE(PastHalfWay(0.0));
    EXPECT_FALSE(PastHalfWay(0.5));
    EXPECT_FALSE(PastHalfWay(-0.5));
    EXPECT_TRUE(PastHalfWay(0.5001));
    EXPECT_TRUE(PastHalfWay(-0.5001));
    EXPECT_TRUE(PastHalfWay(1.0));
    EXPECT_TRUE(PastHalfWay(-1.0));
}

// This listener ignores shift, so these events keep only the direction and the code.
struct KeyEvent {
    bool down;
    std::int16_t code;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

void PrintTo(const KeyEvent& e, std::ostream* out) {
    *out << (e.down ? "down " : "up ") << e.code;
}

class Listener final : public GameWindow {
  public:
    void Form_Load() override {}
    void Form_KeyDown(std::int16_t KeyCode, std::int16_t /*Shift*/) override {
        heard.push_back({true, KeyCode});
    }
    void Form_KeyUp(std::int16_t KeyCode, std::int16_t /*Shift*/) override {
        heard.push_back({false, KeyCode});
    }
    void Form_Unload(std::int16_t& /*Cancel*/) override {}

    std::vector<KeyEvent> heard;
};

// Builds the full set of controls held at one look; every control left out counts as up.
PadControls Holding(std::initializer_list<PadControl> controls) {
    PadControls held;
    for (const PadControl control : controls) {
        held.Set(control);
    }
    return held;
}

// The listener, held keys and pads are shared by every look within one test, so the order of the
// looks matters.
class PolledPadsTest : public testing::Test {
  protected:
    // What the game hears of one look at `slot`.
    std::vector<KeyEvent> Look(std::uint32_t slot, std::initializer_list<PadControl> held) {
        game.heard.clear();
        // Each look passes the complete current state of the slot. The events come only from
        // controls that changed since that slot's previous look, and they go through the shared
        // HeldKeys.
        pads.Update(slot, Holding(held), keys, game);
        return game.heard;
    }

    Listener game;
    HeldKeys keys;
    PolledPads pads;
};

using Events = std::vector<KeyEvent>;

TEST_F(PolledPadsTest, AControlHeldOverManyLooksIsOnePressAndOneRelease) {
    EXPECT_EQ(Look(0, {PadControl::DPadRight}), (Events{{true, Right}}));
    EXPECT_EQ(Look(0, {PadControl::DPadRight}), Events{});
    EXPECT_EQ(Look(0, {PadControl::DPadRight, PadControl::South}), (Events{{true, Ctrl}}));
    // DPadRight is missing from this look, so it counts as released even though South is still
    // held.
    EXPECT_EQ(Look(0, {PadControl::South}), (Events{{false, Right}}));
    // Not there any more: it holds nothing.
    EXPECT_EQ(Look(0, {}), (Events{{false, Ctrl}}));
    EXPECT_EQ(Look(0, {}), Events{});
}

TEST_F(PolledPadsTest, AStickSwungAcrossInOneLookLetsGoBeforeItTurnsTheOtherWay) {
    EXPECT_EQ(Look(1, {PadControl::StickLeft}), (Events{{true, Left}}));
    // When the stick swings across in a single look, the release of Left is heard before the press
    // of Right.
    EXPECT_EQ(Look(1, {PadControl::StickRight}), (Events{{false, Left}, {true, Right}}));
}

TEST_F(PolledPadsTest, ControlsForTheSameKeyLetItGoWhenTheLastIsUp) {
    // The stick pushed up and the east button of one pad, and a second pad's
    // D-pad up (in a slot after a gap), with the keyboard's up arrow.
    EXPECT_EQ(Look(0, {PadControl::StickUp}), (Events{{true, Up}}));
    EXPECT_EQ(Look(0, {PadControl::StickUp, PadControl::East}), (Events{{true, Up}}));
    EXPECT_EQ(Look(3, {PadControl::DPadUp}), (Events{{true, Up}}));
    keys.Press(KeyInput(0x148), Up, 0, game);
    // The stick and the east button go up together here, but the D-pad on slot 3 and the keyboard
    // key still hold Up, so nothing is heard.
    EXPECT_EQ(Look(0, {}), Events{});
    EXPECT_EQ(Look(3, {}), Events{});
    game.heard.clear();
    keys.Release(KeyInput(0x148), Up, 0, game);
    EXPECT_EQ(game.heard, (Events{{false, Up}}));
}

TEST_F(PolledPadsTest, AfterTheFocusIsLostAControlStillHeldGoesDownAnew) {
    EXPECT_EQ(Look(0, {PadControl::RightTrigger}), (Events{{true, Ctrl}}));
    game.heard.clear();
    keys.ReleaseAll(0, game);
    // Forget clears what the pads remembered; the look after it sees the trigger as newly held and
    // presses it again.
    pads.Forget();
    EXPECT_EQ(game.heard, (Events{{false, Ctrl}}));
    EXPECT_EQ(Look(0, {PadControl::RightTrigger}), (Events{{true, Ctrl}}));
    EXPECT_EQ(Look(0, {}), (Events{{false, Ctrl}}));
}

}  // namespace

}  // namespace platform
