// ship-counted: the real game in a real window, with its frames logged, for
// the frame-rate checks. With --shots N the game starts with N shots already
// in flight, spread over the field in all directions, as if fired long ago.
// When the window is closed it prints one line per frame on standard output:
// `frame MICROSECONDS THREAD_MICROSECONDS CIRCLES`: the time since the first
// frame began, the processor time the game's thread had used since then, and
// the number of circles the frame drew.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/runtime.h"
#include "shell/frm_ship.h"
#include "tests/e2e/counting_runtime.h"

namespace {

constexpr int MostShots = std::numeric_limits<std::int16_t>::max();
// The field the shots are spread over: the client area the game starts with.
constexpr int FieldWidth = 413;   // pixels
constexpr int FieldHeight = 380;  // pixels

bool ParseShots(int argc, char** argv, int& shots) {
    shots = 0;
    if (argc == 1) {
        return true;
    }
    if (argc != 3 || std::strcmp(argv[1], "--shots") != 0) {
        std::fprintf(stderr, "ship-counted: usage: ship-counted [--shots N]\n");
        return false;
    }
    char* end = nullptr;
    const long value = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || value < 0 || value > MostShots) {
        std::fprintf(stderr, "ship-counted: --shots wants a number from 0 to %d, not '%s'\n",
                     MostShots, argv[2]);
        return false;
    }
    shots = static_cast<int>(value);
    return true;
}

// Shots on a coarse lattice of places, speeds and courses: every frame has
// to move, wrap and draw each of them.
void Preload(ship::GameState& state, int shots) {
    state.Shots.resize(static_cast<std::size_t>(shots));
    for (int i = 0; i < shots; ++i) {
        ship::Shot& shot = state.Shots[static_cast<std::size_t>(i)];
        shot.X = static_cast<float>((i * 37) % FieldWidth) + 0.5F;
        shot.Y = static_cast<float>((i * 53) % FieldHeight) + 0.5F;
        shot.Speed = 1.0F + static_cast<float>(i % 3);
        shot.Course = static_cast<float>(i % 628) / 100.0F;
    }
    state.ShotCount = static_cast<std::int16_t>(shots);
}

}  // namespace

int main(int argc, char** argv) {
    int shots = 0;
    if (!ParseShots(argc, argv, shots)) {
        return 2;
    }
    const auto sdl = platform::MakeGameRuntime();
    ship::CountingRuntime runtime(*sdl);
    ship::frmShip window(runtime);
    Preload(window.State(), shots);
    const int status = runtime.Run(window);

    const auto& frames = runtime.Frames();
    for (const auto& frame : frames) {
        using std::chrono::microseconds;
        const auto since =
            std::chrono::duration_cast<microseconds>(frame.start - frames.front().start);
        const auto used =
            std::chrono::duration_cast<microseconds>(frame.threadTime - frames.front().threadTime);
        std::printf("frame %lld %lld %lld\n", static_cast<long long>(since.count()),
                    static_cast<long long>(used.count()), static_cast<long long>(frame.circles));
    }
    return status;
}
