/*
 * Passes every call on and logs one entry per frame. ClearWindow starts an entry with its start
 * times, and DrawCircle counts that frame's circles.
 */
#include "tests/e2e/counting_runtime.h"

#include <ctime>

namespace ship {

namespace {

// Processor time this thread has used, from the seconds and nanoseconds parts combined into one
// nanosecond count.
std::chrono::nanoseconds ThreadTime() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

}  // namespace

void CountingRuntime::ClearWindow() {
    frames_.push_back({std::chrono::steady_clock::now(), ThreadTime(), 0});
    ForwardingRuntime::ClearWindow();
}

void CountingRuntime::DrawCircle(float x, float y, float radius, platform::Colour colour) {
    // A circle drawn before the first ClearWindow belongs to no frame and is not counted.
    if (!frames_.empty()) {
        ++frames_.back().circles;
    }
    ForwardingRuntime::DrawCircle(x, y, radius, colour);
}

}  // namespace ship
