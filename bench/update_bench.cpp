// Update/N: the simulation half of a frame with N shots in flight.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/sample_shots.h"
#include "game/ship_flight.h"
#include "game/shots.h"
#include "session/scripted_runtime.h"

namespace ship {

namespace {

// The game's UpdateGame is the shots' half then the ship's half, in that
// order; the window runs it as a private step of its frame, so the benchmark
// calls the two halves the same way, on a runtime whose clock stands still.
void Update(benchmark::State& bm) {
    const auto count = static_cast<std::size_t>(bm.range(0));
    platform::ScriptedRuntime runtime(platform::DefaultStartTick, {});
    GameState state;
    state.ShipX = 200.0F;
    state.ShipY = 200.0F;
    state.Shots = bench::SampleShots(count);
    state.ShotCount = static_cast<std::int16_t>(count);
    // Steps are worked out the first time shots move; the benchmark is the
    // frame after that.
    FireAndMoveShots(state, runtime);
    for (auto _ : bm) {
        FireAndMoveShots(state, runtime);
        FlyShip(state, runtime.ClientWidth(), runtime.ClientHeight());
        benchmark::DoNotOptimize(state.Shots.data());
        benchmark::ClobberMemory();
    }
    bm.SetItemsProcessed(bm.iterations() * bm.range(0));
}

}  // namespace

BENCHMARK(Update)->Apply(bench::AtShotCounts);

}  // namespace ship
