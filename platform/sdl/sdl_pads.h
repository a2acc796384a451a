#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/runtime.h"
#include "platform/held_keys.h"
#include "platform/pad_layout.h"

namespace platform {

// The key a game controller's button stands for in the standard layout
// (platform/pad_layout.h): the D-pad's left, right and up are the arrows,
// the east face button thrusts and the south one fires.
std::optional<std::int16_t> PadButtonCode(SDL_GameControllerButton button);

// The key an axis stands for while it is pushed past half-way, toward its
// negative end (`positive` false) or its positive one: the left stick turns
// and, pushed up, thrusts; the right trigger fires.
std::optional<std::int16_t> PadAxisCode(SDL_GameControllerAxis axis, bool positive);

// Which way an axis is pushed past half-way: -1, 0 or +1.
int PadAxisDirection(Sint16 value);

// The game controllers plugged in, played as the keys they stand for: every
// control goes through the held keys as an input of its own, so a pad and
// the keyboard holding the same key let it go only when both are up.
class Pads {
  public:
    Pads() = default;
    Pads(const Pads&) = delete;
    Pads& operator=(const Pads&) = delete;
    ~Pads() { CloseAll(); }

    // A controller came (also those plugged in before the game started).
    // What it holds as it comes counts at once, when there is a game that
    // listens to it (`game` is null while the window does not have the
    // focus): SDL tells only of changes after it was opened.
    void Added(int deviceIndex, HeldKeys& keys, GameWindow* game);
    // A controller went: what it held comes up (when there is a game to
    // tell: `game` is null once it has ended).
    void Removed(SDL_JoystickID id, HeldKeys& keys, GameWindow* game);
    void Button(const SDL_ControllerButtonEvent& event, HeldKeys& keys, GameWindow& game);
    void Axis(const SDL_ControllerAxisEvent& event, HeldKeys& keys, GameWindow& game);
    // The window lost the focus, and the held keys let go of everything.
    void FocusLost();
    // The window has the focus again: what each pad holds now counts anew.
    void FocusGained(HeldKeys& keys, GameWindow& game);
    void CloseAll();

  private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        // Which way each axis was last pushed past half-way.
        std::array<int, SDL_CONTROLLER_AXIS_MAX> direction{};
    };
    // An input's number: the controller's id, then which control of it.
    static constexpr std::uint32_t ControlsPerPad = 256;
    static constexpr std::uint32_t FirstAxisControl = 128;
    static Input ButtonInput(SDL_JoystickID id, int button);
    static Input AxisInput(SDL_JoystickID id, int axis, bool positive);
    Pad* Find(SDL_JoystickID id);
    // Presses what `pad` holds now.
    static void TakeHeld(Pad& pad, HeldKeys& keys, GameWindow& game);

    std::vector<Pad> pads_;
};

}  // namespace platform
