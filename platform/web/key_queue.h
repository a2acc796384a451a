#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/runtime.h"

namespace platform {

// The page's key events on their way to the game. The browser hands them
// over while the game's loop is paused in a yield to the page, but the game
// takes events only inside PumpEvents, so they wait here until then.
class KeyQueue {
  public:
    // KeyCode is the browser's keyCode, which for these keys already is the
    // Windows virtual-key code; 0 (a key the browser cannot name) is dropped.
    void KeyDown(std::int16_t KeyCode, std::int16_t Shift);
    void KeyUp(std::int16_t KeyCode, std::int16_t Shift);
    // The page lost the keyboard (another window or tab took it): the keys
    // still held get their key-ups now, since the page will never see them
    // come up.
    void ReleaseHeld();
    // Hands every waiting event to the window, oldest first.
    void Deliver(GameWindow& window);

  private:
    struct KeyEvent {
        bool down;
        std::int16_t code;
        std::int16_t shift;
    };
    // Key codes are one byte: every code the browser gives is below this.
    static constexpr std::size_t KeyCodes = 256;

    std::vector<KeyEvent> waiting_;
    std::array<bool, KeyCodes> held_{};
};

}  // namespace platform
