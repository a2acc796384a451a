/*
 * Sits between the backend and the game. Run hands the backend this object as the window, so key
 * events pass through here and are counted. Each ClearWindow closes the tallies gathered since the
 * last frame into a new frame record. DrawCircle adds to that record, and the first PumpEvents
 * after the frame writes it out. Watch must come before Run, since ClearWindow reads the watched
 * state.
 */
#include "tests/harness/frame_log_runtime.h"

#include <algorithm>
#include <ctime>

namespace ship {

namespace {

// Thread processor time, cut to whole microseconds.
std::chrono::microseconds ThreadTime() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec));
}

}  // namespace

// game_ is set only for the run, so the forwarded Form_ calls work only while Run is active.
int FrameLogRuntime::Run(platform::GameWindow& window) {
    game_ = &window;
    const int status = ForwardingRuntime::Run(*this);
    game_ = nullptr;
    return status;
}

// The first drawing call of a frame: the frame has begun and its tick is taken.
void FrameLogRuntime::ClearWindow() {
    const auto now = std::chrono::steady_clock::now();
    const auto cpu = ThreadTime();
    // The first frame sets the zero points, so its at and cpu are both 0.
    if (frame_.number == 0) {
        firstStart_ = now;
        firstCpu_ = cpu;
    }
    // Keys and the longest pump counted since the previous ClearWindow go into this frame. Circles
    // start at 0 and the flags are read as the frame begins.
    frame_ = {frame_.number + 1,
              state_->LastFrameTick,
              std::chrono::duration_cast<std::chrono::microseconds>(now - firstStart_),
              cpu - firstCpu_,
              keys_,
              longestPump_,
              0,
              state_->LeftDown,
              state_->RightDown,
              state_->FireDown};
    keys_ = 0;
    longestPump_ = {};
    // Marks that a line is owed for the frame just begun.
    drawn_ = true;
    ForwardingRuntime::ClearWindow();
}

void FrameLogRuntime::DrawCircle(float x, float y, float radius, platform::Colour colour) {
    ++frame_.circles;
    ForwardingRuntime::DrawCircle(x, y, radius, colour);
}

void FrameLogRuntime::PumpEvents() {
    const auto begin = ThreadTime();
    ForwardingRuntime::PumpEvents();
    // This pump's time counts toward the next frame's P, since the tallies were already moved into
    // frame_.
    longestPump_ = std::max(longestPump_, ThreadTime() - begin);
    // Only the first pump after a frame writes, so each frame gives one line.
    if (drawn_) {
        drawn_ = false;
        std::fprintf(
            out_,
            "frame %lld tick %d at %lld cpu %lld keys %lld pump %lld circles %lld left %d "
            "right %d fire %d\n",
            static_cast<long long>(frame_.number), frame_.tick,
            static_cast<long long>(frame_.at.count()), static_cast<long long>(frame_.cpu.count()),
            static_cast<long long>(frame_.keys), static_cast<long long>(frame_.longestPump.count()),
            static_cast<long long>(frame_.circles), frame_.left, frame_.right, frame_.fire);
        // Flushed at once, so a reader outside the process sees each line as it is made.
        std::fflush(out_);
    }
}

void FrameLogRuntime::Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) {
    // A key event is counted before it reaches the game.
    ++keys_;
    game_->Form_KeyDown(KeyCode, Shift);
}

void FrameLogRuntime::Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) {
    ++keys_;
    game_->Form_KeyUp(KeyCode, Shift);
}

}  // namespace ship
