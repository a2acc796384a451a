#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "session/replay_script.h"
#include "session/scripted_runtime.h"

namespace ship {

// Plays sessions through the real game window on the scripted runtime: from
// a replay script's text, or from one built in code. Every shown frame is
// checked against the game's invariants (tests/game_invariants.h).

// Sets up the state before the window's load event, as a long game would
// have it (e.g. shots already in flight).
using Preload = std::function<void(GameState&)>;
// Sees each shown frame: the game's state and the frame's drawing calls.
using FrameWatcher =
    std::function<void(const GameState& state, const std::vector<platform::DrawCall>& drawing)>;

// A script built in code, one replay command at a time.
class ScriptBuilder {
  public:
    static constexpr std::int32_t FrameMs = 25;  // the game's frame period

    explicit ScriptBuilder(std::int32_t start = platform::DefaultStartTick) {
        script_.startTick = start;
    }

    ScriptBuilder& Down(std::int16_t key) { return Add({Kind::KeyDown, key, 0}); }
    ScriptBuilder& Up(std::int16_t key) { return Add({Kind::KeyUp, key, 0}); }
    ScriptBuilder& Size(std::int32_t width, std::int32_t height) {
        return Add({Kind::Size, width, height});
    }
    // `count` waits of `ms` each: with the default, one frame each.
    ScriptBuilder& Waits(int count, std::int32_t ms = FrameMs);

    [[nodiscard]] const platform::ReplayScript& Built() const { return script_; }

  private:
    using Kind = platform::ScriptCommand::Kind;
    ScriptBuilder& Add(platform::ScriptCommand command) {
        script_.commands.push_back(command);
        return *this;
    }
    platform::ReplayScript script_;
};

// How a session ended.
struct Ending {
    int status = -1;  // what the runtime's Run returned
    GameState last;   // the state after the game ended
};

// Plays `script`, showing every frame to `watch`.
Ending PlayWatched(const platform::ReplayScript& script, const FrameWatcher& watch,
                   const Preload& preload = {});

// What one shown frame held, in full.
struct ShownFrame {
    GameState state;
    std::vector<platform::DrawCall> drawing;
};

struct Session {
    std::vector<ShownFrame> frames;
    GameState last;  // the state after the game ended
    int status = -1;
};

// Plays a replay script's text, keeping every shown frame. The script must
// parse; a bad one fails the calling test.
Session Play(std::string_view script, const Preload& preload = {});

}  // namespace ship
