#pragma once

#include <emscripten/html5.h>

#include "game/runtime.h"
#include "platform/pad_layout.h"
#include "platform/web/input_queue.h"
#include "platform/window_events.h"

namespace platform {

// The controls a pad of the browser's standard mapping holds: buttons 0
// (south) and 1 (east), 12, 14 and 15 (the D-pad's up, left and right) and 7
// (the right trigger, by how far it is pulled), and axes 0 and 1 (the left
// stick, down being positive). A pad of any other mapping has no layout the
// game could know, and holds nothing.
PadControls StandardPadControls(const EmscriptenGamepadEvent& pad);

// The page's gamepads (the Gamepad API), looked at once a frame and played
// as the keys they stand for through the page's input queue.
class PagePads {
  public:
    // Listens for pads coming and going: some browsers show a page its
    // pads only once it listens, and a pad that goes lets go at once.
    void Listen(InputQueue& inputs);
    // Looks at every pad now and hands on what changed.
    void Poll(InputQueue& inputs, WindowEvents& events);

  private:
    static EM_BOOL OnDisconnected(int type, const EmscriptenGamepadEvent* pad, void* inputs);
    static EM_BOOL OnConnected(int type, const EmscriptenGamepadEvent* pad, void* inputs);

    bool supported_ = false;
};

}  // namespace platform
