#pragma once

#include <cstdint>

#include "game/runtime.h"
#include "platform/held_keys.h"

namespace platform {

// The game window's events on their way from a backend to the game. The
// game hears them only while it runs (inside Form_Load) and until it lets
// its window close; a system may send them before and after (a focus change
// as the window opens, a key as it goes), and they are dropped here, so a
// backend hands on whatever its system sends.
class WindowEvents {
  public:
    // Runs the game: delivers the load event, which returns once the game
    // is over.
    void Run(GameWindow& game);

    // The game while it hears events; nullptr before and after.
    [[nodiscard]] GameWindow* Game() const { return closed_ ? nullptr : game_; }
    // The keys the game has been told are down, for inputs that go through
    // them in a way of their own (a gamepad's).
    [[nodiscard]] HeldKeys& Held() { return held_; }

    // `input` went down (or repeats) or came up, meaning `code`.
    void Key(bool down, Input input, std::int16_t code, std::int16_t shift);
    // The keyboard has gone elsewhere: every held key comes up.
    void ReleaseAll(std::int16_t shift);
    // The player closes the window (its close box, a keyboard shortcut, the
    // system asking the program to end): see CloseAsPlayer. Returns whether
    // the window closed just now; from then on the game hears nothing more.
    bool Close();

  private:
    GameWindow* game_ = nullptr;
    bool closed_ = false;
    HeldKeys held_;
};

}  // namespace platform
