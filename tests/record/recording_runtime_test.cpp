// The recorder in front of a runtime whose session is known: what it writes
// must replay to the very frames the game showed while it was recorded.
#include "session/recording_runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/frm_ship.h"
#include "session/frame_report.h"
#include "session/replay_script.h"
#include "session/script_sinks.h"
#include "session/scripted_runtime.h"

namespace ship::record {
namespace {

// A backend whose clock runs on while the game looks at it: every look
// sees it a millisecond later, as a real clock would within a pass. The
// script underneath still decides the keys, sizes and the coarse time.
class RunningClockRuntime final : public platform::Runtime {
  public:
    explicit RunningClockRuntime(platform::ScriptedRuntime& inner) : inner_(inner) {}
    int Run(platform::GameWindow& window) override { return inner_.Run(window); }
    void ShowGameWindow() override { inner_.ShowGameWindow(); }
    void ClearWindow() override { inner_.ClearWindow(); }
    void DrawLine(float x1, float y1, float x2, float y2, platform::Colour colour) override {
        inner_.DrawLine(x1, y1, x2, y2, colour);
    }
    void DrawCircle(float x, float y, float radius, platform::Colour colour) override {
        inner_.DrawCircle(x, y, radius, colour);
    }
    float ClientWidth() override { return inner_.ClientWidth(); }
    float ClientHeight() override { return inner_.ClientHeight(); }
    void PumpEvents() override { inner_.PumpEvents(); }
    std::int32_t GetTickCount() override {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(inner_.GetTickCount()) +
                                         looks_++);
    }

  private:
    platform::ScriptedRuntime& inner_;
    std::uint32_t looks_ = 0;
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

platform::ReplayScript Parse(const std::string& text) {
    platform::ParsedScript parsed = platform::ParseScript(text);
    EXPECT_FALSE(parsed.error) << parsed.error->Text() << "\n" << text;
    return parsed.script;
}

enum class Clock { Scripted, Running };

struct Played {
    std::string report;  // ship-replay --shots --draw
    long long frames = 0;
    std::string recording;  // what the recorder wrote, when it was there
};

// Plays `script` through the real game; with `recordTo`, through the
// recorder in front of the runtime.
Played Play(const std::string& script, Clock clock, const std::filesystem::path* recordTo) {
    const platform::ReplayScript parsed = Parse(script);
    platform::ScriptedRuntime scripted(parsed.startTick, parsed.commands);
    RunningClockRuntime running(scripted);
    platform::Runtime& backend =
        clock == Clock::Running ? static_cast<platform::Runtime&>(running) : scripted;

    std::unique_ptr<ScriptFile> file;
    std::unique_ptr<RecordingRuntime> recorder;
    if (recordTo != nullptr) {
        std::string error;
        file = ScriptFile::Open(recordTo->string(), error);
        EXPECT_NE(file, nullptr) << error;
        recorder = std::make_unique<RecordingRuntime>(backend, *file);
    }
    platform::Runtime& runtime = recorder ? *recorder : backend;

    Played played;
    std::FILE* out = std::tmpfile();
    {
        frmShip window(runtime);
        replay::FrameReport report(out, true, true);
        scripted.SetKeepDrawing(true);
        scripted.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing) {
            report.Frame(window.State(), drawing);
            ++played.frames;
        });
        EXPECT_EQ(runtime.Run(window), 0);
    }
    std::rewind(out);
    char buffer[1 << 14];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
        played.report.append(buffer, n);
    }
    std::fclose(out);
    if (recorder) {
        EXPECT_TRUE(recorder->Error().empty()) << recorder->Error();
        EXPECT_EQ(recorder->Frames(), played.frames);
        played.recording = ReadAll(*recordTo);
    }
    return played;
}

class Recording : public ::testing::Test {
  protected:
    // Records `script`, replays the recording, and holds the two to the same
    // frames, shots and drawing. Returns the recording.
    std::string RecordAndReplay(const std::string& script, Clock clock) {
        const Played recorded = Play(script, clock, &path_);
        const Played replayed = Play(recorded.recording, Clock::Scripted, nullptr);
        EXPECT_EQ(replayed.frames, recorded.frames);
        EXPECT_EQ(replayed.report, recorded.report) << "recorded script:\n" << recorded.recording;
        return recorded.recording;
    }

    // One file a test: ctest runs the tests of this fixture side by side.
    std::filesystem::path path_ =
        std::filesystem::path(::testing::TempDir()) /
        (std::string("ship-recording-") +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".script");
};

