#pragma once

#include <cstdint>
#include <vector>

#include "platform/held_keys.h"
#include "platform/pad_layout.h"
#include "platform/window_events.h"

namespace platform {

// The page's input on its way to the game: keys, touch controls and
// gamepads. The browser hands it over while the game's loop is paused in a
// yield to the page, but the game takes events only inside PumpEvents, so
// it waits here until then and goes to the game in the order it came.
class InputQueue {
  public:
    // `input` went down (or repeats) or came up meaning `code`: for a key,
    // its keyCode, which for these keys already is the Windows virtual-key
    // code.
    void Key(bool down, Input input, std::int16_t code, std::int16_t shift);
    // The page lost the keyboard (another window or tab took it) or was
    // hidden: whatever is still held gets its key-up, since the page will
    // never see it come up.
    void ReleaseAll();
    // The pad in `slot` went (gamepaddisconnected): what it held comes up.
    void PadGone(std::uint32_t slot);
    // Hands every waiting event to the game, oldest first.
    void Deliver(WindowEvents& events);
    // The pad in `slot` holds `now`, as a look at it found: what changed
    // goes to the game at once (pads are looked at after Deliver).
    void UpdatePad(std::uint32_t slot, PadControls now, WindowEvents& events);

  private:
    enum class Kind : std::uint8_t { Key, ReleaseAll, PadGone };
    struct Waiting {
        Kind kind;
        bool down;
        Input input;
        std::int16_t code;
        std::int16_t shift;
    };

    std::vector<Waiting> waiting_;
    PolledPads pads_;
};

}  // namespace platform
