#pragma once

#include <cstdint>

namespace platform {

// Milliseconds from `since` to `now` on the wrapping 32-bit tick: the unsigned
// difference read as signed, so it stays right across 2147483647 -> -2147483648.
constexpr std::int32_t TickElapsed(std::int32_t now, std::int32_t since) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                     static_cast<std::uint32_t>(since));
}

// Whether at least `intervalMs` have passed. A negative elapsed time can only
// mean more than 2^31 ms went by, which is certainly long enough.
constexpr bool TickDue(std::int32_t now, std::int32_t since, std::int32_t intervalMs) {
    const std::int32_t elapsed = TickElapsed(now, since);
    return elapsed >= intervalMs || elapsed < 0;
}

}  // namespace platform
