// The keyboard only sets and clears the four key-held flags; the frame reads
// them once as it begins.
#include "game/frm_ship.h"

namespace ship {

using platform::CtrlKey;
using platform::LeftArrowKey;
using platform::RightArrowKey;
using platform::UpArrowKey;

// The turn keys exclude each other: a turn key pressed while the other is
// held is dropped, not remembered.
void frmShip::Form_KeyDown(std::int16_t KeyCode, std::int16_t /*Shift*/) {
    if (KeyCode == LeftArrowKey && state_.RightDown == FlagFalse) {
        state_.LeftDown = FlagTrue;
    }
    if (KeyCode == RightArrowKey && state_.LeftDown == FlagFalse) {
        state_.RightDown = FlagTrue;
    }
    if (KeyCode == UpArrowKey) {
        state_.ThrustDown = FlagTrue;
    }
    if (KeyCode == CtrlKey) {
        state_.FireDown = FlagTrue;
    }
}

void frmShip::Form_KeyUp(std::int16_t KeyCode, std::int16_t /*Shift*/) {
    if (KeyCode == LeftArrowKey) {
        state_.LeftDown = FlagFalse;
    }
    if (KeyCode == RightArrowKey) {
        state_.RightDown = FlagFalse;
    }
    if (KeyCode == UpArrowKey) {
        state_.ThrustDown = FlagFalse;
    }
    if (KeyCode == CtrlKey) {
        state_.FireDown = FlagFalse;
    }
}

}  // namespace ship
