// ship-session-pass SCRIPT: the viewer's work on a session (SessionView),
// natively, or compiled to WebAssembly and run under node as
// ship-web-session-pass.js: how long opening it takes (its frames and
// their times), preparing all of it in the viewer's stretches, and seeking
// to frames spread over it, and how much its kept states take. The same
// program in both builds, so the two figures show what WebAssembly costs
// the viewer. Judges nothing: a benchmark, whose figures
// docs/benchmarks.md keeps.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "session/session_view.h"

namespace {

// What one of the viewer's stretches prepares, in shots moved: about 25 ms
// of the browser's work.
constexpr long long StretchCost = 1LL << 22U;
constexpr int Seeks = 100;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "ship-session-pass: usage: ship-session-pass SCRIPT\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "ship-session-pass: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    ship::replay::SessionView view;
    auto start = std::chrono::steady_clock::now();
    const std::string error = view.Open(text);
    if (!error.empty()) {
        std::fprintf(stderr, "ship-session-pass: %s: %s\n", argv[1], error.c_str());
        return 2;
    }
    const double openMs = MsSince(start);
    start = std::chrono::steady_clock::now();
    while (view.Prepare(StretchCost)) {
    }
    const double prepareMs = MsSince(start);
    std::vector<double> seeks;
    unsigned random = 777;
    for (int i = 0; i < Seeks; ++i) {
        random = random * 1103515245U + 12345U;
        const long long frame =
            1 + static_cast<long long>(random % static_cast<unsigned>(view.Frames()));
        start = std::chrono::steady_clock::now();
        view.Show(frame);
        seeks.push_back(MsSince(start));
    }
    std::sort(seeks.begin(), seeks.end());
    std::printf(
        "%lld frames: open %.0f ms, prepare %.0f ms, kept states %.1f MB, "
        "seek median %.1f ms, 95th percentile %.1f ms, longest %.1f ms\n",
        view.Frames(), openMs, prepareMs, static_cast<double>(view.KeptBytes()) / 1048576.0,
        seeks[Seeks / 2], seeks[Seeks * 95 / 100], seeks.back());
    return 0;
}
