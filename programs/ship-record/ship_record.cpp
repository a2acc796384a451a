// ship-record: plays the game in its real window and writes the session as
// a script that ship-replay plays back frame for frame. See the README.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "game/frm_ship.h"
#include "game/runtime.h"
#include "session/recording_runtime.h"
#include "session/script_sinks.h"

namespace {
// Bad input, as opposed to a failure of the game or of the file later on.
constexpr int UsageError = 2;
constexpr int RecordingFailed = 1;
constexpr const char* Usage = "usage: ship-record FILE (the session is written to FILE)";
constexpr const char* Help =
    "usage: ship-record FILE\n"
    "Plays the game in its window and writes the session to FILE as a script\n"
    "that ship-replay plays back frame for frame. Close the window to finish.\n"
    "\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "\n"
    "Exit status: 0 when the player closed the window, 1 when the window cannot\n"
    "open or FILE cannot be written mid-session, 2 for a bad command line or a\n"
    "FILE that cannot be written, said before any window opens.\n"
    "Manual page: ship-record(6).\n";

int Fail(int status, const std::string& line) {
    std::fprintf(stderr, "ship-record: %s\n", line.c_str());
    return status;
}

// The one FILE the command line names, or the line that says what is wrong
// with it (and `path` empty).
std::string ReadPath(int argc, char** argv, std::string& path) {
    if (argc < 2) {
        return std::string("no FILE given (") + Usage + ")";
    }
    if (argc > 2) {
        return "unexpected argument '" + std::string(argv[2]) + "' (" + Usage + ")";
    }
    const std::string given = argv[1];
    if (given.empty() || given[0] == '-') {
        return "unknown option '" + given + "' (" + Usage + ")";
    }
    path = given;
    return {};
}

// Plays the game in its window, recorded into `file`, and says how it went.
// Returns the exit status.
int Record(ship::record::ScriptFile& file) {
    const auto runtime = platform::MakeGameRuntime();
    ship::record::RecordingRuntime recorder(*runtime, file);
    ship::frmShip window(recorder);
    const int status = recorder.Run(window);
    if (!recorder.Started()) {
        // The window never opened (the backend said why) or the file could
        // not be emptied: whatever was at the path stays.
        file.Discard();
        return recorder.Error().empty() ? status : Fail(RecordingFailed, recorder.Error());
    }
    if (!recorder.Error().empty()) {
        return Fail(RecordingFailed, recorder.Error() + "; the recording stops after frame " +
                                         std::to_string(recorder.Frames()));
    }
    std::fprintf(stderr, "ship-record: %lld frames recorded to %s (%lld bytes)\n",
                 recorder.Frames(), file.Path().c_str(), file.Bytes());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(Help, stdout);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("ship-record %s\n", SHIP_VERSION);
        return 0;
    }
    std::string path;
    std::string error = ReadPath(argc, argv, path);
    if (!error.empty()) {
        return Fail(UsageError, error);
    }
    // Before any window opens: a file that cannot be written is bad input.
    const std::unique_ptr<ship::record::ScriptFile> file =
        ship::record::ScriptFile::Open(path, error);
    if (file == nullptr) {
        return Fail(UsageError, error);
    }
    return Record(*file);
}
