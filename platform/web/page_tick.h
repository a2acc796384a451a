#pragma once

#include <cstdint>

namespace platform {

// The page's millisecond tick: time since the page started loading
// (performance.now()), cut to whole milliseconds and to 32 bits, read as
// signed, so it wraps like the desktop's.
std::int32_t PageTickCount();

}  // namespace platform