std::string Repeat(const std::string& lines, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += lines;
    }
    return out;
}

TEST_F(Recording, IdlePassesGoIntoTheNextWait) {
    // A millisecond a pass for one second: 40 frames, and nothing else.
    const std::string recording = RecordAndReplay(Repeat("wait 1\n", 1000), Clock::Scripted);
    EXPECT_EQ(recording, "start 1000000\n" + Repeat("wait 25\n", 40) + "close\n");
}

TEST_F(Recording, EventsKeepTheirPassAndOrder) {
    // Keys and sizes in passes with and without frames, a size before a key
    // in the same pass, keys the game ignores, a tap between two frames.
    const std::string script = "size 300 200\ndown 39\nwait 3\ndown 17\n" + Repeat("wait 1\n", 30) +
                               "up 39\ndown 37\nsize 50 60\n" +
                               "down 65\nwait 10\nup 17\ndown 17\nwait 40\nup 37\nup 17\n" +
                               Repeat("wait 7\n", 20) + "size 0 0\nwait 25\nclose\nwait 25\n";
    for (const Clock clock : {Clock::Scripted, Clock::Running}) {
        const std::string recording = RecordAndReplay(script, clock);
        EXPECT_EQ(recording.find("size 300 200\ndown 39\nwait "), recording.find('\n') + 1)
            << recording;
        EXPECT_NE(recording.find("up 39\ndown 37\nsize 50 60\ndown 65\n"), std::string::npos)
            << recording;
        EXPECT_EQ(recording.substr(recording.size() - 6), "close\n");
    }
}

TEST_F(Recording, ARunningClockIsReadOnceAPass) {
    // Held fire and thrust over a clock that moves on at every look: the
    // recording gives every look in a pass the same reading, and the replay
    // plays the session that made.
    const std::string script = "down 17\ndown 38\ndown 39\n" + Repeat("wait 1\n", 2000);
    const std::string recording = RecordAndReplay(script, Clock::Running);
    EXPECT_LT(recording.size(), 200U * 8U) << "more lines than frames";
}

TEST_F(Recording, ClockAtTheWrapAndWaitsTooLongToMerge) {
    // Passes nearly 2^31 ms apart on a clock that wraps, each after an idle
    // pass: a merged wait must never pass what a script can hold.
    const std::string script = "start 2147483600\ndown 17\n" + Repeat("wait 30\n", 5) +
                               Repeat("wait 10\nwait 2147483647\n", 3) + "wait 1\nwait 24\n" +
                               Repeat("wait 2000000000\nwait 200000000\n", 3) + "wait 25\n";
    for (const Clock clock : {Clock::Scripted, Clock::Running}) {
        RecordAndReplay(script, clock);
    }
}

TEST_F(Recording, RandomSessions) {
    // Sessions of every mix of keys, sizes and closes at a fine grain.
    std::mt19937 random(2026);  // NOLINT(cert-msc51-cpp): the same sessions every run
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    const int keys[] = {37, 38, 39, 17, 17, 38, 16, 65, 0, -1, 32767};
    const int sizes[] = {0, 1, 5, 200, 413, 1000, 32767};
    for (int session = 0; session < 150; ++session) {
        std::string script = "start " + std::to_string(static_cast<std::int32_t>(random())) + "\n";
        const std::uint32_t length = 20 + pick(400);
        for (std::uint32_t i = 0; i < length; ++i) {
            const std::uint32_t r = pick(100);
            if (r < 70) {
                const int waits[] = {0, 1, 1, 1, 2, 3, 25, 26, 60, 200};
                script += "wait " + std::to_string(waits[pick(10)]) + "\n";
            } else if (r < 82) {
                script += "down " + std::to_string(keys[pick(11)]) + "\n";
            } else if (r < 94) {
                script += "up " + std::to_string(keys[pick(11)]) + "\n";
            } else if (r < 99) {
                script += "size " + std::to_string(sizes[pick(7)]) + " " +
                          std::to_string(sizes[pick(7)]) + "\n";
            } else {
                script += "close\n";
            }
        }
        SCOPED_TRACE("session " + std::to_string(session) + ":\n" + script);
        RecordAndReplay(script, session % 2 == 0 ? Clock::Scripted : Clock::Running);
        if (HasFailure()) {
            return;
        }
    }
}

TEST_F(Recording, GoldenSessions) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SHIP_GOLDEN_DIR)) {
        if (entry.path().extension() != ".script") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        RecordAndReplay(ReadAll(entry.path()), Clock::Scripted);
        ++count;
    }
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace ship::record
