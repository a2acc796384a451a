#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "tests/support/forwarding_runtime.h"

namespace ship {

// A runtime that hands every call on to another one and keeps a log of the
// frames: when each began (its ClearWindow, by this process's steady clock),
// how much processor time the game's thread had used by then, and how many
// circles the frame drew. The frame-rate checks count frames with it in a
// real window without touching the game or the backend; the processor time
// tells a slow game from one that was kept waiting by a busy machine.
class CountingRuntime final : public platform::ForwardingRuntime {
  public:
    struct Frame {
        std::chrono::steady_clock::time_point start;
        std::chrono::nanoseconds threadTime{0};
        std::int64_t circles = 0;
    };

    explicit CountingRuntime(platform::Runtime& inner) : ForwardingRuntime(inner) {}

    void ClearWindow() override;
    void DrawCircle(float x, float y, float radius, platform::Colour colour) override;

    [[nodiscard]] const std::vector<Frame>& Frames() const { return frames_; }

  private:
    std::vector<Frame> frames_;
};

}  // namespace ship
