// ship-probe: the real game in its real window, built for tests only, with
// a line on standard output for every frame (see frame_log_runtime.h). With
// --shots N it starts with N shots already in flight, spread over the field
// in all directions, as if fired long ago.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "fixtures/preloaded_shots.h"
#include "game/frm_ship.h"
#include "game/runtime.h"
#include "tests/harness/frame_log_runtime.h"

namespace {

constexpr long MostShots = std::numeric_limits<std::int16_t>::max();
constexpr int UsageStatus = 2;

// The number after --shots, or -1 with a message when the arguments are wrong.
long ShotsToPreload(int argc, char** argv) {
    if (argc == 1) {
        return 0;
    }
    if (argc != 3 || std::strcmp(argv[1], "--shots") != 0) {
        std::fprintf(stderr, "ship-probe: usage: ship-probe [--shots N]\n");
        return -1;
    }
    char* end = nullptr;
    const long value = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || value < 0 || value > MostShots) {
        std::fprintf(stderr, "ship-probe: --shots wants a number from 0 to %ld, not '%s'\n",
                     MostShots, argv[2]);
        return -1;
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    const long shots = ShotsToPreload(argc, argv);
    if (shots < 0) {
        return UsageStatus;
    }
    const auto backend = platform::MakeGameRuntime();
    ship::FrameLogRuntime runtime(*backend, stdout);
    ship::frmShip window(runtime);
    runtime.Watch(window.State());
    ship::PreloadShots(window.State(), ship::SampleShots(static_cast<std::size_t>(shots)));
    return runtime.Run(window);
}
