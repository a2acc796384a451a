#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "shell/game_state.h"

namespace ship {

namespace bench {

// The client area the benchmarks draw into, as the game window opens, pixels.
inline constexpr int FieldWidth = 413;
inline constexpr int FieldHeight = 380;

// Runs a benchmark at every shot count: none, a few minutes of held fire,
// more, and as many as the 16-bit counter allows.
inline void AtShotCounts(benchmark::internal::Benchmark* b) {
    for (const long count : {0L, 1024L, 8192L, 32767L}) {
        b->Arg(count);
    }
}

// `count` shots spread over the field, every course and a range of speeds,
// the same on every run.
std::vector<Shot> SampleShots(std::size_t count);

}  // namespace bench

}  // namespace ship
