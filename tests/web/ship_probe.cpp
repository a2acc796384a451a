// ship-probe: the game's page as the browser tests play it. The same game on
// the same backend as the shipped page, with two additions a player never
// gets: `?shots=N` in the page's address starts the game with N shots
// already in flight (a long game's load, without the hours of firing), and
// each frame's work (moving and drawing, in ms) is appended to the page's
// window.shipFrameWork. Built into test-site/, never into site/.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/runtime.h"
#include "shell/frm_ship.h"
#include "tests/support/forwarding_runtime.h"
#include "tests/support/preloaded_shots.h"

namespace {

// clang-format off
EM_JS(int, probe_requested_shots, (), {
    const value = Number(new URLSearchParams(location.search).get('shots'));
    return Number.isInteger(value) && value > 0 ? value : 0;
});

EM_JS(void, probe_frame_work, (double ms), {
    (window.shipFrameWork = window.shipFrameWork || []).push(ms);
});
// clang-format on

// Times the work of each frame: from the end of one pass's PumpEvents to the
// start of the next, in the passes that drew a frame. Showing the frame
// happens inside the next PumpEvents and is timed by the page itself.
class FrameWorkTimer final : public platform::ForwardingRuntime {
  public:
    using ForwardingRuntime::ForwardingRuntime;

    void ClearWindow() override {
        drew_ = true;
        ForwardingRuntime::ClearWindow();
    }
    void PumpEvents() override {
        if (drew_) {
            probe_frame_work(emscripten_get_now() - passStart_);
            drew_ = false;
        }
        ForwardingRuntime::PumpEvents();
        passStart_ = emscripten_get_now();
    }

  private:
    bool drew_ = false;
    double passStart_ = 0;
};

}  // namespace

int main() {
    constexpr int MostShots = std::numeric_limits<std::int16_t>::max();
    const int shots = std::min(probe_requested_shots(), MostShots);
    const auto page = platform::MakeGameRuntime();
    FrameWorkTimer runtime(*page);
    ship::frmShip window(runtime);
    if (shots > 0) {
        ship::PreloadShots(window.State(), ship::SampleShots(static_cast<std::size_t>(shots)));
    }
    return runtime.Run(window);
}
