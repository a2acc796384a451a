#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace platform {

// The Windows virtual-key code the game knows a key by, where the key has
// one.
std::optional<std::int16_t> VirtualKeyCode(SDL_Keycode key);

// The modifier bits that go with a key event: 1 Shift, 2 Ctrl, 4 Alt.
std::int16_t ShiftBits(Uint16 mod);

}  // namespace platform
