#include "platform/pad_layout.h"

namespace platform {
namespace {
// Pad buttons are not modifiers: the Shift argument of their key events.
constexpr std::int16_t NoModifiers = 0;
}  // namespace

std::int16_t PadControlCode(PadControl control) {
    switch (control) {
        case PadControl::DPadLeft:
        case PadControl::StickLeft:
            return LeftArrowKey;
        case PadControl::DPadRight:
        case PadControl::StickRight:
            return RightArrowKey;
        case PadControl::DPadUp:
        case PadControl::East:
        case PadControl::StickUp:
            return UpArrowKey;
        case PadControl::South:
        case PadControl::RightTrigger:
            return CtrlKey;
    }
    return 0;  // no key: the held keys deliver nothing for it
}

void PolledPads::Update(std::uint32_t slot, PadControls now, HeldKeys& keys, GameWindow& game) {
    if (slot >= held_.size()) {
        held_.resize(slot + 1);
    }
    PadControls& was = held_[slot];
    if (now == was) {
        return;
    }
    // Let go first, so that a control moving from one key to its opposite
    // (the stick swung from left to right) frees the turn for the other.
    for (std::size_t i = 0; i < PadControlCount; ++i) {
        const auto control = static_cast<PadControl>(i);
        if (was.Held(control) && !now.Held(control)) {
            keys.Release(ControlInput(slot, control), PadControlCode(control), NoModifiers, game);
        }
    }
    for (std::size_t i = 0; i < PadControlCount; ++i) {
        const auto control = static_cast<PadControl>(i);
        if (now.Held(control) && !was.Held(control)) {
            keys.Press(ControlInput(slot, control), PadControlCode(control), NoModifiers, game);
        }
    }
    was = now;
}

}  // namespace platform
