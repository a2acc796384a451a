// ship-web-bench FRAMES: FRAMES whole frames with 32,767 shots in flight,
// compiled to WebAssembly and run under node. The game's own frame loop, on
// a runtime that draws exactly as the browser backend does (a frame in
// memory in the canvas's pixel layout) and shows nothing: the page's one
// putImageData a frame is timed in Chromium by the frame-rate test instead.
// compare_with_native.py times two runs of different lengths, so that
// starting up drops out, and holds the figure against the native
// Frame/32767 of ship-bench.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fixtures/preloaded_shots.h"
#include "game/frm_ship.h"
#include "game/runtime.h"
#include "platform/close_as_player.h"
#include "platform/software_frame.h"
#include "platform/software_frame_runtime.h"

namespace {

constexpr std::size_t Shots = 32767;

// The browser backend's drawing without the page: the runtime it is built
// on, drawing each frame in memory in the canvas's pixel layout at the size
// the game opens with, and putting nothing on screen; a clock that moves on
// one frame period at every PumpEvents, so that every pass of the game's
// loop runs a frame. After `frames` frames it closes the window as the
// player would. Everything in one runtime, as in the page, with no
// forwarding layer the game does not pay.
class SteppedCanvasRuntime final : public platform::SoftwareFrameRuntime {
  public:
    explicit SteppedCanvasRuntime(long frames)
        : SoftwareFrameRuntime(platform::CanvasLayout), frames_(frames) {}

    int Run(platform::GameWindow& window) override {
        window_ = &window;
        window.Form_Load();
        return 0;
    }
    void ShowGameWindow() override {}
    std::int32_t GetTickCount() override { return clock_; }

    [[nodiscard]] long Drawn() const { return drawn_; }

  private:
    void PutOnScreen(const platform::SoftwareFrame& /*frame*/) override {}
    void TakeEvents(bool frameDrawn) override {
        clock_ += platform::FramePeriodMs;
        if (frameDrawn) {
            ++drawn_;
        }
        if (drawn_ >= frames_) {
            platform::CloseAsPlayer(*window_);
        }
    }

    platform::GameWindow* window_ = nullptr;
    long frames_;
    long drawn_ = 0;
    std::int32_t clock_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    const long frames = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc != 2 || end == argv[1] || *end != '\0' || frames < 1) {
        std::fprintf(stderr, "ship-web-bench: usage: ship-web-bench FRAMES (at least 1)\n");
        return 2;
    }
    SteppedCanvasRuntime runtime(frames);
    ship::frmShip window(runtime);
    ship::PreloadShots(window.State(), ship::SampleShots(Shots));
    if (runtime.Run(window) != 0 || runtime.Drawn() != frames) {
        std::fprintf(stderr, "ship-web-bench: the game ran %ld frames, not %ld\n", runtime.Drawn(),
                     frames);
        return 1;
    }
    return 0;
}
