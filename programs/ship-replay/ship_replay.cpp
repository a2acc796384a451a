// ship-replay: plays a scripted session through the real game window on a
// scripted runtime and prints what each frame holds. See the README.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "game/frm_ship.h"
#include "session/frame_pictures.h"
#include "session/frame_report.h"
#include "session/replay_script.h"
#include "session/scripted_runtime.h"

namespace {
// Bad input, as opposed to a failure of the game.
constexpr int UsageError = 2;
constexpr const char* Usage = "usage: ship-replay [--shots] [--draw] [--png DIR] < SCRIPT";
}  // namespace

int main(int argc, char** argv) {
    bool withShots = false;
    bool withDrawing = false;
    std::optional<std::string> pictureDir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--shots") {
            withShots = true;
        } else if (arg == "--draw") {
            withDrawing = true;
        } else if (arg == "--png") {
            if (i + 1 == argc) {
                std::fprintf(stderr, "ship-replay: --png needs a folder (%s)\n", Usage);
                return UsageError;
            }
            pictureDir = argv[++i];
        } else {
            std::fprintf(stderr, "ship-replay: unknown option '%s' (%s)\n", argv[i], Usage);
            return UsageError;
        }
    }
    if (pictureDir) {
        const std::string error = ship::replay::FramePictures::Prepare(*pictureDir);
        if (!error.empty()) {
            std::fprintf(stderr, "ship-replay: %s\n", error.c_str());
            return UsageError;
        }
    }

    std::ios::sync_with_stdio(false);
    const platform::ParsedScript parsed = platform::ParseScript(std::cin);
    if (parsed.error) {
        std::fprintf(stderr, "ship-replay: %s\n", parsed.error->Text().c_str());
        return UsageError;
    }

    platform::ScriptedRuntime runtime(parsed.script.startTick, parsed.script.commands);
    ship::frmShip window(runtime);
    ship::replay::FrameReport report(stdout, withShots, withDrawing);
    ship::replay::FramePictures pictures(pictureDir.value_or(""));
    std::string pictureError;
    runtime.SetKeepDrawing(withDrawing || pictureDir);
    runtime.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing) {
        report.Frame(window.State(), drawing);
        if (pictureDir && pictureError.empty()) {
            pictureError = pictures.Frame(static_cast<int>(runtime.ClientWidth()),
                                          static_cast<int>(runtime.ClientHeight()), drawing);
        }
    });
    const int status = runtime.Run(window);
    report.Flush();
    if (std::fflush(stdout) != 0) {
        std::perror("ship-replay: cannot write the report");
        return 1;
    }
    if (!pictureError.empty()) {
        std::fprintf(stderr, "ship-replay: %s\n", pictureError.c_str());
        return 1;
    }
    return status;
}
