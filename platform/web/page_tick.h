#pragma once

#include <cstdint>

namespace platform {

// The page's clock: the page's time origin plus performance.now(), which
// moves steadily while the page lives, in milliseconds since 1970 with their
// fraction.
double PageClock();

// The millisecond tick at page clock `clock`: whole milliseconds, cut to 32
// bits and read as signed. Like the desktop's time since boot it starts
// anywhere, seldom near zero, and wraps around.
std::int32_t PageTickAt(double clock);

}  // namespace platform
