#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "fixtures/preloaded_shots.h"
#include "game/game_state.h"
#include "game/runtime.h"

namespace ship {

namespace bench {

// The client area the benchmarks draw into, as the game window opens, pixels.
inline constexpr int FieldWidth = platform::StartClientWidth;
inline constexpr int FieldHeight = platform::StartClientHeight;

// Runs a benchmark at every shot count: none, a few minutes of held fire,
// more, and as many as the 16-bit counter allows.
inline void AtShotCounts(benchmark::internal::Benchmark* b) {
    for (const long count : {0L, 1024L, 8192L, 32767L}) {
        b->Arg(count);
    }
}

// `count` flying shots spread over the field, the same on every run: the
// ones the tests and the real-window harness preload too.
inline std::vector<Shot> SampleShots(std::size_t count) {
    return ship::SampleShots(count);
}

}  // namespace bench

}  // namespace ship
