#pragma once

#include <memory>

#include "platform/runtime.h"

namespace platform {

// The game window on SDL2: a real window on the desktop's display server.
// It refuses to fall back on its own to a driver with no visible window; the
// headless drivers are there for tests that name one in SDL_VIDEODRIVER.
std::unique_ptr<Runtime> MakeSdlRuntime();

}  // namespace platform
