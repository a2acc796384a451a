/*
 * Runs a replay script through a real frmShip on the scripted runtime. PlayWatched builds the
 * runtime and window, applies the preload, then checks each shown frame against BrokenInvariant
 * before handing it to the watcher. Play parses the text first and reuses PlayWatched with a
 * watcher that stores every frame.
 */
#include "tests/replay_fixture.h"

#include <gtest/gtest.h>

#include "game/frm_ship.h"
#include "tests/game_invariants.h"

namespace ship {

ScriptBuilder& ScriptBuilder::Waits(int count, std::int32_t ms) {
    for (int i = 0; i < count; ++i) {
        Add({Kind::Wait, ms, 0});
    }
    return *this;
}

Ending PlayWatched(const platform::ReplayScript& script, const FrameWatcher& watch,
                   const Preload& preload) {
    platform::ScriptedRuntime runtime(script.startTick, script.commands);
    frmShip window(runtime);
    // The preload runs before Run, so its state is in place before the game starts; an empty
    // function is skipped.
    if (preload) {
        preload(window.State());
    }
    int shown = 0;
    runtime.SetKeepDrawing(true);
    runtime.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing) {
        ++shown;
        // An empty string means no invariant is broken; the frame number counts from 1.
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

Session Play(std::string_view script, const Preload& preload) {
    const platform::ParsedScript parsed = platform::ParseScript(script);
    Session session;
    // On a parse error the session comes back with no frames and status -1, and the test is marked
    // failed but keeps running.
    if (parsed.error) {
        ADD_FAILURE() << "bad test script, " << parsed.error->Text();
        return session;
    }
    const Ending ending = PlayWatched(
        parsed.script,
        [&](const GameState& state, const std::vector<platform::DrawCall>& drawing) {
            session.frames.push_back({state, drawing});
        },
        preload);
    session.status = ending.status;
    session.last = ending.last;
    return session;
}

}  // namespace ship
