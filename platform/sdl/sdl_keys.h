#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

// The Windows virtual-key code the game knows a key by, where the key has
// one. The keypad's digit keys and its decimal point depend on NumLock as
// they do where those codes come from: with it on they are the keypad's
// digits (96 to 105) and decimal (110); with it off they are the arrows and
// editing keys printed beside the digits (8 up, 4 left, 6 right, 2 down, 7
// Home, 9 Page Up, 1 End, 3 Page Down, 0 Insert, . Delete, 5 Clear).
std::optional<std::int16_t> VirtualKeyCode(SDL_Keycode key, bool numLock);

// The modifier bits that go with a key event: 1 Shift, 2 Ctrl, 4 Alt.
std::int16_t ShiftBits(Uint16 mod);

// The code each physical key went down with. A key's repeats and its key-up
// carry that same code even if what the key means changed while it was held
// (NumLock toggled, the layout switched), so the key-up always clears what
// the key-down set.
class HeldKeys {
  public:
    // The code a key-down delivers: the key's code when it was first
    // pressed if it is already held (a repeat), else `code`, remembered.
    std::optional<std::int16_t> Press(SDL_Scancode key, std::optional<std::int16_t> code);
    // The code a key-up delivers: the one the key went down with, or `code`
    // for a key that went down before the window had the keyboard.
    std::optional<std::int16_t> Release(SDL_Scancode key, std::optional<std::int16_t> code);
    // Lets go of every held key, calling release(code) for each.
    template <typename Release>
    void ReleaseAll(Release&& release) {
        for (std::optional<std::int16_t>& code : codes_) {
            if (code) {
                const std::int16_t released = *code;
                code.reset();
                release(released);
            }
        }
    }

  private:
    static bool Tracked(SDL_Scancode key);

    std::array<std::optional<std::int16_t>, SDL_NUM_SCANCODES> codes_{};
};

}  // namespace platform
