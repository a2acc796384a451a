#include "tests/replay_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "shell/frm_ship.h"
#include "tools/replay/script_parser.h"

namespace ship {

Session Play(std::string_view script, const std::function<void(GameState&)>& preload) {
    std::istringstream in{std::string(script)};
    const replay::ParseResult parsed = replay::ParseScript(in);
    Session session;
    if (parsed.error) {
        ADD_FAILURE() << "bad test script, line " << parsed.error->line << ": "
                      << parsed.error->message;
        return session;
    }
    platform::ScriptedRuntime runtime(parsed.script.startTick, parsed.script.commands);
    frmShip window(runtime);
    if (preload) {
        preload(window.State());
    }
    runtime.SetRecordDrawing(true);
    runtime.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing) {
        session.frames.push_back({window.State(), drawing});
    });
    session.status = runtime.Run(window);
    session.last = window.State();
    return session;
}

}  // namespace ship
