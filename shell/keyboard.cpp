// The keyboard only sets and clears the four key-held flags; the frame reads
// them once as it begins.
#include "shell/frm_ship.h"

namespace {
// Windows virtual-key codes.
constexpr std::int16_t KeyLeft = 37;
constexpr std::int16_t KeyUp = 38;
constexpr std::int16_t KeyRight = 39;
constexpr std::int16_t KeyControl = 17;
}  // namespace

// The turn keys exclude each other: a turn key pressed while the other is
// held is dropped, not remembered.
void frmShip::Form_KeyDown(std::int16_t KeyCode, std::int16_t /*Shift*/) {
    if (KeyCode == KeyLeft && state_.RightDown == False) {
        state_.LeftDown = True;
    }
    if (KeyCode == KeyRight && state_.LeftDown == False) {
        state_.RightDown = True;
    }
    if (KeyCode == KeyUp) {
        state_.ThrustDown = True;
    }
    if (KeyCode == KeyControl) {
        state_.FireDown = True;
    }
}

void frmShip::Form_KeyUp(std::int16_t KeyCode, std::int16_t /*Shift*/) {
    if (KeyCode == KeyLeft) {
        state_.LeftDown = False;
    }
    if (KeyCode == KeyRight) {
        state_.RightDown = False;
    }
    if (KeyCode == KeyUp) {
        state_.ThrustDown = False;
    }
    if (KeyCode == KeyControl) {
        state_.FireDown = False;
    }
}
