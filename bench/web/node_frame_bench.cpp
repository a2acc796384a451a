// ship-web-bench: one whole frame with 32,767 shots in flight, compiled to
// WebAssembly and run under node. The game's own frame loop on a runtime
// that draws exactly as the browser backend does (a canvas frame in memory)
// and shows nothing: the page's one putImageData a frame is timed in
// Chromium by the frame-rate test instead. Its figure is held against the
// native Frame/32767 of ship-bench by compare_with_native.sh.
//
// Prints one line: `Frame/32767 wasm MEDIAN_US us` (processor time a frame)
// and the rounds' figures.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "bench/frame_stepping_runtime.h"
#include "platform/runtime.h"
#include "platform/web/canvas_frame.h"
#include "shell/frm_ship.h"
#include "tests/support/preloaded_shots.h"

namespace {

// The processor time node has used, in ms: a figure that other work on the
// machine does not stretch the way it stretches the wall clock.
// clang-format off
EM_JS(double, bench_processor_ms, (), {
    const used = process.cpuUsage();
    return (used.user + used.system) / 1000;
});
// clang-format on

constexpr std::size_t Shots = 32767;
constexpr int WarmUpFrames = 40;   // the first works out every shot's step
constexpr int FramesPerRound = 100;
constexpr int Rounds = 9;

// The browser backend's drawing without the page: a window of the size the
// game opens with, drawn in memory.
class MemoryCanvasRuntime final : public platform::Runtime {
  public:
    int Run(platform::GameWindow& window) override {
        window.Form_Load();
        return 0;
    }
    void ShowGameWindow() override {}
    void ClearWindow() override {
        frame_.Clear(platform::StartClientWidth, platform::StartClientHeight);
    }
    void DrawLine(float x1, float y1, float x2, float y2, platform::Colour colour) override {
        frame_.Line(x1, y1, x2, y2, colour);
    }
    void DrawCircle(float x, float y, float radius, platform::Colour colour) override {
        frame_.Circle(x, y, radius, colour);
    }
    float ClientWidth() override { return static_cast<float>(platform::StartClientWidth); }
    float ClientHeight() override { return static_cast<float>(platform::StartClientHeight); }
    void PumpEvents() override {}
    std::int32_t GetTickCount() override { return 0; }

  private:
    platform::CanvasFrame frame_;
};

}  // namespace

int main() {
    MemoryCanvasRuntime canvas;
    std::vector<double> roundMicroseconds;
    int frames = 0;
    double roundStart = 0;
    ship::bench::FrameSteppingRuntime runtime(canvas, [&] {
        ++frames;
        const int timed = frames - WarmUpFrames;
        if (timed == 0) {
            roundStart = bench_processor_ms();
        } else if (timed > 0 && timed % FramesPerRound == 0) {
            const double now = bench_processor_ms();
            roundMicroseconds.push_back((now - roundStart) * 1000.0 / FramesPerRound);
            roundStart = now;
        }
        return roundMicroseconds.size() < static_cast<std::size_t>(Rounds);
    });
    ship::frmShip window(runtime);
    ship::PreloadShots(window.State(), ship::SampleShots(Shots));
    if (runtime.Run(window) != 0) {
        return 1;
    }
    std::vector<double> sorted = roundMicroseconds;
    std::sort(sorted.begin(), sorted.end());
    std::printf("Frame/%zu wasm %.1f us (median of %d rounds of %d frames:", Shots,
                sorted[sorted.size() / 2], Rounds, FramesPerRound);
    for (const double us : roundMicroseconds) {
        std::printf(" %.1f", us);
    }
    std::printf(")\n");
    return 0;
}
