/*
 * Reads ship-replay's command line into ReplayOptions in one pass, returning an empty string or
 * one line that ends with the usage. Options and the script's file may come in any order, and "--"
 * ends the options. --help and --version stop the reading at once, so nothing after them is
 * checked, not even an unknown option. After the pass, --from and --to are refused without --gif,
 * and the clip's ends are checked on their own by CheckClipRequest; checking them against the
 * session's length waits until the script is played.
 */
#include "programs/ship-replay/replay_options.h"

#include <charconv>
#include <string_view>

namespace ship::replay {

const char* const ReplayUsage =
    "usage: ship-replay [--shots] [--draw] [--png DIR] [--gif FILE [--from N] [--to M]] [SCRIPT]";

const char* const ReplayHelp =
    "usage: ship-replay [--shots] [--draw] [--png DIR] [--gif FILE [--from N] [--to M]] [SCRIPT]\n"
    "Plays a session's script through the game and prints every frame.\n"
    "SCRIPT is a file; without it, or as -, the script comes on standard input.\n"
    "\n"
    "  --shots      after each frame line, a line for every shot in flight\n"
    "  --draw       after each frame line, the frame's drawing calls\n"
    "  --png DIR    each frame's picture as DIR/frame-NNNNNN.png\n"
    "  --gif FILE   frames N to M as one animated GIF (without --from and\n"
    "               --to, the whole session)\n"
    "  --from N     the clip's first frame, counted from 1 like the frame lines\n"
    "  --to M       the clip's last frame\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "\n"
    "Exit status: 0 when the session was played to its end, 1 when the report\n"
    "or a picture cannot be written, 2 for a bad command line, script or clip.\n"
    "Manual page: ship-replay(6).\n";

namespace {

// Every complaint about the command line gets the one-line usage in parentheses, as in "--png
// needs a folder (usage: ship-replay ...)".
std::string WithUsage(const std::string& line) {
    return line + " (" + ReplayUsage + ")";
}

// A frame number given to --from or --to.
std::string ReadFrame(std::string_view option, std::string_view text,
                      std::optional<long long>& frame) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars takes a leading minus, so "--from -3" is read here as -3 and refused later by
    // CheckClipRequest; "5x" leaves stop short of end and is refused here, as is a number too
    // large for long long.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::string(option) + " wants a frame number, not '" + std::string(text) + "'";
    }
    frame = value;
    return {};
}

}  // namespace

std::string ReadReplayOptions(int argc, char** argv, ReplayOptions& options) {
    bool scriptGiven = false;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Whether a next argument exists to be taken as an option's value; when it does not,
        // --png, --gif, --from and --to fall through to the branches that say what they need.
        const bool hasValue = i + 1 < argc;
        if (arg.empty()) {
            // Not standard input: that is no argument, or "-".
            return WithUsage("an empty argument where the script's file name goes");
        }
        // After "--" every argument counts as the script, even one that starts with a dash.
        if (optionsEnd || arg == "-" || !arg.starts_with("-")) {
            if (scriptGiven) {
                return WithUsage("unexpected argument '" + std::string(arg) +
                                 "': one script at a time");
            }
            scriptGiven = true;
            // "-" before "--" means standard input (an empty path); after "--" it is a file named
            // "-".
            options.scriptPath = arg == "-" && !optionsEnd ? std::string() : std::string(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--help") {
            options.asked = ReplayOptions::Asked::Help;
            return {};
        } else if (arg == "--version") {
            options.asked = ReplayOptions::Asked::Version;
            return {};
        } else if (arg == "--shots") {
            options.withShots = true;
        } else if (arg == "--draw") {
            options.withDrawing = true;
        } else if (arg == "--png" && hasValue) {
            // The next argument is taken as the value whatever it looks like.
            options.pictureDir = argv[++i];
        } else if (arg == "--gif" && hasValue) {
            options.clipPath = argv[++i];
        } else if ((arg == "--from" || arg == "--to") && hasValue) {
            // A reference into options.clip, so ReadFrame writes the number straight into the end
            // being set; a repeated --from or --to replaces the earlier value.
            std::optional<long long>& end =
                arg == "--from" ? options.clip.first : options.clip.last;
            if (std::string error = ReadFrame(arg, argv[++i], end); !error.empty()) {
                return WithUsage(error);
            }
        } else if (arg == "--png") {
            return WithUsage("--png needs a folder");
        } else if (arg == "--gif") {
            return WithUsage("--gif needs a file");
        } else if (arg == "--from" || arg == "--to") {
            return WithUsage(std::string(arg) + " needs a frame number");
        } else {
            return WithUsage("unknown option '" + std::string(arg) + "'");
        }
    }
    // "--from 3" alone gives "--from needs --gif"; with both ends given and no --gif, --from is
    // the one named.
    if (!options.clipPath && (options.clip.first || options.clip.last)) {
        return WithUsage(std::string(options.clip.first ? "--from" : "--to") + " needs --gif");
    }
    return CheckClipRequest(options.clip);
}

}  // namespace ship::replay
