#pragma once

#include <bitset>
#include <cstdint>

namespace platform {

// The keys the game has been told are down and not yet up. Windows sends no
// key-up for a key released while another window has the keyboard, so when
// the game window loses it, the game gets the key-ups from here instead:
// otherwise a key held while the player switched away would stay down.
class HeldKeys {
  public:
    // Virtual-key codes are 1 to 254; anything else is not remembered.
    static constexpr int CodeCount = 256;

    void Press(std::int16_t code) {
        if (code >= 0 && code < CodeCount) {
            held_.set(static_cast<std::size_t>(code));
        }
    }

    void Release(std::int16_t code) {
        if (code >= 0 && code < CodeCount) {
            held_.reset(static_cast<std::size_t>(code));
        }
    }

    // Calls keyUp(code) for every held key, in code order, and forgets them.
    template <typename KeyUp>
    void ReleaseAll(KeyUp&& keyUp) {
        for (int code = 0; code < CodeCount; ++code) {
            if (held_.test(static_cast<std::size_t>(code))) {
                held_.reset(static_cast<std::size_t>(code));
                keyUp(static_cast<std::int16_t>(code));
            }
        }
    }

  private:
    std::bitset<CodeCount> held_;
};

}  // namespace platform
