// Frame/N: one whole frame with N shots in flight, through the game's own
// frame loop and the real SDL backend on a headless video driver: the
// update, clearing the window, the ship, the shots, and showing the picture.
// FrameAtScale2/N: the same in a window of scale 2, as on a desktop at
// 192 DPI: the frame drawn at game size and enlarged into the window's
// 826 x 760 pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/allocation_count.h"
#include "bench/frame_stepping_runtime.h"
#include "bench/sample_shots.h"
#include "game/frm_ship.h"
#include "game/runtime.h"

namespace ship {

namespace {

// Draws into a window surface in memory that nobody sees, so the benchmark
// runs the same anywhere, display or not.
constexpr const char* HeadlessDriver = "dummy";

void FrameAtScale(benchmark::State& bm, const char* scale) {
    // The backend reads the driver's name and the scale from the
    // environment when it opens.
    setenv("SDL_VIDEODRIVER", HeadlessDriver, 1);
    setenv("SHIP_SCALE", scale, 1);
    const auto sdl = platform::MakeGameRuntime();
    // The first frame, which works out every shot's step, runs before the
    // first KeepRunning and so outside the timing.
    bool started = false;
    std::int64_t allocationsBefore = 0;
    std::int64_t allocationsAfter = 0;
    bench::FrameSteppingRuntime runtime(*sdl, [&] {
        if (!started) {
            started = true;
            allocationsBefore = ::bench::AllocationCount();
        }
        if (bm.KeepRunning()) {
            return true;
        }
        allocationsAfter = ::bench::AllocationCount();
        return false;
    });
    frmShip window(runtime);
    const auto count = static_cast<std::size_t>(bm.range(0));
    PreloadShots(window.State(), bench::SampleShots(count));
    if (runtime.Run(window) != 0 || runtime.Frames() == 0) {
        bm.SkipWithError("the game window did not open on the headless driver");
        return;
    }
    bm.SetItemsProcessed(bm.iterations() * bm.range(0));
    bm.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocationsAfter - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
}

void Frame(benchmark::State& bm) {
    FrameAtScale(bm, "1");
}

void FrameAtScale2(benchmark::State& bm) {
    FrameAtScale(bm, "2");
}

}  // namespace

BENCHMARK(Frame)->Apply(bench::AtShotCounts);
BENCHMARK(FrameAtScale2)->Apply(bench::AtShotCounts);

}  // namespace ship
