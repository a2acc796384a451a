#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/held_keys.h"

namespace platform {

// The Windows virtual-key code the game knows a key by, where the key has
// one. The keypad's digit keys and its decimal point depend on NumLock as
// they do where those codes come from: with it on they are the keypad's
// digits (96 to 105) and decimal (110); with it off they are the arrows and
// editing keys printed beside the digits (8 up, 4 left, 6 right, 2 down, 7
// Home, 9 Page Up, 1 End, 3 Page Down, 0 Insert, . Delete, 5 Clear).
std::optional<std::int16_t> VirtualKeyCode(SDL_Keycode key, bool numLock);

// The Shift argument that goes with a key event, from SDL's modifier state:
// either side of each modifier counts, the lock keys do not.
std::int16_t ModifierBits(Uint16 mod);

// The input a key event comes from: its physical key, so that the key's
// key-up finds what its key-down held whatever the key means by then. Keys
// SDL knows no scancode for all share the unknown one, so they are told
// apart by what they mean instead.
Input KeyOf(const SDL_Keysym& key);

}  // namespace platform
