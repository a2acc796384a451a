/*
 * Plays SDL game controllers as keyboard keys. Each mapped button, and each end of a mapped axis,
 * goes through HeldKeys as a press or release of an Input of its own, carrying the virtual-key
 * code it stands for. Pads keeps the open controllers in pads_, each with the last half-way
 * direction of every axis. A pad must first be registered by Added before Button and Axis act on
 * its events, since events for unknown ids are dropped. Removed releases everything the pad's
 * inputs hold and then closes it, and FocusLost clears the directions so that FocusGained can
 * press anew what is held.
 */
#include "platform/sdl/sdl_pads.h"

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {
// Pad buttons are not modifiers: the Shift argument of their key events.
constexpr std::int16_t NoModifiers = 0;
// SDL's axes run from -32768 to 32767, the triggers from 0.
constexpr double FullTravel = 32768.0;
}  // namespace

// Only five buttons have a code; Button and TakeHeld skip every other one, the D-pad's down
// included.
std::optional<std::int16_t> PadButtonCode(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadControlCode(PadControl::DPadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadControlCode(PadControl::DPadRight);
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadControlCode(PadControl::DPadUp);
        case SDL_CONTROLLER_BUTTON_B:
            return PadControlCode(PadControl::East);
        case SDL_CONTROLLER_BUTTON_A:
            return PadControlCode(PadControl::South);
        default:
            return std::nullopt;
    }
}

// The left stick's X axis maps at both ends, its Y axis only upward, and the right trigger only at
// its positive end. Any other axis, or end, has no code.
std::optional<std::int16_t> PadAxisCode(SDL_GameControllerAxis axis, bool positive) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadControlCode(positive ? PadControl::StickRight : PadControl::StickLeft);
        case SDL_CONTROLLER_AXIS_LEFTY:
            // Up is the axis's negative end.
            if (positive) {
                return std::nullopt;
            }
            return PadControlCode(PadControl::StickUp);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            if (!positive) {
                return std::nullopt;
            }
            return PadControlCode(PadControl::RightTrigger);
        default:
            return std::nullopt;
    }
}

int PadAxisDirection(Sint16 value) {
    // Dividing by 32768 puts the whole Sint16 range into [-1, 1): -32768 gives -1.0 and 20000
    // about 0.61. Whenever PastHalfWay accepts the travel, its sign picks the direction.
    const double travel = value / FullTravel;
    if (!PastHalfWay(travel)) {
        return 0;
    }
    return travel > 0 ? 1 : -1;
}

// Buttons take the numbers from id * 256 up to id * 256 + 127, below where the axes start. Pad id
// 2 with button 11 gives 523.
Input Pads::ButtonInput(SDL_JoystickID id, int button) {
    return {Input::Kind::Pad,
            static_cast<std::uint32_t>(id) * ControlsPerPad + static_cast<std::uint32_t>(button)};
}

// Each end of an axis gets its own input, so letting go of one end never releases the other. Pad
// id 2 at the right trigger (axis 5), positive end, gives 512 + 128 + 10 + 1, which is 651.
Input Pads::AxisInput(SDL_JoystickID id, int axis, bool positive) {
    return {Input::Kind::Pad, static_cast<std::uint32_t>(id) * ControlsPerPad + FirstAxisControl +
                                  static_cast<std::uint32_t>(axis) * 2 + (positive ? 1U : 0U)};
}

// The pointer returned points into pads_, so it stays valid only until the next push_back or
// erase.
Pads::Pad* Pads::Find(SDL_JoystickID id) {
    const auto pad =
        std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return pad == pads_.end() ? nullptr : &*pad;
}

void Pads::Added(int deviceIndex, HeldKeys& keys, GameWindow* game) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;  // not one SDL knows how to read: the keys still play
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // A second open of a controller that is already listed raises SDL's open count. Closing it
    // straight away keeps one close, in Removed or CloseAll, enough to free it.
    if (Find(id) != nullptr) {
        SDL_GameControllerClose(controller);  // already open: SDL counts opens
        return;
    }
    pads_.push_back({controller, id, {}});
    // With no game listening, the directions stay zero, so FocusGained's TakeHeld later presses
    // what the pad holds by then.
    if (game != nullptr) {
        TakeHeld(pads_.back(), keys, *game);
    }
}

