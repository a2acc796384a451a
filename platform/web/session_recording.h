#pragma once

#include <memory>

#include "platform/runtime.h"

namespace platform {

// The page's runtime with the session recorded in front of it, from its
// start, as a replay script kept in memory: the same recorder ship-record
// puts in front of the desktop window, so the keys (from the keyboard, touch
// and pads alike, all of which reach the game as its key events), the sizes
// and the clock are written as ship-record writes them. The page gets the
// script through ship_session_script() (exported to its JavaScript as
// Module.shipSessionScript()) and its "Save session" button
// (session_recording.js).
std::unique_ptr<Runtime> RecordSession(std::unique_ptr<Runtime> page);

}  // namespace platform
