#pragma once

#include <cstdint>

#include "game/runtime.h"

namespace platform {

// A runtime that hands every operation on to another one. Tools, tests and
// benchmarks put one in front of a real runtime to watch or steer a few of
// its operations, overriding just those, while the game runs unchanged.
class ForwardingRuntime : public Runtime {
  public:
    explicit ForwardingRuntime(Runtime& inner) : inner_(inner) {}

    int Run(GameWindow& window) override { return inner_.Run(window); }
    void ShowGameWindow() override { inner_.ShowGameWindow(); }
    void ClearWindow() override { inner_.ClearWindow(); }
    void DrawLine(float x1, float y1, float x2, float y2, Colour colour) override {
        inner_.DrawLine(x1, y1, x2, y2, colour);
    }
    void DrawCircle(float x, float y, float radius, Colour colour) override {
        inner_.DrawCircle(x, y, radius, colour);
    }
    float ClientWidth() override { return inner_.ClientWidth(); }
    float ClientHeight() override { return inner_.ClientHeight(); }
    void PumpEvents() override { inner_.PumpEvents(); }
    std::int32_t GetTickCount() override { return inner_.GetTickCount(); }

  protected:
    // The runtime behind this one, for an override that asks it something
    // without going through its own other overrides.
    Runtime& inner_;
};

}  // namespace platform
