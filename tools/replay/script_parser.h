#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/scripted/scripted_runtime.h"

namespace ship::replay {

struct Script {
    std::int32_t startTick = platform::ScriptedRuntime::DefaultStartTick;
    std::vector<platform::ScriptCommand> commands;
};

struct ScriptError {
    std::int64_t line = 0;  // counted from 1
    std::string message;
};

// Reads a whole script, one command a line:
//   start T | down K | up K | size W H | wait MS | close
// Blank lines and lines starting with '#' are skipped. The first bad line
// stops the reading and is reported; nothing of the script is played then.
struct ParseResult {
    Script script;
    std::optional<ScriptError> error;
};
ParseResult ParseScript(std::istream& in);

}  // namespace ship::replay
