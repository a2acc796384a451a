#pragma once

#include <memory>

#include "game/runtime.h"

namespace platform {

// The game window as a <canvas> on the page. The site's program puts the
// session recorder in front of it and defines MakeGameRuntime(); a test
// program may run the game on it as it is.
std::unique_ptr<Runtime> MakeBrowserRuntime();

}  // namespace platform
