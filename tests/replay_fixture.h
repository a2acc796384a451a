#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/scripted/scripted_runtime.h"
#include "shell/game_state.h"

namespace ship {

// Plays a replay script through the real game window on the scripted
// runtime and keeps what every shown frame held.
struct ShownFrame {
    GameState state;
    std::vector<platform::DrawCall> drawing;
};

struct Session {
    std::vector<ShownFrame> frames;
    GameState last;  // the state after the game ended
    int status = -1;
};

// The script must parse; a bad one fails the calling test. `preload` may set
// up the state before the window's load event, as a long game would have.
Session Play(std::string_view script, const std::function<void(GameState&)>& preload = {});

}  // namespace ship
