#include "tests/replay_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "shell/frm_ship.h"
#include "tests/game_invariants.h"
#include "tools/replay/script_parser.h"

namespace ship {

namespace {

Ending PlayCommands(std::int32_t start, const std::vector<platform::ScriptCommand>& commands,
                    const FrameWatcher& watch, const Preload& preload) {
    platform::ScriptedRuntime runtime(start, commands);
    frmShip window(runtime);
    if (preload) {
        preload(window.State());
    }
    int shown = 0;
    runtime.SetRecordDrawing(true);
    runtime.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing) {
        ++shown;
        EXPECT_EQ(BrokenInvariant(window.State()), "") << "after frame " << shown;
        if (watch) {
            watch(window.State(), drawing);
        }
    });
    Ending ending;
    ending.status = runtime.Run(window);
    ending.last = window.State();
    return ending;
}

}  // namespace

Script& Script::Waits(int count, std::int32_t ms) {
    for (int i = 0; i < count; ++i) {
        Add({Kind::Wait, ms, 0});
    }
    return *this;
}

Ending PlayWatched(std::int32_t start, const Script& script, const FrameWatcher& watch,
                   const Preload& preload) {
    return PlayCommands(start, script.Commands(), watch, preload);
}

Session Play(std::string_view script, const Preload& preload) {
    std::istringstream in{std::string(script)};
    const replay::ParseResult parsed = replay::ParseScript(in);
    Session session;
    if (parsed.error) {
        ADD_FAILURE() << "bad test script, line " << parsed.error->line << ": "
                      << parsed.error->message;
        return session;
    }
    const Ending ending = PlayCommands(
        parsed.script.startTick, parsed.script.commands,
        [&](const GameState& state, const std::vector<platform::DrawCall>& drawing) {
            session.frames.push_back({state, drawing});
        },
        preload);
    session.status = ending.status;
    session.last = ending.last;
    return session;
}

}  // namespace ship
