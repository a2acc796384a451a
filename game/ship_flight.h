#pragma once

#include "game/game_state.h"

namespace ship {

// The ship's half of a frame: turn, thrust, drift, wrap.
void FlyShip(GameState& state, float clientWidth, float clientHeight);

}  // namespace ship
