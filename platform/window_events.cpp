/*
 * Hands a backend's events to the game only while Game() is non-null. Run sets game_ for as long
 * as Form_Load lasts, and Close sets closed_ once CloseAsPlayer agrees.
 */
#include "platform/window_events.h"

#include "platform/close_as_player.h"

namespace platform {

void WindowEvents::Run(GameWindow& game) {
    game_ = &game;
    game.Form_Load();
    game_ = nullptr;
}

void WindowEvents::Key(bool down, Input input, std::int16_t code, std::int16_t shift) {
    GameWindow* game = Game();
    if (game == nullptr) {
        return;
    }
    if (down) {
        held_.Press(input, code, shift, *game);
    } else {
        held_.Release(input, code, shift, *game);
    }
}

void WindowEvents::ReleaseAll(std::int16_t shift) {
    if (GameWindow* game = Game()) {
        held_.ReleaseAll(shift, *game);
    }
}

bool WindowEvents::Close() {
    GameWindow* game = Game();
    // If the game refuses to close, closed_ stays false and events keep reaching it.
    if (game == nullptr || !CloseAsPlayer(*game)) {
        return false;
    }
    closed_ = true;
    return true;
}

}  // namespace platform
