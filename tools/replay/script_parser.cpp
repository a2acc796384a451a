/*
 * Parses a replay script line by line into a start tick and a list of commands, stopping at the
 * first bad line and reporting its number and a message. ParseScript splits each line into
 * whitespace-separated fields, skips blank lines and lines starting with '#', and dispatches on
 * the first field. ReadNumbers checks how many numbers follow and whether each lies in its range.
 * Quote keeps any script text shown in messages short and printable. On failure the returned
 * result carries the error together with the commands collected before the bad line.
 */
#include "tools/replay/script_parser.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <string_view>

namespace ship::replay {
namespace {

using platform::ScriptCommand;

// Lines longer than this are cut in messages, pixels are bounded by what the
// 16-bit drawing coordinates can hold.
constexpr std::size_t MaxQuoted = 40;
// Equal to the int16 maximum.
constexpr std::int64_t MaxPixels = 32767;

// Quotes a piece of the script for a message: short, one line, printable.
std::string Quote(std::string_view text) {
    // For example, a tab quotes as '\x09', and a 50-char field shows its first 40 chars followed
    // by "...".
    std::string out = "'";
    const std::size_t shown = text.size() > MaxQuoted ? MaxQuoted : text.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4U];
            out += hex[c & 0xFU];
        }
    }
    if (shown < text.size()) {
        out += "...";
    }
    return out + "'";
}

// Runs of spaces and tabs separate fields and no field is ever empty, which lets the caller read
// fields[0].front() safely.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t begin = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > begin) {
            fields.push_back(line.substr(begin, i - begin));
        }
    }
    return fields;
}

struct Range {
    std::int64_t lo;
    std::int64_t hi;
};

// The numbers of one command, or the reason they are not acceptable.
struct Numbers {
    // Two slots, because 'size' takes the most numbers. Unused slots stay 0 and become
    // command.second, or both fields for 'close'.
    std::int64_t values[2] = {0, 0};
    std::string error;
};

Numbers ReadNumbers(const std::vector<std::string_view>& fields, std::size_t count, Range range,
                    const char* what) {
    Numbers out;
    const std::string_view name = fields[0];
    // For example, "size 10" gives "'size' takes 2 numbers (width and height in pixels), got 1".
    if (fields.size() != count + 1) {
        // Built piece by piece: GCC 12 misreads a chain of string + on -O2.
        out.error = "'";
        out.error.append(name);
        out.error.append("' takes ").append(std::to_string(count));
        out.error.append(count == 1 ? " number (" : " numbers (").append(what);
        out.error.append("), got ").append(std::to_string(fields.size() - 1));
        return out;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view field = fields[i + 1];
        std::int64_t value = 0;
        const char* end = field.data() + field.size();
        const auto [ptr, ec] = std::from_chars(field.data(), end, value);
        // A field with more after its digits is no number, however long.
        if ((ec == std::errc::result_out_of_range && ptr == end) ||
            (ec == std::errc() && ptr == end && (value < range.lo || value > range.hi))) {
            out.error = Quote(field) + " is out of range for '" + std::string(name) + "' (" +
                        std::to_string(range.lo) + " to " + std::to_string(range.hi) + ")";
            return out;
        }
        if (ec != std::errc() || ptr != end) {
            out.error = Quote(field) + " is not a whole number";
            return out;
        }
        out.values[i] = value;
    }
    return out;
}

}  // namespace

ParseResult ParseScript(std::istream& in) {
    ParseResult result;
    constexpr Range Int16{std::numeric_limits<std::int16_t>::min(),
                          std::numeric_limits<std::int16_t>::max()};
    constexpr Range Int32{std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max()};
    constexpr Range Pixels{0, MaxPixels};
    constexpr Range Millis{0, std::numeric_limits<std::int32_t>::max()};

    std::string line;
    std::int64_t lineNumber = 0;
    // Tells a stream with no lines at all apart from one holding only blanks and comments. The
    // latter is accepted with no commands.
    bool anyInput = false;
    bool anyCommand = false;
    // The error takes whatever lineNumber holds at the time, which is why the checks after the
    // loop set it first.
    const auto fail = [&](std::string message) {
        result.error = ScriptError{lineNumber, std::move(message)};
        return result;
    };

    while (std::getline(in, line)) {
        ++lineNumber;
        anyInput = true;
        std::string_view text = line;
        // Drops a trailing CR so CRLF scripts parse the same as LF ones.
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        const std::vector<std::string_view> fields = SplitFields(text);
        if (fields.empty() || fields[0].front() == '#') {
            continue;
        }
        const std::string_view name = fields[0];
        // Read before anyCommand is set, so 'start' passes only as the first line that is neither
        // blank nor a comment.
        const bool first = !anyCommand;
        anyCommand = true;

        Numbers numbers;
        ScriptCommand command;
        if (name == "start") {
            if (!first) {
                return fail("'start' must be the first command");
            }
            numbers = ReadNumbers(fields, 1, Int32, "the first tick");
            if (numbers.error.empty()) {
                result.script.startTick = static_cast<std::int32_t>(numbers.values[0]);
                // 'start' only sets startTick and adds no command. A bad number falls through to
                // the error check below.
                continue;
            }
        } else if (name == "down" || name == "up") {
            command.kind =
                name == "down" ? ScriptCommand::Kind::KeyDown : ScriptCommand::Kind::KeyUp;
            numbers = ReadNumbers(fields, 1, Int16, "the key code");
        } else if (name == "size") {
            command.kind = ScriptCommand::Kind::Size;
            numbers = ReadNumbers(fields, 2, Pixels, "width and height in pixels");
        } else if (name == "wait") {
            command.kind = ScriptCommand::Kind::Wait;
            numbers = ReadNumbers(fields, 1, Millis, "milliseconds");
        } else if (name == "close") {
            command.kind = ScriptCommand::Kind::Close;
            if (fields.size() != 1) {
                return fail("'close' takes no numbers, got " + std::to_string(fields.size() - 1));
            }
        } else {
            return fail("unknown command " + Quote(name) +
                        " (expected start, down, up, size, wait or close)");
        }
        if (!numbers.error.empty()) {
            return fail(numbers.error);
        }
        // The narrowing casts are lossless, because every range used (Int16, Int32, Pixels,
        // Millis) lies within int32.
        command.first = static_cast<std::int32_t>(numbers.values[0]);
        command.second = static_cast<std::int32_t>(numbers.values[1]);
        result.script.commands.push_back(command);
    }
    // bad() signals a read error, not the normal end of input. The error is placed one line past
    // the last line read.
    if (in.bad()) {
        ++lineNumber;
        return fail("cannot read the script");
    }
    if (!anyInput) {
        lineNumber = 1;
        return fail("the script is empty");
    }
    return result;
}

}  // namespace ship::replay
