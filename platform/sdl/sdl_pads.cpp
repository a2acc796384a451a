#include "platform/sdl/sdl_pads.h"

#include <algorithm>

namespace platform {
namespace {
// Windows virtual-key codes of the four keys a pad can give.
constexpr std::int16_t KeyLeft = 37;
constexpr std::int16_t KeyUp = 38;
constexpr std::int16_t KeyRight = 39;
constexpr std::int16_t KeyControl = 17;
// An axis counts as pushed once it is past half its travel (SDL's axes run
// from -32768 to 32767, the triggers from 0).
constexpr int HalfWay = 16384;
// Pad buttons are not modifiers: the Shift argument of their key events.
constexpr std::int16_t NoModifiers = 0;
}  // namespace

std::optional<std::int16_t> PadButtonCode(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_B:
            return KeyUp;
        case SDL_CONTROLLER_BUTTON_A:
            return KeyControl;
        default:
            return std::nullopt;
    }
}

std::optional<std::int16_t> PadAxisCode(SDL_GameControllerAxis axis, bool positive) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return positive ? KeyRight : KeyLeft;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // Up is the axis's negative end.
            return positive ? std::nullopt : std::optional<std::int16_t>(KeyUp);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return positive ? std::optional<std::int16_t>(KeyControl) : std::nullopt;
        default:
            return std::nullopt;
    }
}

int PadAxisDirection(Sint16 value) {
    if (value > HalfWay) {
        return 1;
    }
    if (value < -HalfWay) {
        return -1;
    }
    return 0;
}

Input Pads::ButtonInput(SDL_JoystickID id, int button) {
    return {Input::Kind::Pad,
            static_cast<std::uint32_t>(id) * ControlsPerPad + static_cast<std::uint32_t>(button)};
}

Input Pads::AxisInput(SDL_JoystickID id, int axis, bool positive) {
    return {Input::Kind::Pad, static_cast<std::uint32_t>(id) * ControlsPerPad + FirstAxisControl +
                                  static_cast<std::uint32_t>(axis) * 2 + (positive ? 1U : 0U)};
}

Pads::Pad* Pads::Find(SDL_JoystickID id) {
    const auto pad =
        std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return pad == pads_.end() ? nullptr : &*pad;
}

void Pads::Added(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;  // not one SDL knows how to read: the keys still play
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (Find(id) != nullptr) {
        SDL_GameControllerClose(controller);  // already open: SDL counts opens
        return;
    }
    pads_.push_back({controller, id, {}});
}

void Pads::Removed(SDL_JoystickID id, HeldKeys& keys, GameWindow* game) {
    Pad* pad = Find(id);
    if (pad == nullptr) {
        return;
    }
    if (game != nullptr) {
        const std::uint32_t first = static_cast<std::uint32_t>(id) * ControlsPerPad;
        keys.ReleaseRange(Input::Kind::Pad, first, first + ControlsPerPad - 1, NoModifiers, *game);
    }
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
}

void Pads::Button(const SDL_ControllerButtonEvent& event, HeldKeys& keys, GameWindow& game) {
    const auto code = PadButtonCode(static_cast<SDL_GameControllerButton>(event.button));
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
    if (pad == nullptr || event.axis >= SDL_CONTROLLER_AXIS_MAX) {
        return;
    }
    const auto axis = static_cast<SDL_GameControllerAxis>(event.axis);
    int& was = pad->direction[event.axis];
    const int now = PadAxisDirection(event.value);
    if (now == was) {
        return;
    }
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
    for (const Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
    pads_.clear();
}

}  // namespace platform
