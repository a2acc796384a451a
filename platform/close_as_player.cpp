/*
 * Sends the game an unload and reports whether Cancel stayed zero.
 */
#include "platform/close_as_player.h"

#include <cstdint>

namespace platform {

bool CloseAsPlayer(GameWindow& game) {
    std::int16_t cancel = 0;
    game.Form_Unload(cancel);
    return cancel == 0;
}

}  // namespace platform
