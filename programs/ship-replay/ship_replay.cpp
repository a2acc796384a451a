// ship-replay: plays a scripted session through the real game window on a
// scripted runtime and prints what each frame holds. See the README.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "game/frm_ship.h"
#include "programs/ship-replay/replay_options.h"
#include "session/clip_file.h"
#include "session/clip_plan.h"
#include "session/frame_pictures.h"
#include "session/frame_report.h"
#include "session/replay_script.h"
#include "session/scripted_runtime.h"

namespace {
// Bad input, as opposed to a failure of the game; a clip that cannot be
// made or written is one too.
constexpr int UsageError = 2;
// The report or the pictures could not be written.
constexpr int OutputFailed = 1;

using ship::replay::ReplayOptions;

int Fail(int status, const std::string& line) {
    std::fprintf(stderr, "ship-replay: %s\n", line.c_str());
    return status;
}

// The script from its file, or from standard input when none is named.
// Returns an empty string, or the line that says why it cannot be had.
std::string ReadScript(const std::string& path, platform::ReplayScript& script) {
    platform::ParsedScript parsed;
    if (path.empty()) {
        std::ios::sync_with_stdio(false);
        parsed = platform::ParseScript(std::cin);
    } else {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            return "cannot read " + path + ": " +
                   std::make_error_code(std::errc::is_a_directory).message();
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            return "cannot read " + path + ": " + std::generic_category().message(errno);
        }
        parsed = platform::ParseScript(file);
    }
    if (parsed.error) {
        return (path.empty() ? "" : path + ": ") + parsed.error->Text();
    }
    script = std::move(parsed.script);
    return {};
}

// Plays the script through the game: the report on standard output, the
// pictures and the clip, if asked for, in their files. Returns the exit
// status.
int Replay(const platform::ReplayScript& script, const ReplayOptions& options,
           ship::replay::ClipFile* clip) {
    platform::ScriptedRuntime runtime(script.startTick, script.commands);
    ship::frmShip window(runtime);
    ship::replay::FrameReport report(stdout, options.withShots, options.withDrawing);
    ship::replay::FramePictures pictures(options.pictureDir.value_or(""));
    std::string pictureError;
    long long frame = 0;
    runtime.SetKeepDrawing(options.withDrawing || options.pictureDir || clip != nullptr);
    runtime.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing) {
        report.Frame(window.State(), drawing);
        const int width = static_cast<int>(runtime.ClientWidth());
        const int height = static_cast<int>(runtime.ClientHeight());
        // The first picture that fails is the last one tried.
        if (options.pictureDir && pictureError.empty()) {
            pictureError = pictures.Frame(width, height, drawing);
        }
        if (clip != nullptr) {
            clip->Frame(++frame, width, height, drawing);
        }
    });
    const int status = runtime.Run(window);
    report.Flush();
    if (std::fflush(stdout) != 0) {
        std::perror("ship-replay: cannot write the report");
        return OutputFailed;
    }
    if (clip != nullptr) {
        if (std::string error = clip->Finish(); !error.empty()) {
            return Fail(UsageError, error);
        }
    }
    if (!pictureError.empty()) {
        return Fail(OutputFailed, pictureError);
    }
    return status;
}

// Everything after the command line was read. Returns the exit status.
int Run(const ReplayOptions& options) {
    std::string error;
    if (options.pictureDir) {
        error = ship::replay::FramePictures::Prepare(*options.pictureDir);
    }
    // The clip's file is made beside its path before anything is played.
    std::unique_ptr<ship::replay::ClipFile> clip;
    if (error.empty() && options.clipPath) {
        clip = ship::replay::ClipFile::Open(*options.clipPath, error);
    }
    platform::ReplayScript script;
    if (error.empty()) {
        error = ReadScript(options.scriptPath, script);
    }
    if (error.empty() && clip != nullptr) {
        ship::replay::ClipPlan plan;
        error = ship::replay::PlanClip(script, options.clip, plan);
        if (error.empty()) {
            clip->Plan(plan);
        }
    }
    if (!error.empty()) {
        return Fail(UsageError, error);
    }
    return Replay(script, options, clip.get());
}

}  // namespace

int main(int argc, char** argv) {
    ReplayOptions options;
    if (const std::string error = ship::replay::ReadReplayOptions(argc, argv, options);
        !error.empty()) {
        return Fail(UsageError, error);
    }
    switch (options.asked) {
        case ReplayOptions::Asked::Help:
            std::fputs(ship::replay::ReplayHelp, stdout);
            return 0;
        case ReplayOptions::Asked::Version:
            std::printf("ship-replay %s\n", SHIP_VERSION);
            return 0;
        case ReplayOptions::Asked::Replay:
            break;
    }
    return Run(options);
}
