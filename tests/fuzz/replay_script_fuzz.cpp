// Fuzz target: arbitrary bytes as a replay script. A script that is refused
// must be refused with one clean line; a script that is accepted must read
// back the same once written, and is played through the real game window on
// the scripted runtime, with the game's state checked after every frame.
// Text and stream must read alike.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/frm_ship.h"
#include "platform/forwarding_runtime.h"
#include "session/replay_script.h"
#include "session/scripted_runtime.h"
#include "tests/game_invariants.h"

namespace {

// Commands played per input. Every command is at most one pass of the frame
// loop and every frame can add a shot, so the work of an input grows with the
// square of its commands; a longer script is played up to here, which is
// itself a script the game must handle.
constexpr std::size_t MaxCommands = 3000;
constexpr std::int64_t FramePeriodMs = 25;
constexpr std::int64_t FireIntervalMs = 200;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "broken: %s\n", what.c_str());
    std::abort();
}

// Forwards every call to the scripted runtime and keeps the script's clock
// in 64 bits, unwrapped, so frame spacing is checked without relying on the
// game's own wrap-around arithmetic. One PumpEvents moves the clock by at
// most one wait (under 2^31 ms), so the 32-bit step tells the true one.
class TimedRuntime final : public platform::ForwardingRuntime {
  public:
    explicit TimedRuntime(platform::ScriptedRuntime& inner)
        : ForwardingRuntime(inner), scripted_(inner) {}

    void ClearWindow() override {
        // The first drawing call of a frame: the frame began at this time.
        if (framesBegun_ > 0 && now_ - lastFrameAt_ < FramePeriodMs) {
            Fail("frames " + std::to_string(now_ - lastFrameAt_) + " ms apart");
        }
        lastFrameAt_ = now_;
        ++framesBegun_;
        ForwardingRuntime::ClearWindow();
    }
    void PumpEvents() override {
        const std::int32_t before = scripted_.Clock();
        ForwardingRuntime::PumpEvents();
        now_ += static_cast<std::uint32_t>(scripted_.Clock()) - static_cast<std::uint32_t>(before);
    }

    [[nodiscard]] std::int64_t Now() const { return now_; }

  private:
    platform::ScriptedRuntime& scripted_;
    std::int64_t now_ = 0;  // ms since the script's start
    std::int64_t lastFrameAt_ = 0;
    std::int64_t framesBegun_ = 0;
};

// A refusal is one line of printable text that names a line of the script.
void CheckRefusal(const platform::ScriptError& error, std::size_t inputLines) {
    if (error.line < 1 || static_cast<std::size_t>(error.line) > inputLines + 1) {
        Fail("refusal names line " + std::to_string(error.line));
    }
    if (error.message.empty()) {
        Fail("refusal without a reason");
    }
    for (const char c : error.message) {
        if (c < 0x20 || c > 0x7E) {
            Fail("refusal message has an unprintable byte");
        }
    }
}

void Play(const platform::ReplayScript& script) {
    std::vector<platform::ScriptCommand> commands = script.commands;
    if (commands.size() > MaxCommands) {
        commands.resize(MaxCommands);
    }
    platform::ScriptedRuntime scripted(script.startTick, commands);
    TimedRuntime runtime(scripted);
    ship::frmShip window(runtime);
    scripted.SetKeepDrawing(true);

    std::int16_t shotsBefore = 0;
    std::int64_t lastShotAt = 0;
    std::int64_t frames = 0;
    scripted.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing) {
        const ship::GameState& s = window.State();
        ++frames;
        if (const std::string broken = BrokenInvariant(s); !broken.empty()) {
            Fail(broken + " after frame " + std::to_string(frames));
        }
        if (s.LastFrameTick != scripted.Clock()) {
            Fail("the frame's tick is not the clock's reading");
        }
        if (s.ShotCount < shotsBefore || s.ShotCount > shotsBefore + 1) {
            Fail("the shot count went from " + std::to_string(shotsBefore) + " to " +
                 std::to_string(s.ShotCount) + " in one frame");
        }
        if (s.ShotCount > shotsBefore) {
            if (shotsBefore > 0 && runtime.Now() - lastShotAt < FireIntervalMs) {
                Fail("shots " + std::to_string(runtime.Now() - lastShotAt) + " ms apart");
            }
            if (s.LastShotTick != s.LastFrameTick) {
                Fail("a shot went off without the time being kept");
            }
            lastShotAt = runtime.Now();
        }
        shotsBefore = s.ShotCount;
        // Clear, the ship's three sides, one circle per shot.
        if (drawing.size() != 4 + static_cast<std::size_t>(s.ShotCount)) {
            Fail("a frame made " + std::to_string(drawing.size()) + " drawing calls");
        }
    });
    if (runtime.Run(window) != 0) {
        Fail("the scripted run failed");
    }
    // The script's end closes the window: the game must have stopped.
    if (window.State().Running != ship::FlagFalse) {
        Fail("the game still runs after the window closed");
    }
    if (const std::string broken = BrokenInvariant(window.State()); !broken.empty()) {
        Fail(broken + " at the end");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    const platform::ParsedScript parsed = platform::ParseScript(in);
    if (platform::ParseScript(text) != parsed) {
        Fail("the text reads otherwise than the stream");
    }
    if (parsed.error) {
        std::size_t lines = 0;
        for (const char c : text) {
            lines += c == '\n' ? 1 : 0;
        }
        CheckRefusal(*parsed.error, lines);
        return 0;
    }
    const platform::ParsedScript reread =
        platform::ParseScript(platform::WriteScript(parsed.script));
    if (reread.error) {
        Fail("a written script is refused: " + reread.error->Text());
    }
    if (reread.script != parsed.script) {
        Fail("a written script reads back otherwise");
    }
    Play(parsed.script);
    return 0;
}
