#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "game/game_state.h"

namespace ship::replay {

// The shots' positions of many states of one game, kept compactly: each
// state's x, y pairs side by side in blocks of one size, so that keeping
// and dropping states of every size never leaves the memory in pieces too
// small to use again.
class ShotPositions {
  public:
    // Where one state's positions are.
    struct Place {
        std::size_t block = 0;
        std::size_t at = 0;  // floats into the block
        std::size_t shots = 0;
    };

    // Keeps the positions of every shot in `shots`, after those kept so far.
    Place Append(const ShotList& shots);
    // The positions kept at `place`: x, y pairs, 2 * shots floats.
    [[nodiscard]] const float* At(const Place& place) const {
        return place.shots > 0 ? blocks_[place.block].get() + place.at : nullptr;
    }
    // Keeps only the states at `places` (in the order they were appended),
    // moved towards the start, and gives each its new place; blocks left
    // empty are let go.
    void KeepOnly(std::span<Place> places);
    // The memory one state's positions take.
    static std::size_t Bytes(const Place& place) { return 2 * place.shots * sizeof(float); }

  private:
    // Room for at least 16 states at the shot cap, so that at most about a
    // sixteenth of a block is ever left unused at its end.
    static constexpr std::size_t BlockFloats = std::size_t{1} << 20U;

    // Where positions of `shots` shots go after `end` (the end of those
    // before them): on in its block, or at the start of the next.
    static Place PlaceAfter(const Place& end, std::size_t shots);

    std::vector<std::unique_ptr<float[]>> blocks_;  // NOLINT(*-avoid-c-arrays): blocks of floats
    Place end_;
};

}  // namespace ship::replay
