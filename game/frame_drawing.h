#pragma once

#include "game/game_state.h"
#include "game/runtime.h"

namespace ship {

// The ship as an outlined triangle: two red sides meeting at the nose and a
// white base.
void DrawShip(const GameState& state, platform::Runtime& runtime);

// Every shot as a small white circle, oldest first, so the newest is on top.
void DrawShots(const GameState& state, platform::Runtime& runtime);

}  // namespace ship
