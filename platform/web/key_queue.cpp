#include "platform/web/key_queue.h"

#include <cstddef>

namespace platform {

void KeyQueue::KeyDown(std::int16_t KeyCode, std::int16_t Shift) {
    if (KeyCode <= 0 || static_cast<std::size_t>(KeyCode) >= KeyCodes) {
        return;
    }
    held_[static_cast<std::size_t>(KeyCode)] = true;
    waiting_.push_back({true, KeyCode, Shift});
}

void KeyQueue::KeyUp(std::int16_t KeyCode, std::int16_t Shift) {
    if (KeyCode <= 0 || static_cast<std::size_t>(KeyCode) >= KeyCodes) {
        return;
    }
    held_[static_cast<std::size_t>(KeyCode)] = false;
    waiting_.push_back({false, KeyCode, Shift});
}

void KeyQueue::ReleaseHeld() {
    for (std::size_t code = 1; code < KeyCodes; ++code) {
        if (held_[code]) {
            KeyUp(static_cast<std::int16_t>(code), 0);
        }
    }
}

void KeyQueue::Deliver(GameWindow& window) {
    // Nothing is added while the game runs: the page's handlers run only
    // while the loop is paused in a yield.
    for (const KeyEvent& event : waiting_) {
        if (event.down) {
            window.Form_KeyDown(event.code, event.shift);
        } else {
            window.Form_KeyUp(event.code, event.shift);
        }
    }
    waiting_.clear();
}

}  // namespace platform
