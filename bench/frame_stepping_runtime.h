#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/forwarding_runtime.h"

namespace ship {

namespace bench {

// Puts a clock of its own in front of another runtime, so that the game's
// own frame loop runs exactly one frame per pass. Drawing, showing, the
// client size and events all go to the runtime behind it; only the tick
// differs: it moves on by a whole frame period at every PumpEvents. After
// each shown frame it asks `another` whether to go on, and when the answer
// is no it closes the window as the player would, so the loop ends.
class FrameSteppingRuntime final : public platform::ForwardingRuntime {
  public:
    FrameSteppingRuntime(platform::Runtime& inner, std::function<bool()> another)
        : ForwardingRuntime(inner), another_(std::move(another)) {}

    int Run(platform::GameWindow& window) override;
    void PumpEvents() override;
    std::int32_t GetTickCount() override { return clock_; }

    // Frames the game has run so far.
    [[nodiscard]] std::int64_t Frames() const { return frames_; }

  private:
    std::function<bool()> another_;
    platform::GameWindow* window_ = nullptr;
    std::int32_t clock_ = 0;
    std::int64_t pumps_ = 0;
    std::int64_t frames_ = 0;
    bool closed_ = false;
};

}  // namespace bench

}  // namespace ship
