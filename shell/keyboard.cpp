// The keyboard only sets and clears the four key-held flags; the frame reads
// them once as it begins.
#include "shell/frm_ship.h"

namespace ship {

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
    if (KeyCode == KeyLeft && state_.RightDown == FlagFalse) {
        state_.LeftDown = FlagTrue;
    }
    if (KeyCode == KeyRight && state_.LeftDown == FlagFalse) {
        state_.RightDown = FlagTrue;
    }
    if (KeyCode == KeyUp) {
        state_.ThrustDown = FlagTrue;
    }
    if (KeyCode == KeyControl) {
        state_.FireDown = FlagTrue;
    }
}

void frmShip::Form_KeyUp(std::int16_t KeyCode, std::int16_t /*Shift*/) {
    if (KeyCode == KeyLeft) {
        state_.LeftDown = FlagFalse;
    }
    if (KeyCode == KeyRight) {
        state_.RightDown = FlagFalse;
    }
    if (KeyCode == KeyUp) {
        state_.ThrustDown = FlagFalse;
    }
    if (KeyCode == KeyControl) {
        state_.FireDown = FlagFalse;
    }
}

}  // namespace ship
