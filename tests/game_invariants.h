#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/game_state.h"

namespace ship {

// What must hold of the game's state between any two events, whatever was
// played: the test and the fuzz harness check it after every frame. Returns
// an empty string when all holds, else what broke first.
inline std::string BrokenInvariant(const GameState& state) {
    constexpr std::size_t MaxShotCount = 32767;
    const auto isFlag = [](Flag flag) { return flag == FlagTrue || flag == FlagFalse; };
    if (!isFlag(state.Running) || !isFlag(state.LeftDown) || !isFlag(state.RightDown) ||
        !isFlag(state.ThrustDown) || !isFlag(state.FireDown)) {
        return "a flag is neither -1 nor 0";
    }
    if (state.LeftDown != FlagFalse && state.RightDown != FlagFalse) {
        return "both turn flags are set";
    }
    if (state.ShotCount < 0 || static_cast<std::size_t>(state.ShotCount) != state.Shots.size()) {
        return "ShotCount " + std::to_string(state.ShotCount) + " but " +
               std::to_string(state.Shots.size()) + " shots";
    }
    if (state.Shots.size() > MaxShotCount) {
        return "more than 32767 shots";
    }
    if (!std::isfinite(state.Heading) || !std::isfinite(state.Course) ||
        !std::isfinite(state.Speed) || !std::isfinite(state.ShipX) || !std::isfinite(state.ShipY)) {
        return "the ship has a value that is not a finite number";
    }
    if (state.Speed < 0) {
        return "the ship's speed is negative";
    }
    for (std::size_t i = 0; i < state.Shots.size(); ++i) {
        const Shot& shot = state.Shots[i];
        if (!std::isfinite(shot.X) || !std::isfinite(shot.Y) || !std::isfinite(shot.Speed) ||
            !std::isfinite(shot.Course)) {
            return "shot " + std::to_string(i) + " has a value that is not a finite number";
        }
        if (shot.Speed < 0) {
            return "shot " + std::to_string(i) + " has a negative speed";
        }
    }
    return {};
}

}  // namespace ship
