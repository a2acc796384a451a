#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/runtime.h"
#include "platform/held_keys.h"

// Gamepads as the game plays them, the same on every backend: the controls
// of the standard layout that stand for the four keys, and, for systems that
// are asked for a pad's state rather than told of its changes, the changes
// worked out between two looks.
namespace platform {

// The controls of the standard layout the game listens to. Each backend
// says which of its system's buttons and axes is which.
enum class PadControl : std::uint8_t {
    DPadLeft,
    DPadRight,
    DPadUp,
    South,  // A / Cross
    East,   // B / Circle
    StickLeft,
    StickRight,
    StickUp,
    RightTrigger,
};
constexpr std::size_t PadControlCount = 9;

// The Windows virtual-key code a control stands for: the D-pad and the left
// stick turn, D-pad up, the stick pushed up and the east button thrust, the
// south button and the right trigger fire.
std::int16_t PadControlCode(PadControl control);

// Whether an axis is pushed far enough to count: past half its travel, not
// at it. `travel` is the axis's position as a share of its full travel one
// way (a stick from -1 to 1, a trigger from 0 to 1).
constexpr bool PastHalfWay(double travel) {
    return travel > 0.5 || travel < -0.5;
}

// Which controls of one pad are held (an axis past half-way holds its end).
class PadControls {
  public:
    void Set(PadControl control, bool held = true) {
        bits_.set(static_cast<std::size_t>(control), held);
    }
    [[nodiscard]] bool Held(PadControl control) const {
        return bits_.test(static_cast<std::size_t>(control));
    }
    friend bool operator==(const PadControls&, const PadControls&) = default;

  private:
    std::bitset<PadControlCount> bits_;
};

// The pads of a system that is asked, once a frame, what each pad in each
// of its slots holds now (XInput, the browser's Gamepad API). Each control
// is an input of the held keys of its own (its slot, then which control),
// so a pad and the keyboard holding the same key let it go only when both
// are up, and a control that stays held is pressed once.
class PolledPads {
  public:
    // The pad in `slot` holds `now`: a control newly held gives its key-down,
    // one let go its key-up. A pad that is not there holds nothing.
    void Update(std::uint32_t slot, PadControls now, HeldKeys& keys, GameWindow& game);
    // The window lost the focus and the held keys have let everything go:
    // nothing is held by any pad now, and a control still down when the
    // window has the focus again goes down anew.
    void Forget() { held_.clear(); }

    // Inputs numbered this many a slot: the slot's controls follow its first.
    static constexpr std::uint32_t InputsPerSlot = 256;
    static Input ControlInput(std::uint32_t slot, PadControl control) {
        return {Input::Kind::Pad, slot * InputsPerSlot + static_cast<std::uint32_t>(control)};
    }

  private:
    // What each slot held at the last look, by slot.
    std::vector<PadControls> held_;
};

}  // namespace platform
