#pragma once

#include <optional>
#include <string>

#include "session/clip_plan.h"

namespace ship::replay {

// ship-replay's command line, read.
struct ReplayOptions {
    enum class Asked { Replay, Help, Version };
    Asked asked = Asked::Replay;
    bool withShots = false;
    bool withDrawing = false;
    std::optional<std::string> pictureDir;
    std::optional<std::string> clipPath;
    ClipRequest clip;
    // The script's file; empty for standard input (no argument, or "-").
    std::string scriptPath;
};

// The one-line usage, as the lines about a bad command line end.
extern const char* const ReplayUsage;
// What --help prints.
extern const char* const ReplayHelp;

// Reads the command line into `options`. Returns an empty string, or the
// line that says what is wrong with it.
[[nodiscard]] std::string ReadReplayOptions(int argc, char** argv, ReplayOptions& options);

}  // namespace ship::replay
