// ship-probe: the game's page as the browser tests play it. The same game on
// the same backend as the shipped page, with two additions a player never
// gets: its one argument (the test page passes `?shots=N` from its address)
// starts the game with that many shots already in flight, a long game's load
// without the hours of firing; and it prints each frame's work, moving and
// drawing, as `frame-work MS` on the page's console. Built into test-site/,
// never into site/.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "fixtures/preloaded_shots.h"
#include "game/frm_ship.h"
#include "game/runtime.h"
#include "platform/forwarding_runtime.h"

namespace {

using Clock = std::chrono::steady_clock;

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
            const std::chrono::duration<double, std::milli> work = Clock::now() - passStart_;
            std::printf("frame-work %.3f\n", work.count());
            drew_ = false;
        }
        ForwardingRuntime::PumpEvents();
        passStart_ = Clock::now();
    }

  private:
    bool drew_ = false;
    Clock::time_point passStart_;
};

}  // namespace

int main(int argc, char** argv) {
    constexpr long MostShots = std::numeric_limits<std::int16_t>::max();
    long shots = 0;
    if (argc > 1) {
        char* end = nullptr;
        shots = std::strtol(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || shots < 0 || shots > MostShots) {
            std::fprintf(stderr, "ship: shots wants a number from 0 to %ld, not '%s'\n", MostShots,
                         argv[1]);
            return 2;
        }
    }
    const auto page = platform::MakeGameRuntime();
    FrameWorkTimer runtime(*page);
    ship::frmShip window(runtime);
    ship::PreloadShots(window.State(), ship::SampleShots(static_cast<std::size_t>(shots)));
    return runtime.Run(window);
}
