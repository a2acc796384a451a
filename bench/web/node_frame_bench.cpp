// ship-web-bench FRAMES: FRAMES whole frames with 32,767 shots in flight,
// compiled to WebAssembly and run under node. The game's own frame loop, on
// a runtime that draws exactly as the browser backend does (a canvas frame
// in memory) and shows nothing: the page's one putImageData a frame is timed
// in Chromium by the frame-rate test instead. compare_with_native.py times
// two runs of different lengths, so that starting up drops out, and holds
// the figure against the native Frame/32767 of ship-bench.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "bench/frame_stepping_runtime.h"
#include "platform/runtime.h"
#include "platform/web/canvas_frame.h"
#include "shell/frm_ship.h"
#include "tests/support/preloaded_shots.h"

namespace {

constexpr std::size_t Shots = 32767;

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

int main(int argc, char** argv) {
    char* end = nullptr;
    const long frames = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc != 2 || end == argv[1] || *end != '\0' || frames < 1) {
        std::fprintf(stderr, "ship-web-bench: usage: ship-web-bench FRAMES (at least 1)\n");
        return 2;
    }
    MemoryCanvasRuntime canvas;
    long shown = 0;
    ship::bench::FrameSteppingRuntime runtime(canvas, [&] { return ++shown < frames; });
    ship::frmShip window(runtime);
    ship::PreloadShots(window.State(), ship::SampleShots(Shots));
    if (runtime.Run(window) != 0 || runtime.Frames() != frames) {
        std::fprintf(stderr, "ship-web-bench: the game ran %lld frames, not %ld\n",
                     static_cast<long long>(runtime.Frames()), frames);
        return 1;
    }
    return 0;
}
