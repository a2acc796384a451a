#include "platform/web/page_tick.h"

// The page's side, in game_page.js: performance.timeOrigin +
// performance.now(), ms.
extern "C" double ship_page_clock();

namespace platform {

double PageClock() {
    return ship_page_clock();
}

std::int32_t PageTickAt(double clock) {
    // Never negative and, at under 2^53 ms, exact in a double: the cut to
    // 64 bits loses nothing but the fraction.
    const auto ms = static_cast<std::uint64_t>(clock);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

}  // namespace platform