void Pads::TakeHeld(Pad& pad, HeldKeys& keys, GameWindow& game) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const auto button = static_cast<SDL_GameControllerButton>(b);
        const auto code = PadButtonCode(button);
        if (code && SDL_GameControllerGetButton(pad.controller, button) != 0) {
            keys.Press(ButtonInput(pad.id, b), *code, NoModifiers, game);
        }
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const auto axis = static_cast<SDL_GameControllerAxis>(a);
        const int now = PadAxisDirection(SDL_GameControllerGetAxis(pad.controller, axis));
        // Every axis's direction is recorded, even those without a code, so the next Axis event
        // compares against the real state instead of a stale one.
        pad.direction[static_cast<std::size_t>(a)] = now;
        if (now != 0) {
            if (const auto code = PadAxisCode(axis, now > 0)) {
                keys.Press(AxisInput(pad.id, a, now > 0), *code, NoModifiers, game);
            }
        }
    }
}

void Pads::FocusLost() {
    for (Pad& pad : pads_) {
        // The held keys have already let go of everything. Zeroing the directions matches that, so
        // an axis still pushed presses again on its next event or on FocusGained.
        pad.direction = {};
    }
}

void Pads::FocusGained(HeldKeys& keys, GameWindow& game) {
    for (Pad& pad : pads_) {
        TakeHeld(pad, keys, game);
    }
}

void Pads::Removed(SDL_JoystickID id, HeldKeys& keys, GameWindow* game) {
    Pad* pad = Find(id);
    if (pad == nullptr) {
        return;
    }
    if (game != nullptr) {
        // Releases the pad's whole block of inputs at once, buttons and axis ends alike. Pad id 3
        // covers 768 to 1023. This happens before the controller is closed.
        const std::uint32_t first = static_cast<std::uint32_t>(id) * ControlsPerPad;
        keys.ReleaseRange(Input::Kind::Pad, first, first + ControlsPerPad - 1, NoModifiers, *game);
    }
    SDL_GameControllerClose(pad->controller);
    // The element's index is recovered from the pointer Find returned, which stays valid because
    // nothing has been added or removed since.
    pads_.erase(pads_.begin() + (pad - pads_.data()));
}

void Pads::Button(const SDL_ControllerButtonEvent& event, HeldKeys& keys, GameWindow& game) {
    const auto code = PadButtonCode(static_cast<SDL_GameControllerButton>(event.button));
    // An unmapped button, or one from a pad never added, is dropped before any input is built.
    if (!code || Find(event.which) == nullptr) {
        return;
    }
    const Input input = ButtonInput(event.which, event.button);
    if (event.state == SDL_PRESSED) {
        keys.Press(input, *code, NoModifiers, game);
    } else {
        keys.Release(input, *code, NoModifiers, game);
    }
}

// An axis gives its key once as it passes half-way and lets it go as it
// comes back (or swings past half-way the other way), however many motion
// events come in between.
void Pads::Axis(const SDL_ControllerAxisEvent& event, HeldKeys& keys, GameWindow& game) {
    Pad* pad = Find(event.which);
    // The bounds check must come before direction is indexed with the event's axis number.
    if (pad == nullptr || event.axis >= SDL_CONTROLLER_AXIS_MAX) {
        return;
    }
    const auto axis = static_cast<SDL_GameControllerAxis>(event.axis);
    // A reference, so the assignment below updates what the pad remembers.
    int& was = pad->direction[event.axis];
    const int now = PadAxisDirection(event.value);
    // Motion that stays on the same side of half-way gives nothing, so the key is not pressed
    // again for each event.
    if (now == was) {
        return;
    }
    // The old end is released before the new one is pressed. A swing of the left stick from -1 to
    // +1 releases the StickLeft input and then presses StickRight.
    if (was != 0) {
        if (const auto code = PadAxisCode(axis, was > 0)) {
            keys.Release(AxisInput(event.which, event.axis, was > 0), *code, NoModifiers, game);
        }
    }
    was = now;
    if (now != 0) {
        if (const auto code = PadAxisCode(axis, now > 0)) {
            keys.Press(AxisInput(event.which, event.axis, now > 0), *code, NoModifiers, game);
        }
    }
}

void Pads::CloseAll() {
    // Closes without releasing any held keys; Removed is the path that lets a pad's keys come up.
    for (const Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
    pads_.clear();
}

}  // namespace platform
