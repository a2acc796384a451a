#pragma once

// The replay script: a session as text, one command a line,
//   start T | down K | up K | size W H | wait MS | close
// with blank lines and lines starting with '#' skipped. This is the one
// place that knows the format: the scripted runtime plays its commands,
// ship-replay and the tests read scripts with ParseScript, and the recorders
// write them with WriteCommand and WriteStart, so what is written is always
// what the reader takes.

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One step of a scripted session: what a player and the system do between
// two looks at the clock.
struct ScriptCommand {
    enum class Kind : std::uint8_t { KeyDown, KeyUp, Size, Wait, Close };
    Kind kind = Kind::Wait;
    // KeyDown/KeyUp: first is the key code. Size: width and height in
    // pixels. Wait: first is the milliseconds the clock moves on.
    std::int32_t first = 0;
    std::int32_t second = 0;

    friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

// What a script can state. Key codes are 16-bit, as the game's key handlers
// take them; a side is bounded by what the 16-bit drawing coordinates can
// hold; a wait by what one 32-bit clock step can tell.
inline constexpr std::int32_t DefaultStartTick = 1000000;  // ms, without a start line
inline constexpr std::int32_t MinKeyCode = std::numeric_limits<std::int16_t>::min();
inline constexpr std::int32_t MaxKeyCode = std::numeric_limits<std::int16_t>::max();
inline constexpr std::int32_t MaxSidePixels = std::numeric_limits<std::int16_t>::max();
inline constexpr std::int32_t MaxWaitMs = std::numeric_limits<std::int32_t>::max();

// A whole script: the clock's first reading and the commands after it.
struct ReplayScript {
    std::int32_t startTick = DefaultStartTick;
    std::vector<ScriptCommand> commands;

    friend bool operator==(const ReplayScript&, const ReplayScript&) = default;
};

// Why a script was refused, and where.
struct ScriptError {
    std::int64_t line = 0;  // counted from 1
    std::string message;    // one line of printable text

    // "line L: <message>", as the tools print it.
    [[nodiscard]] std::string Text() const;

    friend bool operator==(const ScriptError&, const ScriptError&) = default;
};

struct ParsedScript {
    ReplayScript script;
    std::optional<ScriptError> error;

    friend bool operator==(const ParsedScript&, const ParsedScript&) = default;
};

// Reads a whole script. The first bad line stops the reading and is
// reported; the script is then not to be played at all. The two read the
// same: the text's lines are what getline would give (a last line without
// its newline counts, a carriage return before a newline is dropped).
ParsedScript ParseScript(std::istream& in);
ParsedScript ParseScript(std::string_view text);

// Appends one command's line, newline included. The command's numbers must
// be within the limits above; a command outside them writes a line the
// reader refuses.
void WriteCommand(std::string& out, const ScriptCommand& command);
// Appends the start line, newline included.
void WriteStart(std::string& out, std::int32_t startTick);
// The whole script: its start line, then a line per command.
std::string WriteScript(const ReplayScript& script);

}  // namespace platform
