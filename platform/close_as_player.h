#pragma once

#include "game/runtime.h"

namespace platform {

// Closes the game window as the player does with its close box: the game
// hears Form_Unload with Cancel at 0 and may keep the window open by setting
// it. Returns whether the game let the window close; if it did, its loop
// ends at its next look, and whoever asked hears from it no more.
bool CloseAsPlayer(GameWindow& game);

}  // namespace platform
