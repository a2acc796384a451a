#pragma once

#include <cstdint>

namespace platform {

// Windows counts the milliseconds since it started in an unsigned 32-bit
// DWORD, which goes back to 0 after 49.7 days. The game reads the same 32
// bits as a signed number, so the count steps from 2147483647 to -2147483648
// after 24.9 days and from -1 to 0 at the DWORD's own wrap; to the game's
// elapsed-time rule (game/tick.h) both are ordinary 1 ms steps.
constexpr std::int32_t TickFromWindowsTime(std::uint32_t milliseconds) {
    return static_cast<std::int32_t>(milliseconds);
}

// The system's millisecond count, read to the millisecond: frames are due
// every 25 ms, and a count that moved in the system timer's default steps of
// 15.6 ms would let them come only every 31.25 ms. Between
// StartFineTicks and EndFineTicks the count has 1 ms steps.
std::int32_t SystemTickCount();
bool StartFineTicks();
void EndFineTicks();

}  // namespace platform
