#pragma once

#include <cstddef>
#include <vector>

#include "shell/game_state.h"

namespace ship {

// Whether sample shots fly or stand still. Still shots never move, so where
// they stand afterwards tells whether anything touched them.
enum class ShotMotion { Flying, Still };

// `count` shots as if fired long ago: spread over the client area the game
// window opens with, on every course (also beyond one turn, as the game
// stores courses) and, when flying, at a range of speeds. The same shots on
// every run.
std::vector<Shot> SampleShots(std::size_t count, ShotMotion motion = ShotMotion::Flying);

// Puts `shots` in flight before the window's load event, as a long game would
// have them: the shot list and its counter, which the game keeps together.
void PreloadShots(GameState& state, std::vector<Shot> shots);

}  // namespace ship
