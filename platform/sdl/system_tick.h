#pragma once

#include <cstdint>

namespace platform {

// The system's millisecond tick: time since boot on the monotonic clock,
// truncated to 32 bits and read as signed.
std::int32_t SystemTickCount();

}  // namespace platform
