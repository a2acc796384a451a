// XInput's pad state read as the standard layout's controls: the D-pad, the
// face buttons, the left stick (up is positive here) and the right trigger,
// each axis counting only past half-way.
#include "platform/win32/xinput_pads.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace platform {
namespace {

// Sets each listed control in turn. An empty list gives a default PadControls, the same value that
// the table's `{}` entries build.
PadControls Holding(std::initializer_list<PadControl> controls) {
    PadControls held;
    for (const PadControl control : controls) {
        held.Set(control);
    }
    return held;
}

// Each pad is an XINPUT_GAMEPAD in field order: buttons, left trigger, right trigger, left stick X
// and Y, right stick X and Y. -16384 is exactly half of -32768 and is not held, while 16385 is.
// Trigger 128 is held and 127 is not. The `{}` rows show that X, Y, start, the shoulders, the left
// trigger, the right stick and the stick pulled down all produce no control.
TEST(XInputPads, StateReadAsTheStandardControls) {
    const struct {
        const char* what;
        XINPUT_GAMEPAD pad;
        PadControls held;
    } cases[] = {
        {"at rest", {}, {}},
        {"D-pad left",
         {XINPUT_GAMEPAD_DPAD_LEFT, 0, 0, 0, 0, 0, 0},
         Holding({PadControl::DPadLeft})},
        {"D-pad right and up",
         {XINPUT_GAMEPAD_DPAD_RIGHT | XINPUT_GAMEPAD_DPAD_UP, 0, 0, 0, 0, 0, 0},
         Holding({PadControl::DPadRight, PadControl::DPadUp})},
        {"A and B",
         {XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_B, 0, 0, 0, 0, 0, 0},
         Holding({PadControl::South, PadControl::East})},
        {"D-pad down, X, Y, start, shoulders",
         {XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_Y | XINPUT_GAMEPAD_START |
              XINPUT_GAMEPAD_LEFT_SHOULDER | XINPUT_GAMEPAD_RIGHT_SHOULDER,
          0, 0, 0, 0, 0, 0},
         {}},
        {"stick full left", {0, 0, 0, -32768, 0, 0, 0}, Holding({PadControl::StickLeft})},
        {"stick at half-way left", {0, 0, 0, -16384, 0, 0, 0}, {}},
        {"stick past half-way right", {0, 0, 0, 16385, 0, 0, 0}, Holding({PadControl::StickRight})},
        {"stick pushed up", {0, 0, 0, 0, 32767, 0, 0}, Holding({PadControl::StickUp})},
        {"stick pulled down", {0, 0, 0, 0, -32768, 0, 0}, {}},
        {"stick up and left",
         {0, 0, 0, -20000, 20000, 0, 0},
         Holding({PadControl::StickLeft, PadControl::StickUp})},
        {"right trigger past half-way",
         {0, 0, 128, 0, 0, 0, 0},
         Holding({PadControl::RightTrigger})},
        {"right trigger short of it", {0, 0, 127, 0, 0, 0, 0}, {}},
        {"left trigger and right stick", {0, 255, 0, 0, 0, -32768, 32767}, {}},
    };
    // A failure prints only the case's label, since PadControls is compared with == inside
    // EXPECT_TRUE.
    for (const auto& c : cases) {
        EXPECT_TRUE(XInputControls(c.pad) == c.held) << c.what;
    }
}

}  // namespace
}  // namespace platform
