#pragma once

#include <cstdint>
#include <vector>

#include "game/runtime.h"
#include "platform/held_keys.h"
#include "platform/pad_layout.h"

namespace platform {

// The page's input on its way to the game. The browser hands it over while
// the game's loop is paused in a yield to the page, but the game takes
// events only inside PumpEvents, so it waits here until then and goes
// through the held keys in the order it came.
class KeyQueue {
  public:
    // `input` went down or up meaning `code`: for a key, its keyCode, which
    // for these keys already is the Windows virtual-key code.
    void Press(Input input, std::int16_t code, std::int16_t shift);
    void Release(Input input, std::int16_t code, std::int16_t shift);
    // The page lost the keyboard (another window or tab took it) or was
    // hidden: whatever is still held gets its key-up, since the page will
    // never see it come up.
    void ReleaseAll();
    // The pad in `slot` went (gamepaddisconnected): what it held comes up.
    void PadGone(std::uint32_t slot);
    // Hands every waiting event to the window, oldest first.
    void Deliver(GameWindow& window);
    // The pad in `slot` holds `now`, as a look at it found: what changed
    // goes to the window at once (pads are looked at after Deliver).
    void UpdatePad(std::uint32_t slot, PadControls now, GameWindow& window);

  private:
    enum class Kind : std::uint8_t { Press, Release, ReleaseAll, PadGone };
    struct Waiting {
        Kind kind;
        Input input;
        std::int16_t code;
        std::int16_t shift;
    };

    std::vector<Waiting> waiting_;
    HeldKeys held_;
    PolledPads pads_;
};

}  // namespace platform
