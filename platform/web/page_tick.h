#pragma once

#include <cstdint>

namespace platform {

// The page's millisecond tick: the page's time origin plus performance.now(),
// which moves steadily while the page lives, in whole milliseconds since
// 1970, cut to 32 bits and read as signed. Like the desktop's time since
// boot it starts anywhere, seldom near zero, and wraps around.
std::int32_t PageTickCount();

}  // namespace platform
