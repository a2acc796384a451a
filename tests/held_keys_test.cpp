// The held keys every backend's input goes through: which key events the
// game hears when keys, touch controls and pad buttons go down and up.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "game/runtime.h"
#include "platform/held_keys.h"

namespace platform {

namespace {

// One event as the listener heard it; the defaulted equality lets EXPECT_EQ compare whole vectors
// of them, and shift defaults to 0 because most cases pass 0.
struct KeyEvent {
    bool down;
    std::int16_t code;
    std::int16_t shift = 0;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// GoogleTest finds this through argument-dependent lookup, so a failed comparison prints each
// event as "down 37 shift 0" rather than as raw bytes.
void PrintTo(const KeyEvent& e, std::ostream* out) {
    *out << (e.down ? "down " : "up ") << e.code << " shift " << e.shift;
}

// A game window that only listens.
class Listener final : public GameWindow {
  public:
    void Form_Load() override {}
    void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) override {
        heard.push_back({true, KeyCode, Shift});
    }
    void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) override {
        heard.push_back({false, KeyCode, Shift});
    }
    void Form_Unload(std::int16_t& /*Cancel*/) override {}

    // Cleared by the test before each step, so it holds only what that one step made the game
    // hear.
    std::vector<KeyEvent> heard;
};

// Shorthands for the expected events; shift defaults to 0 to match the calls below, which all pass
// 0 except in the shift test.
constexpr KeyEvent Down(std::int16_t code, std::int16_t shift = 0) {
    return {true, code, shift};
}
constexpr KeyEvent Up(std::int16_t code, std::int16_t shift = 0) {
    return {false, code, shift};
}

// The inputs of the cases: keys by their own numbers, a touch control and
// a pad button.
constexpr Input Pad4 = KeyInput(75);
// Pad4 and Pad8 are the keys whose meaning flips between arrow codes and the Digit codes in the
// NumLock cases.
constexpr Input Pad8 = KeyInput(72);
constexpr Input LeftCtrl = KeyInput(29);
// LeftCtrl and RightCtrl are different inputs that both mean Ctrl, so the two of them can hold one
// code together.
constexpr Input RightCtrl = KeyInput(0x11D);
constexpr Input UpArrow = KeyInput(0x148);
// A touch control and a pad button built directly as kind plus number; they are not keyboard keys.
constexpr Input Thrust = {Input::Kind::Touch, 2};
constexpr Input PadUp = {Input::Kind::Pad, 11};
// PadSouth is pad number 0 and KeyInput(0) is key number 0; the "different kinds" case checks that
// these are held apart.
constexpr Input PadSouth = {Input::Kind::Pad, 0};  // the same number as a key's would not matter

// The codes the game hears. Digit4 and Digit8 are what Pad4 and Pad8 mean when NumLock is on in
// the cases below.
constexpr std::int16_t Left = 37;
constexpr std::int16_t UpCode = 38;
constexpr std::int16_t Right = 39;
constexpr std::int16_t Ctrl = 17;
constexpr std::int16_t Digit4 = 100;
constexpr std::int16_t Digit8 = 104;

// The three HeldKeys calls a step can make; ReleaseAll stands for losing the keyboard.
enum class Op { Press, Release, ReleaseAll };

// One thing a backend reports, and what the game hears of it.
struct Step {
    Op op;
    Input input;
    std::int16_t code;  // what the input means as things stand now
    // Only the events this step is expected to produce, not the ones from earlier steps.
    std::vector<KeyEvent> heard;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

Step Press(Input input, std::int16_t code, std::vector<KeyEvent> heard) {
    return {Op::Press, input, code, std::move(heard)};
}
Step Release(Input input, std::int16_t code, std::vector<KeyEvent> heard) {
    return {Op::Release, input, code, std::move(heard)};
}
Step ReleaseAll(std::vector<KeyEvent> heard) {
    // ReleaseAll ignores the input and the code, so the step carries an empty input and 0.
    return {Op::ReleaseAll, {}, 0, std::move(heard)};
}

// Rules these cases pin down. A key-up carries the code recorded at the press, not the code passed
// with the release. A code held by several inputs sends a key-down on every press but only one
// key-up, when its last holder lets go. A release from an input that holds nothing passes its own
// code straight through. Codes outside 1..255 are dropped. ReleaseAll sends one key-up per held
// code in ascending order; in the focus-loss case Left is already up, so Ctrl 17, UpCode 38 and
// Right 39 come out in that order.
TEST(HeldKeys, WhatTheGameHears) {
    const Case cases[] = {
        {"pressed and released",
         {Press(Pad4, Left, {Down(Left)}), Release(Pad4, Left, {Up(Left)})}},
        {"NumLock turned on while held: the key-up is the key-down's code",
         {Press(Pad4, Left, {Down(Left)}), Release(Pad4, Digit4, {Up(Left)})}},
        {"NumLock turned off while held",
         {Press(Pad4, Digit4, {Down(Digit4)}), Release(Pad4, Left, {Up(Digit4)})}},
        {"repeats are key-downs with the code of the press",
         {Press(Pad4, Left, {Down(Left)}), Press(Pad4, Left, {Down(Left)}),
          Press(Pad4, Digit4, {Down(Left)}), Release(Pad4, Digit4, {Up(Left)})}},
        {"the next press takes the code as it stands then",
         {Press(Pad4, Left, {Down(Left)}), Release(Pad4, Digit4, {Up(Left)}),
          Press(Pad4, Digit4, {Down(Digit4)}), Release(Pad4, Digit4, {Up(Digit4)})}},
        {"two keys each keep their own code",
         {Press(Pad4, Left, {Down(Left)}), Press(Pad8, Digit8, {Down(Digit8)}),
          Release(Pad4, Digit4, {Up(Left)}), Release(Pad8, UpCode, {Up(Digit8)})}},
        {"a key pressed before the window had the keyboard comes up as it is",
         {Release(Pad8, UpCode, {Up(UpCode)})}},
        {"both Ctrl keys: up only when the second lets go",
         {Press(LeftCtrl, Ctrl, {Down(Ctrl)}), Press(RightCtrl, Ctrl, {Down(Ctrl)}),
          Release(LeftCtrl, Ctrl, {}), Press(RightCtrl, Ctrl, {Down(Ctrl)}),
          Release(RightCtrl, Ctrl, {Up(Ctrl)})}},
        {"a key and a pad button for the same key, the key up first",
         {Press(UpArrow, UpCode, {Down(UpCode)}), Press(PadUp, UpCode, {Down(UpCode)}),
          Release(UpArrow, UpCode, {}), Release(PadUp, UpCode, {Up(UpCode)})}},
        {"three holders of one code, let go in the order pressed",
         {Press(Thrust, UpCode, {Down(UpCode)}), Press(UpArrow, UpCode, {Down(UpCode)}),
          Press(PadUp, UpCode, {Down(UpCode)}), Release(Thrust, UpCode, {}),
          Release(UpArrow, UpCode, {}), Release(PadUp, UpCode, {Up(UpCode)})}},
        {"a holder whose meaning changed still counts for the code it holds",
         {Press(Pad4, Left, {Down(Left)}), Press(PadSouth, Left, {Down(Left)}),
          Release(PadSouth, Left, {}), Release(Pad4, Digit4, {Up(Left)})}},
        {"a key-up from a key that held nothing leaves another holder's key down",
         {Press(PadUp, UpCode, {Down(UpCode)}), Release(UpArrow, UpCode, {}),
          Release(PadUp, UpCode, {Up(UpCode)})}},
        {"inputs of different kinds with the same number are different inputs",
         {Press(PadSouth, Ctrl, {Down(Ctrl)}), Press(KeyInput(0), Right, {Down(Right)}),
          Release(PadSouth, Ctrl, {Up(Ctrl)}), Release(KeyInput(0), Right, {Up(Right)})}},
        {"an input with no code gives nothing, and holds nothing",
         {Press(Pad4, 0, {}), Release(Pad4, 0, {})}},
        {"a code that comes with a repeat of an input that had none is held",
         {Press(Pad4, 0, {}), Press(Pad4, Left, {Down(Left)}), Release(Pad4, 0, {Up(Left)})}},
        {"codes out of range are not codes",
         {Press(Pad4, 256, {}), Press(Pad8, -1, {}), Press(UpArrow, 0x7FFF, {}),
          Release(Pad4, 256, {}), Release(Pad8, -1, {}), Release(UpArrow, 0x7FFF, {}),
          ReleaseAll({})}},
        {"the ends of the range are codes",
         {Press(Pad4, 1, {Down(1)}), Press(Pad8, 255, {Down(255)}), ReleaseAll({Up(1), Up(255)})}},
        {"losing the keyboard: each held code up once, in code order",
         {Press(UpArrow, UpCode, {Down(UpCode)}), Press(RightCtrl, Ctrl, {Down(Ctrl)}),
          Press(LeftCtrl, Ctrl, {Down(Ctrl)}), Press(PadUp, Right, {Down(Right)}),
          Press(Pad4, Left, {Down(Left)}), Release(Pad4, Left, {Up(Left)}),
          ReleaseAll({Up(Ctrl), Up(UpCode), Up(Right)}), ReleaseAll({})}},
        {"after losing the keyboard, the system's own key-ups pass as they are",
         {Press(Pad4, Left, {Down(Left)}), ReleaseAll({Up(Left)}),
          Release(Pad4, Digit4, {Up(Digit4)})}},
        {"after losing the keyboard, a press starts afresh",
         {Press(LeftCtrl, Ctrl, {Down(Ctrl)}), Press(RightCtrl, Ctrl, {Down(Ctrl)}),
          ReleaseAll({Up(Ctrl)}), Press(LeftCtrl, Ctrl, {Down(Ctrl)}),
          Release(LeftCtrl, Ctrl, {Up(Ctrl)})}},
    };
    for (const Case& c : cases) {
        // A fresh HeldKeys and Listener for each case, so no case inherits keys held by another.
        HeldKeys held;
        Listener game;
        int index = 0;
        for (const Step& step : c.steps) {
            // Cleared before each call so the comparison sees only that call's events.
            game.heard.clear();
            switch (step.op) {
                case Op::Press:
                    held.Press(step.input, step.code, 0, game);
                    break;
                case Op::Release:
                    held.Release(step.input, step.code, 0, game);
                    break;
                case Op::ReleaseAll:
                    held.ReleaseAll(0, game);
                    break;
            }
            // The case name and step index identify which step failed.
            EXPECT_EQ(game.heard, step.heard) << c.name << ", step " << index;
            ++index;
        }
        // Every case ends with everything up: nothing is left for a focus
        // loss to release.
        game.heard.clear();
        // Each case leaves every code released, so a final focus loss must produce no events at
        // all.
        held.ReleaseAll(0, game);
        EXPECT_TRUE(game.heard.empty()) << c.name;
    }
}

// ReleaseRange over pad numbers 256..511 takes in PadOneLeft and PadOneFire, but not pad two (523)
// or key 300, which is a key rather than a pad. Left had only one holder, so it goes up. Ctrl is
// still held by LeftCtrl, so it stays down until LeftCtrl is released. The final ReleaseAll then
// lets go of UpCode 38 and Right 39 in code order.
TEST(HeldKeys, APadPulledOutLetsGoOfWhatItHeldAlone) {
    // Pad one's inputs are numbered 256 to 511, pad two's from 512; the
    // keyboard numbers its keys from 0 as well.
    constexpr Input PadOneLeft = {Input::Kind::Pad, 256 + 13};
    constexpr Input PadOneFire = {Input::Kind::Pad, 256};
    constexpr Input PadTwoThrust = {Input::Kind::Pad, 512 + 11};
    constexpr Input KeyNumbered300 = KeyInput(300);
    HeldKeys keys;
    Listener game;
    keys.Press(PadOneLeft, Left, 0, game);
    keys.Press(PadOneFire, Ctrl, 0, game);
    keys.Press(PadTwoThrust, UpCode, 0, game);
    keys.Press(LeftCtrl, Ctrl, 0, game);
    keys.Press(KeyNumbered300, Right, 0, game);
    game.heard.clear();

    keys.ReleaseRange(Input::Kind::Pad, 256, 511, 0, game);
    // Ctrl is still held on the keyboard; pad two and the key are not pad one's.
    EXPECT_EQ(game.heard, (std::vector<KeyEvent>{Up(Left)}));
    game.heard.clear();
    keys.Release(LeftCtrl, Ctrl, 0, game);
    keys.ReleaseAll(0, game);
    EXPECT_EQ(game.heard, (std::vector<KeyEvent>{Up(Ctrl), Up(UpCode), Up(Right)}));
}

// Each event takes the shift of the call that caused it; the key-up for Ctrl from ReleaseAll gets
// 4, not the 2 it was pressed with.
TEST(HeldKeys, EachEventCarriesTheShiftItCameWith) {
    HeldKeys held;
    Listener game;
    held.Press(LeftCtrl, Ctrl, 2, game);
    held.Press(UpArrow, UpCode, 3, game);
    held.Release(UpArrow, UpCode, 7, game);
    held.ReleaseAll(4, game);
    EXPECT_EQ(game.heard,
              (std::vector<KeyEvent>{Down(Ctrl, 2), Down(UpCode, 3), Up(UpCode, 7), Up(Ctrl, 4)}));
}

// The flags are Shift 1, Ctrl 2 and Alt 4, summed: Shift plus Alt gives 1 + 4 = 5.
TEST(HeldKeys, ShiftBitsAreShiftCtrlAlt) {
    EXPECT_EQ(ShiftBits(false, false, false), 0);
    EXPECT_EQ(ShiftBits(true, false, false), 1);
    EXPECT_EQ(ShiftBits(false, true, false), 2);
    EXPECT_EQ(ShiftBits(false, false, true), 4);
    EXPECT_EQ(ShiftBits(true, false, true), 5);
    EXPECT_EQ(ShiftBits(true, true, true), 7);
}

}  // namespace

}  // namespace platform
