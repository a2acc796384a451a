#include "session/replay_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <istream>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// Lines longer than this are cut in messages.
constexpr std::size_t MaxQuoted = 40;

// Quotes a piece of the script for a message: short, one line, printable.
std::string Quote(std::string_view text) {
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

constexpr Range KeyCodes{MinKeyCode, MaxKeyCode};
constexpr Range Ticks{std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max()};
constexpr Range Sides{0, MaxSidePixels};
constexpr Range Millis{0, MaxWaitMs};
constexpr Range NoNumbers{0, 0};

// A command's line: its word, then `numbers` numbers within `range`, which
// messages call `what`. In the order of ScriptCommand::Kind, so that the
// reader and the writer both go by this one table.
struct CommandForm {
    std::string_view word;
    std::size_t numbers;
    Range range;
    const char* what;
};
constexpr std::array<CommandForm, 5> CommandForms{{
    {"down", 1, KeyCodes, "the key code"},
    {"up", 1, KeyCodes, "the key code"},
    {"size", 2, Sides, "width and height in pixels"},
    {"wait", 1, Millis, "milliseconds"},
    {"close", 0, NoNumbers, ""},
}};
static_assert(static_cast<std::size_t>(ScriptCommand::Kind::Close) + 1 == CommandForms.size());

const CommandForm& FormOf(ScriptCommand::Kind kind) {
    return CommandForms[static_cast<std::size_t>(kind)];
}

// The numbers of one command, or the reason they are not acceptable.
struct Numbers {
    std::int64_t values[2] = {0, 0};
    std::string error;
};

Numbers ReadNumbers(const std::vector<std::string_view>& fields, std::size_t count, Range range,
                    const char* what) {
    Numbers out;
    const std::string_view name = fields[0];
    if (fields.size() != count + 1 && count == 0) {
        out.error = "'" + std::string(name) + "' takes no numbers, got " +
                    std::to_string(fields.size() - 1);
        return out;
    }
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

// Reads a script a line at a time, as its lines come.
class Reader {
  public:
    // Takes the next line (without its newline). False once a line is
    // refused: the result has the error then, and no more lines are read.
    bool Line(std::string_view text);
    // After the last line: `unreadable` when the input broke off.
    ParsedScript Finish(bool unreadable);

  private:
    bool Fail(std::string message) {
        result_.error = ScriptError{lineNumber_, std::move(message)};
        return false;
    }
    // The line of a start, a command's word or something unknown, split
    // into its fields.
    bool Start(const std::vector<std::string_view>& fields, bool first);
    bool Command(const std::vector<std::string_view>& fields);

    ParsedScript result_;
    std::int64_t lineNumber_ = 0;
    bool anyCommand_ = false;
};

bool Reader::Line(std::string_view text) {
    ++lineNumber_;
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    const std::vector<std::string_view> fields = SplitFields(text);
    if (fields.empty() || fields[0].front() == '#') {
        return true;
    }
    const bool first = !anyCommand_;
    anyCommand_ = true;
    return fields[0] == "start" ? Start(fields, first) : Command(fields);
}

bool Reader::Start(const std::vector<std::string_view>& fields, bool first) {
    if (!first) {
        return Fail("'start' must be the first command");
    }
    const Numbers numbers = ReadNumbers(fields, 1, Ticks, "the first tick");
    if (!numbers.error.empty()) {
        return Fail(numbers.error);
    }
    result_.script.startTick = static_cast<std::int32_t>(numbers.values[0]);
    return true;
}

bool Reader::Command(const std::vector<std::string_view>& fields) {
    const auto* form =
        std::find_if(CommandForms.begin(), CommandForms.end(),
                     [&fields](const CommandForm& known) { return known.word == fields[0]; });
    if (form == CommandForms.end()) {
        return Fail("unknown command " + Quote(fields[0]) +
                    " (expected start, down, up, size, wait or close)");
    }
    const Numbers numbers = ReadNumbers(fields, form->numbers, form->range, form->what);
    if (!numbers.error.empty()) {
        return Fail(numbers.error);
    }
    result_.script.commands.push_back(
        {static_cast<ScriptCommand::Kind>(form - CommandForms.begin()),
         static_cast<std::int32_t>(numbers.values[0]),
         static_cast<std::int32_t>(numbers.values[1])});
    return true;
}

ParsedScript Reader::Finish(bool unreadable) {
    if (result_.error) {
        return std::move(result_);
    }
    if (unreadable) {
        ++lineNumber_;
        Fail("cannot read the script");
    } else if (lineNumber_ == 0) {
        lineNumber_ = 1;
        Fail("the script is empty");
    }
    return std::move(result_);
}

void AppendNumber(std::string& out, std::int32_t value) {
    std::array<char, 16> digits{};
    // Eleven characters hold any 32-bit number, so the conversion fits.
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

}  // namespace

std::string ScriptError::Text() const {
    return "line " + std::to_string(line) + ": " + message;
}

ParsedScript ParseScript(std::istream& in) {
    Reader reader;
    std::string line;
    while (std::getline(in, line)) {
        if (!reader.Line(line)) {
            return reader.Finish(false);
        }
    }
    return reader.Finish(in.bad());
}

ParsedScript ParseScript(std::string_view text) {
    Reader reader;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (!reader.Line(text.substr(0, end))) {
            break;
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return reader.Finish(false);
}

void WriteCommand(std::string& out, const ScriptCommand& command) {
    const CommandForm& form = FormOf(command.kind);
    out += form.word;
    const std::int32_t numbers[] = {command.first, command.second};
    for (std::size_t i = 0; i < form.numbers; ++i) {
        out += ' ';
        AppendNumber(out, numbers[i]);
    }
    out += '\n';
}

void WriteStart(std::string& out, std::int32_t startTick) {
    out += "start ";
    AppendNumber(out, startTick);
    out += '\n';
}

std::string WriteScript(const ReplayScript& script) {
    std::string out;
    WriteStart(out, script.startTick);
    for (const ScriptCommand& command : script.commands) {
        WriteCommand(out, command);
    }
    return out;
}

}  // namespace platform
