// Floor/N: the least work the picture of a frame with N shots can take,
// written as plainly as possible: clear a 32-bit buffer of the field's size
// and set each shot's outline pixels in it. The yardstick for Frame/N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench/sample_shots.h"

namespace ship {

namespace {

constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t White = 0xFFFFFF;

void Floor(benchmark::State& bm) {
    const std::vector<Shot> shots = bench::SampleShots(static_cast<std::size_t>(bm.range(0)));
    constexpr int width = bench::FieldWidth;
    constexpr int height = bench::FieldHeight;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (auto _ : bm) {
        std::fill(pixels.begin(), pixels.end(), Black);
        for (const Shot& shot : shots) {
            // Shots always lie within the field, edges included, so the
            // pixel that holds one is its coordinates cut to integers.
            const int x = static_cast<int>(shot.X);
            const int y = static_cast<int>(shot.Y);
            std::uint32_t* const centre = pixels.data() + std::ptrdiff_t{y} * width + x;
            // A circle of radius 1 is the four pixels beside its centre.
            if (x > 0 && y < height) {
                centre[-1] = White;
            }
            if (x + 1 < width && y < height) {
                centre[1] = White;
            }
            if (y > 0 && x < width) {
                centre[-width] = White;
            }
            if (y + 1 < height && x < width) {
                centre[width] = White;
            }
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    bm.SetItemsProcessed(bm.iterations() * bm.range(0));
}

}  // namespace

BENCHMARK(Floor)->Apply(bench::AtShotCounts);

}  // namespace ship
