#include "platform/win32/system_tick.h"

#include <windows.h>
// windows.h first: the multimedia timer header needs its types.
#include <mmsystem.h>

namespace platform {

namespace {
constexpr UINT FineTickMs = 1;  // the timer period the game asks for
}  // namespace

// The multimedia clock counts the same milliseconds since start-up as
// GetTickCount, with the same DWORD wrap, but follows the timer period asked
// for here; GetTickCount always moves in the default steps.
std::int32_t SystemTickCount() {
    return TickFromWindowsTime(timeGetTime());
}

bool StartFineTicks() {
    return timeBeginPeriod(FineTickMs) == TIMERR_NOERROR;
}

void EndFineTicks() {
    timeEndPeriod(FineTickMs);
}

}  // namespace platform
