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
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::printf("%s\n", Usage);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "ship-record: no FILE given (%s)\n", Usage);
        return UsageError;
    }
    if (argc > 2) {
        std::fprintf(stderr, "ship-record: unexpected argument '%s' (%s)\n", argv[2], Usage);
        return UsageError;
    }
    const std::string path = argv[1];
    if (path.empty() || path[0] == '-') {
        std::fprintf(stderr, "ship-record: unknown option '%s' (%s)\n", argv[1], Usage);
        return UsageError;
    }

    // Before any window opens: a file that cannot be written is bad input.
    std::string error;
    const std::unique_ptr<ship::record::ScriptFile> file =
        ship::record::ScriptFile::Open(path, error);
    if (file == nullptr) {
        std::fprintf(stderr, "ship-record: %s\n", error.c_str());
        return UsageError;
    }

    const auto runtime = platform::MakeGameRuntime();
    ship::record::RecordingRuntime recorder(*runtime, *file);
    ship::frmShip window(recorder);
    const int status = recorder.Run(window);
    if (!recorder.Started()) {
        // The window never opened (the backend said why) or the file could
        // not be emptied: whatever was at the path stays.
        file->Discard();
        if (!recorder.Error().empty()) {
            std::fprintf(stderr, "ship-record: %s\n", recorder.Error().c_str());
            return RecordingFailed;
        }
        return status;
    }
    if (!recorder.Error().empty()) {
        std::fprintf(stderr, "ship-record: %s; the recording stops after frame %lld\n",
                     recorder.Error().c_str(), recorder.Frames());
        return RecordingFailed;
    }
    std::fprintf(stderr, "ship-record: %lld frames recorded to %s (%lld bytes)\n",
                 recorder.Frames(), path.c_str(), file->Bytes());
    return status;
}
