#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "game/runtime.h"

namespace ship {

// Least time between two shots, milliseconds.
inline constexpr std::int32_t FireIntervalMs = 200;
// The counter is 16-bit: held fire stops adding shots once it is full.
inline constexpr std::int16_t MaxShots = 32767;

// The shots' half of a frame: fire if Ctrl is held and the gun is ready, then
// move and wrap every shot, the new one included. Runs before the ship flies,
// so a shot leaves from where the ship was when the frame began.
void FireAndMoveShots(GameState& state, platform::Runtime& runtime);

}  // namespace ship
