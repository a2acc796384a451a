// ship-replay: plays a scripted session through the real game window on a
// scripted runtime and prints what each frame holds. See the README.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/frm_ship.h"
#include "session/frame_pictures.h"
#include "session/frame_report.h"
#include "session/replay_script.h"
#include "session/scripted_runtime.h"

namespace {
// Bad input, as opposed to a failure of the game.
constexpr int UsageError = 2;
// The report or the pictures could not be written.
constexpr int OutputFailed = 1;
constexpr const char* Usage = "usage: ship-replay [--shots] [--draw] [--png DIR] < SCRIPT";

struct Options {
    bool withShots = false;
    bool withDrawing = false;
    std::optional<std::string> pictureDir;
};

int Fail(int status, const std::string& line) {
    std::fprintf(stderr, "ship-replay: %s\n", line.c_str());
    return status;
}

// Reads the command line into `options`. Returns an empty string, or the
// line that says what is wrong with it.
std::string ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--shots") {
            options.withShots = true;
        } else if (arg == "--draw") {
            options.withDrawing = true;
        } else if (arg == "--png" && i + 1 < argc) {
            options.pictureDir = argv[++i];
        } else if (arg == "--png") {
            return std::string("--png needs a folder (") + Usage + ")";
        } else {
            return "unknown option '" + std::string(arg) + "' (" + Usage + ")";
        }
    }
    return {};
}

// Plays the script through the game, the report on standard output and
// the pictures, if asked for, in their folder. Returns the exit status.
int Replay(const platform::ReplayScript& script, const Options& options) {
    platform::ScriptedRuntime runtime(script.startTick, script.commands);
    ship::frmShip window(runtime);
    ship::replay::FrameReport report(stdout, options.withShots, options.withDrawing);
    ship::replay::FramePictures pictures(options.pictureDir.value_or(""));
    std::string pictureError;
    runtime.SetKeepDrawing(options.withDrawing || options.pictureDir);
    runtime.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing) {
        report.Frame(window.State(), drawing);
        // The first picture that fails is the last one tried.
        if (options.pictureDir && pictureError.empty()) {
            pictureError = pictures.Frame(static_cast<int>(runtime.ClientWidth()),
                                          static_cast<int>(runtime.ClientHeight()), drawing);
        }
    });
    const int status = runtime.Run(window);
    report.Flush();
    if (std::fflush(stdout) != 0) {
        std::perror("ship-replay: cannot write the report");
        return OutputFailed;
    }
    if (!pictureError.empty()) {
        return Fail(OutputFailed, pictureError);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error = ReadOptions(argc, argv, options);
    if (error.empty() && options.pictureDir) {
        error = ship::replay::FramePictures::Prepare(*options.pictureDir);
    }
    if (!error.empty()) {
        return Fail(UsageError, error);
    }
    std::ios::sync_with_stdio(false);
    const platform::ParsedScript parsed = platform::ParseScript(std::cin);
    if (parsed.error) {
        return Fail(UsageError, parsed.error->Text());
    }
    return Replay(parsed.script, options);
}
